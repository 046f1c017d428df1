#pragma once

// The content compiler's stages, in the order `main` runs them. Each reads what the stages
// before it left in the `Build` and adds its own; a stage that fails prints why, with the
// content file and line where there is one, and returns false.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "conversation_symbols.h"
#include "course_source.h"
#include "grammar_symbols.h"
#include "intelligibility.h"
#include "narration_audio.h"
#include "scene/library.h"
#include "speech.h"
#include "track_layout.h"
#include "voices.h"

namespace coursec {

struct Options {
  std::filesystem::path content = "content";
  std::filesystem::path out = "build/bundle";
  std::filesystem::path cache;
  std::filesystem::path fonts = "/usr/share/fonts/truetype/dejavu";
  int jobs = 0;
  bool check = false;
  bool listen = false;
  bool engine_voices = false;
  bool pitches = false;
  bool hearing_report = false;
  int hearing_every = 1;  // the report hears every nth line only
  double warn_above = 0.5;
};

// The command line, with the speech cache and the number of workers filled in; nothing, after
// a message, when it is not understood.
std::optional<Options> parse_options(int argc, char** argv);

// Part of every track's key: bump it when the layout or the encoding changes.
inline constexpr const char* kTrackAudioVersion = "tracks-1\n";

struct Build {
  explicit Build(Options o) : options(std::move(o)), state(state_folder(options.out)) {}

  const Options options;
  const std::filesystem::path state;  // the compiler's own files, beside the bundle

  // read: the lessons, the stage's frame rate and who speaks each line
  CourseText text;
  Timing timing;
  int fps = 0;
  std::optional<VoiceCast> cast;

  // speech: each line's two readings, by line number - 1
  std::optional<SpeechMaker> maker;
  std::vector<std::optional<SpeechFiles>> speech;
  int synthesized = 0, recorded = 0;

  // tracks: the four speech tracks laid out and written, and the photos beside them
  std::vector<TrackLayout> layouts;
  ConversationArt art;
  long long speech_samples = 0;
  int tracks_written = 0;

  // sections: the grammar topics and their narration
  std::vector<GrammarTopic> topics;
  NarrationBuild narration;

  // verify: the bundle as the app loads it
  std::optional<scene::Library> library;
};

// Reads the lessons and bundle.yaml and casts the voices.
bool read_stage(Build& build);
// Synthesizes each line's speech, or takes the course maker's recording of it.
bool speech_stage(Build& build);
// Lays out the four speech tracks and writes those whose speech changed.
bool tracks_stage(Build& build);
// Draws each speaker's photo.
bool portraits_stage(Build& build);
// Writes the bundle's fonts, cut down to the course's characters; every later layout is
// measured with them.
bool fonts_stage(Build& build);
// Writes the sections' generated symbols, the grammar narration and the background music, and
// copies the authored bundle files.
bool sections_stage(Build& build);
// Writes the speech recogniser's files: the course's pronouncing dictionary, every word of
// every line, and the acoustic model.
bool speech_model_stage(Build& build);
// The bundle's folder of the recogniser's files.
inline constexpr const char* kSpeechFolder = "speech";
// Writes the bundle's compiled form (bundle.compiled): every YAML file's nodes and the images,
// each decoded whole, so that the app's start neither parses nor decodes them again; the
// verify stage then holds it against the files.
bool compiled_stage(Build& build);
// Loads the written bundle as the app does, and checks that its fonts hold every character of
// its texts.
bool verify_stage(Build& build);
// Writes the load plan: the order in which a browser fetches the bundle's files, the first
// picture's first, then what lesson 1 plays, each lesson's and each grammar topic's sounds.
bool plan_stage(Build& build);
// With --listen or --pitches: the intelligibility check and the pitch table.
bool listen_stage(Build& build);
// With --hearing-report: how well the recorder's hearer tells the words of a line said.
bool hearing_stage(Build& build);

// Where each line's speech sits in the built bundle: its segment from its label to the cue
// after it, as the app plays it, with the speech it was made of for the check's cache.
std::vector<LineInBundle> lines_in_bundle(const Build& build);

}  // namespace coursec
