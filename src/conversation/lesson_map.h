#pragma once

// The conversation's names and numbers: where the ten lessons and the four speech tracks lie
// in the chain of 384 lines, the clips the root places for it, their classes and the labels
// the logic turns them to. The line actions, the lesson chooser, the shell, the content
// compiler and the tests all read them from here.

#include <array>
#include <string>

namespace conversation {

inline constexpr int kLineCount = 384;

// The first line of lessons 1 to 10, a lesson an entry.
inline constexpr auto kLessonFirstLines =
    std::to_array({1, 39, 79, 98, 134, 189, 231, 273, 309, 350});
inline constexpr int kLessonCount = static_cast<int>(kLessonFirstLines.size());

// The lesson (1..10) of line 1..384.
constexpr int lesson_of_line(int line) {
  int lesson = 1;
  for (int l = 0; l < kLessonCount; ++l)
    if (line >= kLessonFirstLines[l]) lesson = l + 1;
  return lesson;
}

// Title lines: the first line of every lesson and the last line of lessons 1 to 9.
constexpr bool is_title_line(int line) {
  for (int l = 0; l < kLessonCount; ++l) {
    if (line == kLessonFirstLines[l]) return true;
    if (l + 1 < kLessonCount && line == kLessonFirstLines[l + 1] - 1) return true;
  }
  return false;
}

struct TrackRange {
  const char* name;
  const char* class_name;
  int first_line;
  int last_line;
};

// The tracks split the lines by number, not by lesson.
inline constexpr auto kTracks = std::to_array<TrackRange>({
    {"mysound", "mysound_216", 1, 89},
    {"mysound2", "mysound2_217", 90, 192},
    {"mysound3", "mysound3_218", 193, 295},
    {"mysound4", "mysound4_219", 296, 384},
});

// The clips the root places for the conversation, paths from the root.
inline constexpr const char* kLines = "txtcon";             // one frame per line
inline constexpr const char* kPortraits = "persons";        // the speakers' photos, one label each
inline constexpr const char* kLessonTitle = "lessontitel";  // frame n: lesson n's title
inline constexpr const char* kLessonScene = "conver1";      // the lesson's picture
inline constexpr const char* kLessonStrip = "lessonmovie";  // the lesson buttons, a page a frame
inline constexpr const char* kPauseSelector = "timerr";     // its label is the pause chosen
inline constexpr const char* kPauseClock = "timerr/delaytime";

// The data the content gives: each line's speaker on `txtcon`, each track's cue frames.
inline constexpr const char* kSpeakerData = "speaker";
inline constexpr const char* kCuesData = "cues";

// The classes of the conversation's other clips, as the content names them.
inline constexpr const char* kLineScriptClass = "txtcon_3";
inline constexpr const char* kPauseClockClass = "delaytime_7";
inline constexpr const char* kLessonChooserClass = "Symbol187_42";
inline constexpr const char* kLessonTitleClass = "lessontitel_263";

// The track that carries line 1..384.
constexpr const char* track_of_line(int line) {
  for (const auto& t : kTracks)
    if (line >= t.first_line && line <= t.last_line) return t.name;
  return kTracks[0].name;
}

inline std::string segment_label(int line) {
  return "s" + std::to_string(line);
}

// The label of lesson 2..10's first line on `txtcon` (lesson 1 starts on frame 1).
inline std::string lesson_line_label(int lesson) {
  return "l" + std::to_string(lesson);
}

// The label of lesson 1..10 on `conver1`: "L1" .. "L6", then "l7" .. "l10".
inline std::string lesson_scene_label(int lesson) {
  return (lesson <= 6 ? "L" : "l") + std::to_string(lesson);
}

// The name of lesson 1..10's button in the lesson chooser.
inline std::string lesson_button(int lesson) {
  return "lesson" + std::to_string(lesson);
}

}  // namespace conversation
