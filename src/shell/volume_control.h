#pragma once

#include "platform/platform.h"
#include "scene/clip_script.h"

namespace shell {

// The volume control (kVolumeClass): its slider sets the global volume of all sound, on
// thumb-drag notices only; until the first drag everything plays at full volume.
class VolumeControl : public scene::ClipScript {
 public:
  VolumeControl(scene::Clip& clip, platform::Platform& platform);

 private:
  void change_volume();

  platform::Platform& m_platform;
};

}  // namespace shell
