/*
 * Turns listeners' answers to sample requests into a steady run of frames for the mix. Mixing tops
 * up the FIFO, adds its front to the output and ends the channel once a short answer has been
 * played out. The notice follows in a separate call, so a stop in between still cancels it.
 */
#include "audio/sample_fed_channel.h"

#include <algorithm>
#include <utility>

namespace audio {

SampleFedChannel::SampleFedChannel(std::shared_ptr<const SampleRequestHandlers> requesters)
    : m_requesters(std::move(requesters)) {}

void SampleFedChannel::stop() {
  m_state = State::Stopped;
  m_fifo.clear();
  m_fifo_read = 0;
}

void SampleFedChannel::on_sound_complete(base::HandlerKey key, std::function<void()> handler) {
  m_complete.add(std::move(key), std::move(handler));
}

void SampleFedChannel::off_sound_complete(const base::HandlerKey& key) {
  m_complete.remove(key);
}

bool SampleFedChannel::mix_into(float* out, int frames) {
  if (m_state != State::Playing) return false;
  // With no listener the request comes back empty, which counts as short, so this loop still ends.
  while (fifo_frames() < frames && !m_last_received) {
    SampleRequest request;
    m_requesters->call(request);
    // A listener may have stopped the channel while answering.
    if (m_state != State::Playing) return false;
    const std::vector<float>& samples = request.samples();
    m_fifo.insert(m_fifo.end(), samples.begin(), samples.end());
    if (request.written_frames() < request.max_frames()) m_last_received = true;
  }

  const int mixed = std::min(frames, fifo_frames());
  const float* from = m_fifo.data() + m_fifo_read;
  for (int i = 0; i < 2 * mixed; ++i) out[i] += from[i];
  m_fifo_read += 2 * static_cast<std::size_t>(mixed);
  if (m_fifo_read == m_fifo.size()) {
    m_fifo.clear();
    m_fifo_read = 0;
  } else if (m_fifo_read >= 2 * static_cast<std::size_t>(kMaxRequestFrames)) {
    // Played frames are dropped only once 8192 have piled up, so the unplayed rest is not moved
    // every period.
    m_fifo.erase(m_fifo.begin(), m_fifo.begin() + static_cast<std::ptrdiff_t>(m_fifo_read));
    m_fifo_read = 0;
  }

  if (!m_last_received || fifo_frames() > 0) return false;
  m_state = State::Ended;
  return true;
}

void SampleFedChannel::give_notice() {
  if (m_state == State::Ended) m_complete.call();
}

}  // namespace audio
