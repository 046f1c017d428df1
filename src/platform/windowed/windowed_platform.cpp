/*
 * Passes alignment and scale mode to the stage view, dropping them while there is none, and
 * flushes each trace line at once.
 */
#include "platform/windowed/windowed_platform.h"

#include <iostream>

namespace platform::windowed {

void WindowedPlatform::set_align(Align align) {
  if (StageView* view = stage_view()) view->set_align(align);
}

void WindowedPlatform::set_scale_mode(ScaleMode mode) {
  if (StageView* view = stage_view()) view->set_scale_mode(mode);
}

void WindowedPlatform::trace(std::string_view line) {
  std::cout << line << std::endl;
}

}  // namespace platform::windowed
