// What `course --check` holds a bundle to beyond what its start needs: each font's tables
// against their checksums, and the load plan against the files in the folder.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "bundle/font_tables.h"
#include "bundle/load_plan.h"

namespace bundle {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a caller has to check the size.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(FontTables, ADamagedFontIsToldByItsTableChecksums) {
  const std::string font = read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // Stops the test here if the font is not installed: the edits below count back from the end and
  // would run out of range on an empty string.
  ASSERT_GT(font.size(), 100000u);
  EXPECT_EQ(font_table_problem(font), std::nullopt);

  std::string zeroed = font;
  // Overwrites 4096 bytes with as many zeros, so the length and the table directory's offsets
  // still fit and only the contents can give the damage away.
  zeroed.replace(zeroed.size() / 2, 4096, 4096, '\0');
  std::string flipped = font;
  // Flips a single bit. An OpenType table checksum is a sum of 32-bit words, so even one changed
  // bit changes the sum.
  flipped[flipped.size() - 3] ^= 0x40;
  // The expected texts are fragments, matched anywhere in the message, so the table's name in it
  // is left open.
  const struct {
    const char* what;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"4 KB of its middle zeroed", zeroed, "is damaged: its table '"},
      {"one byte near its end", flipped, "is damaged: its table '"},
      {"cut short", font.substr(0, font.size() / 3), "past its end"},
      {"not a font", std::string(400, 'Z'), "is not an OpenType or TrueType font"},
      {"nothing", "", "is too short for a font"},
  };
  for (const auto& c : cases) {
    const auto problem = font_table_problem(c.bytes);
    ASSERT_TRUE(problem) << c.what;
    EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
  }
}

// Gives each test a small bundle folder of its own, with the process id in its name so that test
// programs running at the same time do not share it. The one sound is 5 bytes long, the size that
// a correct plan must give.
class LoadPlanCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("plan-check-" + std::to_string(::getpid()));
    fs::create_directories(m_folder / "audio");
    write("audio/a.ogg", "12345");
    write("bundle.yaml", "x");
  }
  void TearDown() override { fs::remove_all(m_folder); }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // check reads them. It replaces an existing file but makes no folders, hence the
  // create_directories in SetUp.
  void write(const std::string& path, const std::string& bytes) {
    std::ofstream(m_folder / path, std::ios::binary) << bytes;
  }
  // Each call overwrites the plan of the call before, so cases can run one after another in the
  // same folder.
  std::string problems_with_plan(const std::string& plan) {
    write(std::string(kLoadPlanFile), plan);
    ProblemList problems;
    check_load_plan(m_folder, problems);
    return format_problems(problems.take());
  }
  fs::path m_folder;
};

TEST_F(LoadPlanCheck, APlanThatTheFilesDoNotBearOutIsRefused) {
  // The path goes into the JSON unescaped, so it must hold no quotes or backslashes.
  const auto plan = [](const std::string& path, int bytes) {
    return "{\"version\": \"1\", \"stages\": [{\"name\": \"lesson1\", \"files\": [{\"path\": \"" +
           path + "\", \"bytes\": " + std::to_string(bytes) + "}], \"needs\": []}]}\n";
  };
  // The plan names only the sound, so this also shows that a file left out of it, here
  // bundle.yaml, is not reported by this check.
  EXPECT_EQ(problems_with_plan(plan("audio/a.ogg", 5)), "");
  const struct {
    const char* what;
    std::string plan;
    const char* problem;
  } cases[] = {
      {"garbage", std::string(300, '\x5a') + "\x01{[", "load-plan.json"},
      {"outside the bundle", plan("../secret.ogg", 5), "load-plan.json"},
      {"a file not there", plan("audio/b.ogg", 5), "'audio/b.ogg', which is not in the bundle"},
      {"a size not the file's", plan("audio/a.ogg", 9),
       "gives 'audio/a.ogg' 9 bytes; the file has 5"},
      {"no stages", "{\"version\": \"1\"}", "load-plan.json"},
  };
  for (const auto& c : cases) {
    const std::string problems = problems_with_plan(c.plan);
    EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ": '" << problems << "'";
  }
  // The last case left its plan in the folder; without this removal the check would read that one.
  fs::remove(m_folder / kLoadPlanFile);
  ProblemList none;
  check_load_plan(m_folder, none);
  EXPECT_TRUE(none.empty()) << "a bundle without a plan";
}

// The plans of tests/fixtures/load_plans, each named for the verdict the page's own check of a
// plan's shape gives it too (web/tests/site/course_shared_test.js): good-*.json read, bad-*.json
// refused with a problem said.
TEST(LoadPlanShape, TheCourseGivesEachPlanOfTheTableThePagesVerdict) {
  const fs::path table = fs::path(COURSE_FIXTURES_DIR) / "load_plans";
  int cases = 0;
  for (const auto& entry : fs::directory_iterator(table)) {
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ProblemList problems;
    const auto plan = read_load_plan(text, problems);
    const std::string said = format_problems(problems.take());
    // The prefix alone decides the verdict, so a file with another name is expected to be refused.
    if (name.starts_with("good-")) {
      EXPECT_TRUE(plan.has_value()) << name << ": " << said;
      EXPECT_EQ(said, "") << name;
    } else {
      EXPECT_FALSE(plan.has_value()) << name;
      EXPECT_NE(said, "") << name;
    }
    ++cases;
  }
  // An empty folder would pass the loop without checking anything.
  EXPECT_GE(cases, 20) << "the table in " << table;
}

// The plan is read as JSON, strictly, and each problem names the line it is on, as the
// compiler writes one stage a line.
TEST(LoadPlanShape, AProblemNamesItsLine) {
  // Written without a line break, so that it takes up one line of a plan and the line numbers
  // below can be counted.
  const std::string picture =
      "{\"name\": \"picture\", \"files\": [{\"path\": \"a\", \"bytes\": 1}]}";
  const struct {
    const char* what;
    std::string plan;
    const char* said;
  } cases[] = {
      {"a size in quotes on line 3",
       "{\"version\": \"1\", \"stages\": [\n  " + picture +
           ",\n  {\"name\": \"rest\", \"files\": [{\"path\": \"b\", \"bytes\": \"2\"}]}\n]}\n",
       "load-plan.json:3: stage 'rest': needs a number of bytes, not '2'\n"},
      {"a size that ends its line",
       "{\"version\": \"1\", \"stages\": [\n  " + picture +
           ",\n  {\"name\": \"rest\", \"files\": [{\"path\": \"b\", \"bytes\":\n -2}]}]}",
       "load-plan.json:4: stage 'rest': needs a number of bytes, not '-2'\n"},
      {"a need leaving the bundle",
       "{\"stages\": [\n" + picture.substr(0, picture.size() - 1) + ",\n\"needs\": [\"../x\"]}]}",
       "load-plan.json:3: stage 'picture': '../x': the path may not leave the bundle folder "
       "('..')\n"},
      {"a comma too many", "{\"stages\": [\n" + picture + ",\n]}",
       "load-plan.json:3: JSON: syntax error while parsing value - unexpected ']'; expected '[', "
       "'{', or a literal\n"},
      {"nothing but white space", " \n\n",
       "load-plan.json:1: the file is empty; it needs version "
       "and stages\n"},
      {"nested past the bound", "{\"stages\": " + std::string(40, '[') + std::string(40, ']') + "}",
       "load-plan.json:1: the JSON nests deeper than 32 levels\n"},
  };
  for (const auto& c : cases) {
    ProblemList problems;
    EXPECT_FALSE(read_load_plan(c.plan, problems)) << c.what;
    // Compares the whole text, so a second problem from the same plan would fail the case too.
    EXPECT_EQ(format_problems(problems.take()), c.said) << c.what;
  }
}

}  // namespace
}  // namespace bundle
