#include "conversation/lesson_chooser.h"

#include <vector>

#include "conversation/conversation_controls.h"
#include "conversation/lesson_map.h"

namespace conversation {

namespace {
// The tracks each lesson button stops where they stand. The track that the lesson's first line
// starts is never among them.
const std::vector<const char*>& tracks_stopped_by(int lesson) {
  static const std::vector<const char*> table[kLessonCount] = {
      {"mysound2"}, {"mysound2"}, {"mysound2"}, {"mysound"},
      {"mysound"},  {"mysound3"}, {"mysound2"}, {"mysound2", "mysound4"},
      {"mysound3"}, {"mysound3"},
  };
  return table[lesson - 1];
}
}  // namespace

std::string lesson_clip_label(int lesson) {
  return (lesson <= 6 ? "L" : "l") + std::to_string(lesson);
}

LessonChooser::LessonChooser(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] {
    this->clip().stop();
    wire_buttons();
  });
}

std::vector<std::string> LessonChooser::buttons() {
  std::vector<std::string> names;
  for (int lesson = 1; lesson <= kLessonCount; ++lesson) names.push_back(button(lesson));
  return names;
}

void LessonChooser::wire_buttons() {
  for (int lesson = 1; lesson <= kLessonCount; ++lesson) {
    const std::string name = button(lesson);
    scene::Clip& button = need_child(name);
    button.set_hand_cursor(true);
    wire(button, scene::Event::RollOver, name + "Over", [&button] { button.play(); });
    wire(button, scene::Event::RollOut, name + "Out", [&button] { button.play(); });
    wire(button, scene::Event::Click, name + "Click", [this, lesson] { start_lesson(lesson); });
  }
}

void LessonChooser::start_lesson(int lesson) {
  scene::Clip& lines = need("txtcon");
  if (lesson == 1)
    lines.goto_and_stop(1);
  else
    lines.goto_and_stop("l" + std::to_string(lesson));
  need("lessontitel").goto_and_stop(lesson);
  pause_reset(clip().scene());
  need("voc").goto_and_stop("textls" + std::to_string(lesson));
  need("conver1").goto_and_stop(lesson_clip_label(lesson));
  for (const char* track : tracks_stopped_by(lesson)) need(track).stop();
}

}  // namespace conversation
