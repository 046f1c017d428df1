#pragma once

#include "grammar/grammar_plan.h"
#include "scene/clip_script.h"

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
// it. Each narrated slide's action moves the topic's narration to that slide's segment, so the
// narration always speaks the slide in view; `nextgarmar6` and `Prevgarmar6` step the slides.
// Topic 4 holds the three parts of its narration on their own slides: entering a slide of one
// part silences the other two, and `goon`, on the last slide of parts 1 and 2, steps into the
// next part. Drives: startg, nextgarmar6, Prevgarmar6, goon, grammar/Gsoundg/*.
class SlideSet : public scene::ClipScript {
 public:
  static constexpr const char* kStartButton = "startg";
  SlideSet(scene::Clip& clip, int topic);

 private:
  void wire_step(const char* button, const char* name, bool forward);
  // Plays `track` from the start of segment `segment` (1 is frame 2).
  void narrate(const char* track, int segment);
  void narrate_topic_four(int part, int segment);
};

// The grammar narration reset: each of the eight narration tracks stops at its frame 1.
void narration_reset(scene::Scene& scene);

}  // namespace grammar
