// The quiz source: the real quiz compiles, and each kind of broken item is rejected with a
// message that names the file and line.

#include "quiz_symbols.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace coursec {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(COURSE_FIXTURES_DIR) / ".." / ".." / "content";

std::string real_quiz() {
  std::ifstream in(kContent / "quiz" / "quiz.yaml");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs quiz_symbols on a made-up quiz and returns what it reports. The text goes into a temporary
// folder with the same quiz/quiz.yaml path as the real content, named by process id so test
// processes running side by side keep apart. The folder is removed before returning, so the next
// case starts afresh.
std::vector<std::string> problems_of(const std::string& quiz) {
  const fs::path dir = fs::temp_directory_path() / ("quiz_test_" + std::to_string(getpid()));
  fs::create_directories(dir / "quiz");
  // The unnamed stream closes at the end of this statement, so the text is on disk before
  // quiz_symbols opens the file.
  std::ofstream(dir / "quiz" / "quiz.yaml") << quiz;
  std::vector<std::string> problems;
  quiz_symbols(dir, problems);
  fs::remove_all(dir);
  return problems;
}

// Changes the first match only. A pattern that is no longer in the quiz fails the test here, since
// otherwise the unbroken quiz would be compiled.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(QuizSymbols, TheRealQuizCompilesWithItsAnswers) {
  std::vector<std::string> problems;
  const std::string yaml = quiz_symbols(kContent, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  EXPECT_NE(yaml.find("class: Symbol1copy11_235"), std::string::npos);
  EXPECT_NE(yaml.find("answer27: [a few]"), std::string::npos);
  EXPECT_EQ(yaml.find("answer22"), std::string::npos);
}

TEST(QuizSymbols, BrokenItemsAreNamed) {
  const std::string quiz = real_quiz();
  const struct {
    std::string from, to, message;
  } cases[] = {
      {"answer: this}", "answer: This}", "lowercase"},
      {"answer: a few}", "answer: a  few}", "single spaces"},
      {"answer: a little}", "answer: \"a little \"}", "single spaces"},
      {"{item: 2, prompt: \"Can you see ____", "{item: 2, prompt: \"Can you see", "one gap"},
      {"{item: 12,", "{item: 22,", "item 22 does not exist"},
      {"{item: 13,", "{item: 12,", "item 12 twice"},
      {"answer: those}", "answer: then}", "not in the part's words"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    // Each case breaks a fresh copy of the real quiz, so one breakage never carries into the next.
    const auto problems = problems_of(replaced(quiz, c.from, c.to));
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("quiz/quiz.yaml:"), std::string::npos) << problems.front();
    EXPECT_NE(problems.front().find(c.message), std::string::npos) << problems.front();
  }
}

}  // namespace
}  // namespace coursec
