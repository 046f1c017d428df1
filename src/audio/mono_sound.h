#pragma once

// A whole sound file as one channel: for feeding a recording where a microphone would deliver
// (the headless `mic feed-file`).

#include <optional>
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

}  // namespace audio
