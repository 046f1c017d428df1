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

  // The name of lesson 1..10's button, and all ten.
  static std::string button(int lesson) { return "lesson" + std::to_string(lesson); }
  static std::vector<std::string> buttons();

 private:
  void wire_buttons();
  void start_lesson(int lesson);
};

// The label of lesson 1..10 on `conver1`: "L1" .. "L6", then "l7" .. "l10".
std::string lesson_clip_label(int lesson);

}  // namespace conversation
