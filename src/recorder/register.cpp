#include "recorder/register.h"

#include "recorder/voice_recorder.h"

namespace recorder {

void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform) {
  registry.add(VoiceRecorder::kClassName, [&platform](scene::Clip& clip) {
    return std::make_unique<VoiceRecorder>(clip, platform);
  });
}

}  // namespace recorder
