// The About panel's source: the real one credits every voice the course is built with, on any
// machine's engines, and shows the version it is given; a voice left uncredited, a column too
// long for the panel and a missing text are each named with the file and line.

#include "about_symbols.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace coursec {
namespace {

namespace fs = std::filesystem;
// The real content folder, two levels above the fixtures, so these tests read the lessons and
// credits that are built and an edit there can change their results.
const fs::path kContent = fs::path(COURSE_FIXTURES_DIR) / ".." / ".." / "content";

CourseText real_course() {
  std::vector<std::string> problems;
  CourseText text = read_course_text(kContent, problems);
  // GoogleTest evaluates the streamed message only when the expectation fails, so front() is not
  // called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  return text;
}

// Returns the source as raw text for the cases to edit; a file that cannot be opened gives an
// empty string, which replaced() then reports.
std::string real_about() {
  std::ifstream in(kContent / "about.yaml");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Changes the first occurrence only. Text that is not found fails the test, so a case cannot go on
// unnoticed with an unedited source after about.yaml is reworded.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Runs about_symbols on a folder that holds nothing but the given about.yaml and returns the
// problems it adds. The process id in the folder's name keeps test processes running at the same
// time apart.
std::vector<std::string> problems_of(const std::string& about, const std::string& version,
                                     const std::vector<VoiceUse>& voices) {
  const fs::path dir = fs::temp_directory_path() / ("about_test_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before about_symbols reads it.
  std::ofstream(dir / "about.yaml") << about;
  std::vector<std::string> problems;
  about_symbols(dir, version, voices, problems);
  fs::remove_all(dir);
  return problems;
}

// Each set of engines gives another cast, and the credits must follow the voices in that cast, not
// the engines present: in the first case eSpeak is available, yet it must not be named.
TEST(AboutSymbols, CreditsTheVoicesOfEveryCastingAndShowsTheVersion) {
  const CourseText text = real_course();
  const struct {
    EngineSet engines;
    std::vector<std::string> shown, left_out;
  } cases[] = {
      {{true, true, true},
       {"**Festival**, voice cmu_us_slt_arctic_hts (women, the narrator",
        "rms (men and the narrator)"},
       {"eSpeak", "kal16"}},
      // Without festival's voice its speakers and the teacher fall back on flite's slt.
      {{false, true, true},
       {"slt (women, the narrator and the grammar teacher)"},
       {"Festival", "eSpeak"}},
      {{false, false, true}, {"**eSpeak NG**, voices en-us"}, {"Festival", "Flite"}},
  };
  for (const auto& c : cases) {
    const VoiceCast cast(text, c.engines);
    std::vector<std::string> problems;
    const std::string yaml = about_symbols(kContent, "9.8.7", voices_in_use(cast), problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    // The closing brace is part of the search, so the version must end the text: "Version 9.8.7-x"
    // would not match.
    EXPECT_NE(yaml.find("text: Version 9.8.7}"), std::string::npos);
    for (const auto& s : c.shown) EXPECT_NE(yaml.find(s), std::string::npos) << s;
    for (const auto& s : c.left_out) EXPECT_EQ(yaml.find(s), std::string::npos) << s;
  }
}

TEST(AboutSymbols, ProblemsAreNamed) {
  // One cast serves all the cases, so each problem comes from the edited text or the empty
  // version. With all engines present this cast uses flite's awb, which the first case removes
  // from the credits.
  const VoiceCast cast(real_course(), {true, true, true});
  const std::string about = real_about();
  const std::string long_text(900, 'x');
  const struct {
    std::string about, version, message;
  } cases[] = {
      {replaced(about, "[slt, awb, rms, kal16]", "[slt, rms, kal16]"), "7.0.0",
       "the voice flite/awb speaks for men but has no credit"},
      {replaced(about, "text: \"Hide or show the text.\"", "text: \"" + long_text + "\""), "7.0.0",
       "pixels below the panel"},
      {replaced(about, "intro:", "introduction:"), "7.0.0", "'intro' is missing"},
      {about, "", "version is not known"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto problems = problems_of(c.about, c.version, voices_in_use(cast));
    ASSERT_FALSE(problems.empty());
    // rfind with position 0 matches only at the start. Just the first problem is checked, so the
    // one a case expects must be reported before any that follow from it.
    EXPECT_EQ(problems.front().rfind("about.yaml:", 0), 0u) << problems.front();
    EXPECT_NE(problems.front().find(c.message), std::string::npos) << problems.front();
  }
}

}  // namespace
}  // namespace coursec
