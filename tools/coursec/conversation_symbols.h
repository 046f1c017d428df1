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

struct ConversationArt {
  std::map<std::string, std::string> portraits;    // speaker label -> image path in the bundle
  std::map<std::string, std::string> track_audio;  // track name -> sound path in the bundle
};

// The YAML text of the conversation's symbols.
std::string conversation_symbols(const CourseText& text, const std::vector<TrackSpec>& tracks,
                                 const std::vector<TrackLayout>& layouts,
                                 const ConversationArt& art, int fps);

}  // namespace coursec
