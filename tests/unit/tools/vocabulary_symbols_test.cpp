// The vocabulary pages: the real ones compile under their lessons' titles, and an entry without
// its example or a page longer than the panel is named with its file and line.

#include "vocabulary_symbols.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace coursec {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(COURSE_FIXTURES_DIR) / ".." / ".." / "content";

TEST(VocabularySymbols, TheRealPagesCompileUnderTheirTitles) {
  std::vector<std::string> problems;
  // One title is given for ten lessons, and the page of lesson 10 is still expected below.
  const std::string yaml = vocabulary_symbols(kContent, {"At the Fruit Market"}, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  EXPECT_NE(yaml.find("Lesson 1: At the Fruit Market"), std::string::npos);
  EXPECT_NE(yaml.find("vocabulary_page10:"), std::string::npos);
  EXPECT_NE(yaml.find("These apples are very sweet."), std::string::npos);
}

TEST(VocabularySymbols, ProblemsAreNamed) {
  // A complete entry, used as the whole list of the lessons that are meant to be valid.
  const std::string entry = "  - {word: \"apple\", meaning: \"a fruit\", example: \"An apple.\"}\n";
  // Seven entries with this meaning stay under the limit of 14 but make 2800 letters, so the page
  // fails for its height and not for its count.
  const std::string long_meaning(400, 'x');
  const struct {
    std::string words, message;
  } cases[] = {
      {"  - {word: \"apple\", meaning: \"a fruit\"}\n", "lesson01.yaml:2: an entry is"},
      {[&] {
         std::string w;
         for (int i = 0; i < 7; ++i)
           w += "  - {word: \"a\", meaning: \"" + long_meaning + "\", example: \"b\"}\n";
         return w;
       }(),
       "holds more than the panel shows"},
      {"", "'words' must list 1 to 14 entries"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const fs::path dir =
        fs::temp_directory_path() / ("vocabulary_test_" + std::to_string(getpid()));
    fs::create_directories(dir / "vocabulary");
    for (int lesson = 1; lesson <= 10; ++lesson) {
      const std::string name = lesson < 10 ? "lesson0" + std::to_string(lesson) : "lesson10";
      std::ofstream(dir / "vocabulary" / (name + ".yaml")) << "words:\n"
                                                           << (lesson == 1 ? c.words : entry);
    }
    std::vector<std::string> problems;
    vocabulary_symbols(dir, {}, problems);
    fs::remove_all(dir);
    ASSERT_FALSE(problems.empty());
    // rfind from position 0 matches only at the start, so the message has to begin with the file's
    // path.
    EXPECT_EQ(problems.front().rfind("vocabulary/lesson01.yaml:", 0), 0u) << problems.front();
    EXPECT_NE(problems.front().find(c.message), std::string::npos) << problems.front();
  }
}

}  // namespace
}  // namespace coursec
