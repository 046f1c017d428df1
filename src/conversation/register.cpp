#include "conversation/register.h"

#include "conversation/lesson_chooser.h"
#include "conversation/lesson_title.h"
#include "conversation/line_script.h"
#include "conversation/pause_clock.h"
#include "conversation/speech_track.h"

namespace conversation {

void register_classes(scene::ScriptRegistry& registry) {
  registry.add<LineScript>("txtcon_3", LineScript::contract);
  for (const char* track : {"mysound_216", "mysound2_217", "mysound3_218", "mysound4_219"})
    registry.add<SpeechTrack>(track, SpeechTrack::contract);
  registry.add<PauseClock>("delaytime_7");
  registry.add<LessonChooser>("Symbol187_42");
  registry.add<LessonTitle>("lessontitel_263");
}

}  // namespace conversation
