/*
 * Opens and closes the grammar menu. The menu clip wires its entries on frame 2 and rests once
 * open; the exit holder wires the exit while it plays, and a click there resets narration,
 * background and menu.
 */
#include "grammar/grammar_menu.h"

#include "grammar/grammar_plan.h"
#include "grammar/topic_stage.h"
#include "scene/scene.h"

namespace grammar {

GrammarMenu::GrammarMenu(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  on_frame(2, [this] {
    for (int k = 1; k <= kEntryCount; ++k) {
      wire(need_child(kEntries[k - 1].name), scene::Event::Click, "onEntry", [this, k] {
        for (int j = k; j <= kEntryCount; ++j) need_child(kEntries[j - 1].name).play();
      });
    }
  });
  on_frame(kMenuOpenFrame, [this] { this->clip().stop(); });
}

GrammarExitHolder::GrammarExitHolder(scene::Clip& clip) : SectionScript(clip) {
  on_frame(43, [this] {
    wire_exit_button(need_child(kExit), [this] { exit_section(); });
    need(kBackgroundPath).goto_and_stop(2);
  });
  on_frame(52, [this] { this->clip().stop(); });
}

void GrammarExitHolder::exit_section() {
  // The scene is fetched first and the menu closed last, because closing it removes this holder's
  // clip, which must not be used afterwards.
  scene::Scene& scene = clip().scene();
  narration_reset(scene);
  scene.need(kBackgroundPath).goto_and_play(2);
  scene.need(kMenuPath).goto_and_stop(1);  // removes this holder with the menu
}

}  // namespace grammar
