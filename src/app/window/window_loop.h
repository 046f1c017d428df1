#pragma once

// The window loop: runs the course on the SDL platform until it exits or its window is closed.

#include <filesystem>
#include <optional>
#include <ostream>

#include "scene/library.h"

namespace app::window {

struct WindowOptions {
  // A resizable 1280x720 window instead of full screen.
  bool windowed = false;
  // For tests: F12 writes the window's pixels here as a PNG, once the frame drawn after the
  // key is on screen.
  std::optional<std::filesystem::path> screenshot;
  // At exit, tells on `err` how the sound device was fed: sound played, underruns and the
  // lowest the queue fell.
  bool sound_report = false;
};

// Returns the app's exit code: its own after an exit, 0 when the window is closed, 1 when
// there is no display to open a window on (the reason goes to `err`).
int run_window(scene::Library library, const std::filesystem::path& bundle_dir,
               const WindowOptions& options, std::ostream& err);

}  // namespace app::window
