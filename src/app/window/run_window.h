#pragma once

// The course in a window. Each build with a window defines run_window once: the desktop's on
// SDL (sdl_app.cpp), the web page's on its canvas (browser_app.cpp), and the headless build
// under Node's, which has no window and says so (web/node/no_window.cpp).

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "app/content_arrival.h"
#include "app/window/window_loop.h"

namespace app::window {

// Loads the course's content, and what of it is still to come; nothing when it cannot, having
// told why on the stream given.
using ContentLoad = std::function<std::optional<app::ArrivingContent>(std::ostream& err)>;

// Returns the app's exit code: its own after an exit, 0 when the window is closed, 1 when
// the content cannot be loaded or there is no display to open a window on (the reason goes to
// `err`). `load` runs on a thread of its own while the window opens, which takes as long
// (longer full screen, where SDL waits for a window manager's answer), so that the first
// picture comes sooner; only once the content has loaded is anything else told, or the
// sound device opened.
int run_window(const ContentLoad& load, const WindowOptions& options, std::ostream& err);

}  // namespace app::window
