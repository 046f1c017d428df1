/*
 * Gives an exit button its hand cursor and three handlers; roll-over and mouse-out both let the
 * button play on from the frame it stands on.
 */
#include "section/section_script.h"

namespace section {

void SectionScript::wire_exit_button(scene::Clip& exit, std::function<void()> on_click,
                                     const ExitNames& names) {
  exit.set_hand_cursor(true);
  wire(exit, scene::Event::RollOver, names.over, [&exit] { exit.play(); });
  wire(exit, scene::Event::MouseOut, names.out, [&exit] { exit.play(); });
  wire(exit, scene::Event::Click, names.click, std::move(on_click));
}

}  // namespace section
