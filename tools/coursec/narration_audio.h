#pragma once

// The grammar narration's recordings: each segment's script spoken by the narrator's voice
// (or a course maker's recording), fitted into its slot between the slide cues, and laid on
// its narration track with silence around it.
//
// Fitting: the speech starts a short lead-in after the segment's first frame and must end a
// short tail before its slide cue or stop frame. Speech a little too long for its slot is
// spoken slightly faster (at most kMostSpeedUp); longer speech is a problem of the script,
// reported with its file, line and the seconds over.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "grammar_symbols.h"
#include "speech.h"

namespace coursec {

inline constexpr double kMostSpeedUp = 1.08;
// Speech that fills less than kFullSlot of its slot is spoken again more slowly, by at most
// kMostSlowDown, to fill about that much: the scripts are written for a teaching pace. Slower
// than that, the engine's speech loses clarity (measured with the recogniser: 14 % word errors
// at 1.25 times as slow, 24 % at 1.45).
inline constexpr double kFullSlot = 0.9;
inline constexpr double kMostSlowDown = 1.25;

// Where segment speech lies on its track: the sample it starts on, or a problem when it does
// not fit ("file:line: ..."). `samples` is the speech's length.
struct NarrationFit {
  long long start = 0;    // sample of the track where the speech starts
  double speed_up = 1.0;  // how much faster the speech must be spoken to fit
  std::string problem;
};
NarrationFit fit_narration(const NarrationSegment& segment, long long samples,
                           int samples_per_frame);
// The samples of a segment's slot that its speech may take.
long long narration_room(const NarrationSegment& segment, int samples_per_frame);

// A course maker's recording for a segment: recordings/narration_l4p2_03.wav (.flac, .ogg).
std::string narration_recording_name(const std::string& track, int segment);

struct NarrationBuild {
  std::map<std::string, std::string> track_audio;  // track name -> its recording in the bundle
  int synthesized = 0;                             // segments synthesized now (not cached)
  int tracks_written = 0;
  double seconds_spoken = 0;
  std::vector<std::string> problems;  // "file:line: what"
};

// Speaks every segment of `topics` with `voice` (or a recording in content/recordings/), fits
// each into its slot and writes the eight tracks into out/audio/grammar/. A track whose speech
// has not changed is not written again; its key lives in `state`.
NarrationBuild build_narration(const std::vector<GrammarTopic>& topics,
                               const std::filesystem::path& content, const SpeechMaker& maker,
                               const Voice& voice, const std::filesystem::path& out,
                               const std::filesystem::path& state, int samples_per_frame, int jobs);

}  // namespace coursec
