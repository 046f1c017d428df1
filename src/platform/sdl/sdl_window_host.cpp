/*
 * Gives the window loop SDL's performance counter as its clock, in ticks of 1 / counter_rate()
 * seconds, and switches SDL's text input.
 */
#include "platform/sdl/sdl_window_host.h"

#include <SDL.h>

namespace platform::sdl {

std::uint64_t SdlWindowHost::counter() const {
  return SDL_GetPerformanceCounter();
}

std::uint64_t SdlWindowHost::counter_rate() const {
  return SDL_GetPerformanceFrequency();
}

void SdlWindowHost::set_text_input(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace platform::sdl
