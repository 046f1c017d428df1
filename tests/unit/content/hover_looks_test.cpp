// The buttons of the course's own bundle that are clips with a hover animation: the logic only
// ever starts that animation (on roll-over and on roll-out or mouse-out), and a clip without
// actions then loops for good, so each must look the same on all its frames; the feedback
// under the pointer comes from a plain button inside it, whose over look differs from its up
// look and which the renderer shows only while the pointer is on it.

#include <gtest/gtest.h>

#include <sstream>

#include "audio/decoder.h"
#include "bundle/loader.h"
#include "render/png_image.h"

#include "course_bundle.h"

namespace {

using course_testing::course;

const scene::SymbolDef* symbol_of(const scene::Placement& p) {
  return p.symbol < 0 ? nullptr : &course().symbols[static_cast<std::size_t>(p.symbol)];
}

// The symbol placed under `name` anywhere inside `parent` (parents first), or nullptr.
const scene::SymbolDef* find_inside(const scene::SymbolDef& parent, const std::string& name) {
  for (const auto& p : parent.items)
    if (p.instance_name == name && symbol_of(p)) return symbol_of(p);
  for (const auto& p : parent.items)
    if (const scene::SymbolDef* child = symbol_of(p))
      if (const scene::SymbolDef* found = find_inside(*child, name)) return found;
  return nullptr;
}

// The symbol at an instance path from the root clip; a step may sit anywhere below the one
// before it (the grammar exit's holder has no name).
const scene::SymbolDef* at_path(const std::string& path) {
  const scene::SymbolDef* s = &course().symbols[static_cast<std::size_t>(course().root)];
  std::stringstream steps(path);
  for (std::string step; s && std::getline(steps, step, '/');) s = find_inside(*s, step);
  return s;
}

// Why `clip` does not look the same on every frame, or empty: each drawing and child spans
// all its frames without keys, and its child clips keep to the same rule.
std::string changes_while_looping(const scene::SymbolDef& clip) {
  for (const auto& p : clip.items) {
    const std::string what = p.instance_name.empty() ? "an item" : "'" + p.instance_name + "'";
    if (p.frames.first != 1 || p.frames.last != clip.frame_count)
      return clip.name + ": " + what + " shows on some frames only";
    if (!p.keys.empty()) return clip.name + ": " + what + " is animated";
    if (const scene::SymbolDef* child = symbol_of(p);
        child && child->kind == scene::SymbolKind::Clip)
      if (std::string why = changes_while_looping(*child); !why.empty()) return why;
  }
  return {};
}

// Whether `clip` holds a plain button whose over look is drawn apart from its up look.
bool has_over_look(const scene::SymbolDef& clip) {
  for (const auto& p : clip.items) {
    const scene::SymbolDef* child = symbol_of(p);
    if (!child) continue;
    if (child->kind == scene::SymbolKind::Button && child->frame_count == 3) {
      for (const auto& item : child->items)
        if (item.frames.first == 2 && item.frames.last == 2) return true;
    }
    if (child->kind == scene::SymbolKind::Clip && has_over_look(*child)) return true;
  }
  return false;
}

TEST(HoverLooks, ClipButtonsLoopCalmlyAndShowTheirOverLookUnderThePointer) {
  std::vector<std::string> paths = {"a1",
                                    "quizee",
                                    "vocabulary",
                                    "record",
                                    "exitb",
                                    "aboutt/exitt3",
                                    "quizehome/exitt3",
                                    "voc/exitt",
                                    "Recordd/exitt2",
                                    "grammar/grammer/exitg"};
  for (int n = 1; n <= 10; ++n) paths.push_back("lessonmovie/lessons/lesson" + std::to_string(n));
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    const scene::SymbolDef* clip = at_path(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(changes_while_looping(*clip), "");
    EXPECT_TRUE(has_over_look(*clip));
  }
}

}  // namespace
