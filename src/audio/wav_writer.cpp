/*
 * Writes float stereo frames to a WAV file through libsndfile. open() must succeed before
 * append(), and both leave the reason for a failure in m_error. The destructor closes whatever is
 * still open.
 */
#include "audio/wav_writer.h"

#include <sndfile.h>

#include "audio/mixer.h"

namespace audio {

WavWriter::~WavWriter() {
  close();
}

bool WavWriter::open(const std::string& path) {
  close();
  SF_INFO info{};
  info.samplerate = kOutputRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  m_file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (m_file == nullptr) {
    // No handle exists after a failed open, so the library's global error is asked for.
    m_error = "cannot write sound file '" + path + "': " + sf_strerror(nullptr);
    return false;
  }
  // Keeps the header valid after every append, so a capture cut short is still readable.
  sf_command(m_file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  m_path = path;
  m_error.clear();
  m_frames = 0;
  return true;
}

bool WavWriter::append(const float* samples, int frames) {
  if (m_file == nullptr) {
    m_error = "no sound file is open for writing";
    return false;
  }
  if (frames <= 0) return true;
  const sf_count_t written = sf_writef_float(m_file, samples, frames);
  // A short write still counts the frames that reached the file.
  m_frames += written;
  if (written == frames) return true;
  m_error = "writing sound file '" + m_path + "' failed: " + sf_strerror(m_file);
  return false;
}

void WavWriter::close() {
  if (m_file == nullptr) return;
  sf_close(m_file);
  m_file = nullptr;
}

}  // namespace audio
