#include "audio/sndfile_source.h"

#include <sndfile.h>

#include <algorithm>

namespace audio {

namespace {

// Frames converted per libsndfile call for files that are not stereo.
constexpr int kChunkFrames = 1024;

}  // namespace

std::unique_ptr<SndfileSource> SndfileSource::open(const std::string& path, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = "cannot open sound file '" + path + "': " + sf_strerror(nullptr);
    return nullptr;
  }
  std::unique_ptr<SndfileSource> source(new SndfileSource);
  source->m_file = file;
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
    error = "sound file '" + path + "' has no usable format";
    return nullptr;
  }
  if (!info.seekable) {
    error = "sound file '" + path + "' cannot seek";
    return nullptr;
  }
  source->m_rate = info.samplerate;
  source->m_channels = info.channels;
  source->m_length = info.frames;
  return source;
}

SndfileSource::~SndfileSource() {
  sf_close(m_file);
}

bool SndfileSource::seek(std::int64_t frame, std::string& error) {
  if (sf_seek(m_file, frame, SEEK_SET) == frame) return true;
  error = "seek to frame " + std::to_string(frame) + " failed: " + sf_strerror(m_file);
  return false;
}

int SndfileSource::read_stereo(float* out, int frames) {
  if (m_channels == 2) return static_cast<int>(sf_readf_float(m_file, out, frames));
  int done = 0;
  while (done < frames) {
    const int want = std::min(kChunkFrames, frames - done);
    m_scratch.resize(static_cast<std::size_t>(want) * m_channels);
    const auto got = static_cast<int>(sf_readf_float(m_file, m_scratch.data(), want));
    for (int i = 0; i < got; ++i) {
      const float* frame = &m_scratch[static_cast<std::size_t>(i) * m_channels];
      float* dest = out + 2 * static_cast<std::size_t>(done + i);
      dest[0] = frame[0];
      dest[1] = m_channels == 1 ? frame[0] : frame[1];
    }
    done += got;
    if (got < want) break;
  }
  return done;
}

}  // namespace audio
