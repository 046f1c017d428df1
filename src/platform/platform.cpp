/*
 * Gives the platform's enum values fixed names for text output. The views point at string
 * literals, so they stay valid for the whole run.
 */
#include "platform/platform.h"

namespace platform {

std::string_view to_string(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::Normal:
      return "normal";
    case DisplayMode::FullScreen:
      return "full-screen";
    case DisplayMode::FullScreenInteractive:
      return "full-screen-interactive";
  }
  // Reached only by a value outside the enumerators; leaving out a default label lets a compiler
  // warn when a new one has no case.
  return "?";
}

// Whatever is not KeepAwake reads as normal, so a new IdleMode needs its own test here.
std::string_view to_string(IdleMode mode) {
  return mode == IdleMode::KeepAwake ? "keep-awake" : "normal";
}

std::string_view to_string(Align align) {
  return align == Align::TopLeft ? "top-left" : "center";
}

std::string_view to_string(ScaleMode mode) {
  switch (mode) {
    case ScaleMode::ShowAll:
      return "show-all";
    case ScaleMode::ExactFit:
      return "exact-fit";
    case ScaleMode::NoBorder:
      return "no-border";
    case ScaleMode::NoScale:
      return "no-scale";
  }
  return "?";
}

std::string_view to_string(MicPermission permission) {
  switch (permission) {
    case MicPermission::Undetermined:
      return "undetermined";
    case MicPermission::Granted:
      return "granted";
    case MicPermission::Denied:
      return "denied";
  }
  return "?";
}

}  // namespace platform
