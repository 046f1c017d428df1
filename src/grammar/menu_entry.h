#pragma once

#include <string>

#include "grammar/grammar_plan.h"
#include "scene/clip_script.h"

namespace grammar {

// Base of the entry and its hover clip: both make the same highlight clip answer to a button.
class HighlightScript : public scene::ClipScript {
 protected:
  using ClipScript::ClipScript;
  // Mouse-over and mouse-out on `button` play the highlight clip at `highlight` (a path from
  // this script's clip, looked up at each notice) from the entry's over and out labels.
  void wire_highlight(scene::Clip& button, std::string highlight, const EntryPlan& plan);
};

// A grammar menu entry `movieClip_k`: an intro over frames 1-140, the collapsed rest "g1" on
// 141, an expansion that opens its stage (topic 7 - k) on 142, the expanded rest "g2" on 150
// that wires the inner button, a guard on 151 that keeps an expanded entry expanded, and a
// collapse from "g3" on 152 that closes the stage and ends back on "g1". The inner button's
// click collapses this entry and every expanded entry with a lower number.
// Drives: its inner button and hover clip, grammar/grammer/stageg/stagegN, the other entries,
// gramar1's Gsound1.
class MenuEntry : public HighlightScript {
 public:
  MenuEntry(scene::Clip& clip, int number);

 private:
  void collapse();
  scene::Clip& stage() const;

  int m_number;
  const EntryPlan& m_plan;
};

// An entry's hover clip: plays its intro once and, on its rest frame, wires its plain button
// to play the highlight clip from its over and out labels.
// Drives: the plain button and highlight clip inside it.
class HoverClip : public HighlightScript {
 public:
  HoverClip(scene::Clip& clip, const EntryPlan& plan);
};

}  // namespace grammar
