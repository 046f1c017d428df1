#pragma once

#include "platform/platform.h"
#include "scene/clip_script.h"

namespace shell {

// The volume control (class Symbol179_71): its slider `sc` sets the global volume of all sound,
// on thumb-drag notices only; until the first drag everything plays at full volume.
class VolumeControl : public scene::ClipScript {
 public:
  static constexpr const char* kClassName = "Symbol179_71";
  static constexpr const char* kSlider = "sc";

  VolumeControl(scene::Clip& clip, platform::Platform& platform);

 private:
  void change_volume();

  platform::Platform& m_platform;
};

}  // namespace shell
