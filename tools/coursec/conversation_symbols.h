#pragma once

// Writes the conversation's symbols as a bundle file: the line text clip, the speaker photos,
// the lesson title, the lesson-dependent clip, the four speech tracks, and the pause selector
// with its pause clock.

#include <map>
#include <string>
#include <vector>

#include "conversation/pause_labels.h"
#include "course_source.h"
#include "track_layout.h"

namespace coursec {

// Pause clock: the four pause labels and their end frames.
using conversation::kPauseLabels;

// Pixels a side of a speaker's photo, drawn at the size the portrait frame shows it.
inline constexpr int kPortraitSize = 144;

// The lines of text that the line panel holds for one dialogue line.
inline constexpr int kLineRowsThatFit = 2;

struct ConversationArt {
  std::map<std::string, std::string> portraits;    // speaker label -> image path in the bundle
  std::map<std::string, std::string> track_audio;  // track name -> sound path in the bundle
};

// Where line `line` (1..384) stands in its lesson: "Line 3 of 38".
std::string line_progress(int line);

// The pause selector's caption for one pause length: "Pause after each line: 2.8 s".
std::string pause_caption(const conversation::PauseLabel& pause, int fps);

// The YAML text of the conversation's symbols. A dialogue line that would not fit the line
// panel is put in `problems` ("lessons/lesson01.yaml:12: ...").
std::string conversation_symbols(const CourseText& text, const std::vector<TrackSpec>& tracks,
                                 const std::vector<TrackLayout>& layouts,
                                 const ConversationArt& art, int fps,
                                 std::vector<std::string>& problems);

}  // namespace coursec
