#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/course_app.h"
#include "app/window/frame_stepper.h"
#include "platform/windowed/audio_pacer.h"
#include "platform/windowed/audio_queue.h"
#include "platform/windowed/frame_queue.h"
#include "platform/windowed/queue_watch.h"

namespace app::window {

using platform::windowed::AudioPacer;
using platform::windowed::FrameQueue;
using platform::windowed::QueueWatch;

// The frame work of the window loop, without the window: runs the frames that are due (each a
// FrameStepper step, drawn once its sound is queued) and picks the drawn frame that
// belongs on screen. With a sound queue, ticks run while the queue has room (AudioPacer) and a
// frame goes on screen when its sound is about to be heard (a tick that runs while the queue is
// low draws nothing: the frame before it stays on screen); without one, the caller says how
// many ticks are due (WallClockPacer) and each frame goes on screen as soon as it is drawn.
// Times (`now`) are in sound frames from any fixed origin.
class FramePacing {
 public:
  using Draw = std::function<void(render::Framebuffer&)>;
  // Writes the key of the picture the scene would draw as it stands (write_picture_key).
  using Describe = std::function<void(std::string&)>;

  // `queue` may be null (no sound device); `device_buffer_frames` is its buffer. `draw` draws
  // the scene as it stands into a framebuffer of `width` x `height`; a frame whose picture key
  // (`describe`, may be empty: every frame is drawn) is that of the frame before it is not
  // drawn again.
  FramePacing(app::CourseApp& app, audio::Mixer& mixer, AudioQueue* queue, int device_buffer_frames,
              int width, int height, Draw draw, Describe describe, std::function<bool()> exiting);

  // Goes on without the sound queue (the device has gone).
  void drop_queue();

  // With a queue: runs up to `max_ticks` ticks while the queue is below its target; returns
  // how many ran.
  int run_due(int max_ticks, std::int64_t now);
  // Runs `ticks` ticks whatever the queue holds.
  void run(int ticks);
  // While held, the ticks draw nothing once a frame has been drawn: the frame before stays on
  // screen and the sound goes on (a frame whose other work has used its time).
  void hold_picture(bool held) { m_held = held; }

  // Puts on screen the frame due at `now`; true when the frame on screen changed.
  bool show_due(std::int64_t now);
  const render::Framebuffer* shown() const { return m_frames.shown(); }
  // Whether the frame put on screen last looked different from the one before it.
  bool shown_looks_new() const { return m_frames.shown_looks_new(); }
  // The scene's tick count when the frame on screen was drawn.
  std::uint64_t shown_tick() const { return m_frames.shown_tick(); }
  // Sound frames until the next drawn frame is due on screen; -1 when none waits or there is
  // no queue.
  std::int64_t frames_until_next_show(std::int64_t now);

  const AudioPacer& pacer() const { return m_pacer; }
  // How well the queue was fed, from every look the pacing took at it.
  const QueueWatch& queue_watch() const { return m_watch; }
  std::int64_t written() const { return m_stepper.written(); }

 private:
  bool exiting() const;
  // The queue's level, noted by the watch; the queue must be there.
  int queued();
  void step();
  // Tells the pacer what the device has taken, then where the screen should be at `now`.
  std::int64_t show_position(std::int64_t now);

  app::CourseApp& m_app;
  AudioQueue* m_queue;
  FrameStepper m_stepper;
  AudioPacer m_pacer;
  QueueWatch m_watch;
  FrameQueue m_frames;
  Draw m_draw;
  Describe m_describe;
  std::string m_key, m_last_key;  // the picture keys of this frame and of the one before it
  bool m_drawn_any = false;
  bool m_held = false;
  std::function<bool()> m_exiting;
};

}  // namespace app::window
