#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform/sdl/sdl_audio_output.h"

namespace platform::sdl {

// SDL_Init and SDL_Quit as one scope, with the video drivers probed for a display the learner
// can see.
class SdlSession {
 public:
  SdlSession();
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  // Whether a window can be shown; otherwise why not (failure()).
  bool has_display() const;
  // Why there is no window: none of the drivers tried found a display, with SDL's own words
  // where it gave any.
  std::string failure() const;

  // The default sound device, opened paused with a buffer of `buffer_frames`. Nothing (with
  // the reason told on `err`) without one, and on drivers that play nothing a listener hears
  // (a null device, a file), so that the frames then follow the wall clock.
  std::unique_ptr<SdlAudioOutput> open_sound_output(int buffer_frames, std::ostream& err);

 private:
  bool m_drivers_narrowed;
  bool m_ok;
  std::string m_init_error;
};

}  // namespace platform::sdl
