// The conversation's generated symbols: where each line stands in its lesson, the pause
// captions, what each frame of the line text, the portrait frame, the title and the course
// progress shows, and a line too long for the line panel.

#include "conversation_symbols.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <functional>

#include "course_plan.h"

namespace coursec {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(COURSE_FIXTURES_DIR) / ".." / ".." / "content";

TEST(ConversationSymbols, LineProgressCountsWithinEachLesson) {
  const struct {
    int line;
    const char* expected;
  } cases[] = {
      {1, "Line 1 of 38"},   {2, "Line 2 of 38"},    {38, "Line 38 of 38"}, {39, "Line 1 of 40"},
      {78, "Line 40 of 40"}, {79, "Line 1 of 19"},   {90, "Line 12 of 19"}, {97, "Line 19 of 19"},
      {98, "Line 1 of 36"},  {188, "Line 55 of 55"}, {193, "Line 5 of 42"}, {349, "Line 41 of 41"},
      {350, "Line 1 of 35"}, {384, "Line 35 of 35"},
  };
  for (const auto& c : cases) EXPECT_EQ(line_progress(c.line), c.expected) << "line " << c.line;
}

TEST(ConversationSymbols, PauseCaptionsTellEachPauseLengthInSeconds) {
  const char* expected[] = {"Pause after each line: 0.9 s", "Pause after each line: 2.8 s",
                            "Pause after each line: 4.7 s", "Pause after each line: 6.8 s"};
  for (std::size_t i = 0; i < kPauseLabels.size(); ++i)
    EXPECT_EQ(pause_caption(kPauseLabels[i], 25), expected[i]) << kPauseLabels[i].name;
  EXPECT_EQ(pause_caption(kPauseLabels[1], 50), "Pause after each line: 1.4 s");
}

// The strings that a symbol's items show on `frame`.
std::vector<std::string> texts_on(const YAML::Node& symbol, int frame) {
  std::vector<std::string> out;
  for (const auto& item : symbol["items"]) {
    if (!item["text"]) continue;
    const YAML::Node f = item["frames"];
    const int first = !f ? 1 : f.IsSequence() ? f[0].as<int>() : f.as<int>();
    const int last = !f ? 1 << 30 : f.IsSequence() ? f[1].as<int>() : f.as<int>();
    if (frame >= first && frame <= last) out.push_back(item["text"]["string"].as<std::string>());
  }
  return out;
}

struct Compiled {
  CourseText text;
  YAML::Node symbols;
  std::vector<std::string> problems;
};

Compiled compile(const std::function<void(CourseText&)>& edit = {}) {
  Compiled c;
  std::vector<std::string> reading;
  c.text = read_course_text(kContent, reading);
  EXPECT_TRUE(reading.empty()) << reading.front();
  if (edit) edit(c.text);
  ConversationArt art;
  for (const auto& lesson : c.text.lessons)
    for (const auto& s : lesson.speakers) art.portraits[s.label] = "images/" + s.label + ".png";
  c.symbols = YAML::Load(conversation_symbols(c.text, {}, {}, art, 25, c.problems))["symbols"];
  return c;
}

TEST(ConversationSymbols, EachFrameShowsWhatTheLearnerNeeds) {
  const Compiled c = compile();
  ASSERT_TRUE(c.problems.empty()) << c.problems.front();
  const auto lines = c.text.lines();

  // The line text: the line and where it stands, never the speaker's name (which a tint of the
  // text would colour).
  for (int n : {1, 2, 39, 90, 384}) {
    const auto shown = texts_on(c.symbols["txtcon"], n);
    EXPECT_EQ(shown, (std::vector<std::string>{lines[n - 1]->say, line_progress(n)}))
        << "line " << n;
  }

  // The portrait frame: the narrator's card on "nophoto", each speaker's photo with the name.
  const YAML::Node persons = c.symbols["persons"];
  EXPECT_EQ(persons["labels"]["nophoto"].as<int>(), 1);
  EXPECT_EQ(texts_on(persons, 1), std::vector<std::string>{"Narrator"});
  for (const auto& lesson : c.text.lessons) {
    for (const auto& speaker : lesson.speakers) {
      const int frame = persons["labels"][speaker.label].as<int>();
      EXPECT_EQ(texts_on(persons, frame), std::vector<std::string>{speaker.name}) << speaker.label;
    }
  }

  // The title and the course progress say different things.
  for (int l = 1; l <= kLessons; ++l) {
    EXPECT_EQ(texts_on(c.symbols["lessontitel"], l),
              std::vector<std::string>{c.text.lessons[l - 1].title});
    EXPECT_EQ(texts_on(c.symbols["conver1"], l),
              std::vector<std::string>{"Lesson " + std::to_string(l) + " of 10"});
  }

  // The pause selector's frames from the shortest pause to the longest.
  for (int f = 1; f <= 4; ++f)
    EXPECT_EQ(texts_on(c.symbols["timerr"], f),
              std::vector<std::string>{pause_caption(kPauseLabels[f - 1], 25)});
}

TEST(ConversationSymbols, ALineTooLongForThePanelIsNamed) {
  const Compiled c = compile([](CourseText& text) {
    // 90 characters, the most a line may have, in words of the widest letters: three rows.
    std::string wide;
    while (wide.size() < 88) wide += "WMW ";
    text.lessons[1].lines[4].say = wide + "WM";
  });
  ASSERT_EQ(c.problems.size(), 1u);
  EXPECT_NE(c.problems[0].find("lessons/lesson02.yaml:"), std::string::npos) << c.problems[0];
  EXPECT_NE(c.problems[0].find("line 43 takes 3 rows"), std::string::npos) << c.problems[0];
}

}  // namespace
}  // namespace coursec
