#include "platform/sdl/sdl_session.h"

#include <SDL.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/sdl/alsa_messages.h"

namespace platform::sdl {

namespace {

// A Wayland display lives in the session's runtime folder. Without that folder there is none,
// and libwayland, which SDL tries first, would print an error of its own on stderr; SDL is
// then told to try the other drivers only (unless SDL_VIDEODRIVER names one).
// Returns whether it did.
bool skip_wayland_without_a_runtime_folder() {
  if (SDL_getenv("SDL_VIDEODRIVER")) return false;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && *runtime == '/' && std::filesystem::is_directory(runtime, ec)) return false;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  return true;
}

bool init_video() {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// The drivers that play nothing a listener hears (a null device, a file).
bool heard_driver() {
  const char* name = SDL_GetCurrentAudioDriver();
  if (!name) return false;
  const std::string_view driver = name;
  return driver != "dummy" && driver != "disk";
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when there is no display;
// those count as no display unless asked for by name in SDL_VIDEODRIVER.
bool shown_video_driver() {
  const char* name = SDL_GetCurrentVideoDriver();
  if (!name) return false;
  const std::string_view driver = name;
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && driver == asked;
}

}  // namespace

SdlSession::SdlSession()
    : m_drivers_narrowed(skip_wayland_without_a_runtime_folder()), m_ok(init_video()) {
  // Kept now: later calls overwrite SDL's last error.
  if (!m_ok) m_init_error = SDL_GetError();
}

SdlSession::~SdlSession() {
  SDL_Quit();
}

bool SdlSession::has_display() const {
  return m_ok && shown_video_driver();
}

std::string SdlSession::failure() const {
  if (m_ok) return "no display found";
  if (m_init_error.empty()) return "no display found";
  return m_drivers_narrowed ? "no display found (" + m_init_error + ")" : m_init_error;
}

std::unique_ptr<SdlAudioOutput> SdlSession::open_sound_output(int buffer_frames,
                                                              std::ostream& err) {
  keep_alsa_messages_off_stderr();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err << "course: no sound (" << SDL_GetError() << ")\n";
    return nullptr;
  }
  if (!heard_driver()) return nullptr;
  std::string error;
  auto output = SdlAudioOutput::open(buffer_frames, &error);
  if (!output) err << "course: no sound device (" << error << "); going on without sound\n";
  return output;
}

}  // namespace platform::sdl
