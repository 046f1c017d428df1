/*
 * Binds the class names used by the content to the scripts that run them, along with the data
 * checks or child names that some of those scripts depend on.
 */
#include "conversation/register.h"

#include "conversation/lesson_chooser.h"
#include "conversation/lesson_map.h"
#include "conversation/lesson_title.h"
#include "conversation/line_script.h"
#include "conversation/pause_clock.h"
#include "conversation/speech_track.h"

namespace conversation {

void register_classes(scene::ScriptRegistry& registry, section::SoundArrival& arrival) {
  registry.add(kLineScriptClass, scene::make_script<LineScript>(), {.data = LineScript::contract});
  for (const TrackRange& track : kTracks)
    registry.add(track.class_name, scene::make_script<SpeechTrack>(),
                 {.data = SpeechTrack::contract});
  registry.add(kPauseClockClass, scene::make_script<PauseClock>());
  // std::ref hands the sound arrival over by reference, so it has to outlive the choosers made
  // from this entry.
  registry.add(kLessonChooserClass, scene::make_script<LessonChooser>(std::ref(arrival)),
               {.children = LessonChooser::buttons()});
  registry.add(kLessonTitleClass, scene::make_script<LessonTitle>());
}

}  // namespace conversation
