// portraits: draws the course's speaker portraits as PNG files.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "portraits/cli_args.h"
#include "portraits/contact_sheet.h"
#include "portraits/portrait.h"

namespace {

// Kept apart from 1, which main returns when the output cannot be written, so scripts can tell the
// two failures apart.
constexpr int kUsageError = 2;

// Help goes to stdout and succeeds; a usage error goes to stderr and fails.
int usage(const std::string& problem) {
  // An empty problem is the signal for a plain help request, so a real error must always come with
  // a text.
  std::ostream& out = problem.empty() ? std::cout : std::cerr;
  if (!problem.empty()) out << "portraits: " << problem << "\n";
  out << "usage: portraits OUTDIR SIZE LABEL:AGE...\n"
         "       portraits --sheet FILE.png SIZE LABEL:AGE...\n"
         "Writes OUTDIR/LABEL.png for each speaker, or one contact sheet of them all.\n"
         "SIZE is in pixels; AGE is child, young, adult or older.\n";
  return problem.empty() ? 0 : kUsageError;
}

}  // namespace

// Checks every argument before creating any output, so a bad one at the end of the list leaves
// nothing half done.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage("no arguments");
  if (args[0] == "--help" || args[0] == "-h") return usage("");
  const bool sheet = args[0] == "--sheet";
  // Removing the flag gives both forms the same positions: output, size, then speakers from index
  // 2.
  if (sheet) args.erase(args.begin());
  if (args.size() < 3) return usage("expected an output, a size and at least one LABEL:AGE");
  // Refers into args, so args must not be changed from here on.
  const std::string& out = args[0];

  std::string error;
  const std::optional<int> size = portraits::parse_size(args[1], &error);
  if (!size) return usage(error);
  std::vector<portraits::SpeakerArg> speakers;
  for (std::size_t i = 2; i < args.size(); ++i) {
    std::optional<portraits::SpeakerArg> speaker = portraits::parse_speaker_arg(args[i], &error);
    if (!speaker) return usage(error);
    speakers.push_back(std::move(*speaker));
  }
  // Shared by both outputs, so a speaker's spec is built the same way for the sheet and for a
  // single file.
  auto spec_of = [](const portraits::SpeakerArg& s) {
    return portraits::spec_for(s.label, portraits::age_group_name(s.age));
  };

  if (sheet) {
    std::vector<portraits::PortraitSpec> specs;
    for (const portraits::SpeakerArg& s : speakers) specs.push_back(spec_of(s));
    if (!portraits::write_contact_sheet_png(out, specs, *size, &error)) {
      std::cerr << "portraits: " << error << "\n";
      return 1;
    }
    return 0;
  }

  std::error_code ec;
  // An existing folder is no error here. The check that follows also covers a path that exists but
  // is not a folder.
  std::filesystem::create_directories(out, ec);
  if (ec || !std::filesystem::is_directory(out)) {
    std::cerr << "portraits: " << out << ": cannot use as the output folder"
              << (ec ? ": " + ec.message() : std::string()) << "\n";
    return 1;
  }
  for (const portraits::SpeakerArg& s : speakers) {
    const std::string path = (std::filesystem::path(out) / (s.label + ".png")).string();
    // Stops at the first failure; portraits already written stay in the folder.
    if (!portraits::write_portrait_png(path, spec_of(s), *size, &error)) {
      std::cerr << "portraits: " << error << "\n";
      return 1;
    }
  }
  return 0;
}
