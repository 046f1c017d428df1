/*
 * Turns the argument list into an Options value, supplies the texts for help and version, and
 * looks for a content bundle near the executable. Parsing records what was asked and acts on none
 * of it: main then answers help before version, and both before it looks for content. The bundle
 * search is main's fallback when no content folder was given.
 */
#include "app/command_line.h"

#include <system_error>

#ifndef COURSE_VERSION
#define COURSE_VERSION "0"
#endif
#ifndef COURSE_PACKAGE
#define COURSE_PACKAGE "level7-english"
#endif

namespace app {

namespace {
constexpr const char* kSeeHelp = "Try 'course --help' for the options.\n";
}

std::string help_text() {
  return R"(Usage: course [OPTION]...
Level 7 of the English course: ten conversation lessons, six grammar topics, a vocabulary
page per lesson, a fill-in quiz and a voice recorder.

Without options the course opens full screen on the desktop and plays the first lesson.
Escape is the back key; the course's own exit button closes it.

  --windowed          open in a resizable 1280x720 window instead of full screen
  --content DIR       use the content bundle in DIR instead of the course's own
  --sound-report      at exit, tell how the sound device was fed (underruns, lowest level)
  --check             check every file of the content bundle (images and sounds decoded
                      whole) and report each problem with its file and line, then exit
  --headless          run without window or devices on a virtual clock, driven by a script
  --script FILE       the script for --headless ('-' or none: standard input); the commands
                      are in docs/headless-script.md, for example:
                        echo "state /" | course --headless
  -h, --help          show this help and exit
  --version           show the version and exit

Exit status: 0 when the course is closed by its exit button (or a headless script ends),
1 when the content cannot be loaded or there is no display, 2 for a wrong command line or
script, 3 when a headless script cannot write a file it was asked to write, 4 when it
cannot read one it was asked to read.
)";
}

std::string version_text() {
  return std::string("course (Level 7 English course) ") + COURSE_VERSION + "\n";
}

// Reads from left to right and gives up at the first argument it cannot use, so at most one
// message is written. A repeated value option keeps the last value: `--script a --script b` leaves
// script at b.
std::optional<Options> parse_command_line(const std::vector<std::string>& args, std::ostream& err) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--check") {
      o.check = true;
    } else if (arg == "--windowed") {
      o.windowed = true;
    } else if (arg == "--sound-report") {
      o.sound_report = true;
    } else if (arg == "-h" || arg == "--help") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--content" || arg == "--script" || arg == "--screenshot") {
      // The value must be a further argument: with `--content` alone, i is 0 and 1 >= 1 refuses
      // it. Whatever follows is taken as it stands, even with a leading dash, which lets `--script
      // -` through and makes `--content --check` name a folder.
      if (i + 1 >= args.size()) {
        err << "course: " << arg << " needs a value\n" << kSeeHelp;
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (arg == "--screenshot")
        o.screenshot = value;
      else if (arg == "--content")
        o.content = value;
      else
        o.script = value;
    } else {
      err << "course: unknown option '" << arg << "'\n" << kSeeHelp;
      return std::nullopt;
    }
  }
  return o;
}

std::optional<std::filesystem::path> default_bundle(const std::filesystem::path& program) {
  namespace fs = std::filesystem;
  const fs::path folder = program.parent_path();
  // The installed layout comes first and wins when both exist. For /opt/bin/course it is
  // /opt/bin/../share/PACKAGE/bundle, returned without the dots as /opt/share/PACKAGE/bundle.
  for (const fs::path& candidate :
       {folder / ".." / "share" / COURSE_PACKAGE / "bundle", folder / "bundle"}) {
    // With an error code the test does not throw, so a folder that cannot be examined counts as
    // holding no bundle and the search goes on.
    std::error_code ec;
    if (fs::is_regular_file(candidate / "bundle.yaml", ec)) return candidate.lexically_normal();
  }
  return std::nullopt;
}

}  // namespace app
