#include "audio/mono_sound.h"

#include <cstdint>

#include "audio/decoder.h"

namespace audio {

std::optional<MonoSound> read_mono(base::AssetRef asset, std::string& error) {
  Decoder decoder;
  if (!decoder.open(std::move(asset))) {
    error = decoder.error();
    return std::nullopt;
  }
  MonoSound sound;
  sound.rate = decoder.rate();
  sound.samples.reserve(static_cast<std::size_t>(decoder.length()));
  constexpr int kChunk = 4096;
  std::vector<float> stereo(2 * kChunk);
  for (int got; (got = decoder.read_stereo(stereo.data(), kChunk)) > 0;)
    for (int i = 0; i < got; ++i)
      sound.samples.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
  return sound;
}

std::vector<float> resample(std::span<const float> samples, int from, int to) {
  if (from == to || samples.empty() || from <= 0 || to <= 0)
    return {samples.begin(), samples.end()};
  const auto count =
      static_cast<std::size_t>(static_cast<std::int64_t>(samples.size()) * to / from);
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * from / to;
    const auto k = static_cast<std::size_t>(at);
    const double frac = at - static_cast<double>(k);
    const float next = k + 1 < samples.size() ? samples[k + 1] : samples[k];
    out[i] = static_cast<float>(samples[k] + frac * (next - samples[k]));
  }
  return out;
}

}  // namespace audio
