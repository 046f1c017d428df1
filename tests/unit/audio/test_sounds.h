#pragma once

// Sound files made by the tests themselves, in a temporary folder: index-telling ramps for the
// lossless codecs and a non-periodic signal for Vorbis, so a misplaced sample always shows.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "test_assets.h"

namespace audio::testing {

using course_testing::file_asset;

// A fresh folder under the system's temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

enum class Codec { Wav16, Flac16, Vorbis };
const char* to_string(Codec codec);
bool is_lossless(Codec codec);
// Whether this build's libsndfile writes and reads `codec`: the web build's reads no FLAC.
bool codec_available(Codec codec);

using SampleFunction = std::function<float(std::int64_t frame, int channel)>;

// Sample values a 16-bit file holds exactly and that tell the frame's index: the left channel
// counts up, the right channel counts down from an offset, both wrapping every 32768 frames.
float ramp(std::int64_t frame, int channel);
// A mix of gliding tones and noise with no period, for lossy codecs.
float speech_like(std::int64_t frame, int channel);

// Lossless codecs store 16-bit samples: `value` should give multiples of 1/32768 for them.
void write_sound(const std::string& path, Codec codec, int channels, std::int64_t frames,
                 const SampleFunction& value, int rate = 44100);
void write_bytes(const std::string& path, const std::string& bytes);

// What `value` puts on each stereo output channel: mono files give their one channel twice.
std::vector<float> expected_stereo(const SampleFunction& value, int channels, std::int64_t from,
                                   std::int64_t frames);
// The whole file decoded from its start without a seek, as interleaved stereo.
std::vector<float> decode_sequentially(const std::string& path);

}  // namespace audio::testing
