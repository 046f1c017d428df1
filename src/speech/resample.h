#pragma once

// Sample rate conversion for the recogniser, which hears 16 kHz: a windowed-sinc low-pass
// filter evaluated at each output sample, so that any stretch of the output can be made on
// its own (a hearing made in pieces resamples piece by piece).

#include <cstddef>
#include <span>

namespace speech {

class Resampler {
 public:
  Resampler(std::span<const float> input, int input_rate, int output_rate);

  std::size_t output_size() const { return m_output_size; }
  // Output samples [first, first + out.size()).
  void fill(std::size_t first, std::span<float> out) const;

 private:
  std::span<const float> m_input;
  double m_step;     // input samples per output sample
  double m_cutoff;   // of the low-pass, as a fraction of the input's Nyquist frequency
  int m_half_width;  // input samples each side of an output sample
  std::size_t m_output_size;
};

}  // namespace speech
