/*
 * Holds the title clip on whichever lesson frame it is turned to, so that a title stays until the
 * clip is turned again.
 */
#include "conversation/lesson_title.h"

#include "conversation/lesson_chooser.h"
#include "conversation/lesson_map.h"

namespace conversation {

LessonTitle::LessonTitle(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  for (int lesson = 2; lesson <= kLessonCount; ++lesson) {
    on_frame(lesson, [this, lesson] {
      this->clip().stop();
      need("conver1").goto_and_stop(lesson_clip_label(lesson));
    });
  }
}

}  // namespace conversation
