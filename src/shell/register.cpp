/*
 * Ties each content class name to a factory for its script and to the child paths that script
 * uses. The platform is passed through std::ref, so the scripts share the caller's object, which
 * must outlive them and the registry.
 */
#include "shell/register.h"

#include <functional>

#include "shell/about_panel.h"
#include "shell/main_screen.h"
#include "shell/volume_control.h"

namespace shell {

void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform) {
  registry.add(kMainScreenClass, scene::make_script<MainScreen>(std::ref(platform)),
               {.children = {MainScreen::kDrives.begin(), MainScreen::kDrives.end()}});
  registry.add(AboutPanel::kClassName, scene::make_script<AboutPanel>(),
               {.children = {AboutPanel::kExit}});
  registry.add(VolumeControl::kClassName, scene::make_script<VolumeControl>(std::ref(platform)),
               {.children = {VolumeControl::kSlider}});
}

}  // namespace shell
