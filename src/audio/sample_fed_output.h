#pragma once

#include <memory>

#include "audio/sample_fed_channel.h"
#include "audio/sample_fed_sound.h"

namespace audio {

// The SampleFedSound that Mixer::create_sample_fed_sound hands out. It plays on one channel at
// a time: play() while that channel plays returns it again; once it has ended or been stopped,
// play() starts a new channel with an empty FIFO.
class SampleFedOutput final : public SampleFedSound {
 public:
  // New channels join `playing`, the mixer's list; when the mixer is gone they never play.
  explicit SampleFedOutput(std::weak_ptr<PlayingChannels> playing);

  void on_sample_request(base::HandlerKey key,
                         std::function<void(SampleRequest&)> handler) override;
  void off_sample_request(const base::HandlerKey& key) override;
  std::shared_ptr<SoundChannel> play() override;

 private:
  std::weak_ptr<PlayingChannels> m_playing;
  std::shared_ptr<SampleRequestHandlers> m_requesters;
  std::weak_ptr<SampleFedChannel> m_current;
};

}  // namespace audio
