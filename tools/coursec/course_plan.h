#pragma once

// The fixed shape of the course's conversation: ten lessons with their line counts and
// speaker labels. The logic relies on these numbers; the compiler checks the lesson sources
// against them.

#include <array>
#include <string>
#include <vector>

namespace coursec {

inline constexpr int kLessons = 10;
inline constexpr int kLines = 384;
inline constexpr const char* kNoPhoto = "nophoto";

struct LessonPlan {
  int lines;
  std::vector<std::string> speakers;
};

inline const std::array<LessonPlan, kLessons>& lesson_plans() {
  static const std::array<LessonPlan, kLessons> plans = {{
      {38, {"l1woman1", "l1woman2"}},
      {40, {"l2woman1", "l2man1"}},
      {19, {"l3woman1", "l3woman2"}},
      {36, {"l4man1", "l4man2"}},
      {55, {"l5woman1", "l5woman2", "l5woman3"}},
      {42,
       {"l6woman1", "l6woman2", "l6woman3", "l6woman4", "l6woman5", "l6woman6", "l6woman7",
        "l6man1"}},
      {42, {"l7man1", "l7man2", "l7woman1"}},
      {36, {"l8man1", "l8woman1", "l8woman2"}},
      {41, {"l9man1", "l9man2"}},
      {35, {"l10man1", "l10woman1"}},
  }};
  return plans;
}

// The first line of lesson `lesson` (from 1).
inline int first_line_of(int lesson) {
  int line = 1;
  for (int l = 1; l < lesson; ++l) line += lesson_plans()[l - 1].lines;
  return line;
}

}  // namespace coursec
