#pragma once

#include <string_view>

#include "audio/mixer.h"
#include "platform/platform.h"
#include "platform/windowed/stage_view.h"

namespace platform::windowed {

// What a platform with a window does alike on every device: the stage's alignment and scale
// mode go to where the stage lies in the window, trace lines to standard output, all sound
// through the one mixer. Each device gives its own display settings, links and microphone.
class WindowedPlatform : public Platform {
 public:
  void set_align(Align align) override;
  void set_scale_mode(ScaleMode mode) override;
  void trace(std::string_view line) override;
  audio::Mixer& mixer() override { return m_mixer; }

 protected:
  // Where the stage lies in the window; null while there is no window to place it in.
  virtual StageView* stage_view() = 0;

 private:
  audio::Mixer m_mixer;
};

}  // namespace platform::windowed
