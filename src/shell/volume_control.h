#pragma once

#include "platform/platform.h"
#include "scene/clip_script.h"

namespace shell {

// The volume control (class Symbol179_71): its slider `sc` sets the global volume of all sound,
// on thumb-drag notices only; until the first drag everything plays at full volume.
// Drives: sc.
class VolumeControl : public scene::ClipScript {
 public:
  VolumeControl(scene::Clip& clip, platform::Platform& platform);

 private:
  // A volume factor and a left-right balance, applied whole as the global volume.
  struct VolumeSetting {
    double volume = 1;
    double pan = 0;
  };
  void change_volume();

  platform::Platform& m_platform;
  VolumeSetting m_voltransform;
};

}  // namespace shell
