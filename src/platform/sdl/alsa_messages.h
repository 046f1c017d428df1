#pragma once

namespace platform::sdl {

// ALSA's library writes its own error lines to stderr (a machine without a sound card gets
// eight of them) when SDL asks it for a device. The course says in one line of its own what
// became of the sound, so ALSA's lines are turned off, for the ALSA library that SDL loads,
// before SDL looks for a sound device. Without ALSA on the machine nothing happens.
void keep_alsa_messages_off_stderr();

}  // namespace platform::sdl
