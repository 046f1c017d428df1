#include "shell/register.h"

#include <functional>

#include "shell/about_panel.h"
#include "shell/main_screen.h"
#include "shell/shell_plan.h"
#include "shell/volume_control.h"

namespace shell {

void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform) {
  registry.add(kMainScreenClass, scene::make_script<MainScreen>(std::ref(platform)),
               {.children = {kDrives.begin(), kDrives.end()}});
  registry.add(kAboutClass, scene::make_script<AboutPanel>(), {.children = {kAboutExit}});
  registry.add(kVolumeClass, scene::make_script<VolumeControl>(std::ref(platform)),
               {.children = {kVolumeSlider}});
}

}  // namespace shell
