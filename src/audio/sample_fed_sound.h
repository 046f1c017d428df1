#pragma once

// A sound output fed by sample requests: when playing, it asks its listeners for up to
// kMaxRequestFrames stereo frames at a time. A request answered with fewer frames than asked
// for is the last one: the output plays what it received and then gives the end-of-sound
// notice on its channel (at once when it received nothing at all).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/handler_key.h"

namespace audio {

inline constexpr int kMaxRequestFrames = 8192;

class SampleRequest {
 public:
  int max_frames() const { return kMaxRequestFrames; }
  int written_frames() const { return static_cast<int>(m_samples.size() / 2); }
  // Appends one stereo frame; frames beyond max_frames() are ignored.
  void write(float left, float right);
  const std::vector<float>& samples() const { return m_samples; }

 private:
  std::vector<float> m_samples;
};

class SoundChannel {
 public:
  virtual ~SoundChannel() = default;
  // Ends the sound silently from the next period: no more requests and no end-of-sound notice,
  // not even one already due but not yet dispatched.
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  virtual void on_sound_complete(base::HandlerKey key, std::function<void()> handler) = 0;
  virtual void off_sound_complete(const base::HandlerKey& key) = 0;
};

class SampleFedSound {
 public:
  virtual ~SampleFedSound() = default;
  virtual void on_sample_request(base::HandlerKey key,
                                 std::function<void(SampleRequest&)> handler) = 0;
  virtual void off_sample_request(const base::HandlerKey& key) = 0;
  // Starts playing on a new channel; the first sample request comes with the next mixed
  // period. While the sound's channel is still playing, returns that channel unchanged.
  virtual std::shared_ptr<SoundChannel> play() = 0;
};

}  // namespace audio
