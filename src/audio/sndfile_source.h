#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_source.h"
#include "base/asset.h"

struct sf_private_tag;

namespace audio {

// A file read through libsndfile: WAV, FLAC, AIFF and the other formats it knows but Ogg.
class SndfileSource final : public SoundSource {
 public:
  // Nullptr with `error` set when libsndfile cannot open `asset` or the file cannot seek.
  static std::unique_ptr<SndfileSource> open(base::AssetRef asset, std::string& error);
  ~SndfileSource() override;

  int rate() const override { return m_rate; }
  int channels() const override { return m_channels; }
  std::int64_t length() const override { return m_length; }
  bool seek(std::int64_t frame, std::string& error) override;
  int read_stereo(float* out, int frames) override;

 private:
  explicit SndfileSource(base::AssetRef asset) : m_cursor(std::move(asset)) {}

  base::AssetCursor m_cursor;  // libsndfile keeps its address
  sf_private_tag* m_file = nullptr;
  int m_rate = 0;
  int m_channels = 0;
  std::int64_t m_length = 0;
  std::vector<float> m_scratch;  // native-channel frames of mono and multichannel files
};

}  // namespace audio
