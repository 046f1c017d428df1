/*
 * Makes test sound files from a formula and computes the samples to compare a decoder's output
 * with. write_sound and expected_stereo take the same sample function, which depends on nothing
 * but frame and channel, so any stretch can be recomputed without keeping what was written. Vorbis
 * bytes come from a separate encoder helper, while the other codecs go through libsndfile.
 */
#include "test_sounds.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "audio/decoder.h"
#include "vorbis_bytes.h"

namespace audio::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "course_audio_XXXXXX").string();
  // mkdtemp replaces the trailing X characters in place, so it needs the string's own writable
  // buffer; pattern then holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

const char* to_string(Codec codec) {
  switch (codec) {
    case Codec::Wav16:
      return "Wav16";
    case Codec::Flac16:
      return "Flac16";
    case Codec::Vorbis:
      return "Vorbis";
  }
  return "?";
}

bool is_lossless(Codec codec) {
  return codec != Codec::Vorbis;
}

float ramp(std::int64_t frame, int channel) {
  if (channel == 0) return static_cast<float>(frame % 32768) / 32768.0f;
  // The offset keeps the channels apart: frame 0 gives 0 on the left but -12345/32768 on the
  // right, which wraps to 0 at frame 20423.
  return -static_cast<float>((frame + 12345) % 32768) / 32768.0f;
}

float speech_like(std::int64_t frame, int channel) {
  const double t = static_cast<double>(frame) / 44100.0;
  const double pi = std::numbers::pi;
  double value = 0.3 * std::sin(2 * pi * (220 + 30 * std::sin(t * 0.37)) * t + channel) +
                 0.2 * std::sin(2 * pi * 1234.567 * t + 0.5 * std::sin(t * 3.1));
  // The noise is hashed from frame and channel, so every call repeats it exactly. It stays within
  // 0.025 of zero, which keeps the whole mix inside 0.525 either way.
  auto hash = static_cast<std::uint32_t>(frame * 2654435761u) ^ (channel * 0x9e3779b9u);
  hash ^= hash >> 15;
  hash *= 0x2c1b3c6du;
  hash ^= hash >> 12;
  value += 0.05 * (static_cast<double>(hash & 0xffff) / 65536.0 - 0.5);
  return static_cast<float>(value);
}

bool codec_available(Codec codec) {
  if (codec != Codec::Flac16) return true;
  // The major formats that this libsndfile was built with.
  int count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
  for (int i = 0; i < count; ++i) {
    SF_FORMAT_INFO format{};
    // This field is input and output: the index goes in, and libsndfile overwrites it with the
    // format code.
    format.format = i;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof format);
    if (format.format == SF_FORMAT_FLAC) return true;
  }
  return false;
}

void write_sound(const std::string& path, Codec codec, int channels, std::int64_t frames,
                 const SampleFunction& value, int rate) {
  if (codec == Codec::Vorbis) {
    std::ofstream out(path, std::ios::binary);
    out << course_testing::vorbis_bytes(channels, rate, frames, value);
    if (!out) throw std::runtime_error(path + ": cannot be written");
    return;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  switch (codec) {
    case Codec::Wav16:
      info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
      break;
    case Codec::Flac16:
      info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
      break;
    case Codec::Vorbis:
      break;
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // With no handle to ask, a null argument fetches the error of the failed open.
  if (file == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  // libsndfile scales floats by 32767 when it writes 16-bit samples but reads them back divided
  // by 32768, so lossless files are written as the exact integers instead.
  const bool integer = is_lossless(codec);
  constexpr int kChunk = 4096;
  std::vector<float> buffer(static_cast<std::size_t>(kChunk) * channels);
  std::vector<short> shorts(buffer.size());
  for (std::int64_t done = 0; done < frames;) {
    // The last chunk may be short: 10000 frames go out as 4096, 4096 and 1808.
    const int count = static_cast<int>(std::min<std::int64_t>(kChunk, frames - done));
    for (int i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) {
        const float sample = value(done + i, c);
        buffer[i * channels + c] = sample;
        // 0.5 becomes 16384, while 1.0 would give 32768, one past what a short holds, and is
        // clamped to 32767.
        shorts[i * channels + c] =
            static_cast<short>(std::clamp(std::lround(sample * 32768.0f), -32768L, 32767L));
      }
    }
    if (integer) {
      sf_writef_short(file, shorts.data(), count);
    } else {
      sf_writef_float(file, buffer.data(), count);
    }
    done += count;
  }
  sf_close(file);
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<float> expected_stereo(const SampleFunction& value, int channels, std::int64_t from,
                                   std::int64_t frames) {
  std::vector<float> out;
  out.reserve(2 * static_cast<std::size_t>(frames));
  for (std::int64_t i = from; i < from + frames; ++i) {
    out.push_back(value(i, 0));
    // A mono source has no channel 1 to ask for, so channel 0 fills both sides.
    out.push_back(value(i, channels == 1 ? 0 : 1));
  }
  return out;
}

std::vector<float> decode_sequentially(const std::string& path) {
  Decoder decoder;
  if (!decoder.open(file_asset(path))) throw std::runtime_error(decoder.error());
  std::vector<float> out(2 * static_cast<std::size_t>(decoder.length()));
  const int got = decoder.read_stereo(out.data(), static_cast<int>(decoder.length()));
  // read_stereo counts frames, two floats each; cutting to that count makes a short decode show as
  // a shorter vector, not as trailing zeros.
  out.resize(2 * static_cast<std::size_t>(got));
  return out;
}

}  // namespace audio::testing
