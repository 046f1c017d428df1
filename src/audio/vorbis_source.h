#pragma once

#include <memory>
#include <string>

#include "audio/sound_source.h"

namespace audio {

// An Ogg Vorbis file read through libvorbisfile, whose ov_pcm_seek lands on the exact sample.
class VorbisSource final : public SoundSource {
 public:
  enum class Probe { Opened, NotVorbis, Failed };

  // Opens `path`. NotVorbis when the file is not an Ogg Vorbis stream (an Ogg Opus or FLAC
  // file, say), so the caller can try another library; Failed with `error` set otherwise.
  static std::unique_ptr<VorbisSource> open(const std::string& path, Probe& probe,
                                            std::string& error);
  ~VorbisSource() override;

  int rate() const override { return m_rate; }
  int channels() const override { return m_channels; }
  std::int64_t length() const override { return m_length; }
  bool seek(std::int64_t frame, std::string& error) override;
  int read_stereo(float* out, int frames) override;

 private:
  struct File;

  VorbisSource();

  std::unique_ptr<File> m_file;
  int m_rate = 0;
  int m_channels = 0;
  std::int64_t m_length = 0;
};

}  // namespace audio
