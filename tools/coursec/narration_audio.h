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

struct SegmentSpeech {
  std::filesystem::path speech;  // mono float WAV at the course's rate
};

// Where segment speech lies on its track: the sample it starts on, or a problem when it does
// not fit ("file:line: ..."). `samples` is the speech's length.
struct NarrationFit {
  long long start = 0;    // sample of the track where the speech starts
  double speed_up = 1.0;  // how much faster the speech must be spoken to fit
  std::string problem;
};
NarrationFit fit_narration(const NarrationSegment& segment, long long samples,
                           int samples_per_frame);

// A course maker's recording for a segment: recordings/narration_l4p2_03.wav (.flac, .ogg).
std::filesystem::path narration_recording_name(const std::string& track, int segment);

}  // namespace coursec
