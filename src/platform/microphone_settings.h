#pragma once

#include <span>
#include <vector>

namespace platform {

// What the microphone settings do to captured input, the same on every platform: gain scales
// the signal (50 leaves it as it is), and a delivery whose activity level (peak, 0..100) is
// below the silence level counts as silence and is not delivered.
struct MicrophoneSettings {
  double silence_level = 10;
  double gain = 50;
  int rate_khz = 8;

  // 5, 8, 11, 22 and 44 kHz are the rates a microphone offers; 44 is 44.1 kHz.
  static int hz_for(int khz);
  int sample_rate() const { return hz_for(rate_khz); }
  // Applies the gain in place; returns false when the delivery counts as silence.
  bool process(std::span<float> samples) const;
};

}  // namespace platform
