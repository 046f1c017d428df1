/*
 * Steers the speech tracks and the pause clock for the conversation's controls. Playing a line
 * first stops the other tracks, then starts the one whose range holds that line; halting stops
 * them all and resets the pause.
 */
#include "conversation/conversation_controls.h"

#include <string_view>

#include "conversation/lesson_map.h"
#include "conversation/speech_track.h"

namespace conversation {

void pause_reset(scene::Scene& scene) {
  scene.need(kPauseClock).goto_and_stop(1);
}

void halt_conversation(scene::Scene& scene) {
  for (const auto& track : kTracks) scene.need(track.name).stop();
  pause_reset(scene);
}

namespace {

// One speech track at a time: a track left playing would speak over the line, and its late cue
// would start a pause that cuts the line short.
void hold_other_tracks(scene::Scene& scene, std::string_view own_track) {
  for (const auto& track : kTracks)
    if (track.name != own_track) scene.need(track.name).stop();
}

}  // namespace

void play_shown_line(scene::Scene& scene) {
  const int line = scene.need(kLines).current_frame();
  hold_other_tracks(scene, track_of_line(line));
  scene::Clip& track = scene.need(track_of_line(line));
  const std::string label = segment_label(line);
  // With a label on frame 10 and its cue on 50, frames 10 to 49 resume in place; frame 50 or frame
  // 1 starts again from 10.
  const int start = track.symbol().frame_of(label);
  const int frame = track.current_frame();
  if (start > 0 && frame >= start && frame < segment_end(track.symbol(), start))
    track.play();
  else
    track.goto_and_play(label);
}

// Restarts from the label even when the track already stands inside the segment.
void play_line(scene::Scene& scene, int line) {
  hold_other_tracks(scene, track_of_line(line));
  scene.need(track_of_line(line)).goto_and_play(segment_label(line));
}

bool line_speaking(const scene::Scene& scene, int line) {
  const scene::Clip* track = scene.find(track_of_line(line));
  // A missing track counts as silent here, and so does one stopped inside the segment.
  if (!track || !track->playing()) return false;
  const int start = track->symbol().frame_of(segment_label(line));
  const int frame = track->current_frame();
  return start > 0 && frame >= start && frame < segment_end(track->symbol(), start);
}

}  // namespace conversation
