#pragma once

// Steps that several controls share: the pause reset, the conversation halt, the speech of
// the line shown going on and a line's segment played (by its line, or by the recorder's
// practice).

#include "scene/scene.h"

namespace conversation {

// Stops the pause clock at its frame 1, cancelling a pause under way.
void pause_reset(scene::Scene& scene);

// The four speech tracks each stop where they stand, then the pause reset. The line shown
// stays.
void halt_conversation(scene::Scene& scene);

// The speech of the line shown goes on: held inside the line's segment, its track resumes
// where it stands; anywhere else (at rest after a stop, on the segment's cue while the pause
// runs) the segment plays again from its label, so that no other line's speech is heard under
// the text shown. Every other track is held, as for play_line.
void play_shown_line(scene::Scene& scene);

// Plays the segment of line 1..384 from its label on the track that carries it, every other
// track held; its cue ends it as it ends every segment.
void play_line(scene::Scene& scene, int line);
// Whether the segment of line 1..384 is being spoken: its track plays on one of its frames.
bool line_speaking(const scene::Scene& scene, int line);

}  // namespace conversation
