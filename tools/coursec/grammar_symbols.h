#pragma once

// The grammar section (content/grammar/topic1.yaml .. topic6.yaml) as bundle symbols: the
// menu `grammar_menu` with its six entries and their hover clips, the stage holder with the
// six topic stages and their slide sets, and the eight narration tracks in
// `narration_holder`, each with its slide cues, stop frame, segment labels and recording.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace coursec {

struct GrammarSlide {
  std::string heading, rule;
  std::vector<std::string> examples;
  std::string narration;  // as spoken: the script without its learner's turn marks
  int source_line = 0;
  std::vector<int> turns;  // for each sentence of the narration: the learner's turns after it
};

struct GrammarTopic {
  int number = 0;
  std::string file;  // relative to the content folder
  std::string title, subtitle, intro;
  std::vector<GrammarSlide> slides;
};

// The six topics; `problems` gets "file:line: what" for each problem found. Each topic has as
// many slides as its narration has segments (topic 4: three parts, 3 + 7 + 13 slides).
std::vector<GrammarTopic> read_grammar_topics(const std::filesystem::path& content,
                                              std::vector<std::string>& problems);

// One narration segment: the script it speaks and where its slot lies on its track.
struct NarrationSegment {
  std::string track;
  int segment = 1;      // from 1
  int first_frame = 2;  // the frame its narration begins on (frame 2 or its label)
  int end_frame = 0;    // the slide cue or stop frame that ends it
  const GrammarSlide* slide = nullptr;
  const GrammarTopic* topic = nullptr;
};
std::vector<NarrationSegment> narration_segments(const std::vector<GrammarTopic>& topics);

// The frames of a narration track: its stop frame and a short tail after it.
int narration_track_frames(const std::string& track);

// The YAML text of the section's symbols; `track_audio` maps a track's name to its recording
// in the bundle (a track without one is silent). A slide that does not fit its card is a
// problem ("file:line: what").
std::string grammar_symbols(const std::vector<GrammarTopic>& topics,
                            const std::map<std::string, std::string>& track_audio,
                            std::vector<std::string>& problems);

}  // namespace coursec
