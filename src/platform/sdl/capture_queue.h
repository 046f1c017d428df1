#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace platform::sdl {

// Hands captured microphone samples from the sound device's thread to the scene's thread: the
// device thread appends each buffer it captures, the main loop takes them all between frames.
// The one lock of the app. What the loop has not taken after `max_samples` is dropped, oldest
// first, so a scene that stalls cannot make it grow without bound.
class CaptureQueue {
 public:
  explicit CaptureQueue(std::size_t max_samples) : m_max(max_samples) {}

  // On the device thread.
  void append(const float* samples, std::size_t count);
  // On the scene's thread: the buffers captured since the last call, oldest first.
  std::vector<std::vector<float>> take();
  void clear();

 private:
  std::mutex m_mutex;
  std::size_t m_max;
  std::size_t m_held = 0;  // samples in m_buffers
  std::vector<std::vector<float>> m_buffers;
};

}  // namespace platform::sdl
