#pragma once

#include "scene/clip_script.h"

namespace conversation {

// A speech track (`mysound` .. `mysound4`): rests on frame 1, and on each cue frame ends the
// segment that was playing and starts the pause that the selector `timerr` shows. The four
// tracks differ only in where their cues lie, which the content gives as the symbol's data
// `cues`. Drives: timerr, timerr/delaytime.
class SpeechTrack : public scene::ClipScript {
 public:
  explicit SpeechTrack(scene::Clip& clip);

 private:
  void cue();
};

}  // namespace conversation
