#pragma once

#include <array>
#include <string>

#include "section/panel_script.h"

namespace vocabulary {

// Where the root places the panel; the lesson chooser turns it to the lesson's page.
inline constexpr const char* kPanelPath = "voc";

// The label of the closed rest of lesson 1..10's page.
inline std::string page_label(int lesson) {
  return "textls" + std::to_string(lesson);
}

// The vocabulary panel (class Symbol139_186): ten pages, one per lesson, each a block of
// a closed rest frame labelled "textlsK", opening frames, an open rest frame that wires the
// exit `exitt` and holds, closing frames, and a return frame that stops at the page's closed
// rest. A play opens the page it rests on or closes the open one.
class VocabularyPanel : public section::PanelScript {
 public:
  static constexpr const char* kClassName = "Symbol139_186";
  static constexpr const char* kExit = "exitt";
  // A click on the exit plays the open page on into its closing frames (close_from 0).
  static constexpr auto kPages = std::to_array<section::PanelFrames>({{1, 15, 0, 27},
                                                                      {28, 42, 0, 54},
                                                                      {55, 70, 0, 82},
                                                                      {83, 98, 0, 110},
                                                                      {111, 126, 0, 138},
                                                                      {139, 154, 0, 167},
                                                                      {168, 182, 0, 195},
                                                                      {196, 210, 0, 223},
                                                                      {224, 238, 0, 251},
                                                                      {252, 266, 0, 278}});

  explicit VocabularyPanel(scene::Clip& clip) : PanelScript(clip, kPages, kExit) {}

 private:
  // Each page wires its own three handlers; they only start the panel playing, so several
  // pages' handlers on one exit still close the panel once per click.
  section::ExitNames exit_names(std::size_t page) const override;
};

}  // namespace vocabulary
