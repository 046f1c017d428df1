#include "shell/register.h"

#include "shell/about_panel.h"
#include "shell/main_screen.h"

namespace shell {

void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform) {
  registry.add(kMainScreenClass, [&platform](scene::Clip& clip) {
    return std::make_unique<MainScreen>(clip, platform);
  });
  registry.add<AboutPanel>("Symbol154_230");
}

}  // namespace shell
