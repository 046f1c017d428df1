#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

// Opens a web address in the desktop's browser with xdg-open, without a shell: the address is
// one argument, whatever it holds. What the opener prints goes nowhere (a desktop without a
// browser makes it print a page of its own attempts). Once the opener has ended, `done` gets
// nothing, or one line that tells why the link was not opened; it runs on a thread of its own,
// since the opener is waited for there and not on the scene's thread.
using OpenDone = std::function<void(std::optional<std::string> problem)>;
void open_in_browser(std::string_view address, OpenDone done, const char* opener = "xdg-open");

}  // namespace platform::sdl
