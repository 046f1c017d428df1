#include "voice_shift.h"

#include <rubberband/rubberband-c.h>

#include <algorithm>
#include <cmath>

namespace coursec {

std::vector<float> shift_voice(const std::vector<float>& samples, int rate, int cents,
                               double stretch) {
  if ((cents == 0 && stretch == 1.0) || samples.empty()) return samples;
  // Offline, with the finer engine: it studies the whole line first, which keeps the
  // consonants crisp, and its formant mode follows the spectral envelope closely.
  const RubberBandOptions options = RubberBandOptionProcessOffline | RubberBandOptionEngineFiner |
                                    RubberBandOptionFormantPreserved |
                                    RubberBandOptionThreadingNever;
  const double pitch_scale = std::pow(2.0, cents / 1200.0);
  RubberBandState state =
      rubberband_new(static_cast<unsigned>(rate), 1, options, stretch, pitch_scale);
  constexpr std::size_t kBlock = 4096;
  const std::size_t count = samples.size();
  rubberband_set_expected_input_duration(state, static_cast<unsigned>(count));
  rubberband_set_max_process_size(state, kBlock);
  // Offline: the whole line is studied first, then processed block by block, taking out what
  // each block gives; after the last one the stretcher hands over the rest, then says -1.
  for (std::size_t at = 0; at < count; at += kBlock) {
    const float* input[] = {samples.data() + at};
    const auto n = static_cast<unsigned>(std::min(kBlock, count - at));
    rubberband_study(state, input, n, at + n >= count);
  }
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(static_cast<double>(count) * stretch) + kBlock);
  std::vector<float> chunk(kBlock);
  auto take = [&] {
    int available = 0;
    while ((available = rubberband_available(state)) > 0) {
      float* output[] = {chunk.data()};
      const unsigned got = rubberband_retrieve(
          state, output, std::min<unsigned>(static_cast<unsigned>(available), kBlock));
      out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
  };
  for (std::size_t at = 0; at < count; at += kBlock) {
    const float* input[] = {samples.data() + at};
    const auto n = static_cast<unsigned>(std::min(kBlock, count - at));
    rubberband_process(state, input, n, at + n >= count);
    take();
  }
  take();
  rubberband_delete(state);
  return out;
}

void level_peak(std::vector<float>& samples, double peak_db) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  const float gain = static_cast<float>(std::pow(10.0, -peak_db / 20.0) / peak);
  for (float& s : samples) s *= gain;
}

}  // namespace coursec
