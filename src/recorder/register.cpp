/*
 * Adds the recorder's class to the registry with the controls it needs, binding the platform by
 * reference and the hearing by pointer.
 */
#include "recorder/register.h"

#include <functional>

#include "recorder/voice_recorder.h"

namespace recorder {

void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform,
                      PracticeHearing* hearing) {
  registry.add(kClassName, scene::make_script<VoiceRecorder>(std::ref(platform), hearing),
               {.children = {kControls.begin(), kControls.end()}});
}

}  // namespace recorder
