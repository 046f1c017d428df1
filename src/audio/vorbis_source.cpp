#include "audio/vorbis_source.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace audio {

namespace {

// A damaged stream can report holes over and over; past this many in a row a read gives up.
constexpr int kMaxHolesPerRead = 64;

std::string describe(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not Vorbis data";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "bad Vorbis header";
    case OV_EFAULT:
      return "internal decoder fault";
    case OV_EBADLINK:
      return "damaged stream";
    case OV_ENOSEEK:
      return "stream cannot seek";
    case OV_EINVAL:
      return "invalid request";
    default:
      return "Vorbis error " + std::to_string(code);
  }
}

}  // namespace

struct VorbisSource::File {
  OggVorbis_File vf{};
  bool open = false;
  ~File() {
    if (open) ov_clear(&vf);
  }
};

VorbisSource::VorbisSource() : m_file(std::make_unique<File>()) {}
VorbisSource::~VorbisSource() = default;

std::unique_ptr<VorbisSource> VorbisSource::open(const std::string& path, Probe& probe,
                                                 std::string& error) {
  std::unique_ptr<VorbisSource> source(new VorbisSource);
  OggVorbis_File& vf = source->m_file->vf;
  const int code = ov_fopen(path.c_str(), &vf);
  if (code != 0) {
    // ov_fopen clears what it opened when it fails.
    probe = code == OV_ENOTVORBIS ? Probe::NotVorbis : Probe::Failed;
    error = "cannot open Ogg Vorbis file '" + path + "': " + describe(code);
    return nullptr;
  }
  source->m_file->open = true;
  probe = Probe::Failed;
  if (!ov_seekable(&vf)) {
    error = "Ogg Vorbis file '" + path + "' cannot seek";
    return nullptr;
  }
  const vorbis_info* first = ov_info(&vf, 0);
  // Chained streams may change format between links; the mixer needs one format throughout.
  for (long link = 1; link < ov_streams(&vf); ++link) {
    const vorbis_info* info = ov_info(&vf, static_cast<int>(link));
    if (info->rate != first->rate || info->channels != first->channels) {
      error = "Ogg Vorbis file '" + path + "' changes format between its chained streams";
      return nullptr;
    }
  }
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (first->channels < 1 || first->rate < 1 || total < 0) {
    error = "Ogg Vorbis file '" + path + "' has no usable format";
    return nullptr;
  }
  source->m_rate = static_cast<int>(first->rate);
  source->m_channels = first->channels;
  source->m_length = total;
  probe = Probe::Opened;
  return source;
}

bool VorbisSource::seek(std::int64_t frame, std::string& error) {
  const int code = ov_pcm_seek(&m_file->vf, frame);
  if (code == 0) return true;
  error = "seek to frame " + std::to_string(frame) + " failed: " + describe(code);
  return false;
}

int VorbisSource::read_stereo(float* out, int frames) {
  int done = 0;
  int holes = 0;
  while (done < frames) {
    float** pcm = nullptr;
    int link = 0;
    const long got = ov_read_float(&m_file->vf, &pcm, frames - done, &link);
    if (got == OV_HOLE && ++holes <= kMaxHolesPerRead) continue;
    if (got <= 0) break;
    const int right = m_channels == 1 ? 0 : 1;
    for (long i = 0; i < got; ++i) {
      out[2 * (done + i)] = pcm[0][i];
      out[2 * (done + i) + 1] = pcm[right][i];
    }
    done += static_cast<int>(got);
  }
  return done;
}

}  // namespace audio
