#pragma once

// Writes the mixed output to a stereo 32-bit float WAV file at kOutputRate, so a capture holds
// exactly the samples the mixer produced.

#include <cstdint>
#include <string>

struct sf_private_tag;

namespace audio {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();  // closes
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates or truncates `path`, closing any file open before. On failure error() names the
  // file and the reason.
  bool open(const std::string& path);
  // Appends `frames` interleaved stereo frames (2 * frames floats). False, with error(), when
  // no file is open or the write fails.
  bool append(const float* samples, int frames);
  // Finishes the header and closes; safe to call when nothing is open.
  void close();

  bool is_open() const { return m_file != nullptr; }
  const std::string& error() const { return m_error; }
  std::int64_t frames_written() const { return m_frames; }

 private:
  sf_private_tag* m_file = nullptr;
  std::string m_path;
  std::string m_error;
  std::int64_t m_frames = 0;
};

}  // namespace audio
