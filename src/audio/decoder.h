#pragma once

// Streaming decoder for one sound file: an Ogg file through libvorbisfile, which reads Ogg
// Vorbis only, and everything else through libsndfile (WAV, FLAC, AIFF, ...). It keeps only the
// codec's own state and a small conversion buffer, never a decoded track, so a speech recording
// of many minutes costs no more memory than a short effect. Seeks land on the exact sample.

#include <cstdint>
#include <memory>
#include <string>

#include "base/asset.h"

namespace audio {

class SoundSource;

class Decoder {
 public:
  Decoder();
  ~Decoder();
  Decoder(Decoder&&) noexcept;
  Decoder& operator=(Decoder&&) noexcept;

  // Opens `asset`, closing any file open before. On failure the decoder is closed and error()
  // names the file and the reason.
  bool open(base::AssetRef asset);
  void close();
  bool is_open() const { return m_source != nullptr; }
  const std::string& error() const { return m_error; }

  int rate() const { return m_rate; }
  int channels() const { return m_channels; }
  std::int64_t length() const { return m_length; }      // in sample frames
  std::int64_t position() const { return m_position; }  // the next frame read_stereo() gives

  // Moves to sample frame `frame` (0 to length()). False, with error(), when the frame is out
  // of range or the codec cannot seek; the position is then unknown and the file should be
  // treated as broken.
  bool seek(std::int64_t frame);

  // Reads up to `frames` frames from position() as interleaved stereo floats into `out`
  // (2 * frames floats): mono is put on both channels, files of more channels give their first
  // two. Returns the frames read; fewer than asked at the end of the file or on a decode error
  // (a damaged stream ends where it can no longer be decoded).
  int read_stereo(float* out, int frames);
  // Whether reading has met damaged data and skipped it: the samples read since are not where
  // they belong.
  bool damaged() const;

 private:
  std::unique_ptr<SoundSource> m_source;
  std::string m_error;
  int m_rate = 0;
  int m_channels = 0;
  std::int64_t m_length = 0;
  std::int64_t m_position = 0;
};

// For the bundle loader: decodes `asset` whole and tells why the mixer cannot play it (it cannot
// be opened, it does not decode to its end, an Ogg stream is cut short, its rate is not
// kOutputRate, or it has more than two channels), or its length when it can.
base::DecodeCheck check_sound(const base::AssetRef& asset);
// The same checks but the decoding of every sample, which takes seconds for the whole course:
// for the app's own start-up, leaving that to `course --check` and the content compiler.
base::DecodeCheck check_sound_format(const base::AssetRef& asset);

}  // namespace audio
