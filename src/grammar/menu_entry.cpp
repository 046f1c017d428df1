/*
 * Attaches frame actions and mouse handlers to a menu entry and to its hover clip. The
 * constructors only register actions, and control then follows the playhead: one frame starts the
 * stage, the expanded rest wires the inner button, and that button's click reaches collapse(),
 * which plays on through the frame that closes the stage. Both classes share wire_highlight and
 * differ only in which button they wire and the path at which the highlight lies.
 */
#include "grammar/menu_entry.h"

namespace grammar {

namespace {
const char* kCollapsedLabel = "g1";
const char* kExpandedLabel = "g2";
const char* kCollapseLabel = "g3";
}  // namespace

MenuEntry::MenuEntry(scene::Clip& clip, int number)
    : HighlightScript(clip), m_number(number), m_plan(kEntries[number - 1]) {
  on_frame(kEntryCollapsed, [this] { this->clip().stop(); });
  on_frame(kEntryOpensStage, [this] { stage().goto_and_play("g1"); });
  on_frame(kEntryExpanded, [this] {
    scene::Clip& inner = need_child(m_plan.inner_button);
    wire(inner, scene::Event::Click, "collapse", [this] { collapse(); });
    wire_highlight(inner, std::string(m_plan.hover) + "/" + m_plan.highlight, m_plan);
    this->clip().stop();
  });
  on_frame(kEntryGuard, [this] { this->clip().goto_and_stop(kExpandedLabel); });
  on_frame(kEntryClosesStage, [this] { stage().goto_and_play("g2"); });
  on_frame(m_plan.collapse_end, [this] { this->clip().goto_and_stop(kCollapsedLabel); });
}

scene::Clip& MenuEntry::stage() const {
  // Entries and topics count in opposite directions: with the header's topic 7 - k, entry 1 drives
  // stage 6 and entry 2 drives stage 5.
  return need(stage_path(kTopicCount + 1 - m_number));
}

void MenuEntry::collapse() {
  clip().goto_and_play(kCollapseLabel);
  for (int lower = m_number - 1; lower >= 1; --lower) {
    scene::Clip& entry = need(std::string(kMenuPath) + "/" + kEntries[lower - 1].name);
    const std::string* label = entry.current_label();
    // An entry not on the expanded label is left alone, because sending a collapsed one to the
    // collapse label would run its stage-closing frame again.
    if (label && *label == kExpandedLabel) entry.goto_and_play(kCollapseLabel);
  }
  if (m_plan.stops_gsound1) {
    // The content may hold no such clip; the step then does nothing.
    if (scene::Clip* gsound = find(slides_path(1) + "/Gsound1")) gsound->goto_and_stop(1);
  }
}

HoverClip::HoverClip(scene::Clip& clip, const EntryPlan& plan) : HighlightScript(clip) {
  on_frame(plan.hover_rest_frame, [this, &plan] {
    this->clip().stop();
    wire_highlight(need_child(plan.plain_button), plan.highlight, plan);
  });
}

void HighlightScript::wire_highlight(scene::Clip& button, std::string highlight,
                                     const EntryPlan& plan) {
  wire(button, scene::Event::MouseOver, "highlightOver",
       [this, highlight, &plan] { need_child(highlight).goto_and_play(plan.over_label); });
  wire(button, scene::Event::MouseOut, "highlightOut",
       [this, highlight, &plan] { need_child(highlight).goto_and_play(plan.out_label); });
}

}  // namespace grammar
