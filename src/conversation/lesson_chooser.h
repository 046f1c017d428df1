#pragma once

#include <string>
#include <vector>

#include "scene/clip_script.h"
#include "section/arrival_wait.h"

namespace conversation {

// The lesson chooser (class Symbol187_42): ten buttons `lesson1` .. `lesson10`, each starting
// its lesson at once. Drives: its buttons, txtcon, lessontitel, timerr/delaytime, voc, conver1
// and the speech tracks listed per lesson. A lesson whose sounds are still on their way (load
// plan stage `lessonN`) waits for them, visibly, and then starts.
class LessonChooser : public scene::ClipScript {
 public:
  // Where a lesson waits for its sound, over the dialogue's line panel.
  static constexpr const char* kArrivalLook = "arrivalwait";

  LessonChooser(scene::Clip& clip, section::SoundArrival& arrival);

  // The names of the ten lesson buttons.
  static std::vector<std::string> buttons();

 private:
  void wire_buttons();
  void start_lesson(int lesson);

  section::ArrivalWait m_wait;
};

}  // namespace conversation
