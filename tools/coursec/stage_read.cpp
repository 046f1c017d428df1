/*
 * Loads the course text and the frame rate and picks the voices, filling the build's text, fps,
 * timing and cast. Problems in the content are gathered and printed together, so one run shows
 * them at once; the cast is chosen after the content has none.
 */
#include <iostream>

#include "build_files.h"
#include "stages.h"

namespace coursec {

namespace {

// The stage's frame rate from the authored bundle file: it turns frames into samples.
std::optional<int> stage_fps(const std::filesystem::path& content,
                             std::vector<std::string>& problems) {
  const std::optional<YAML::Node> file = read_content_yaml(content, "bundle.yaml", problems);
  if (!file) return std::nullopt;
  try {
    const YAML::Node fps = (*file)["stage"]["fps"];
    const int value = fps ? fps.as<int>() : 0;
    // Samples per frame must be a whole number: a speech rate of 48000 Hz would allow 24 fps (2000
    // samples) but not 36. A missing fps counts as 0 and is refused too.
    if (value > 0 && kSpeechRate % value == 0) return value;
    problems.push_back("bundle.yaml:1: the stage's fps must divide the speech rate " +
                       std::to_string(kSpeechRate) + " Hz");
  } catch (const YAML::Exception& e) {
    // The parser counts lines from 0, messages from 1.
    problems.push_back("bundle.yaml:" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  return std::nullopt;
}

}  // namespace

bool read_stage(Build& build) {
  const Options& options = build.options;
  std::vector<std::string> problems;
  build.text = read_course_text(options.content, problems);
  std::optional<int> fps;
  if (!std::filesystem::exists(options.content / "bundle.yaml"))
    problems.push_back("bundle.yaml:1: the authored bundle file is missing");
  else
    fps = stage_fps(options.content, problems);
  if (!problems.empty()) {
    for (const auto& p : problems) std::cerr << "content/" << p << '\n';
    std::cerr << "coursec: " << problems.size() << " problem(s) in " << options.content << '\n';
    return false;
  }
  build.fps = *fps;
  build.timing.samples_per_frame = kSpeechRate / build.fps;
  build.cast.emplace(build.text, EngineSet::detect());
  for (const auto& p : build.cast->problems()) std::cerr << "coursec: " << p << '\n';
  return build.cast->problems().empty();
}

}  // namespace coursec
