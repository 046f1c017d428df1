#pragma once

#include <memory>
#include <string>

#include "audio/sound_source.h"
#include "base/asset.h"

namespace audio {

// An Ogg Vorbis file read through libvorbisfile, whose ov_pcm_seek lands on the exact sample.
class VorbisSource final : public SoundSource {
 public:
  enum class Probe { Opened, NotVorbis, Failed };

  // Opens `asset`. NotVorbis when the file is not an Ogg Vorbis stream (an Ogg Opus or FLAC
  // file, say), so the caller can try another library; Failed with `error` set otherwise.
  static std::unique_ptr<VorbisSource> open(base::AssetRef asset, Probe& probe, std::string& error);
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
