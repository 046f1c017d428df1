#pragma once

#include <array>

#include "section/panel_script.h"

namespace vocabulary {

// The vocabulary panel `voc` (class Symbol139_186): ten pages, one per lesson, each a block of
// a closed rest frame labelled "textlsK", opening frames, an open rest frame that wires the
// exit `exitt` and holds, closing frames, and a return frame that stops at the page's closed
// rest. A play opens the page it rests on or closes the open one.
class VocabularyPanel : public section::PanelScript {
 public:
  static constexpr const char* kClassName = "Symbol139_186";
  static constexpr const char* kExit = "exitt";
  // A click on the exit plays the open page on into its closing frames (close_from 0).
  static constexpr std::array<section::PanelFrames, 10> kPages = {{{1, 15, 0, 27},
                                                                   {28, 42, 0, 54},
                                                                   {55, 70, 0, 82},
                                                                   {83, 98, 0, 110},
                                                                   {111, 126, 0, 138},
                                                                   {139, 154, 0, 167},
                                                                   {168, 182, 0, 195},
                                                                   {196, 210, 0, 223},
                                                                   {224, 238, 0, 251},
                                                                   {252, 266, 0, 278}}};

  explicit VocabularyPanel(scene::Clip& clip) : PanelScript(clip, kPages, kExit) {}

 private:
  // Each page wires its own three handlers; they only start the panel playing, so several
  // pages' handlers on one exit still close the panel once per click.
  section::ExitNames exit_names(std::size_t page) const override;
};

}  // namespace vocabulary
