/*
 * Reads an Ogg Vorbis asset through libvorbisfile, whose file access goes through callbacks to a
 * private AssetCursor. open() lets a source out only once its stream can seek, has one format
 * throughout and has a known length. After that, seek() and read_stereo() work on the same decoder
 * state, so a read goes on from where the last read or seek ended.
 */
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

// Follows fread: the result counts whole items, not bytes. The cursor's -1 must become 0 here,
// since cast to size_t it would look like a huge read.
std::size_t read_asset(void* out, std::size_t size, std::size_t count, void* cursor) {
  if (size == 0) return 0;
  const std::int64_t got = static_cast<base::AssetCursor*>(cursor)->read(out, size * count);
  return got < 0 ? 0 : static_cast<std::size_t>(got) / size;
}

int seek_asset(void* cursor, ogg_int64_t offset, int whence) {
  return static_cast<base::AssetCursor*>(cursor)->seek(offset, whence) ? 0 : -1;
}

long tell_asset(void* cursor) {
  return static_cast<long>(static_cast<base::AssetCursor*>(cursor)->tell());
}

// The close callback is null because File owns the cursor, so ov_clear has nothing to close.
constexpr ov_callbacks kAssetCallbacks{read_asset, seek_asset, nullptr, tell_asset};

}  // namespace

// The library keeps the address of `cursor`, so a File stays in one place on the heap. The
// destructor's body runs before the members go, so ov_clear still finds the cursor alive.
struct VorbisSource::File {
  explicit File(base::AssetRef asset) : cursor(std::move(asset)) {}
  base::AssetCursor cursor;
  OggVorbis_File vf{};
  bool open = false;
  ~File() {
    if (open) ov_clear(&vf);
  }
};

VorbisSource::VorbisSource(base::AssetRef asset)
    : m_file(std::make_unique<File>(std::move(asset))) {}
// Defined here because unique_ptr needs the complete File to delete it.
VorbisSource::~VorbisSource() = default;

std::unique_ptr<VorbisSource> VorbisSource::open(base::AssetRef asset, std::string& error) {
  // Copied before `asset` is moved away, as the messages below need it.
  const std::string path = asset->name();
  std::unique_ptr<VorbisSource> source(new VorbisSource(std::move(asset)));
  OggVorbis_File& vf = source->m_file->vf;
  const int code = ov_open_callbacks(&source->m_file->cursor, &vf, nullptr, 0, kAssetCallbacks);
  if (code != 0) {
    // ov_open_callbacks clears what it opened when it fails.
    error = "cannot open Ogg Vorbis file '" + path + "': " + describe(code);
    return nullptr;
  }
  // From here on, each early return destroys `source`, and with it clears the stream.
  source->m_file->open = true;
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
  // -1 asks for the length of all links together; a negative result is an error.
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (first->channels < 1 || first->rate < 1 || total < 0) {
    error = "Ogg Vorbis file '" + path + "' has no usable format";
    return nullptr;
  }
  source->m_rate = static_cast<int>(first->rate);
  source->m_channels = first->channels;
  source->m_length = total;
  return source;
}

bool VorbisSource::seek(std::int64_t frame, std::string& error) {
  const int code = ov_pcm_seek(&m_file->vf, frame);
  if (code == 0) return true;
  error = "seek to frame " + std::to_string(frame) + " failed: " + describe(code);
  return false;
}

// One library call may give fewer frames than asked, so this loops until the request is filled.
// Fewer than `frames` come back at the end of the stream or on an error.
int VorbisSource::read_stereo(float* out, int frames) {
  int done = 0;
  int holes = 0;
  while (done < frames) {
    float** pcm = nullptr;
    int link = 0;
    const long got = ov_read_float(&m_file->vf, &pcm, frames - done, &link);
    if (got == OV_HOLE) m_damaged = true;
    // Up to 64 holes in one call are passed over; the 65th goes on to the next line, where its
    // negative code ends the read.
    if (got == OV_HOLE && ++holes <= kMaxHolesPerRead) continue;
    if (got <= 0) break;
    // Mono plays channel 0 on both sides; of more than two channels, only the first two are heard.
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
