#pragma once

#include <vector>

#include "scene/clip_script.h"
#include "scene/content_contract.h"

namespace conversation {

// A speech track (`mysound` .. `mysound4`): rests on frame 1, and on each cue frame ends the
// segment that was playing and starts the pause that the selector `timerr` shows. The four
// tracks differ only in where their cues lie, which the content gives as the symbol's data
// `cues`. Drives: timerr, timerr/delaytime.
class SpeechTrack : public scene::ClipScript {
 public:
  explicit SpeechTrack(scene::Clip& clip);

  // What a track's symbol must give: `cues`, whole numbers above 1 within its frames in
  // ascending order; and every label (a segment's start) on a frame without an action, with a
  // cue after it to end the segment.
  static std::vector<std::string> contract(const scene::SymbolDef& symbol,
                                           const scene::Library& library);

 private:
  void cue();
};

// The cue frames of a track's symbol, ascending (entries that break the contract are left
// out).
std::vector<int> cue_frames(const scene::SymbolDef& track);

// The frame after the last frame of the segment that starts at `label_frame`: its cue, or
// past the track's last frame when no cue follows.
int segment_end(const scene::SymbolDef& track, int label_frame);

}  // namespace conversation
