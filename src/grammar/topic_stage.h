#pragma once

#include <vector>

#include "grammar/grammar_plan.h"
#include "scene/clip_script.h"
#include "section/arrival_wait.h"

namespace grammar {

// A topic stage `stagegN`: closed on frame 1, opening from "g1" on frame 2 (which silences
// every narration), open on 11, closing from "g2" on 12; its closing action (frame 13 for
// topics 1 and 4, 12 for the others) silences every narration and puts its slide set back on
// the start screen. Drives: gramarN, grammar/Gsoundg/*.
class TopicStage : public scene::ClipScript {
 public:
  TopicStage(scene::Clip& clip, int topic);
};

// A slide set `gramarN`: the start screen on frame 1 with `startg`, one slide a frame after
// it. Each slide's action moves the topic's narration to that slide's segment, so the
// narration always speaks the slide in view; `nextgarmar6` and `Prevgarmar6` step the slides,
// wired on the frames its topic's plan names. A topic narrated in parts (kTracks) holds each
// part on its own slides: entering a slide of one part silences the others, and `goon`, on the
// last slide of each part but the last, steps into the next part.
// A topic whose narration is still on its way (load plan stage `topicN`) waits for it on the
// start screen, visibly, and then starts.
// Drives: startg, nextgarmar6, Prevgarmar6, goon, grammar/Gsoundg/*.
class SlideSet : public scene::ClipScript {
 public:
  static constexpr const char* kStartButton = "startg";
  // Where a topic waits for its narration, over its slide.
  static constexpr const char* kArrivalLook = "topicwait";
  SlideSet(scene::Clip& clip, int topic, section::SoundArrival& arrival);

  // The topic is closing: it no longer waits to start.
  void stop_waiting() { m_wait.cancel(); }

 private:
  void wire_step(const char* button, const char* name, bool forward);
  // Plays `part` from the start of its segment `segment` (from 1), the other parts silent.
  void narrate(const NarrationPart& part, int segment);

  std::vector<NarrationPart> m_parts;
  section::ArrivalWait m_wait;
};

// The grammar narration reset: each of the eight narration tracks stops at its frame 1.
void narration_reset(scene::Scene& scene);

}  // namespace grammar
