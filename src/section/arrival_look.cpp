/*
 * Loops the card over two frames, one that shows it and one that checks the waiter. show() stores
 * the waiter, picks the normal or the broken pair and fills in the card. The loop ends at hide()
 * or once the waiter is gone.
 */
#include "section/arrival_look.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace section {

namespace {

constexpr int kShownFrame = 2;
constexpr int kCheckFrame = 3;
constexpr int kBrokenFrame = 4;
constexpr int kBrokenCheckFrame = 5;
constexpr int kBarFrames = 101;

}  // namespace

std::string amount_text(const ArrivalProgress& progress) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f MB of %.1f MB", static_cast<double>(progress.here) / 1e6,
                static_cast<double>(progress.total) / 1e6);
  return text;
}

ArrivalLook::ArrivalLook(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  for (const auto& [check, shown] :
       {std::pair{kCheckFrame, kShownFrame}, std::pair{kBrokenCheckFrame, kBrokenFrame}}) {
    on_frame(check, [this, shown = shown] {
      if (m_waiter && m_waiter->alive())
        this->clip().goto_and_play(shown);
      else
        hide();
    });
  }
}

void ArrivalLook::show(base::OwnerToken waiter, const std::string& what,
                       const ArrivalProgress& progress) {
  m_waiter = std::move(waiter);
  if (progress.broken) {
    clip().goto_and_play(kBrokenFrame);
    need_child("title").set_text(what + " cannot be loaded");
    return;
  }
  // The jump comes first: it brings the children in line with the new frame before it returns, so
  // need_child() looks among that frame's children.
  clip().goto_and_play(kShownFrame);
  need_child("title").set_text(what + " is on its way");
  need_child("amount").set_text(amount_text(progress));
  // 2.1 MB of 4.4 MB gives 47 percent, so bar frame 48; a total of 0 counts as full, frame 101.
  const double fraction =
      progress.total > 0 ? static_cast<double>(progress.here) / static_cast<double>(progress.total)
                         : 1.0;
  const int percent = std::clamp(static_cast<int>(fraction * 100), 0, 100);
  need_child("bar").goto_and_stop(1 + percent * (kBarFrames - 1) / 100);
}

void ArrivalLook::hide() {
  m_waiter.reset();
  clip().goto_and_stop(1);
}

}  // namespace section
