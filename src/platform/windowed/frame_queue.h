#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "render/framebuffer.h"

namespace platform::windowed {

// The frames drawn ahead of the screen. Each frame is drawn when its sound is queued, which is
// the only moment the scene stands at that frame, and waits here until its sound is about to
// be heard (see AudioPacer). A frame known to look like the one before it is not drawn: it
// waits as a repeat, without pixels of its own. Frames replaced on screen give their buffers
// back for reuse.
class FrameQueue {
 public:
  // Frames of `width` x `height`; at most `capacity` wait at once (the oldest is dropped).
  FrameQueue(int width, int height, std::size_t capacity = 8);

  // A buffer to draw the next frame into, holding whatever it held before: the frame is painted
  // whole.
  render::Framebuffer take_buffer();
  // The frame drawn into `frame`: its sound starts at output position `start`; `tick` is the
  // scene's tick count when it was drawn.
  void push(std::int64_t start, std::uint64_t tick, render::Framebuffer frame);
  // A frame that looks exactly like the one pushed before it; there must be one.
  void push_repeat(std::int64_t start, std::uint64_t tick);

  // Puts the newest frame whose sound starts at or before `position` on screen; true when the
  // frame on screen changed.
  bool advance_to(std::int64_t position);
  // Whether the frame on screen, when it last changed, looked any different from the one
  // before it. Most frames of a course look like the last: those need not be shown again.
  bool shown_looks_new() const { return m_looks_new; }

  // The frame on screen, nullptr before the first.
  const render::Framebuffer* shown() const { return m_picture ? &*m_picture : nullptr; }
  std::uint64_t shown_tick() const { return m_shown_tick; }
  // The output position where the next waiting frame starts; false when none waits.
  bool next_start(std::int64_t& start) const;
  std::size_t waiting() const { return m_waiting.size(); }

 private:
  struct Entry {
    std::int64_t start;
    std::uint64_t tick;
    std::optional<render::Framebuffer> frame;  // none: looks like the entry before it
  };
  void recycle(render::Framebuffer frame);
  // Drops the oldest waiting frame; returns its pixels unless a repeat after it took them on.
  std::optional<render::Framebuffer> drop_oldest();
  static bool same_pixels(const render::Framebuffer& a, const render::Framebuffer& b);

  int m_width, m_height;
  std::size_t m_capacity;
  std::deque<Entry> m_waiting;
  std::optional<render::Framebuffer> m_picture;  // the pixels on screen
  std::uint64_t m_shown_tick = 0;
  bool m_looks_new = false;
  std::vector<render::Framebuffer> m_free;
};

}  // namespace platform::windowed
