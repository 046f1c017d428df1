#include "shell/volume_control.h"

#include "audio/mixer.h"

namespace shell {

VolumeControl::VolumeControl(scene::Clip& clip, platform::Platform& platform)
    : ClipScript(clip), m_platform(platform) {
  on_frame(1, [this] {
    wire(need_child(kSlider), scene::Event::ThumbDrag, "changevol", [this] { change_volume(); });
  });
}

// The slider's value is applied as it is: the content makes the slider span 0 to 1.
void VolumeControl::change_volume() {
  m_platform.mixer().set_global_volume(need_child(kSlider).value());
}

}  // namespace shell
