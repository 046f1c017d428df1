#pragma once

// The screen check: what a learner's eyes and fingers meet on one screen of the course as it
// stands, measured on what the renderer draws and what a tap hits.
//
// - Every clip that takes a tap (a plain button, a clip with click handlers or the hand
//   cursor, an input field, a slider) and that a tap can reach offers a target of at least
//   48x48 stage pixels: the box of everything of it that hit testing hits.
// - Every text that shows (static texts and the text of fields) has a WCAG 2 contrast of at
//   least 4.5:1 against what is drawn behind it, 3:1 for large text (24 px, or 18.66 px bold,
//   at the stage's size). Its colour is taken after every tint and fade of the clips around
//   it; what is behind it is the screen drawn without its texts, under the pixels the text
//   inks. The contrast reported is the one that nine in ten of its inked pixels reach.
//
// Passed over: hidden clips and what they hold, items faded to nothing, clips that do not take
// the mouse, texts inside a switched-off control (a clip that takes taps but not the mouse),
// texts that ink no pixel, and texts that a rectangle drawn later covers whole (the dim that
// an open panel lays over the main screen); targets that no tap reaches.

#include <string>
#include <vector>

#include "render/renderer.h"
#include "scene/scene.h"

namespace screens {

inline constexpr double kMinTargetSize = 48;
inline constexpr double kMinTextContrast = 4.5;
inline constexpr double kMinLargeTextContrast = 3;
inline constexpr double kLargeTextSize = 24;
inline constexpr double kLargeBoldTextSize = 18.66;

// One item measured: its line, `PATH WHAT: MEASURED < LIMIT` for a fault, `>=` where it
// passes, and whether it passes.
struct Measure {
  std::string line;
  bool passes = false;
};

// Every item measured on the screen that `scene` shows, the texts first, each kind in paint
// order: for example `/timerr/[3] text "Pause 0.9 s": contrast 3.10 < 4.5` (item 3 of
// `timerr`, a drawing) or `/movieClip_5 button: target 40x30 < 48x48`. `renderer` must draw
// `scene`'s library.
std::vector<Measure> measure_screen(const scene::Scene& scene, render::Renderer& renderer);

// The lines of the faults alone.
std::vector<std::string> check_screen(const scene::Scene& scene, render::Renderer& renderer);

}  // namespace screens
