#pragma once

#include "recorder/practice_feedback.h"
#include "recorder/practice_hearing.h"
#include "scene/clip.h"

namespace recorder {

// What the open panel shows of the practice, on the controls of recorder_plan.h that it has.
struct PracticeLook {
  bool busy = false;             // recording or playing: the listening buttons give way
  bool holds_recording = false;  // a recording that is not empty
  HearingState hearing = HearingState::ready;
};

// What the recorder says when it cannot hear the learner: nothing when it can.
const char* hearing_note(HearingState hearing);

// Shows `feedback` on the open panel: the line (or what to do to have one, or why the course
// cannot hear), then once heard its words marked heard or not with the summary (or why the
// course cannot hear), the success look when all were heard, and the listening buttons.
void show_practice(scene::Clip& panel, const PracticeFeedback& feedback, PracticeLook look);

}  // namespace recorder
