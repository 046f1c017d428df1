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

const char* hearing_note(HearingState hearing) {
  switch (hearing) {
    case HearingState::ready:
      break;
    case HearingState::coming:
      return "Speaking practice is still on its way. Try again in a moment.";
    case HearingState::broken:
      return "Speaking practice is not available: its files could not be read.";
    case HearingState::absent:
      return "Speaking practice is not available in this course.";
  }
  return "";
}

void show_practice(scene::Clip& panel, const PracticeFeedback& feedback, PracticeLook look) {
  const bool has_line = feedback.line().has_value();
  const std::optional<speech::HeardLine>& heard = feedback.result();
  // The heard words stand in the line's place, so that the line reads the same, marked.
  const bool words_shown = heard && !heard->nothing_heard;
  const std::string note = hearing_note(look.hearing);
  // Without hearing there is nothing to practise: the note stands where the hint would.
  const char* no_line = note.empty() ? kNoLineText : note.c_str();
  set_text(panel, kLineText, has_line ? feedback.line()->text : no_line);
  show(panel, kLineText, !words_shown);
  set_text(panel, kHeardWords, words_shown ? marked_words(*heard) : std::string());
  show(panel, kHeardWords, words_shown);
  // The line can still be listened to; the note says that the recording is not checked.
  std::string summary = feedback_summary(feedback);
  if (summary.empty() && has_line) summary = note;
  set_text(panel, kSummaryText, summary);
  show(panel, kSummaryText, !summary.empty());
  turn(panel, kSuccessLook, feedback.all_heard());
  turn(panel, kLineButton, has_line && !look.busy);
  turn(panel, kBothButton, has_line && look.holds_recording && !look.busy);
}

}  // namespace recorder
