/*
 * Gathers an answer as left-right pairs, reserving room for a full request at the first frame.
 */
#include "audio/sample_fed_sound.h"

namespace audio {

void SampleRequest::write(float left, float right) {
  if (written_frames() >= max_frames()) return;
  if (m_samples.empty()) m_samples.reserve(2 * static_cast<std::size_t>(max_frames()));
  m_samples.push_back(left);
  m_samples.push_back(right);
}

}  // namespace audio
