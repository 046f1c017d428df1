/*
 * Drives a panel through its blocks of frames using frame handlers alone. No state is stored:
 * state() works it out from the clip's current frame, so it holds however the clip got there.
 */
#include "section/panel_script.h"

namespace section {

const char* to_string(PanelState state) {
  switch (state) {
    case PanelState::Closed:
      return "closed";
    case PanelState::Opening:
      return "opening";
    case PanelState::Open:
      return "open";
    case PanelState::Closing:
      return "closing";
  }
  return "?";
}

PanelState PanelFrames::state_at(int frame, int clip_last) const {
  if (frame <= closed) return PanelState::Closed;
  if (frame < open) return PanelState::Opening;
  if (frame == open) return PanelState::Open;
  return frame <= last(clip_last) ? PanelState::Closing : PanelState::Closed;
}

std::vector<int> PanelFrames::never_shown() const {
  std::vector<int> frames;
  // With open 10 and close_from 15 this gives 11 to 14; a close_from of 0 gives none.
  for (int frame = open + 1; frame < close_from; ++frame) frames.push_back(frame);
  if (return_frame != 0) frames.push_back(return_frame);
  return frames;
}

PanelScript::PanelScript(scene::Clip& clip, std::span<const PanelFrames> blocks, std::string exit)
    : SectionScript(clip), m_blocks(blocks.begin(), blocks.end()) {
  for (std::size_t k = 0; k < m_blocks.size(); ++k) {
    const PanelFrames& block = m_blocks[k];
    on_frame(block.closed, [this] { this->clip().stop(); });
    // The handlers keep the index k, not the loop's reference. The virtual calls run when the
    // frame is reached, after construction, so overrides in derived classes take effect.
    on_frame(block.open, [this, k, exit] {
      wire_exit_button(
          need_child(exit), [this, k] { close_from(m_blocks[k]); }, exit_names(k));
      this->clip().stop();
      on_open();
    });
    // Without this jump, closing one page would play on into the next block's frames.
    if (block.return_frame != 0)
      on_frame(block.return_frame, [this, k] { this->clip().goto_and_stop(m_blocks[k].closed); });
  }
}

void PanelScript::close_from(const PanelFrames& block) {
  if (block.close_from == 0)
    clip().play();
  else
    clip().goto_and_play(block.close_from);
}

PanelState PanelScript::state() const {
  const int frame = clip().current_frame();
  const int clip_last = clip().total_frames();
  // The first block ending at or after the frame wins, so blocks must be in frame order, and one
  // without a return_frame must come last.
  for (const PanelFrames& block : m_blocks)
    if (frame <= block.last(clip_last)) return block.state_at(frame, clip_last);
  return PanelState::Closed;
}

}  // namespace section
