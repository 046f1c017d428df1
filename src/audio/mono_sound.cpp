/*
 * Pulls the file through a Decoder in blocks of 4096 frames and folds each stereo pair into one
 * sample until a read gives nothing.
 */
#include "audio/mono_sound.h"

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
  // One sample per frame, so the pushes below stay within this reservation.
  sound.samples.reserve(static_cast<std::size_t>(decoder.length()));
  constexpr int kChunk = 4096;
  std::vector<float> stereo(2 * kChunk);
  for (int got; (got = decoder.read_stereo(stereo.data(), kChunk)) > 0;)
    for (int i = 0; i < got; ++i)
      sound.samples.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
  return sound;
}

}  // namespace audio
