#pragma once

#include "section/section_script.h"

namespace grammar {

// The grammar menu `grammer` (class Symbol131_96) inside the section container `grammar`:
// closed on frame 1, opening over frames 2 to 364, open on frame 365. Frame 2 wires the six
// entries: a click on entry k plays entries k to 6, in ascending order.
// Drives: movieClip_1 .. movieClip_6.
class GrammarMenu : public scene::ClipScript {
 public:
  explicit GrammarMenu(scene::Clip& clip);
};

// The unnamed holder of the grammar exit `exitg` (class sprite71_166): plays from its frame 1,
// wires the exit on frame 43 and rests on frame 52. The exit silences every narration track,
// runs the section's background from its frame 2 and closes the menu.
// Drives: exitg, grammar/grammarbackground, grammar/Gsoundg/*, grammar/grammer.
class GrammarExitHolder : public section::SectionScript {
 public:
  static constexpr const char* kExit = "exitg";
  explicit GrammarExitHolder(scene::Clip& clip);

 private:
  void exit_section();
};

}  // namespace grammar
