#include "grammar/grammar_menu.h"

#include "scene/scene.h"

namespace grammar {

namespace {
constexpr const char* kNarrationTracks[] = {"l1", "l2", "l3", "l4p1", "l4p2", "l4p3", "l5", "l6"};
}

void narration_reset(scene::Scene& scene) {
  for (const char* track : kNarrationTracks)
    scene.need(std::string("grammar/Gsoundg/") + track).goto_and_stop(1);
}

GrammarMenu::GrammarMenu(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  on_frame(kOpenFrame, [this] { this->clip().stop(); });
}

GrammarExitHolder::GrammarExitHolder(scene::Clip& clip) : ClipScript(clip) {
  on_frame(43, [this] {
    wire_exit_button(need_child("exitg"), [this] { exit_section(); });
    need("grammar/grammarbackground").goto_and_stop(2);
  });
  on_frame(52, [this] { this->clip().stop(); });
}

void GrammarExitHolder::exit_section() {
  scene::Scene& scene = clip().scene();
  narration_reset(scene);
  scene.need("grammar/grammarbackground").goto_and_play(2);
  scene.need("grammar/grammer").goto_and_stop(1);  // removes this holder with the menu
}

}  // namespace grammar
