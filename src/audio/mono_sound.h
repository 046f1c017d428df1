#pragma once

// A whole sound file as one channel, at the rate it is wanted: for feeding a recording where a
// microphone would deliver (the headless `mic feed-file`).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/asset.h"

namespace audio {

struct MonoSound {
  std::vector<float> samples;
  int rate = 0;
};

// Decodes `asset` whole, its two channels averaged (a mono file is on both); nothing, with
// `error`, when it does not open as sound.
std::optional<MonoSound> read_mono(base::AssetRef asset, std::string& error);

// `samples` at `from` Hz brought to `to` Hz by linear interpolation.
std::vector<float> resample(std::span<const float> samples, int from, int to);

}  // namespace audio
