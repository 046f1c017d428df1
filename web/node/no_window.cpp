// The course under Node has no display: it runs headless (--headless) or checks its content
// (--check), and says so when asked for a window.

#include "app/window/run_window.h"

namespace app::window {

int run_window(const ContentLoad&, const WindowOptions&, std::ostream& err) {
  err << "course: cannot open a window: no display under Node\n"
         "        (`course --headless` runs without one)\n";
  return 1;
}

}  // namespace app::window
