#pragma once

#include <vector>

#include "grammar/grammar_plan.h"
#include "scene/clip_script.h"
#include "scene/content_contract.h"

namespace grammar {

// A narration track in `Gsoundg`: rests on frame 1; on each slide cue, where the narration of
// one slide ends, it steps its topic's slide set forward and plays on; on its stop frame, after
// the last slide's narration, it stops. The cues and the stop frame are content: the symbol's
// data `cues` (frames, ascending) and `stop` (one frame). Drives: the topic's slide set.
class NarrationTrack : public scene::ClipScript {
 public:
  NarrationTrack(scene::Clip& clip, const TrackPlan& plan);

  // What a track needs of its symbol: its slide cues, ascending, after the rest frame; one stop
  // frame after the last cue; and each segment's label ("l1", "k1", "s2"...) after the cue that
  // ends the segment before it and before the next cue or the stop frame, on a frame without
  // an action, so that a jump to it never runs a cue again.
  static std::vector<std::string> contract(const scene::SymbolDef& symbol,
                                           const scene::Library& library, const TrackPlan& plan);

  static constexpr const char* kCuesKey = "cues";
  static constexpr const char* kStopKey = "stop";
};

}  // namespace grammar
