#pragma once

// The fixed shape of the course's conversation: ten lessons with their line counts and
// speaker labels. The logic relies on these numbers; the compiler checks the lesson sources
// against them.

#include <array>
#include <string>
#include <vector>

#include "conversation/lesson_map.h"

namespace coursec {

inline constexpr int kLessons = conversation::kLessonCount;
inline constexpr int kLines = conversation::kLineCount;
inline constexpr const char* kNoPhoto = "nophoto";

// The first line of lesson `lesson` (from 1).
inline int first_line_of(int lesson) {
  return conversation::kLessonFirstLines[lesson - 1];
}

struct LessonPlan {
  int lines;
  std::vector<std::string> speakers;
};

inline const std::array<LessonPlan, kLessons>& lesson_plans() {
  static const std::array<std::vector<std::string>, kLessons> speakers = {{
      {"l1woman1", "l1woman2"},
      {"l2woman1", "l2man1"},
      {"l3woman1", "l3woman2"},
      {"l4man1", "l4man2"},
      {"l5woman1", "l5woman2", "l5woman3"},
      {"l6woman1", "l6woman2", "l6woman3", "l6woman4", "l6woman5", "l6woman6", "l6woman7",
       "l6man1"},
      {"l7man1", "l7man2", "l7woman1"},
      {"l8man1", "l8woman1", "l8woman2"},
      {"l9man1", "l9man2"},
      {"l10man1", "l10woman1"},
  }};
  static const std::array<LessonPlan, kLessons> plans = [] {
    std::array<LessonPlan, kLessons> p;
    for (int l = 1; l <= kLessons; ++l) {
      const int next = l < kLessons ? first_line_of(l + 1) : kLines + 1;
      p[l - 1] = {next - first_line_of(l), speakers[l - 1]};
    }
    return p;
  }();
  return plans;
}

}  // namespace coursec
