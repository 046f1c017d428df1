#pragma once

// The course maker's check of the built speech: every line is cut out of the bundle's decoded
// speech tracks by its segment label and cue, as a learner hears it, and given to the
// recogniser. The report gives the word error rate per line, per speaker and overall, the
// worst lines with what was heard, and a warning for each line over a threshold; the pitch
// table gives each speaker's median pitch per lesson, with the casting rules checked. What was
// heard is cached per line, so a second run only listens to lines that changed.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "audio/decoder.h"
#include "course_source.h"
#include "grammar_symbols.h"
#include "listening.h"
#include "track_layout.h"

namespace coursec {

// A stretch of a decoded track, mono (the left channel).
std::vector<float> cut_track(audio::Decoder& decoder, long long begin, long long end);
// The part of `samples` between the first and the last sound louder than about -50 dBFS, and
// `margin` samples of what lies around it.
std::vector<float> without_silence(const std::vector<float>& samples, long margin = 0);
// The recogniser hears a line with the quiet before and after it, as the learner does: cut
// right at the first sound, its first word is often lost.
inline constexpr long kHeardMargin = 44100 / 4;

// Where one line's speech sits in the bundle.
struct LineInBundle {
  const DialogueLine* line = nullptr;
  std::filesystem::path track_audio;  // the decoded track it is cut from
  long long segment_begin = 0;        // samples, from the segment label's frame
  long long segment_end = 0;          // to the cue frame that ends it
  long long slow_begin = -1;          // where the second reading starts, or -1
  std::string second_said;            // what the second reading says: the line, or an intro
  std::string source_key;             // identifies the speech files the segment was made of
  // The same line in the engine's own voice, unprocessed, for comparison; empty if not asked.
  std::filesystem::path engine_voice;
  std::string voice;  // the engine voice that speaks it, such as "flite/rms"
};

struct HeardLine {
  const DialogueLine* line = nullptr;
  std::string heard_first, heard_second, heard_engine;
  WordErrors first, second, engine;
  bool has_second = false, has_engine = false;
  std::string voice;
  double pitch = 0;    // median pitch of the first reading, Hz
  double seconds = 0;  // length of the first reading, without silence at either end
};

struct ListenOptions {
  std::filesystem::path cache;  // folder for what was heard
  int jobs = 1;
  double warn_above = 0.5;  // word error rate of a line that earns a warning
};

// Listens to every line; nothing, with `error`, when the recogniser cannot be loaded.
std::optional<std::vector<HeardLine>> listen_to_lines(const std::vector<LineInBundle>& lines,
                                                      const ListenOptions& options,
                                                      std::string& error);

void print_intelligibility(std::ostream& out, std::ostream& warnings, const CourseText& text,
                           const std::vector<HeardLine>& heard, const ListenOptions& options);
// The same for the grammar narration: word errors per track and overall, the worst segments
// with what was heard, and a warning at its slide's file and line for each segment over the
// threshold. `heard` is in the order of `segments`.
void print_narration_intelligibility(std::ostream& out, std::ostream& warnings,
                                     const std::vector<NarrationSegment>& segments,
                                     const std::vector<HeardLine>& heard,
                                     const ListenOptions& options);

// One row per line: line, speaker, errors and words of each reading, what was heard.
std::string intelligibility_table(const std::vector<HeardLine>& heard);

// Median pitch per speaker and lesson, with the casting rules checked; false when one fails.
bool print_pitch_table(std::ostream& out, const CourseText& text,
                       const std::vector<HeardLine>& heard);

}  // namespace coursec
