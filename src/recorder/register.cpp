#include "recorder/register.h"

#include "recorder/recorder_panel.h"

namespace recorder {

void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform) {
  (void)platform;  // the recorder's microphone and playback arrive with the recorder itself
  registry.add<RecorderPanel>("Symbol148_198");
}

}  // namespace recorder
