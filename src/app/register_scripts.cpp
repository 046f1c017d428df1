#include "app/register_scripts.h"

namespace app {

void register_scripts(scene::ScriptRegistry& registry, platform::Platform& platform) {
  // Each subsystem adds its classes here as it is built.
  (void)registry;
  (void)platform;
}

}  // namespace app
