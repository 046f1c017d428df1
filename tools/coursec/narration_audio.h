#pragma once

// The grammar narration's recordings: each segment's script spoken by the narrator's voice
// (or a course maker's recording), fitted into its slot between the slide cues, and laid on
// its narration track with silence around it.
//
// Fitting: the speech starts a short lead-in after the segment's first frame and must end a
// short tail before its slide cue or stop frame. The script is spoken sentence by sentence at
// the voice's own tempo, with silence between the sentences spread so that the segment fills
// about kFullSlot of its slot: the learner gets a slow average pace and time to take in each
// sentence, and the words themselves stay as clear as the engine makes them (a slowed engine
// voice blurs: the recogniser hears 20 % word errors at 1.1 times as slow, 23 % at 1.25).
// Speech too long for its slot even with the shortest pauses is spoken slightly faster (at
// most kMostSpeedUp); longer speech is a problem of the script, reported with its file, line
// and the seconds over.
//
// A learner's turn: where the script asks the learner to say, repeat or think, the sentence
// is followed by "[pause]" (time to say it once) or "[pause x2]" (two times). The silence
// after it lasts the sentence's own length times the turns, never less than kShortestTurn,
// and keeps that length when the segment is sped up. The turns take the slot's last tenth
// first; beyond it the plain pauses shorten, and then the pace quickens, to make room.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "grammar_symbols.h"
#include "speech.h"

namespace coursec {

inline constexpr double kMostSpeedUp = 1.08;
inline constexpr double kFullSlot = 0.9;
// The silence between two sentences, in seconds: never so short that the sentences run into
// each other, never so long that the teacher seems to have stopped. A segment whose pauses
// would be longer ends early.
inline constexpr double kShortestPause = 0.4;
inline constexpr double kLongestPause = 1.6;
// The shortest learner's turn, in seconds: time to say even a short phrase aloud.
inline constexpr double kShortestTurn = 3.0;

// Where segment speech lies on its track: the sample it starts on, the silence after each of
// its sentences but the last (and after the last, when it is a learner's turn), or a problem
// when it does not fit ("file:line: ...").
struct NarrationFit {
  long long start = 0;            // sample of the track where the speech starts
  std::vector<long long> pauses;  // samples of silence after sentence i
  double speed_up = 1.0;          // how much faster the speech and pauses are played to fit
  std::string problem;
};
// `sentences` holds the length of each sentence's speech, in samples, in order; `turns` how
// many times the learner says each one in the pause after it (0 or missing: no turn).
NarrationFit fit_narration(const NarrationSegment& segment, const std::vector<long long>& sentences,
                           int samples_per_frame, const std::vector<int>& turns = {});
// The samples of a segment's slot that its speech may take.
long long narration_room(const NarrationSegment& segment, int samples_per_frame);

// The sentences of a narration script, each with its closing punctuation, in order.
std::vector<std::string> narration_sentences(const std::string& script);

// A narration as written in a slide's `narration`: the script as spoken, without its turn
// marks, and for each of its sentences the learner's turns after it; or a problem with a mark.
struct NarrationScript {
  std::string spoken;
  std::vector<int> turns;
  std::string problem;
};
NarrationScript read_narration_script(const std::string& written);

// A course maker's recording for a segment: recordings/narration_l4p2_03.wav (.flac, .ogg).
std::string narration_recording_name(const std::string& track, int segment);

struct NarrationBuild {
  std::map<std::string, std::string> track_audio;  // track name -> its recording in the bundle
  int synthesized = 0;                             // sentences synthesized now (not cached)
  int tracks_written = 0;
  double seconds_spoken = 0;  // speech without the pauses between sentences
  double seconds_paused = 0;
  std::vector<std::string> problems;  // "file:line: what"
};

// Speaks every segment of `topics` with `voice` (or a recording in content/recordings/, which
// is taken whole, as one sentence), fits each into its slot and writes the eight tracks into
// out/audio/grammar/. A track whose speech has not changed is not written again; its key lives in
// `state`.
NarrationBuild build_narration(const std::vector<GrammarTopic>& topics,
                               const std::filesystem::path& content, const SpeechMaker& maker,
                               const Voice& voice, const std::filesystem::path& out,
                               const std::filesystem::path& state, int samples_per_frame, int jobs);

}  // namespace coursec
