#pragma once

// One clip's stream sound as the mixer plays it across periods: an open decoder that reads on
// while the requests follow one another and seeks when they jump.

#include <cstdint>
#include <optional>
#include <vector>

#include "audio/decoder.h"

namespace audio {

class StreamVoice {
 public:
  // Opens `sound` once. A file that cannot be opened, or is not at kOutputRate, leaves the
  // voice silent for its whole life rather than retried every period.
  explicit StreamVoice(base::AssetRef sound);

  const base::AssetRef& sound() const { return m_sound; }
  bool is_open() const { return m_decoder.is_open(); }

  // Adds the recording's frames [start, start + frames) to `out` (2 * frames floats). A start
  // within one sample of where the previous call ended reads on from there; any other start
  // seeks. Parts of the range before the recording's start or past its end are silent.
  void mix_into(std::int64_t start, float* out, int frames);
  // Follows the request of a period that nobody hears exactly as mix_into() would, without
  // decoding: the next heard period starts on its exact sample.
  void skip(std::int64_t start, int frames);

 private:
  // The start that the recording follows from: `start`, or where the last period ended when
  // that is within one sample of it.
  std::int64_t follow(std::int64_t start, int frames);

  base::AssetRef m_sound;
  Decoder m_decoder;
  std::int64_t m_end = 0;                    // frames that can be decoded
  std::optional<std::int64_t> m_next_start;  // where the previous call ended
  std::vector<float> m_buffer;
};

}  // namespace audio
