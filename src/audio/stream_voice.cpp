#include "audio/stream_voice.h"

#include <algorithm>
#include <cstdlib>

#include "audio/mixer.h"

namespace audio {

namespace {

// Starts beyond this are treated as this, so that start + frames cannot overflow; no recording
// comes near it.
constexpr std::int64_t kFarthestStart = std::int64_t{1} << 60;

}  // namespace

StreamVoice::StreamVoice(base::AssetRef sound) : m_sound(std::move(sound)) {
  if (m_sound && m_decoder.open(m_sound) && m_decoder.rate() != kOutputRate) m_decoder.close();
  m_end = m_decoder.length();
}

std::int64_t StreamVoice::follow(std::int64_t start, int frames) {
  start = std::clamp(start, -kFarthestStart, kFarthestStart);
  // Frame-to-sample rounding can put a following period one sample off; it still follows.
  if (m_next_start && std::llabs(start - *m_next_start) <= 1) start = *m_next_start;
  m_next_start = start + frames;
  return start;
}

void StreamVoice::skip(std::int64_t start, int frames) {
  if (m_decoder.is_open() && frames > 0) follow(start, frames);
}

void StreamVoice::mix_into(std::int64_t start, float* out, int frames) {
  if (!m_decoder.is_open() || frames <= 0) return;
  start = follow(start, frames);

  const std::int64_t first = std::max<std::int64_t>(start, 0);
  const std::int64_t last = std::min(start + frames, m_end);
  if (first >= last) return;
  if (m_decoder.position() != first && !m_decoder.seek(first)) {
    m_decoder.close();  // a codec that fails to seek once would fail again
    return;
  }
  const int wanted = static_cast<int>(last - first);
  m_buffer.resize(2 * static_cast<std::size_t>(wanted));
  const int got = m_decoder.read_stereo(m_buffer.data(), wanted);
  // A damaged stream ends where it stops decoding; later periods do not retry it.
  if (got < wanted) m_end = first + got;
  float* dest = out + 2 * (first - start);
  for (int i = 0; i < 2 * got; ++i) dest[i] += m_buffer[i];
}

}  // namespace audio
