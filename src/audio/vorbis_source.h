#pragma once

#include <memory>
#include <string>

#include "audio/sound_source.h"
#include "base/asset.h"

namespace audio {

// An Ogg Vorbis file read through libvorbisfile, whose ov_pcm_seek lands on the exact sample.
class VorbisSource final : public SoundSource {
 public:
  // Opens `asset`; nullptr with `error` set when it is no Ogg Vorbis stream that can seek, or
  // is damaged before its first sound.
  static std::unique_ptr<VorbisSource> open(base::AssetRef asset, std::string& error);
  ~VorbisSource() override;

  int rate() const override { return m_rate; }
  int channels() const override { return m_channels; }
  std::int64_t length() const override { return m_length; }
  bool seek(std::int64_t frame, std::string& error) override;
  int read_stereo(float* out, int frames) override;
  bool damaged() const override { return m_damaged; }

 private:
  struct File;

  explicit VorbisSource(base::AssetRef asset);

  std::unique_ptr<File> m_file;
  int m_rate = 0;
  int m_channels = 0;
  std::int64_t m_length = 0;
  bool m_damaged = false;
};

}  // namespace audio
