#pragma once

namespace platform::windowed {

// Where the loop puts each frame's mixed sound: the sound device's queue, or a stand-in in
// tests. Frames are stereo, interleaved float samples at audio::kOutputRate.
class AudioQueue {
 public:
  virtual ~AudioQueue() = default;
  // Appends `frames` frames (2 * frames floats).
  virtual void push(const float* samples, int frames) = 0;
  // Frames pushed that the device has not taken yet.
  virtual int queued_frames() const = 0;
};

}  // namespace platform::windowed
