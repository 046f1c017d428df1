#pragma once

// Hearing which words of one dialogue line a recording said. The recorder hands a finished
// recording and the line's text to a LineHearer (pocketsphinx with the bundle's acoustic model
// and the course's own dictionary, searched along the line's words) and shows the result word
// by word. Hearing runs away from the frames: HearingJob (hearing_job.h) does the work in
// slices or on a thread, so that no frame waits for it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace speech {

// The words a learner is asked to say, as the line shows them: its text without the
// speaker's name, split at spaces, each kept with its punctuation for showing. An empty list
// for a line with nothing to say.
std::vector<std::string> line_words(std::string_view line_text);

// Which words of a line a recording said.
struct HeardLine {
  std::vector<std::string> words;  // line_words() of the line
  std::vector<bool> heard;         // one per word
  bool nothing_heard = false;      // no speech was found at all (silence, or too quiet)

  int heard_count() const {
    int n = 0;
    for (bool h : heard) n += h ? 1 : 0;
    return n;
  }
};

class LineHearer {
 public:
  virtual ~LineHearer() = default;
  // `samples`: mono, -1..1, at `rate` Hz (any rate; resampled as the model needs).
  virtual HeardLine hear(std::span<const float> samples, int rate, std::string_view line_text) = 0;
};

}  // namespace speech
