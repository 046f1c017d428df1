/*
 * Turns a kHz setting into an exact sample rate and applies gain, clipping and the silence test to
 * one buffer.
 */
#include "platform/microphone_settings.h"

#include <algorithm>
#include <cmath>

namespace platform {

int MicrophoneSettings::hz_for(int khz) {
  switch (khz) {
    case 5:
      return 5512;
    case 8:
      return 8000;
    case 11:
      return 11025;
    case 22:
      return 22050;
    case 44:
      return 44100;
    default:
      // Other values fall to the next lower offered rate, or to 5512 below 5: 16 gives 11025.
      return khz < 8 ? 5512 : khz < 11 ? 8000 : khz < 22 ? 11025 : khz < 44 ? 22050 : 44100;
  }
}

bool MicrophoneSettings::process(std::span<float> samples) const {
  const double factor = std::clamp(gain, 0.0, 100.0) / 50.0;
  float peak = 0;
  for (float& s : samples) {
    s = static_cast<float>(std::clamp(s * factor, -1.0, 1.0));
    peak = std::max(peak, std::fabs(s));
  }
  // The peak is taken after gain: 0.15 at gain 25 becomes 0.075, level 7.5, which is silence at
  // level 10.
  return silence_level <= 0 || peak * 100 >= silence_level;
}

}  // namespace platform
