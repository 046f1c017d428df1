// The script parser's promises (fuzz/script_parser_check.h) on the scripts that once broke it
// and on the fuzzer's seeds, and the command table's own consistency.

#include "app/script_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "script_parser_check.h"

namespace app::script {
namespace {

TEST(ScriptCommands, EveryUsageStartsWithItsCommandAndNamesAreUnique) {
  std::set<std::string_view> names;
  for (const Command& c : commands()) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    // A prefix test: rfind from position 0 can match only there, so 0u means the usage begins with
    // that word. Just the name's first word counts, and a name without a space is compared whole
    // because find gives npos.
    EXPECT_EQ(c.usage.rfind(c.name.substr(0, c.name.find(' ')), 0), 0u) << c.name;
    EXPECT_LE(c.min_words, c.max_words) << c.name;
  }
}

TEST(ScriptCommands, RegressionsAndSeedsKeepTheParsersPromises) {
  namespace fs = std::filesystem;
  int replayed = 0;
  for (const fs::path& folder : {fs::path(COURSE_FIXTURES_DIR) / "fuzz-regressions/script-parser",
                                 fs::path(COURSE_FUZZ_DIR) / "corpus/script"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      EXPECT_EQ(fuzz::check_script(bytes.str()), std::vector<std::string>{})
          << entry.path().filename();
      ++replayed;
    }
  }
  // An existing but empty folder runs the loop above no times and fails nothing, so the count
  // guards against passing without having read a script. It covers both folders together.
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace app::script
