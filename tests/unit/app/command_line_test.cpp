// The command line of `course`: its options, the errors that point to --help, and where the
// course's own bundle is found beside the program.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include "temp_path.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, OptionsAndErrors) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    // The whole text expected on the error stream, compared exactly, so "" also demands that
    // accepted options write nothing there.
    const char* error;
  } cases[] = {
      {{}, true, ""},
      {{"--headless", "--script", "s.txt", "--content", "b"}, true, ""},
      {{"-h"}, true, ""},
      {{"--help"}, true, ""},
      {{"--version"}, true, ""},
      {{"--windowed", "--sound-report"}, true, ""},
      {{"--bogus"},
       false,
       "course: unknown option '--bogus'\nTry 'course --help' for the options.\n"},
      {{"--content"},
       false,
       "course: --content needs a value\nTry 'course --help' for the options.\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    const auto options = parse_command_line(c.args, err);
    // Names the failing row by its first argument; the empty row needs the guard because front()
    // on an empty vector is undefined.
    SCOPED_TRACE(c.args.empty() ? "" : c.args.front());
    EXPECT_EQ(options.has_value(), c.ok);
    EXPECT_EQ(err.str(), c.error);
  }
  std::ostringstream err;
  // The table shows that these arguments are accepted; here the parsed values are read.
  const auto o = parse_command_line({"--headless", "--script", "s.txt", "--content", "b"}, err);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->content, "b");
  EXPECT_TRUE(parse_command_line({"-h"}, err)->help);
}

TEST(CommandLine, HelpNamesEveryOption) {
  const std::string help = help_text();
  for (const char* option : {"--windowed", "--content DIR", "--sound-report", "--check",
                             "--headless", "--script FILE", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // rfind with start 0 can match at position 0 alone, so this tests the prefix and leaves the
  // version after it free.
  EXPECT_EQ(version_text().rfind("course (Level 7 English course) ", 0), 0u);
}

TEST(CommandLine, TheBundleIsFoundBesideTheProgramInstalledOrBuilt) {
  const fs::path root = course_testing::private_temp_path("command_line_bundle");
  fs::remove_all(root);
  // The temporary stream closes at the end of its statement, so bundle.yaml is on disk before
  // default_bundle looks for it.
  const auto make_bundle = [](const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "bundle.yaml") << "stage: {width: 1, height: 1, fps: 25}\n";
  };
  // Installed: prefix/bin/course with prefix/share/<package>/bundle.
  make_bundle(root / "usr/share/level7-english/bundle");
  // Just the folder is made, not the program: default_bundle gets a path with no file behind it.
  fs::create_directories(root / "usr/bin");
  // Paths compare element by element, so the result must come back without a ".." step, as
  // lexically_normal leaves the expected one.
  EXPECT_EQ(default_bundle(root / "usr/bin/course"),
            (root / "usr/share/level7-english/bundle").lexically_normal());
  // Built: build/course with build/bundle.
  make_bundle(root / "build/bundle");
  EXPECT_EQ(default_bundle(root / "build/course"), (root / "build/bundle").lexically_normal());
  // Copied somewhere without its content.
  EXPECT_EQ(default_bundle(root / "elsewhere/course"), std::nullopt);
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
