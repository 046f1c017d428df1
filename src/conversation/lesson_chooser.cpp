#include "conversation/lesson_chooser.h"

#include <vector>

#include "bundle/stage_names.h"
#include "conversation/conversation_controls.h"
#include "conversation/lesson_map.h"
#include "vocabulary/vocabulary_panel.h"

namespace conversation {

namespace {
// The tracks (1..4 in kTracks) each lesson button stops where they stand. The track that the
// lesson's first line starts is never among them.
const std::vector<int>& tracks_stopped_by(int lesson) {
  static const std::vector<int> table[kLessonCount] = {
      {2}, {2}, {2}, {1}, {1}, {3}, {2}, {2, 4}, {3}, {3},
  };
  // Lessons count from 1, the table from 0. Lesson 8 reads entry 7, {2, 4}: its first line, 273,
  // lies on track 3, which is left alone.
  return table[lesson - 1];
}
}  // namespace

LessonChooser::LessonChooser(scene::Clip& clip, section::SoundArrival& arrival)
    : ClipScript(clip), m_wait(clip.scene(), key("soundArrival"), arrival, kArrivalLook) {
  on_frame(1, [this] {
    this->clip().stop();
    wire_buttons();
  });
}

std::vector<std::string> LessonChooser::buttons() {
  std::vector<std::string> names;
  for (int lesson = 1; lesson <= kLessonCount; ++lesson) names.push_back(lesson_button(lesson));
  return names;
}

void LessonChooser::wire_buttons() {
  for (int lesson = 1; lesson <= kLessonCount; ++lesson) {
    const std::string name = lesson_button(lesson);
    scene::Clip& button = need_child(name);
    button.set_hand_cursor(true);
    wire(button, scene::Event::RollOver, name + "Over", [&button] { button.play(); });
    wire(button, scene::Event::RollOut, name + "Out", [&button] { button.play(); });
    wire(button, scene::Event::Click, name + "Click", [this, lesson] { choose(lesson); });
  }
}

void LessonChooser::choose(int lesson) {
  m_wait.start_when_here(bundle::lesson_stage(lesson), "Lesson " + std::to_string(lesson),
                         [this, lesson] { start_lesson(lesson); });
  // The lesson on screen falls silent and keeps its line while the chosen one is on its way,
  // rather than speaking on under the waiting look.
  if (m_wait.waiting()) halt_conversation(clip().scene());
}

void LessonChooser::start_lesson(int lesson) {
  scene::Clip& lines = need(kLines);
  if (lesson == 1)
    lines.goto_and_stop(1);
  else
    lines.goto_and_stop(lesson_line_label(lesson));
  need(kLessonTitle).goto_and_stop(lesson);
  // A pause left running would play the line clip at its end frame and move the conversation off
  // the lesson's first line.
  pause_reset(clip().scene());
  need(vocabulary::kPanelPath).goto_and_stop(vocabulary::page_label(lesson));
  need(kLessonScene).goto_and_stop(lesson_scene_label(lesson));
  for (int track : tracks_stopped_by(lesson)) need(kTracks[track - 1].name).stop();
}

}  // namespace conversation
