/*
 * Paints the whole practice state onto the panel at each call, so callers simply call it again
 * after a change. The helpers skip a control that the panel lacks.
 */
#include "recorder/practice_view.h"

#include "recorder/recorder_plan.h"

namespace recorder {

namespace {

void show(scene::Clip& panel, const char* name, bool shown) {
  if (scene::Clip* c = panel.child(name)) c->set_visible(shown);
}

void turn(scene::Clip& panel, const char* name, bool on) {
  if (scene::Clip* c = panel.child(name)) c->goto_and_stop(on ? kOnFrame : kOffFrame);
}

void set_text(scene::Clip& panel, const char* name, std::string text) {
  if (scene::Clip* c = panel.child(name)) c->set_text(std::move(text));
}

}  // namespace

void show_practice(scene::Clip& panel, const PracticeFeedback& feedback, PracticeLook look) {
  const bool has_line = feedback.line().has_value();
  const std::optional<speech::HeardLine>& heard = feedback.result();
  // The heard words stand in the line's place, so that the line reads the same, marked.
  const bool words_shown = heard && !heard->nothing_heard;
  // Set even while the field is hidden, so that the plain line is ready when the marked words go.
  set_text(panel, kLineText, has_line ? feedback.line()->text : kNoLineText);
  show(panel, kLineText, !words_shown);
  set_text(panel, kHeardWords, words_shown ? marked_words(*heard) : std::string());
  show(panel, kHeardWords, words_shown);
  const std::string summary = feedback_summary(feedback);
  set_text(panel, kSummaryText, summary);
  show(panel, kSummaryText, !summary.empty());
  turn(panel, kSuccessLook, feedback.all_heard());
  // With a line, no recording and nothing busy, the line button is on and the both button off.
  turn(panel, kLineButton, has_line && !look.busy);
  turn(panel, kBothButton, has_line && look.holds_recording && !look.busy);
}

}  // namespace recorder
