#pragma once

// One clip's stream sound as the mixer plays it across periods: an open decoder that reads on
// while the requests follow one another and seeks when they jump.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/decoder.h"

namespace audio {

class StreamVoice {
 public:
  // Opens `path` once. A file that cannot be opened, or is not at kOutputRate, leaves the
  // voice silent for its whole life rather than retried every period.
  explicit StreamVoice(std::string path);

  const std::string& path() const { return m_path; }
  bool is_open() const { return m_decoder.is_open(); }

  // Adds the recording's frames [start, start + frames) to `out` (2 * frames floats). A start
  // within one sample of where the previous call ended reads on from there; any other start
  // seeks. Parts of the range before the recording's start or past its end are silent.
  void mix_into(std::int64_t start, float* out, int frames);

 private:
  std::string m_path;
  Decoder m_decoder;
  std::int64_t m_end = 0;                    // frames that can be decoded
  std::optional<std::int64_t> m_next_start;  // where the previous call ended
  std::vector<float> m_buffer;
};

}  // namespace audio
