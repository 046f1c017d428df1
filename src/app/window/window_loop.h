#pragma once

// The window loop: runs the course on the SDL platform until it exits or its window is closed.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "scene/library.h"

namespace app::window {

struct WindowOptions {
  // A resizable 1280x720 window instead of full screen.
  bool windowed = false;
  // For tests: F12 writes the window's pixels here as a PNG, once the frame drawn after the
  // key is on screen, and first the scene's tick count when that frame was drawn to the same
  // name with ".tick" added, so that a headless run can draw the same frame.
  std::optional<std::filesystem::path> screenshot;
  // At exit, tells on `err` how the sound device was fed: sound played, underruns and the
  // lowest the queue fell.
  bool sound_report = false;
};

// Loads the course's content; nothing when it cannot, having told why.
using ContentLoad = std::function<std::optional<scene::Library>()>;

// Returns the app's exit code: its own after an exit, 0 when the window is closed, 1 when
// the content cannot be loaded or there is no display to open a window on (the reason goes to
// `err`). `load` runs on a thread of its own while the window opens, which takes as long
// (longer full screen, where SDL waits for a window manager's answer), so that the first
// picture comes sooner; only once the content has loaded is anything else told, or the
// sound device opened.
int run_window(const ContentLoad& load, const std::filesystem::path& bundle_dir,
               const WindowOptions& options, std::ostream& err);

}  // namespace app::window
