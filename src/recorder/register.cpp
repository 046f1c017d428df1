#include "recorder/register.h"

#include <functional>

#include "recorder/voice_recorder.h"

namespace recorder {

void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform) {
  registry.add(VoiceRecorder::kClassName, scene::make_script<VoiceRecorder>(std::ref(platform)),
               {.children = {VoiceRecorder::kControls.begin(), VoiceRecorder::kControls.end()}});
}

}  // namespace recorder
