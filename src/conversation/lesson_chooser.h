#pragma once

#include <string>
#include <vector>

#include "scene/clip_script.h"

namespace conversation {

// The lesson chooser (class Symbol187_42): ten buttons `lesson1` .. `lesson10`, each starting
// its lesson at once. Drives: its buttons, txtcon, lessontitel, timerr/delaytime, voc, conver1
// and the speech tracks listed per lesson.
class LessonChooser : public scene::ClipScript {
 public:
  explicit LessonChooser(scene::Clip& clip);

  // The names of the ten lesson buttons.
  static std::vector<std::string> buttons();

 private:
  void wire_buttons();
  void start_lesson(int lesson);
};

}  // namespace conversation
