#include "vocabulary/vocabulary_panel.h"

#include <string>

namespace vocabulary {

VocabularyPanel::VocabularyPanel(scene::Clip& clip) : ClipScript(clip) {
  for (int k = 1; k <= static_cast<int>(kPages.size()); ++k) {
    const Page& page = kPages[k - 1];
    // Frame 1 rests the panel when it first shows; the closed rest frames of pages 2 to 6 stop
    // too, which changes nothing since the panel only arrives there by a stop at their label.
    if (k <= 6) on_frame(page.closed, [this] { this->clip().stop(); });
    on_frame(page.open, [this, k] {
      wire_exit(k);
      this->clip().stop();
    });
    on_frame(page.back, [this, k] { this->clip().goto_and_stop("textls" + std::to_string(k)); });
  }
}

// Each page wires its own three handlers; they only start clips playing, so several pages'
// handlers on one exit still close the panel once per click.
void VocabularyPanel::wire_exit(int page) {
  const std::string n = std::to_string(page);
  wire_exit_button(need_child("exitt"), [this] { need("voc").play(); },
                   {.over = "textls" + n, .out = "textlss" + n, .click = "textlsss" + n});
}

scene::PanelState VocabularyPanel::state() const {
  const int frame = clip().current_frame();
  for (const Page& page : kPages)
    if (frame <= page.back) return page.frames().state_at(frame);
  return scene::PanelState::Closed;
}

}  // namespace vocabulary
