/*
 * Gets the speech files of each course line, from a recording where there is one and from the
 * synthesizer otherwise, and counts the two kinds. Lines are worked on in parallel; each writes
 * its own place in the speech and error lists and the counters are atomic, so just the printing
 * takes a lock. Failures are looked at after the workers are done.
 */
#include <atomic>
#include <iostream>
#include <mutex>

#include "build_files.h"
#include "course_plan.h"
#include "parallel.h"
#include "stages.h"

namespace coursec {

namespace {

// Both readings of line `line`, synthesized: the second reading of a lesson's first line is
// its intro, when it has one.
std::optional<SpeechFiles> synthesized(const Build& build, const DialogueLine& line,
                                       std::string& error) {
  const Voice& voice = build.cast->voice_of(line);
  auto speech = build.maker->synthesize(line.say, voice, error);
  const Lesson& lesson = build.text.lessons[conversation::lesson_of_line(line.number) - 1];
  if (speech && !lesson.intro.empty() && line.number == first_line_of(lesson.number)) {
    auto intro = build.maker->synthesize(lesson.intro, voice, error);
    if (!intro) return std::nullopt;
    // The intro's normal reading takes the place of the line's slow one.
    speech->slow = intro->normal;
  }
  return speech;
}

}  // namespace

bool speech_stage(Build& build) {
  build.maker.emplace(build.options.cache);
  const auto lines = build.text.lines();
  build.speech.assign(lines.size(), std::nullopt);
  std::vector<std::string> errors(lines.size());
  std::atomic<int> made{0}, recorded{0};
  std::mutex print;
  for_each_in_parallel(lines.size(), build.options.jobs, [&](std::size_t i, int) {
    const DialogueLine& line = *lines[i];
    if (auto rec = recording_for(build.options.content, line.number)) {
      build.speech[i] = build.maker->from_recording(*rec, errors[i]);
      ++recorded;
      return;
    }
    // Asked before synthesizing, as the answer may change once the line is made.
    const bool fresh = !build.maker->cached(line.say, build.cast->voice_of(line));
    build.speech[i] = synthesized(build, line, errors[i]);
    if (fresh) {
      const int n = ++made;
      std::lock_guard lock(print);
      std::cout << "[" << n << "] s" << line.number << " " << line.who << ": " << line.say << '\n'
                << std::flush;
    }
  });
  build.synthesized = made;
  build.recorded = recorded;
  // Going through the lines in course order makes the reported failure the first in the text,
  // whichever worker failed first.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!build.speech[i]) {
      std::cerr << "content/" << lines[i]->file << ":" << lines[i]->source_line << ": line "
                << lines[i]->number << ": " << errors[i] << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace coursec
