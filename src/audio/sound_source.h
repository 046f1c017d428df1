#pragma once

// One open, seekable sound file as the decoder sees it. Each codec library gets its own
// implementation because their seeking differs: libsndfile's Ogg Vorbis seek is not
// sample-exact, so Vorbis goes through libvorbisfile.

#include <cstdint>
#include <string>

namespace audio {

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual int rate() const = 0;
  virtual int channels() const = 0;
  virtual std::int64_t length() const = 0;  // in sample frames
  // Moves to `frame` (0 <= frame < length()); false with `error` set when the codec fails.
  virtual bool seek(std::int64_t frame, std::string& error) = 0;
  // Reads up to `frames` frames as interleaved stereo (see Decoder::read_stereo).
  virtual int read_stereo(float* out, int frames) = 0;
  // Whether reading has met data that does not decode and was skipped.
  virtual bool damaged() const { return false; }
};

}  // namespace audio
