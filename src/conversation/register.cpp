#include "conversation/register.h"

#include "conversation/lesson_chooser.h"
#include "conversation/lesson_map.h"
#include "conversation/lesson_title.h"
#include "conversation/line_script.h"
#include "conversation/pause_clock.h"
#include "conversation/speech_track.h"

namespace conversation {

void register_classes(scene::ScriptRegistry& registry) {
  registry.add<LineScript>(kLineScriptClass, LineScript::contract);
  for (const TrackRange& track : kTracks)
    registry.add<SpeechTrack>(track.class_name, SpeechTrack::contract);
  registry.add<PauseClock>(kPauseClockClass);
  registry.add<LessonChooser>(kLessonChooserClass);
  registry.add<LessonTitle>(kLessonTitleClass);
}

}  // namespace conversation
