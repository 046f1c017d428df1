#pragma once

// The command line of `course`: its options, the help that explains them, and where the app
// finds its content when no --content is given.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool check = false;
  bool windowed = false;
  bool sound_report = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> screenshot;  // not in the help: for the window test, F12 writes it
  std::optional<std::string> content;     // the default bundle when absent
  std::string script = "-";
};

// The options in `args` (without the program name); nothing, after a message on `err` that
// points to --help, when they are not understood.
std::optional<Options> parse_command_line(const std::vector<std::string>& args, std::ostream& err);

// What `course --help` prints.
std::string help_text();
// What `course --version` prints.
std::string version_text();

// The course's own bundle beside the program: `../share/<package>/bundle` of an installed
// `bin/course`, else `bundle` in the program's folder (a build folder). `program` is the path
// of the running executable; nothing when neither folder holds a bundle.
std::optional<std::filesystem::path> default_bundle(const std::filesystem::path& program);

}  // namespace app
