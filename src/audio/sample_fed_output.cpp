/*
 * Puts each new channel on the mixer's list, which shares ownership with the caller, and keeps
 * only a weak reference to find one that is still playing.
 */
#include "audio/sample_fed_output.h"

#include <utility>

namespace audio {

SampleFedOutput::SampleFedOutput(std::weak_ptr<PlayingChannels> playing)
    : m_playing(std::move(playing)), m_requesters(std::make_shared<SampleRequestHandlers>()) {}

void SampleFedOutput::on_sample_request(base::HandlerKey key,
                                        std::function<void(SampleRequest&)> handler) {
  m_requesters->add(std::move(key), std::move(handler));
}

void SampleFedOutput::off_sample_request(const base::HandlerKey& key) {
  m_requesters->remove(key);
}

std::shared_ptr<SoundChannel> SampleFedOutput::play() {
  if (auto current = m_current.lock(); current && current->playing()) return current;
  auto channel = std::make_shared<SampleFedChannel>(m_requesters);
  if (auto playing = m_playing.lock()) {
    playing->push_back(channel);
  } else {
    // Without the mixer's list nothing would pull this channel, and it would report playing()
    // until stopped.
    channel->stop();
  }
  m_current = channel;
  return channel;
}

}  // namespace audio
