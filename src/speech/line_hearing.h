#pragma once

// Hearing which words of one dialogue line a recording said. The recorder hands a finished
// recording and the line's text to a LineHearer (pocketsphinx with the bundle's acoustic model
// and the course's own dictionary, searched along the line's words) and shows the result word
// by word. Hearing runs away from the frames: HearingJob (hearing_job.h) does the work in
// slices or on a thread, so that no frame waits for it.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace speech {

// A longer recording is not heard: the learner is asked to say one line at a time, and the
// search's cost grows with the length.
inline constexpr int kMaxHearingSeconds = 20;

// The words a learner is asked to say, as the line shows them: its text (as `txtcon` shows
// it, without the speaker's name) split at spaces, each kept with its punctuation for showing.
// Pieces with no letter or digit in them ("-", "...") are not words. An empty list for a line
// with nothing to say.
std::vector<std::string> line_words(std::string_view line_text);

// The dictionary's spelling of a shown word: lower case, without the punctuation around it
// (an apostrophe or a hyphen inside stays: "don't", "twenty-five"). The course's dictionary
// holds one entry for each of these.
std::string dictionary_word(std::string_view shown_word);

inline constexpr float kNotSaid = -1e9f;

// Which words of a line a recording said.
struct HeardLine {
  std::vector<std::string> words;  // line_words() of the line
  std::vector<bool> heard;         // one per word
  bool nothing_heard = false;      // no speech was found at all (silence, or too quiet)
  // One per word: how well the word's sounds fit the recording against anything else said
  // over the same stretch (natural log units a 10 ms frame), less the same for the middle
  // word of the line: below 0, worse than the line's other words. kNotSaid for a word the best
  // path left out. A word is heard when its evidence reaches the hearer's threshold.
  std::vector<float> evidence = {};
  // The same before it is weighed against the line's middle word; kNotSaid likewise.
  std::vector<float> fit = {};

  int heard_count() const {
    int n = 0;
    for (bool h : heard) n += h ? 1 : 0;
    return n;
  }
};

// One hearing done a piece at a time, so that a caller without threads can spread it over
// frames. It owns a copy of the recording.
class HearingPass {
 public:
  virtual ~HearingPass() = default;
  // Hears about `samples` more samples of the recording; true once all of it is heard.
  virtual bool step(std::size_t samples) = 0;
  // The result, once step() has returned true.
  virtual HeardLine result() = 0;
  // Whether the next step is one long piece of work, far longer than hearing a slice of the
  // recording: in slices, it starts a frame's hearing rather than following other steps.
  virtual bool long_step() const { return false; }
};

class LineHearer {
 public:
  virtual ~LineHearer() = default;
  // `samples`: mono, -1..1, at `rate` Hz (any rate; resampled as the model needs).
  virtual HeardLine hear(std::span<const float> samples, int rate, std::string_view line_text) = 0;

  // The same hearing in pieces. This one hears the whole recording at the first step; a
  // hearer that can do better gives its own.
  virtual std::unique_ptr<HearingPass> start(std::span<const float> samples, int rate,
                                             std::string_view line_text);
  // Whether a pass of this hearer is still alive: a hearer hears one recording at a time, and
  // start() waits for the pass before.
  virtual bool busy() const { return false; }
};

}  // namespace speech
