// The lesson sources: the real course passes, and each kind of broken lesson is rejected with a
// message that names the file and line.

#include "course_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "course_plan.h"

namespace coursec {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(COURSE_FIXTURES_DIR) / ".." / ".." / "content";

// Reads the whole file; one that cannot be opened gives an empty string.
std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CourseSource, TheCourseHasItsPlannedShape) {
  std::vector<std::string> problems;
  const CourseText text = read_course_text(kContent, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  const auto lines = text.lines();
  // Must stop the test on failure, because the loop below indexes lines by the planned positions.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
  for (int lesson = 1; lesson <= kLessons; ++lesson) {
    // Line numbers start at 1 and the vector at 0, hence the subtraction. Each lesson must open
    // with a line that has no photo.
    EXPECT_EQ(lines[first_line_of(lesson) - 1]->who, kNoPhoto);
    EXPECT_FALSE(text.lessons[lesson - 1].title.empty());
  }
  EXPECT_EQ(first_line_of(10), 350);
}

// A copy of the real lessons with one file changed by the case.
struct BrokenCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* file;
  // Takes the file's text and returns the broken text; null means that the file is deleted
  // instead.
  std::function<std::string(std::string)> edit;
  const char* expected;  // a regular expression the problems must contain
};

class BrokenLessons : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLessons, AreRejectedWithFileAndLine) {
  const BrokenCase& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("coursec-broken-" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left, since copy_file fails on a file
  // that already exists.
  fs::remove_all(dir);
  fs::create_directories(dir / "lessons");
  for (const auto& e : fs::directory_iterator(kContent / "lessons"))
    fs::copy_file(e.path(), dir / "lessons" / e.path().filename());
  const fs::path target = dir / "lessons" / c.file;
  if (c.edit) {
    // The text is read and edited before the stream below opens, because opening it empties the
    // file.
    const std::string edited = c.edit(read(target));
    std::ofstream(target) << edited;
  } else {
    fs::remove(target);
  }
  std::vector<std::string> problems;
  read_course_text(dir, problems);
  fs::remove_all(dir);
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  // The pattern may match anywhere in the joined problems, so a case still passes when its fault
  // causes further messages.
  EXPECT_TRUE(std::regex_search(all, std::regex(c.expected))) << all;
}

// Returns the text unchanged when nothing matches; the case then fails because its expected
// problem does not appear.
std::string replace_first(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

// The line numbers in the messages count through the whole course: lessons 1 to 4 have 38 + 40 +
// 19 + 36 = 133 lines, so the first line of lesson 5 is 134. LineTooMany appends to the end of the
// file, so it relies on the list of lines coming last there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLessons,
    ::testing::Values(
        BrokenCase{"MissingFile", "lesson04.yaml", nullptr,
                   "lessons/lesson04.yaml:1: the lesson file is missing"},
        BrokenCase{"LineTooMany", "lesson03.yaml",
                   [](std::string s) { return s + "  - {who: l3woman1, say: \"One more.\"}\n"; },
                   "lessons/lesson03.yaml:[0-9]+: lesson 3 has 20 lines; it must have 19"},
        BrokenCase{
            "UnknownSpeaker", "lesson02.yaml",
            [](std::string s) { return replace_first(s, "{who: l2man1,", "{who: l2man2,"); },
            "lessons/lesson02.yaml:[0-9]+: line [0-9]+: 'l2man2' is not a speaker of lesson 2"},
        BrokenCase{
            "AnnouncementWithPhoto", "lesson01.yaml",
            [](std::string s) { return replace_first(s, "{who: nophoto,", "{who: l1woman1,"); },
            "lessons/lesson01.yaml:[0-9]+: line 1 opens the lesson"},
        BrokenCase{
            "LineTooLong", "lesson05.yaml",
            [](std::string s) {
              // Ninety letters put before the existing words of the first line take it over the
              // limit of 90.
              return replace_first(s, "say: \"", "say: \"" + std::string(90, 'a'));
            },
            "lessons/lesson05.yaml:[0-9]+: line 134: the text must be plain text of 1 to 90"},
        BrokenCase{"BadYaml", "lesson07.yaml", [](std::string s) { return "lines: [\n" + s; },
                   "lessons/lesson07.yaml:[0-9]+: "}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace coursec
