#pragma once

// The waiting look of a lesson or a topic whose sound is still on its way: hidden on frame 1; on
// frames 2 and 3, which it plays round while it shows, a card with what waits (`title`: "Lesson
// 6 is on its way"), how much of its sound is here (`amount`) and a bar of that (`bar`, 101
// frames, one a percent). When a file of it cannot be had, frames 4 and 5 instead: the card
// says that it cannot be loaded, and why. It shows for as long as what waits lives: a section
// that leaves the scene while it waits takes the look with it.

#include <optional>
#include <string>

#include "base/owner.h"
#include "scene/clip_script.h"
#include "section/sound_arrival.h"

namespace section {

class ArrivalLook : public scene::ClipScript {
 public:
  static constexpr const char* kClassName = "arrival_wait";

  explicit ArrivalLook(scene::Clip& clip);

  // Shows what waits (`what`: "Lesson 6") and its `progress` for `waiter`, until hide() or
  // until `waiter` has gone.
  void show(base::OwnerToken waiter, const std::string& what, const ArrivalProgress& progress);
  void hide();

 private:
  std::optional<base::OwnerToken> m_waiter;
};

// "2.1 MB of 4.4 MB".
std::string amount_text(const ArrivalProgress& progress);

}  // namespace section
