/*
 * Lets libsndfile read an asset through callbacks over an AssetCursor and delivers its frames as
 * stereo floats. Opening yields a source only when the format is usable and seekable, so seeking
 * and reading can rely on an open handle and at least one channel. Both move the one read position
 * that libsndfile keeps.
 */
#include "audio/sndfile_source.h"

#include <sndfile.h>

#include <algorithm>

namespace audio {

namespace {

// Frames converted per libsndfile call for files that are not stereo.
constexpr int kChunkFrames = 1024;

base::AssetCursor& cursor_of(void* data) {
  return *static_cast<base::AssetCursor*>(data);
}

SF_VIRTUAL_IO asset_io() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* data) -> sf_count_t { return cursor_of(data).size(); };
  io.seek = [](sf_count_t offset, int whence, void* data) -> sf_count_t {
    base::AssetCursor& cursor = cursor_of(data);
    return cursor.seek(offset, whence) ? cursor.tell() : -1;
  };
  io.read = [](void* out, sf_count_t count, void* data) -> sf_count_t {
    const std::int64_t got = cursor_of(data).read(out, static_cast<std::size_t>(count));
    // libsndfile expects a byte count, so a failed read is reported as no bytes.
    return got < 0 ? 0 : got;
  };
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* data) -> sf_count_t { return cursor_of(data).tell(); };
  return io;
}

}  // namespace

std::unique_ptr<SndfileSource> SndfileSource::open(base::AssetRef asset, std::string& error) {
  const std::string path = asset->name();
  // Built before the file is opened because libsndfile is handed the address of the cursor inside
  // it.
  std::unique_ptr<SndfileSource> source(new SndfileSource(std::move(asset)));
  SF_INFO info{};
  SF_VIRTUAL_IO io = asset_io();
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &source->m_cursor);
  if (file == nullptr) {
    // There is no handle after a failed open; a null one asks for the error of that open.
    error = "cannot open sound file '" + path + "': " + sf_strerror(nullptr);
    return nullptr;
  }
  // Stored before the checks so that their early returns close the file through the destructor.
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
  if (m_file) sf_close(m_file);
}

bool SndfileSource::seek(std::int64_t frame, std::string& error) {
  if (sf_seek(m_file, frame, SEEK_SET) == frame) return true;
  error = "seek to frame " + std::to_string(frame) + " failed: " + sf_strerror(m_file);
  return false;
}

int SndfileSource::read_stereo(float* out, int frames) {
  // Stereo frames already have the output's layout and need no scratch buffer.
  if (m_channels == 2) return static_cast<int>(sf_readf_float(m_file, out, frames));
  int done = 0;
  while (done < frames) {
    // A request for 2500 frames is read as 1024, 1024 and 452.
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
