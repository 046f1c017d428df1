#pragma once

// Pitch and tempo changes that keep a voice natural: the spectral envelope (the formants that
// make a voice sound like an adult's) stays where it is while the pitch moves, so a raised
// woman's voice does not turn into a child's or a cartoon's.

#include <vector>

namespace coursec {

// `samples` (mono, `rate` Hz) with the pitch moved by `cents` and the length multiplied by
// `stretch` (above 1 is slower), formants preserved. Unchanged when both are neutral.
std::vector<float> shift_voice(const std::vector<float>& samples, int rate, int cents,
                               double stretch);

// Scales `samples` so that the loudest one sits at `peak_db` dB below full scale.
void level_peak(std::vector<float>& samples, double peak_db);

}  // namespace coursec
