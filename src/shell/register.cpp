#include "shell/register.h"

#include "shell/about_panel.h"
#include "shell/main_screen.h"
#include "shell/volume_control.h"

namespace shell {

void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform) {
  registry.add(kMainScreenClass, [&platform](scene::Clip& clip) {
    return std::make_unique<MainScreen>(clip, platform);
  });
  registry.add<AboutPanel>(AboutPanel::kClassName);
  registry.add("Symbol179_71", [&platform](scene::Clip& clip) {
    return std::make_unique<VolumeControl>(clip, platform);
  });
}

}  // namespace shell
