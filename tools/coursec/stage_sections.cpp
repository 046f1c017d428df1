/*
 * Writes the generated symbol files of the sections, the grammar narration and the music into the
 * bundle, then copies the authored files beside them. The section writers share one list of
 * problems: each adds to it and the next still runs, so one run can report several sections. Music
 * is made even when that list has entries, but the copying waits until it is known to be empty.
 * The cast, the speech layouts and the maker must be ready before.
 */
#include <iostream>

#include "about_symbols.h"
#include "background_music.h"
#include "build_files.h"
#include "quiz_symbols.h"
#include "stages.h"
#include "vocabulary_symbols.h"

// The course's version, the build's project version, as `course --version` tells it.
#ifndef COURSE_VERSION
#define COURSE_VERSION ""
#endif

namespace coursec {

namespace {

std::vector<std::string> lesson_titles(const CourseText& text) {
  std::vector<std::string> titles;
  for (const auto& lesson : text.lessons) titles.push_back(lesson.title);
  return titles;
}

// Copies the authored bundle files (bundle.yaml, scene/, images/) into the bundle.
void copy_authored(const std::filesystem::path& content, const std::filesystem::path& out) {
  write_if_changed(out / "bundle.yaml", read_file(content / "bundle.yaml"));
  for (const char* dir : {"scene", "images"}) {
    if (!std::filesystem::exists(content / dir)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / dir)) {
      if (!entry.is_regular_file()) continue;
      // The path is taken relative to the content folder, so content/scene/a.yaml lands at
      // out/scene/a.yaml.
      const std::filesystem::path target = out / std::filesystem::relative(entry.path(), content);
      write_if_changed(target, read_file(entry.path()));
    }
  }
}

// The grammar section and its narration, spoken by the teacher's voice; the narration is not
// built for topics that have problems.
void write_grammar(Build& build, std::vector<std::string>& problems) {
  const Options& options = build.options;
  // The list may already hold other sections' problems, so this section compares counts rather
  // than asking whether the list is empty.
  const std::size_t before = problems.size();
  build.topics = read_grammar_topics(options.content, problems);
  if (problems.size() != before) return;
  build.narration =
      build_narration(build.topics, options.content, *build.maker, build.cast->teacher(),
                      options.out, build.state, build.timing.samples_per_frame, options.jobs);
  problems.insert(problems.end(), build.narration.problems.begin(), build.narration.problems.end());
  // Building the symbols may add problems too; sections_stage finds them in the shared list and
  // fails after this file is written.
  if (problems.size() == before)
    write_if_changed(options.out / "generated" / "grammar.yaml",
                     grammar_symbols(build.topics, build.narration.track_audio, problems));
}

}  // namespace

bool sections_stage(Build& build) {
  const Options& options = build.options;
  const std::filesystem::path generated = options.out / "generated";
  std::vector<std::string> problems;
  write_if_changed(generated / "conversation.yaml",
                   conversation_symbols(build.text, speech_tracks(), build.layouts, build.art,
                                        build.fps, problems));
  write_if_changed(generated / "vocabulary.yaml",
                   vocabulary_symbols(options.content, lesson_titles(build.text), problems));
  write_if_changed(generated / "quiz.yaml", quiz_symbols(options.content, problems));
  write_grammar(build, problems);
  write_if_changed(generated / "about.yaml", about_symbols(options.content, COURSE_VERSION,
                                                           voices_in_use(*build.cast), problems));
  for (const auto& p : problems) std::cerr << "content/" << p << '\n';
  std::string music_error;
  // A music error names no content file, so it is kept apart from the list and fails the stage at
  // once.
  if (!write_background_music(options.out, build.state, build.timing.samples_per_frame,
                              music_error)) {
    std::cerr << "coursec: " << music_error << '\n';
    return false;
  }
  if (!problems.empty()) return false;
  copy_authored(options.content, options.out);
  return true;
}

}  // namespace coursec
