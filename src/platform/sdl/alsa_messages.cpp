#include "platform/sdl/alsa_messages.h"

#include <dlfcn.h>

namespace platform::sdl {

namespace {

// The shape of ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void keep_alsa_messages_off_stderr() {
  // The same soname SDL opens, so both get the one loaded library; it stays loaded, since the
  // handler must outlive every use SDL makes of it.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  auto set_handler =
      reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(&drop_alsa_message);
}

}  // namespace platform::sdl
