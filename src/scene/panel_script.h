#pragma once

#include <functional>
#include <string>

#include "scene/clip_script.h"

namespace scene {

// Where a panel stands: resting closed, playing its opening frames, resting open with its exit
// wired, or playing its closing frames back to rest.
enum class PanelState { Closed, Opening, Open, Closing };
const char* to_string(PanelState state);

// The frames of one panel block: rest closed on `closed` (frames before it pass on to it),
// open over the frames up to `open`, rest open on `open`, close from `open + 1` to `last`
// (a panel's last frame, or the last frame of one page's block).
struct PanelFrames {
  int closed;
  int open;
  int last;

  PanelState state_at(int frame) const;
};

// Base of the panels on the main screen (About, quiz, recorder, vocabulary): a clip that
// rests closed, plays its opening frames when a main-screen button asks, rests on an open frame
// whose action wires its exit, and plays its closing frames back to rest when the exit is
// clicked. Closing frames that run past the last frame wrap to frame 1, whose action (or the
// frames after it) bring the panel back to its closed rest.
class PanelScript : public ClipScript {
 public:
  PanelState state() const { return m_frames.state_at(clip().current_frame()); }
  const PanelFrames& frames() const { return m_frames; }

 protected:
  // The panel rests on `closed` and `open`; `exit` names the exit button inside the panel,
  // and `close_from` is where its click plays the panel from.
  PanelScript(Clip& clip, int closed, int open, std::string exit, int close_from);

  // Runs on the open frame after the exit is wired and the panel held; a panel with more to
  // set up there overrides it.
  virtual void on_open() {}

 private:
  PanelFrames m_frames;
};

}  // namespace scene
