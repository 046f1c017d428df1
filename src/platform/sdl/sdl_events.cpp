/*
 * Feeds a window app from SDL's event queue. The loop waits for an event or a timeout, hands
 * everything queued to the translator, then runs one pass of the app. The translator converts
 * positions to stage coordinates before passing them on, and remembers between events only which
 * finger is acting as the pointer.
 */
#include "platform/sdl/sdl_events.h"

namespace platform::sdl {

using windowed::WindowKey;

namespace {

// Matches scancodes, so the physical key decides, not the keyboard layout. Typed characters come
// separately, as SDL_TEXTINPUT.
std::optional<WindowKey> window_key(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_AC_BACK:
      return WindowKey::Back;
    case SDL_SCANCODE_ESCAPE:
      return WindowKey::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return WindowKey::Enter;
    case SDL_SCANCODE_BACKSPACE:
      return WindowKey::Backspace;
    case SDL_SCANCODE_F12:
      return WindowKey::Screenshot;
    default:
      return std::nullopt;
  }
}

}  // namespace

void EventTranslator::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      m_app.quit();
      break;
    case SDL_WINDOWEVENT:
      handle_window(event.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      m_app.set_active(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      m_app.set_active(true);
      break;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events under this id; they are skipped because
      // handle_finger already handles the touch, which would otherwise count twice.
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        double x = event.motion.x, y = event.motion.y;
        m_window.to_stage(x, y);
        m_app.pointer_moved(x, y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        double x = event.button.x, y = event.button.y;
        m_window.to_stage(x, y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
          m_app.pointer_pressed(x, y);
        else
          m_app.pointer_released(x, y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handle_finger(event.tfinger);
      break;
    case SDL_TEXTINPUT:
      m_app.type_text(event.text.text);
      break;
    case SDL_KEYDOWN:
      handle_key(event.key);
      break;
    case SDL_AUDIODEVICEREMOVED:
      // The removal event carries the id of an opened device, so it can be compared directly; the
      // loss of a microphone or of another output is ignored.
      if (m_sound_device && !event.adevice.iscapture && event.adevice.which == m_sound_device)
        m_app.sound_device_gone();
      break;
    default:
      break;
  }
}

void EventTranslator::handle_window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      m_app.set_active(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      m_app.set_active(true);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      m_app.pointer_left();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      m_app.redraw();
      break;
    default:
      break;
  }
}

void EventTranslator::handle_key(const SDL_KeyboardEvent& event) {
  if (auto key = window_key(event.keysym.scancode)) m_app.key_down(*key, event.repeat != 0);
}

void EventTranslator::handle_finger(const SDL_TouchFingerEvent& event) {
  // Only a finger going down can claim the pointer, and only while no other holds it. If A goes
  // down, then B, and A lifts, B's further moves are ignored; the next finger to go down takes
  // over.
  if (event.type == SDL_FINGERDOWN && !m_finger) m_finger = event.fingerId;
  if (!m_finger || *m_finger != event.fingerId) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(m_window.handle(), &width, &height);
  // SDL gives finger positions as fractions of the window: 0.25 across a window 800 wide is 200.
  double x = event.x * width, y = event.y * height;
  m_window.to_stage(x, y);
  if (event.type == SDL_FINGERDOWN) {
    m_app.pointer_pressed(x, y);
  } else if (event.type == SDL_FINGERMOTION) {
    m_app.pointer_moved(x, y);
  } else {
    m_app.pointer_lifted(x, y);
    m_finger.reset();
  }
}

void run_event_loop(windowed::WindowApp& app, const SdlWindow& window,
                    SDL_AudioDeviceID sound_device) {
  SDL_StopTextInput();  // SDL starts it on desktops; off until an input field takes the focus
  EventTranslator events(app, window, sound_device);
  while (!app.exiting()) {
    SDL_Event event;
    // A timeout skips the handling but still leads to a pass, so the app goes on without input.
    // Draining the queue first lets one pass answer a whole burst of events.
    if (SDL_WaitEventTimeout(&event, app.wait_ms())) {
      events.handle(event);
      while (!app.exiting() && SDL_PollEvent(&event)) events.handle(event);
    }
    // An event may have ended the app, and no pass may run after that.
    if (app.exiting()) break;
    app.run_pass();
  }
}

}  // namespace platform::sdl
