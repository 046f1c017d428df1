#pragma once

#include "recorder/practice_feedback.h"
#include "scene/clip.h"

namespace recorder {

// What the open panel shows of the practice, on the controls of recorder_plan.h that it has.
struct PracticeLook {
  bool busy = false;             // recording or playing: the listening buttons give way
  bool holds_recording = false;  // a recording that is not empty
};

// Shows `feedback` on the open panel: the line (or what to do to have one), then once heard
// its words marked heard or not with the summary, the success look when all were heard, and
// the listening buttons.
void show_practice(scene::Clip& panel, const PracticeFeedback& feedback, PracticeLook look);

}  // namespace recorder
