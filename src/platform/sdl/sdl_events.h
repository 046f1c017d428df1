#pragma once

#include <SDL.h>

#include <optional>

#include "platform/sdl/sdl_window.h"
#include "platform/windowed/window_host.h"

namespace platform::sdl {

// Turns SDL's events into the window loop's: mouse and one finger into the pointer, in stage
// coordinates; keys into WindowKeys; focus and the app's lifecycle into activation; the
// removal of the sound device the loop plays into.
class EventTranslator {
 public:
  // `sound_device` is the loop's output device (0: none).
  EventTranslator(windowed::WindowApp& app, const SdlWindow& window, SDL_AudioDeviceID sound_device)
      : m_app(app), m_window(window), m_sound_device(sound_device) {}

  void handle(const SDL_Event& event);

 private:
  void handle_window(const SDL_WindowEvent& event);
  void handle_key(const SDL_KeyboardEvent& event);
  void handle_finger(const SDL_TouchFingerEvent& event);

  windowed::WindowApp& m_app;
  const SdlWindow& m_window;
  SDL_AudioDeviceID m_sound_device;
  std::optional<SDL_FingerID> m_finger;  // the one finger that acts as the pointer
};

// Runs `app` until it exits: waits on SDL's event queue as long as the app allows, hands it
// every event, then runs a pass.
void run_event_loop(windowed::WindowApp& app, const SdlWindow& window,
                    SDL_AudioDeviceID sound_device);

}  // namespace platform::sdl
