/*
 * Each output sample is a sum of the input samples around it, weighted by a windowed sinc. The
 * constructor fixes the step and the filter's width, which fill() only reads. The input is viewed,
 * not copied, so it must outlive the resampler.
 */
#include "speech/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace speech {

namespace {

// Zero crossings of the sinc on each side: enough for speech, cheap enough for 20 s.
constexpr int kZeroCrossings = 12;

}  // namespace

// From 48000 to 16000 Hz the step is 3, the cutoff 0.95 / 3 and the half width 38.
Resampler::Resampler(std::span<const float> input, int input_rate, int output_rate)
    : m_input(input),
      m_step(double(input_rate) / output_rate),
      m_cutoff(std::min(1.0, double(output_rate) / input_rate) * 0.95),
      m_half_width(static_cast<int>(std::ceil(kZeroCrossings / m_cutoff))),
      m_output_size(static_cast<std::size_t>(double(input.size()) / m_step)) {}

void Resampler::fill(std::size_t first, std::span<float> out) const {
  const long n = static_cast<long>(m_input.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double centre = double(first + i) * m_step;
    // Near either end the range is clipped, so input beyond the recording counts as silence.
    const long lo = std::max(0L, static_cast<long>(std::ceil(centre)) - m_half_width);
    const long hi = std::min(n - 1, static_cast<long>(std::floor(centre)) + m_half_width);
    double sum = 0;
    for (long k = lo; k <= hi; ++k) {
      const double x = (double(k) - centre) * m_cutoff;
      const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      // Hann window over the filter's width.
      const double w =
          0.5 + 0.5 * std::cos(std::numbers::pi * (double(k) - centre) / (m_half_width + 1));
      sum += m_input[static_cast<std::size_t>(k)] * sinc * w;
    }
    out[i] = static_cast<float>(sum * m_cutoff);
  }
}

}  // namespace speech
