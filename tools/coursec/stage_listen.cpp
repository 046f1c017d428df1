/*
 * Finds where each spoken line lies in the bundle's audio, has listen_to_lines hear those
 * stretches, and prints and stores the results. Layouts and the symbols' frame labels give the
 * sample ranges of the conversation; the narration gets its ranges straight from its segments.
 * Both reach the listener as LineInBundle entries, so one path serves the two. The library,
 * layouts, speech files, cast and, for the narration, topics must be filled in the build
 * beforehand.
 */
#include <algorithm>
#include <iostream>

#include "build_files.h"
#include "conversation/lesson_map.h"
#include "course_plan.h"
#include "intelligibility.h"
#include "parallel.h"
#include "scene/content_contract.h"
#include "stages.h"

namespace coursec {

// Gives one entry per segment, sorted by line number at the end because the walk goes track by
// track. Line numbers start at 1 and index the lines and speech files after subtracting 1. Entries
// point at their lines rather than copy them, so the course text must outlive them.
std::vector<LineInBundle> lines_in_bundle(const Build& build) {
  const auto lines = build.text.lines();
  const long long spf = build.timing.samples_per_frame;
  std::vector<LineInBundle> in_bundle;
  for (std::size_t t = 0; t < speech_tracks().size(); ++t) {
    const TrackSpec& track = speech_tracks()[t];
    const scene::SymbolDef& symbol =
        build.library->symbols[static_cast<std::size_t>(build.library->find(track.name))];
    std::vector<int> cues;
    // The bundle has just been checked: every cue is a whole number.
    for (const auto& c : symbol.data.at(conversation::kCuesData))
      cues.push_back(scene::contract::whole_number(c).value_or(0));
    for (const SegmentLayout& seg : build.layouts[t].segments) {
      const DialogueLine& line = *lines[static_cast<std::size_t>(seg.line - 1)];
      const SpeechFiles& files = *build.speech[static_cast<std::size_t>(seg.line - 1)];
      const int label = symbol.frame_of("s" + std::to_string(seg.line));
      // The segment ends at the first cue after its label, so the cues must be in ascending order
      // and one must follow the last label.
      const int cue = *std::upper_bound(cues.begin(), cues.end(), label);
      LineInBundle l;
      l.line = &line;
      l.track_audio = build.options.out / symbol.sound->asset;
      // Frames count from 1 and samples from 0: with 1000 samples per frame, label 11 and cue 31
      // give samples 10000 to 30000.
      l.segment_begin = (label - 1) * spf;
      l.segment_end = (cue - 1) * spf;
      l.slow_begin = seg.slow_start;
      const Lesson& lesson = build.text.lessons[conversation::lesson_of_line(line.number) - 1];
      l.second_said = line.number == first_line_of(lesson.number) && !lesson.intro.empty()
                          ? lesson.intro
                          : line.say;
      // The key holds the track audio version, both source file names and the lengths, so a change
      // in one of these gives a new key. Offsets are taken from the segment's begin, so a line
      // that merely moves within its track keeps its key.
      l.source_key = std::string(kTrackAudioVersion) + files.normal.filename().string() + " " +
                     files.slow.filename().string() + " " +
                     std::to_string(l.segment_end - l.segment_begin) + " " +
                     std::to_string(l.slow_begin - l.segment_begin);
      const Voice& voice = build.cast->voice_of(line);
      l.voice = to_string(voice.engine) + "/" + voice.name;
      in_bundle.push_back(l);
    }
  }
  std::sort(in_bundle.begin(), in_bundle.end(), [](const LineInBundle& a, const LineInBundle& b) {
    return a.line->number < b.line->number;
  });
  return in_bundle;
}

namespace {

// The same words in the engine's voice alone, unshifted and at its own speed.
void add_engine_voices(const Build& build, std::vector<LineInBundle>& in_bundle) {
  for_each_in_parallel(in_bundle.size(), build.options.jobs, [&](std::size_t i, int) {
    LineInBundle& l = in_bundle[i];
    // A line with a recording was not spoken by the engine, so it gets no engine voice.
    if (recording_for(build.options.content, l.line->number)) return;
    const Voice& voice = build.cast->voice_of(*l.line);
    std::string error;
    const auto plain =
        build.maker->synthesize(l.line->say, {voice.engine, voice.name, 0, 1.0}, error);
    // A failed synthesis does not stop the listening; the line just goes on without an engine
    // voice.
    if (plain) l.engine_voice = plain->normal;
  });
}

bool listen_to_conversation(const Build& build, const ListenOptions& listen) {
  auto in_bundle = lines_in_bundle(build);
  if (build.options.engine_voices) add_engine_voices(build, in_bundle);
  std::string error;
  const auto heard = listen_to_lines(in_bundle, listen, error);
  if (!heard) {
    std::cerr << "coursec: " << error << '\n';
    return false;
  }
  if (build.options.listen) {
    print_intelligibility(std::cout, std::cerr, build.text, *heard, listen);
    write_if_changed(build.state / "intelligibility.tsv", intelligibility_table(*heard));
    std::cout << "Every line: " << (build.state / "intelligibility.tsv").string() << '\n';
  }
  if (build.options.pitches) print_pitch_table(std::cout, build.text, *heard);
  return true;
}

// The grammar narration, segment by segment, as the learner hears it.
bool listen_to_narration(const Build& build, const ListenOptions& listen) {
  const auto segments = narration_segments(build.topics);
  const long long spf = build.timing.samples_per_frame;
  const Voice teacher = build.cast->teacher();
  // Sized once up front, because each entry below keeps a pointer into this vector; growing it
  // would leave those pointers dangling.
  std::vector<DialogueLine> scripts(segments.size());
  std::vector<LineInBundle> in_bundle(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const NarrationSegment& s = segments[i];
    scripts[i] = {static_cast<int>(i) + 1, "teacher", s.slide ? s.slide->narration : "",
                  s.topic ? s.topic->file : "grammar", s.slide ? s.slide->source_line : 1};
    LineInBundle& l = in_bundle[i];
    l.line = &scripts[i];
    l.track_audio = build.options.out / "audio" / "grammar" / (s.track + ".ogg");
    l.segment_begin = (s.first_frame - 1) * spf;
    l.segment_end = (s.end_frame - 1) * spf;
    // The text of the track's key file is part of this key, so a changed key file gives a new one.
    l.source_key = "narration\n" + s.track + " " + std::to_string(s.segment) + " " +
                   read_file(build.state / ("narration_" + s.track + ".key"));
    l.voice = to_string(teacher.engine) + "/" + teacher.name;
  }
  std::string error;
  const auto heard = listen_to_lines(in_bundle, listen, error);
  if (!heard) {
    std::cerr << "coursec: " << error << '\n';
    return false;
  }
  print_narration_intelligibility(std::cout, std::cerr, segments, *heard, listen);
  write_if_changed(build.state / "narration_intelligibility.tsv", intelligibility_table(*heard));
  std::cout << "Every segment: " << (build.state / "narration_intelligibility.tsv").string()
            << '\n';
  return true;
}

}  // namespace

bool listen_stage(Build& build) {
  const Options& options = build.options;
  const ListenOptions listen{options.cache / "heard", options.jobs, options.warn_above};
  // Pitches need just the conversation; the narration is heard for the listen option alone, once
  // the conversation has succeeded.
  if ((options.listen || options.pitches) && !listen_to_conversation(build, listen)) return false;
  return !options.listen || listen_to_narration(build, listen);
}

}  // namespace coursec
