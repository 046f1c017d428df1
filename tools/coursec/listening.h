#pragma once

// What a listener makes of the course's speech: an offline recogniser (pocketsphinx with its
// generic US English acoustic model, dictionary and language model, which know nothing of the
// course's sentences) writes down what it hears, and the word error rate against the line's
// text tells how clear the speech is. The median pitch of a voice tells speakers apart.

#include <memory>
#include <string>
#include <vector>

namespace coursec {

// One recogniser per thread: loading the model takes a moment, hearing a line is quick.
class Recogniser {
 public:
  Recogniser();
  ~Recogniser();
  Recogniser(const Recogniser&) = delete;
  Recogniser& operator=(const Recogniser&) = delete;
  // False, with error(), when the model is not installed.
  bool ready() const { return m_decoder != nullptr; }
  const std::string& error() const { return m_error; }
  // The words heard in `samples` (mono, `rate` Hz), lower case, separated by spaces.
  std::string hear(const std::vector<float>& samples, int rate);

 private:
  struct Decoder;
  Decoder* m_decoder = nullptr;
  std::string m_error;
};

// Bumped when the recogniser or its settings change, so that what was heard is heard again.
inline constexpr const char* kRecogniserVersion = "pocketsphinx-en-us-4";

// The words of a written line as a recogniser would spell them: lower case, punctuation gone,
// numbers as they are written ("twelve"), "OK" as "okay".
std::vector<std::string> spoken_words(const std::string& text);

struct WordErrors {
  int errors = 0;  // substitutions, insertions and deletions
  int words = 0;   // words in the line
};
WordErrors word_errors(const std::string& said, const std::string& heard);

// The median fundamental frequency of the voiced parts of `samples`, in Hz; 0 without any.
double median_pitch(const std::vector<float>& samples, int rate);

}  // namespace coursec
