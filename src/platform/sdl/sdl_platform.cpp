#include "platform/sdl/sdl_platform.h"

#include "platform/sdl/url_opener.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace platform::sdl {

SdlPlatform::SdlPlatform(SdlWindow* window, bool windowed)
    : m_window(window), m_windowed(windowed) {}

void SdlPlatform::set_display_mode(DisplayMode mode) {
  if (m_window && !m_windowed) m_window->set_full_screen(mode != DisplayMode::Normal);
}

void SdlPlatform::set_idle_mode(IdleMode mode) {
  if (mode == IdleMode::KeepAwake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlPlatform::open_url(std::string_view address) {
  // A link the system cannot open does nothing for the learner; stderr gets one line.
  open_in_browser(address, [](std::optional<std::string> problem) {
    // stdio locks the stream: the notice comes on a thread of its own.
    if (problem) std::fprintf(stderr, "%s\n", problem->c_str());
  });
}

}  // namespace platform::sdl
