#pragma once

// The mixer's side of a sample-fed sound: one channel per play(), with the FIFO of frames that
// its sample requests delivered and not yet mixed.

#include <cstddef>
#include <memory>
#include <vector>

#include "audio/sample_fed_sound.h"
#include "base/handler_list.h"

namespace audio {

using SampleRequestHandlers = base::HandlerList<SampleRequest&>;

class SampleFedChannel final : public SoundChannel {
 public:
  // `requesters` are the sound's sample-request listeners, shared with the sound so that
  // subscriptions made while playing count at once.
  explicit SampleFedChannel(std::shared_ptr<const SampleRequestHandlers> requesters);

  // Takes effect at once: nothing more is mixed, requested or notified.
  void stop() override;
  bool playing() const override { return m_state == State::Playing; }
  void on_sound_complete(base::HandlerKey key, std::function<void()> handler) override;
  void off_sound_complete(const base::HandlerKey& key) override;

  // Adds the next `frames` stereo frames to `out`, asking the listeners for samples while the
  // FIFO holds fewer than that. True when the last sample it will ever play has now been mixed:
  // the end-of-sound notice is due.
  bool mix_into(float* out, int frames);

  // Runs the end-of-sound handlers, unless the channel was stopped after it ended.
  void give_notice();

 private:
  enum class State { Playing, Ended, Stopped };

  int fifo_frames() const { return static_cast<int>((m_fifo.size() - m_fifo_read) / 2); }

  std::shared_ptr<const SampleRequestHandlers> m_requesters;
  base::HandlerList<> m_complete;
  std::vector<float> m_fifo;  // interleaved stereo; frames before m_fifo_read are mixed
  std::size_t m_fifo_read = 0;
  bool m_last_received = false;  // a request was answered short: no more will be made
  State m_state = State::Playing;
};

using PlayingChannels = std::vector<std::shared_ptr<SampleFedChannel>>;

}  // namespace audio
