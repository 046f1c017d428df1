#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recorder/practice_hearing.h"
#include "recorder/practice_line.h"
#include "recorder/sample_blocks.h"
#include "speech/line_hearing.h"

namespace recorder {

// What the recorder tells the learner about saying the practice line: nothing yet, a hearing
// under way, which words were heard, or that the recording was too long to hear.
class PracticeFeedback {
 public:
  enum class Stage { Idle, Hearing, Heard, TooLong };

  // A new opening: the line to practise, or none; what came before is forgotten.
  void reset(std::optional<PracticeLine> line);
  // A new recording starts: the last result goes.
  void clear();
  // A recording stopped: it is heard when there is a line, a hearing and a sample at least
  // (without a microphone a recording is empty, and there is nothing to say about it).
  void hear(const SampleBlocks& recording, int rate, PracticeHearing* hearing);
  // Once a frame while hearing; true when the result has just come.
  bool poll();

  const std::optional<PracticeLine>& line() const { return m_line; }
  Stage stage() const { return m_stage; }
  // The words heard, in stage Heard.
  const std::optional<speech::HeardLine>& result() const { return m_result; }
  // Some words and every one of them heard.
  bool all_heard() const;

 private:
  std::optional<PracticeLine> m_line;
  Stage m_stage = Stage::Idle;
  std::unique_ptr<PendingHearing> m_pending;
  std::optional<speech::HeardLine> m_result;
};

// The line's words with the heard ones between ** marks, for a field with a highlight.
std::string marked_words(const speech::HeardLine& heard);
// The one line under the practice line: what the hearing found, that it is under way, or the
// note about a long recording; empty when there is nothing to say.
std::string feedback_summary(const PracticeFeedback& feedback);
// `feedback line=N heard=H of=W words=word:1,word:0,...`, the words without the punctuation
// around them; `feedback none` without a result.
std::string feedback_report(const PracticeFeedback& feedback);

}  // namespace recorder
