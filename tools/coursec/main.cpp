// coursec: the content compiler. Turns the authored course in content/ into the bundle that
// `course` loads, in stages (stages.h): it reads and checks the lessons, makes each line's
// speech (synthesized, or a course maker's recording), lays out and writes the four speech
// tracks, draws the speakers' photos, writes the bundle's fonts and every section's generated
// symbols with the
// grammar narration and the background music and copies the authored layout, writes the
// recorder's speech recogniser files (the course's dictionary and the acoustic model), then loads
// the result as the app would to prove it sound, writes the load plan (the order a browser
// fetches the files in) and, when asked, listens to it.
//
//   coursec --content DIR --out DIR [--cache DIR] [--fonts DIR] [--jobs N] [--check]
//           [--listen [--engine-voices] [--warn-above PERCENT]] [--pitches]
//           [--hearing-report [--hearing-every N]]
//
// --check stops after the lessons are read. --fonts names the folder of the font files that
// bundle.yaml names (Debian's DejaVu folder by default). --listen runs the intelligibility check on
// the built bundle, --pitches prints each speaker's median pitch per lesson; both cache per line,
// beside the speech. --hearing-report measures the recorder's hearing of the lines' words. The
// number of workers is --jobs, else COURSE_JOBS, else the processors
// this process may run on.

#include <chrono>
#include <cstdio>
#include <iostream>

#include "conversation/lesson_map.h"
#include "grammar/grammar_plan.h"
#include "stages.h"

using namespace coursec;

namespace {

void print_summary(const Build& build, double seconds) {
  std::uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(build.options.out))
    if (e.is_regular_file()) bytes += e.file_size();
  const std::size_t lines = build.speech.size();
  const NarrationBuild& narration = build.narration;
  std::printf(
      "coursec: %zu lines (%d synthesized, %zu from cache, %d recorded), %d of %zu tracks "
      "written, speech %.1f min; grammar narration %.1f min (%d sentences synthesized, %d of %zu "
      "tracks written); bundle %.1f MB, %.1f s\n",
      lines, build.synthesized, lines - build.synthesized - build.recorded, build.recorded,
      build.tracks_written, conversation::kTracks.size(),
      static_cast<double>(build.speech_samples) / kSpeechRate / 60.0,
      narration.seconds_spoken / 60.0, narration.synthesized, narration.tracks_written,
      grammar::kTracks.size(), bytes / 1e6, seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  auto options = parse_options(argc, argv);
  if (!options) return 2;
  Build build(std::move(*options));
  if (!read_stage(build)) return 1;
  if (build.options.check) {
    std::cout << "coursec: the lessons in " << build.options.content.string() << " are valid\n";
    return 0;
  }
  for (auto* stage :
       {speech_stage, tracks_stage, portraits_stage, fonts_stage, sections_stage,
        speech_model_stage, compiled_stage, verify_stage, plan_stage, listen_stage, hearing_stage})
    if (!stage(build)) return 1;
  print_summary(build,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  return 0;
}
