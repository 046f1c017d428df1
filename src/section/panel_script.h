#pragma once

#include <span>
#include <string>
#include <vector>

#include "section/section_script.h"

namespace section {

// Where a panel stands: resting closed, playing its opening frames, resting open with its exit
// wired, or playing its closing frames back to rest.
enum class PanelState { Closed, Opening, Open, Closing };
const char* to_string(PanelState state);

// One block of a panel's frames: rest closed on `closed` (frames before it pass on to it), open
// over the frames up to `open`, rest open on `open` with the exit wired, then close. A click on
// the exit plays the panel from `close_from`, or on from the frame it stands on when that is 0.
// A block with a `return_frame` (one page of several) closes up to that frame, which returns
// to the block's closed rest at once; without one, it closes to the clip's last frame, wraps to
// frame 1 and comes back to rest from there.
struct PanelFrames {
  int closed;
  int open;
  int close_from;
  int return_frame = 0;

  // The block's last frame in a clip of `clip_last` frames.
  int last(int clip_last) const { return return_frame != 0 ? return_frame : clip_last; }
  PanelState state_at(int frame, int clip_last) const;
  // Frames the panel passes without showing them: between the open rest and `close_from`
  // (the click jumps over them), and the return frame.
  std::vector<int> never_shown() const;
};

// Base of the panels on the main screen (About, quiz, recorder, vocabulary): a clip of one or
// more blocks of frames (PanelFrames), each resting closed, playing its opening frames when a
// main-screen button asks, resting open with its exit wired, and playing its closing frames
// back to rest when the exit is clicked.
class PanelScript : public SectionScript {
 public:
  // The state of the block that holds the current frame.
  PanelState state() const;
  const std::vector<PanelFrames>& blocks() const { return m_blocks; }

 protected:
  // `exit` names the exit button inside the panel.
  PanelScript(scene::Clip& clip, std::span<const PanelFrames> blocks, std::string exit);

  // The names the exit's handlers are wired under on the open rest of block `block` (from 0).
  virtual ExitNames exit_names(std::size_t /*block*/) const { return {}; }
  // Runs on an open rest after the exit is wired and the panel held; a panel with more to set
  // up there overrides it.
  virtual void on_open() {}

 private:
  void close_from(const PanelFrames& block);

  std::vector<PanelFrames> m_blocks;
};

}  // namespace section
