#pragma once

#include <array>

#include "scene/panel_script.h"

namespace vocabulary {

// The vocabulary panel `voc` (class Symbol139_186): ten pages, one per lesson, each a block of
// a closed rest frame labelled "textlsK", opening frames, an open rest frame that wires the
// exit `exitt` and holds, closing frames, and a return frame that stops at the page's label.
// A play opens the page it rests on or closes the open one. Drives: exitt.
class VocabularyPanel : public scene::ClipScript {
 public:
  struct Page {
    int closed, open, back;  // closed rest, open rest and return frames
    scene::PanelFrames frames() const { return {closed, open, back}; }
  };
  static constexpr std::array<Page, 10> kPages = {{{1, 15, 27},
                                                   {28, 42, 54},
                                                   {55, 70, 82},
                                                   {83, 98, 110},
                                                   {111, 126, 138},
                                                   {139, 154, 167},
                                                   {168, 182, 195},
                                                   {196, 210, 223},
                                                   {224, 238, 251},
                                                   {252, 266, 278}}};

  explicit VocabularyPanel(scene::Clip& clip);

  // The state of the page whose block holds the current frame.
  scene::PanelState state() const;

 private:
  void wire_exit(int page);
};

}  // namespace vocabulary
