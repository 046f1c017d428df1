// coursec: the content compiler. Turns the authored course in content/ into the bundle that
// `course` loads: checks the lessons, synthesizes each line's speech (or takes a course
// maker's recording), lays out the four speech tracks, writes the conversation's symbols and
// copies the authored layout, then loads the result as the app would to prove it sound.
//
//   coursec --content DIR --out DIR [--cache DIR] [--fonts DIR] [--jobs N] [--check]
//           [--listen [--engine-voices] [--warn-above PERCENT]] [--pitches]
//
// --fonts names the folder of the font files that bundle.yaml names (Debian's DejaVu folder
// by default); the bundle gets them cut down to the course's characters. --listen runs the
// intelligibility check on the built bundle, --pitches prints each speaker's median pitch per
// lesson; both cache per line, beside the speech. The number of workers is --jobs, else
// COURSE_JOBS, else the processors this process may run on.

#include <sndfile.h>
#include <yaml-cpp/yaml.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "about_symbols.h"
#include "audio/decoder.h"
#include "background_music.h"
#include "build_files.h"
#include "build_settings.h"
#include "bundle/loader.h"
#include "bundle_fonts.h"
#include "conversation_symbols.h"
#include "course_plan.h"
#include "course_source.h"
#include "grammar_symbols.h"
#include "intelligibility.h"
#include "narration_audio.h"
#include "parallel.h"
#include "portraits/portrait.h"
#include "quiz_symbols.h"
#include "render/font_set.h"
#include "render/png_image.h"
#include "speech.h"
#include "track_audio.h"
#include "track_layout.h"
#include "vocabulary_symbols.h"
#include "voices.h"

// The course's version, the build's project version, as `course --version` tells it.
#ifndef COURSE_VERSION
#define COURSE_VERSION ""
#endif

namespace fs = std::filesystem;
using namespace coursec;

namespace {

// Part of every track's key: bump it when the layout or the encoding changes.
constexpr const char* kTrackAudioVersion = "tracks-1\n";

struct Options {
  fs::path content = "content";
  fs::path out = "build/bundle";
  fs::path cache;
  fs::path fonts = "/usr/share/fonts/truetype/dejavu";
  int jobs = 0;
  bool check = false;
  bool listen = false;
  bool engine_voices = false;
  bool pitches = false;
  double warn_above = 0.5;
};

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 < argc) return std::string(argv[++i]);
      std::cerr << "coursec: " << a << " needs a value\n";
      return std::nullopt;
    };
    if (a == "--check") {
      o.check = true;
    } else if (a == "--listen") {
      o.listen = true;
    } else if (a == "--engine-voices") {
      o.engine_voices = true;
    } else if (a == "--pitches") {
      o.pitches = true;
    } else if (a == "--content" || a == "--out" || a == "--cache" || a == "--fonts" ||
               a == "--jobs" || a == "--warn-above") {
      auto v = value();
      if (!v) return std::nullopt;
      if (a == "--content") o.content = *v;
      if (a == "--out") o.out = *v;
      if (a == "--cache") o.cache = *v;
      if (a == "--fonts") o.fonts = *v;
      if (a == "--jobs") o.jobs = std::atoi(v->c_str());
      if (a == "--warn-above") o.warn_above = std::atof(v->c_str()) / 100.0;
    } else {
      std::cerr << "coursec: unknown argument '" << a << "'\n"
                << "usage: coursec --content DIR --out DIR [--cache DIR] [--fonts DIR] [--jobs N] "
                   "[--check]\n"
                << "               [--listen [--engine-voices] [--warn-above PERCENT]] "
                   "[--pitches]\n";
      return std::nullopt;
    }
  }
  if (o.cache.empty()) o.cache = default_speech_cache(o.out, std::getenv);
  if (o.jobs <= 0) o.jobs = worker_count(std::getenv);
  return o;
}

// A course maker's recording for a line: recordings/line042.wav (or .flac, .ogg).
std::optional<fs::path> recording_for(const fs::path& content, int line) {
  char stem[32];
  std::snprintf(stem, sizeof stem, "line%03d", line);
  return find_recording(content, stem);
}

// The stage's frame rate from the authored bundle file: it turns frames into samples.
std::optional<int> stage_fps(const fs::path& content, std::vector<std::string>& problems) {
  try {
    const YAML::Node fps = YAML::LoadFile((content / "bundle.yaml").string())["stage"]["fps"];
    const int value = fps ? fps.as<int>() : 0;
    if (value > 0 && kSpeechRate % value == 0) return value;
    problems.push_back("bundle.yaml:1: the stage's fps must divide the speech rate " +
                       std::to_string(kSpeechRate) + " Hz");
  } catch (const YAML::Exception& e) {
    problems.push_back("bundle.yaml:" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  return std::nullopt;
}

std::vector<std::string> lesson_titles(const CourseText& text) {
  std::vector<std::string> titles;
  for (const auto& lesson : text.lessons) titles.push_back(lesson.title);
  return titles;
}

// Copies the authored bundle files (bundle.yaml, scene/, images/) into the bundle.
void copy_authored(const fs::path& content, const fs::path& out) {
  write_if_changed(out / "bundle.yaml", read_file(content / "bundle.yaml"));
  for (const char* dir : {"scene", "images"}) {
    if (!fs::exists(content / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(content / dir)) {
      if (!entry.is_regular_file()) continue;
      const fs::path target = out / fs::relative(entry.path(), content);
      write_if_changed(target, read_file(entry.path()));
    }
  }
}

// Where each line's speech sits in the built bundle: its segment from its label to the cue
// after it, as the app plays it, with the speech it was made of for the check's cache.
std::vector<LineInBundle> lines_in_bundle(const scene::Library& library,
                                          const std::vector<TrackLayout>& layouts,
                                          const Timing& timing, const CourseText& text,
                                          const std::vector<std::optional<SpeechFiles>>& speech,
                                          const VoiceCast& cast, const SpeechMaker& maker,
                                          const Options& options) {
  const auto lines = text.lines();
  std::vector<LineInBundle> in_bundle;
  for (std::size_t t = 0; t < speech_tracks().size(); ++t) {
    const TrackSpec& track = speech_tracks()[t];
    const scene::SymbolDef& symbol =
        library.symbols[static_cast<std::size_t>(library.find(track.name))];
    std::vector<int> cues;
    for (const auto& c : symbol.data.at("cues")) cues.push_back(std::stoi(c));
    for (const SegmentLayout& seg : layouts[t].segments) {
      const DialogueLine& line = *lines[static_cast<std::size_t>(seg.line - 1)];
      const SpeechFiles& files = *speech[static_cast<std::size_t>(seg.line - 1)];
      const int label = symbol.frame_of("s" + std::to_string(seg.line));
      const int cue = *std::upper_bound(cues.begin(), cues.end(), label);
      LineInBundle l;
      l.line = &line;
      l.track_audio = options.out / symbol.sound->asset;
      l.segment_begin = static_cast<long long>(label - 1) * timing.samples_per_frame;
      l.segment_end = static_cast<long long>(cue - 1) * timing.samples_per_frame;
      l.slow_begin = seg.slow_start;
      const Lesson& lesson = text.lessons[conversation::lesson_of_line(line.number) - 1];
      l.second_said = line.number == first_line_of(lesson.number) && !lesson.intro.empty()
                          ? lesson.intro
                          : line.say;
      l.source_key = std::string(kTrackAudioVersion) + files.normal.filename().string() + " " +
                     files.slow.filename().string() + " " +
                     std::to_string(l.segment_end - l.segment_begin) + " " +
                     std::to_string(l.slow_begin - l.segment_begin);
      const Voice& voice = cast.voice_of(line);
      l.voice = to_string(voice.engine) + "/" + voice.name;
      in_bundle.push_back(l);
    }
  }
  std::sort(in_bundle.begin(), in_bundle.end(), [](const LineInBundle& a, const LineInBundle& b) {
    return a.line->number < b.line->number;
  });
  if (options.engine_voices) {
    // The same words in the engine's voice alone, unshifted and at its own speed.
    for_each_in_parallel(in_bundle.size(), options.jobs, [&](std::size_t i, int) {
      LineInBundle& l = in_bundle[i];
      if (recording_for(options.content, l.line->number)) return;
      const Voice& voice = cast.voice_of(*l.line);
      std::string error;
      const auto plain = maker.synthesize(l.line->say, {voice.engine, voice.name, 0, 1.0}, error);
      if (plain) l.engine_voice = plain->normal;
    });
  }
  return in_bundle;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  const auto options = parse(argc, argv);
  if (!options) return 2;

  std::vector<std::string> problems;
  const CourseText text = read_course_text(options->content, problems);
  std::optional<int> fps;
  if (!fs::exists(options->content / "bundle.yaml"))
    problems.push_back("bundle.yaml:1: the authored bundle file is missing");
  else
    fps = stage_fps(options->content, problems);
  if (!problems.empty()) {
    for (const auto& p : problems) std::cerr << "content/" << p << '\n';
    std::cerr << "coursec: " << problems.size() << " problem(s) in " << options->content << '\n';
    return 1;
  }
  const VoiceCast cast(text, EngineSet::detect());
  if (!cast.problems().empty()) {
    for (const auto& p : cast.problems()) std::cerr << "coursec: " << p << '\n';
    return 1;
  }
  if (options->check) {
    std::cout << "coursec: the lessons in " << options->content.string() << " are valid\n";
    return 0;
  }

  // Speech, in parallel.
  const SpeechMaker maker(options->cache);
  const auto lines = text.lines();
  std::vector<std::optional<SpeechFiles>> speech(lines.size());
  std::vector<std::string> errors(lines.size());
  std::atomic<int> made{0}, recorded{0};
  std::mutex print;
  for_each_in_parallel(lines.size(), options->jobs, [&](std::size_t i, int) {
    const DialogueLine& line = *lines[i];
    if (auto rec = recording_for(options->content, line.number)) {
      speech[i] = maker.from_recording(*rec, errors[i]);
      ++recorded;
      return;
    }
    const Voice& voice = cast.voice_of(line);
    const bool fresh = !maker.cached(line.say, voice);
    speech[i] = maker.synthesize(line.say, voice, errors[i]);
    const Lesson& lesson = text.lessons[conversation::lesson_of_line(line.number) - 1];
    if (speech[i] && !lesson.intro.empty() && line.number == first_line_of(lesson.number)) {
      auto intro = maker.synthesize(lesson.intro, voice, errors[i]);
      if (intro)
        speech[i]->slow = intro->normal;
      else
        speech[i].reset();
    }
    if (fresh) {
      const int n = ++made;
      std::lock_guard lock(print);
      std::cout << "[" << n << "] s" << line.number << " " << line.who << ": " << line.say << '\n'
                << std::flush;
    }
  });
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!speech[i]) {
      std::cerr << "content/" << lines[i]->file << ":" << lines[i]->source_line << ": line "
                << lines[i]->number << ": " << errors[i] << '\n';
      return 1;
    }
  }

  // Track layout and audio.
  Timing timing;
  timing.samples_per_frame = kSpeechRate / *fps;
  const fs::path state = state_folder(options->out);
  fs::create_directories(options->out / "audio");
  std::vector<TrackLayout> layouts;
  ConversationArt art;
  long long speech_samples = 0;
  int tracks_written = 0;
  for (const TrackSpec& track : speech_tracks()) {
    std::vector<LineSpeech> lengths;
    std::vector<LineReadings> readings;
    std::string key = kTrackAudioVersion;
    for (int n = track.first_line; n <= track.last_line; ++n) {
      const SpeechFiles& s = *speech[n - 1];
      lengths.push_back({n, sound_frames(s.normal), sound_frames(s.slow)});
      readings.push_back({s.normal, s.slow});
      speech_samples += lengths.back().normal_samples;
      key += s.normal.filename().string() + " " + s.slow.filename().string() + "\n";
    }
    const LayoutResult result = lay_out_track(track, lengths, timing);
    if (!result.layout) {
      std::cerr << "coursec: " << result.error << '\n';
      for (const auto* line : lines)
        if (result.error.find("line " + std::to_string(line->number) + " ") != std::string::npos)
          std::cerr << "content/" << line->file << ":" << line->source_line << ": here\n";
      return 1;
    }
    const auto layout_problems = check_track_layout(track, *result.layout, lengths, timing);
    if (!layout_problems.empty()) {
      for (const auto& p : layout_problems) std::cerr << "coursec: " << p << '\n';
      return 1;
    }
    const std::string file = "audio/" + track.name + ".ogg";
    const fs::path path = options->out / file;
    // The key of what a track was written from lives beside the bundle, not in it.
    const fs::path stamp = state / (track.name + ".key");
    if (!fs::exists(path) || read_file(stamp) != key) {
      std::cout << "[track] " << track.name << ": writing " << file << '\n' << std::flush;
      std::string error;
      if (!write_track_audio(path, *result.layout, readings, timing.samples_per_frame, error)) {
        std::cerr << "coursec: " << error << '\n';
        return 1;
      }
      write_if_changed(stamp, key);
      ++tracks_written;
    }
    art.track_audio[track.name] = file;
    layouts.push_back(*result.layout);
  }

  // Speaker photos, drawn by the portrait generator: quick, so they are simply drawn again.
  fs::create_directories(options->out / "images" / "portraits");
  for (const auto& lesson : text.lessons) {
    for (const auto& s : lesson.speakers) {
      const std::string file = "images/portraits/" + s.label + ".png";
      std::string error;
      if (!portraits::write_portrait_png((options->out / file).string(),
                                         portraits::spec_for(s.label, s.age), kPortraitSize,
                                         &error)) {
        std::cerr << "coursec: " << error << '\n';
        return 1;
      }
      art.portraits[s.label] = file;
    }
  }

  // The fonts first: every layout below is measured with them.
  std::vector<std::string> page_problems;
  write_bundle_fonts(options->content, options->out, options->fonts, page_problems);
  if (!page_problems.empty()) {
    for (const auto& p : page_problems) std::cerr << "content/" << p << '\n';
    return 1;
  }
  write_if_changed(options->out / "generated" / "conversation.yaml",
                   conversation_symbols(text, speech_tracks(), layouts, art, *fps, page_problems));
  write_if_changed(options->out / "generated" / "vocabulary.yaml",
                   vocabulary_symbols(options->content, lesson_titles(text), page_problems));
  write_if_changed(options->out / "generated" / "quiz.yaml",
                   quiz_symbols(options->content, page_problems));
  // The grammar section and its narration, spoken by the teacher's voice.
  const std::size_t before_grammar = page_problems.size();
  const auto topics = read_grammar_topics(options->content, page_problems);
  NarrationBuild narration;
  if (page_problems.size() == before_grammar) {
    narration = build_narration(topics, options->content, maker, cast.teacher(), options->out,
                                state, timing.samples_per_frame, options->jobs);
    page_problems.insert(page_problems.end(), narration.problems.begin(), narration.problems.end());
  }
  if (page_problems.size() == before_grammar)
    write_if_changed(options->out / "generated" / "grammar.yaml",
                     grammar_symbols(topics, narration.track_audio, page_problems));
  write_if_changed(
      options->out / "generated" / "about.yaml",
      about_symbols(options->content, COURSE_VERSION, voices_in_use(cast), page_problems));
  for (const auto& p : page_problems) std::cerr << "content/" << p << '\n';
  std::string music_error;
  if (!write_background_music(options->out, state, timing.samples_per_frame, music_error)) {
    std::cerr << "coursec: " << music_error << '\n';
    return 1;
  }
  if (!page_problems.empty()) return 1;
  copy_authored(options->content, options->out);

  // Load the result as the app does.
  auto loaded = bundle::load_bundle(options->out, {.check_sound = audio::check_sound,
                                                   .check_image = render::check_png,
                                                   .check_font = render::check_font});
  if (!loaded.ok()) {
    std::cerr << "coursec: the bundle written to " << options->out.string() << " does not load:\n"
              << bundle::format_problems(loaded.problems);
    return 1;
  }
  if (const auto missing = missing_glyphs(*loaded.library); !missing.empty()) {
    for (const auto& p : missing) std::cerr << "content/" << p << '\n';
    return 1;
  }

  const ListenOptions listen{options->cache / "heard", options->jobs, options->warn_above};
  std::string error;
  if (options->listen || options->pitches) {
    const auto in_bundle =
        lines_in_bundle(*loaded.library, layouts, timing, text, speech, cast, maker, *options);
    const auto heard = listen_to_lines(in_bundle, listen, error);
    if (!heard) {
      std::cerr << "coursec: " << error << '\n';
      return 1;
    }
    if (options->listen) {
      print_intelligibility(std::cout, std::cerr, text, *heard, listen);
      write_if_changed(state / "intelligibility.tsv", intelligibility_table(*heard));
      std::cout << "Every line: " << (state / "intelligibility.tsv").string() << '\n';
    }
    if (options->pitches) print_pitch_table(std::cout, text, *heard);
  }
  if (options->listen) {
    // The grammar narration, segment by segment, as the learner hears it.
    const auto segments = narration_segments(topics);
    std::vector<DialogueLine> scripts(segments.size());
    std::vector<LineInBundle> in_bundle(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const NarrationSegment& s = segments[i];
      scripts[i] = {static_cast<int>(i) + 1, "teacher", s.slide ? s.slide->narration : "",
                    s.topic ? s.topic->file : "grammar", s.slide ? s.slide->source_line : 1};
      LineInBundle& l = in_bundle[i];
      l.line = &scripts[i];
      l.track_audio = options->out / "audio" / "grammar" / (s.track + ".ogg");
      l.segment_begin = static_cast<long long>(s.first_frame - 1) * timing.samples_per_frame;
      l.segment_end = static_cast<long long>(s.end_frame - 1) * timing.samples_per_frame;
      l.source_key = "narration\n" + s.track + " " + std::to_string(s.segment) + " " +
                     read_file(state / ("narration_" + s.track + ".key"));
      l.voice = to_string(cast.teacher().engine) + "/" + cast.teacher().name;
    }
    const auto heard = listen_to_lines(in_bundle, listen, error);
    if (!heard) {
      std::cerr << "coursec: " << error << '\n';
      return 1;
    }
    print_narration_intelligibility(std::cout, std::cerr, segments, *heard, listen);
    write_if_changed(state / "narration_intelligibility.tsv", intelligibility_table(*heard));
    std::cout << "Every segment: " << (state / "narration_intelligibility.tsv").string() << '\n';
  }

  std::uintmax_t bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(options->out))
    if (e.is_regular_file()) bytes += e.file_size();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "coursec: %zu lines (%d synthesized, %zu from cache, %d recorded), %d of 4 tracks written, "
      "speech %.1f min; grammar narration %.1f min (%d sentences synthesized, %d of 8 tracks "
      "written); bundle %.1f MB, %.1f s\n",
      lines.size(), made.load(), lines.size() - made.load() - recorded.load(), recorded.load(),
      tracks_written, speech_samples / 44100.0 / 60.0, narration.seconds_spoken / 60.0,
      narration.synthesized, narration.tracks_written, bytes / 1e6, seconds);
  return 0;
}
