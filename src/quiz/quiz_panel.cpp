#include "quiz/quiz_panel.h"

namespace quiz {

QuizPanel::QuizPanel(scene::Clip& clip) : ClipScript(clip) {
  on_frame(kClosedFrame, [this] { this->clip().stop(); });
  on_frame(kOpenFrame, [this] {
    scene::Clip& exit = need_child("exitt3");
    exit.set_hand_cursor(true);
    wire(exit, scene::Event::RollOver, "exitOver", [&exit] { exit.play(); });
    wire(exit, scene::Event::MouseOut, "exitOut", [&exit] { exit.play(); });
    wire(exit, scene::Event::Click, "exitClick",
         [this] { this->clip().goto_and_play(kClosingFrame); });
    this->clip().stop();
  });
}

}  // namespace quiz
