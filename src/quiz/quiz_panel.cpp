/*
 * Stops the clip on its closed and open frames; the exit, wired on opening, plays the closing.
 */
#include "quiz/quiz_panel.h"

namespace quiz {

QuizPanel::QuizPanel(scene::Clip& clip) : ClipScript(clip) {
  on_frame(kClosedFrame, [this] { this->clip().stop(); });
  on_frame(kOpenFrame, [this] {
    wire_exit_button(need_child("exitt3"), [this] { this->clip().goto_and_play(kClosingFrame); });
    this->clip().stop();
  });
}

}  // namespace quiz
