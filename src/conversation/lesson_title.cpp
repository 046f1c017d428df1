#include "conversation/lesson_title.h"

#include "conversation/lesson_chooser.h"
#include "conversation/lesson_map.h"

namespace conversation {

LessonTitle::LessonTitle(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  for (int lesson = 2; lesson <= kLessonCount; ++lesson) {
    on_frame(lesson, [this, lesson] {
      // Frames 2 to 6 stop first, frames 7 to 10 turn conver1 first; the result is the same.
      if (lesson <= 6) this->clip().stop();
      need("conver1").goto_and_stop(lesson_clip_label(lesson));
      if (lesson > 6) this->clip().stop();
    });
  }
}

}  // namespace conversation
