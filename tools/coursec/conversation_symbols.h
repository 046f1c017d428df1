#pragma once

// Writes the conversation's symbols as a bundle file: the line text clip, the speaker photos,
// the lesson title, the lesson-dependent clip, the four speech tracks, and the pause selector
// with its pause clock.

#include <map>
#include <string>
#include <vector>

#include "conversation/pause_clock.h"
#include "course_source.h"
#include "track_layout.h"

namespace coursec {

// Pause clock: each pause label sits on the frame after the previous run's end frame (the
// first on frame 2, after the rest frame); each run lasts end - label frames.
struct PauseLabel {
  const char* name;
  int frame;
  int end;
};
inline constexpr const auto& kPauseEnds = conversation::PauseClock::kEndFrames;
inline constexpr PauseLabel kPauseLabels[] = {{"t1", 2, kPauseEnds[0]},
                                              {"t2", kPauseEnds[0] + 1, kPauseEnds[1]},
                                              {"t3", kPauseEnds[1] + 1, kPauseEnds[2]},
                                              {"t4", kPauseEnds[2] + 1, kPauseEnds[3]}};

struct ConversationArt {
  std::map<std::string, std::string> portraits;    // speaker label -> image path in the bundle
  std::map<std::string, std::string> track_audio;  // track name -> sound path in the bundle
};

// The YAML text of the conversation's symbols.
std::string conversation_symbols(const CourseText& text, const std::vector<TrackSpec>& tracks,
                                 const std::vector<TrackLayout>& layouts,
                                 const ConversationArt& art, int fps);

}  // namespace coursec
