// The casting rules on the real course: within each lesson every speaker is distinct, older
// speakers are lower and slower, and the narrator's voice is its own; a lesson with more
// speakers than distinct voices is reported rather than cast with twins.

#include "voices.h"

#include <gtest/gtest.h>

#include "course_plan.h"

namespace coursec {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(COURSE_FIXTURES_DIR) / ".." / ".." / "content";
const EngineSet kAllEngines{true, true, true};

// Orders the ages from youngest to oldest. Any word other than the three named ranks 3, the
// oldest.
int age_rank(const std::string& age) {
  return age == "child" ? 0 : age == "young" ? 1 : age == "adult" ? 2 : 3;
}

// Looks for "woman" and not "man", because "man" is also found inside "woman".
bool is_woman(const std::string& label) {
  return label.find("woman") != std::string::npos;
}

TEST(Casting, KeepsItsRulesInEveryLesson) {
  std::vector<std::string> problems;
  const CourseText text = read_course_text(kContent, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  const VoiceCast cast(text, kAllEngines);
  ASSERT_TRUE(cast.problems().empty()) << cast.problems().front();
  for (const auto& lesson : text.lessons) {
    const Voice& narrator = cast.narrator(lesson.number);
    for (const auto& a : lesson.speakers) {
      const Voice& va = cast.voice(a.label);
      EXPECT_FALSE(va.engine == narrator.engine && va.name == narrator.name)
          << a.label << " sounds like the narrator";
      // Each pair is met twice, once in either order, so the one-sided age test below still covers
      // both directions.
      for (const auto& b : lesson.speakers) {
        if (&a == &b) continue;
        const Voice& vb = cast.voice(b.label);
        const double hi = std::max(expected_pitch(va), expected_pitch(vb));
        const double lo = std::min(expected_pitch(va), expected_pitch(vb));
        // Two speakers may share a voice if their pitches differ by at least 15 percent, for
        // example 100 and 115. Dividing the higher by the lower keeps the ratio at 1 or above
        // whichever speaker comes first.
        if (va.engine == vb.engine && va.name == vb.name) {
          EXPECT_GE(hi / lo, 1.15) << a.label << " and " << b.label << " share " << va.name;
        }
        // Age is compared only among women or among men; a man and a woman of different ages are
        // bound by no rule here.
        if (is_woman(a.label) == is_woman(b.label) && age_rank(a.age) > age_rank(b.age)) {
          EXPECT_LT(expected_pitch(va), expected_pitch(vb)) << a.label << " older than " << b.label;
          EXPECT_LT(va.tempo, vb.tempo) << a.label << " older than " << b.label;
        }
      }
    }
  }
}

TEST(Casting, ReportsALessonWithMoreWomenThanVoices) {
  CourseText text;
  Lesson crowded;
  crowded.number = 1;
  // Nine young women in one lesson. A single problem, naming the ninth, means the first eight were
  // cast without complaint.
  for (int i = 1; i <= 9; ++i)
    crowded.speakers.push_back({"l1woman" + std::to_string(i), "W", "young"});
  text.lessons.push_back(crowded);
  const VoiceCast cast(text, kAllEngines);
  ASSERT_EQ(cast.problems().size(), 1u);
  EXPECT_NE(cast.problems().front().find("l1woman9"), std::string::npos);
}

}  // namespace
}  // namespace coursec
