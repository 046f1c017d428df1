/*
 * Turns a line's text into shown words and dictionary keys, and gives a hearer with no piecewise
 * pass of its own a default one. That pass copies the recording and the line, so the caller's may
 * go, but keeps a reference to the hearer. Its first step runs hear() on everything, and result()
 * returns what that stored.
 */
#include "speech/line_hearing.h"

#include <algorithm>
#include <cctype>

namespace speech {

namespace {

bool is_alnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The default pass: the whole hearing at the first step.
class WholePass final : public HearingPass {
 public:
  WholePass(LineHearer& hearer, std::span<const float> samples, int rate,
            std::string_view line_text)
      : m_hearer(hearer),
        m_samples(samples.begin(), samples.end()),
        m_rate(rate),
        m_line(line_text) {}

  bool step(std::size_t) override {
    // Later steps must not hear the recording again, so they only report that it is done.
    if (!m_done) m_result = m_hearer.hear(m_samples, m_rate, m_line);
    m_done = true;
    return true;
  }
  HeardLine result() override { return m_result; }

 private:
  LineHearer& m_hearer;
  std::vector<float> m_samples;
  int m_rate;
  std::string m_line;
  bool m_done = false;
  HeardLine m_result;
};

}  // namespace

std::vector<std::string> line_words(std::string_view line_text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line_text.size()) {
    // With no space left, find() gives npos and min() makes that the text's end.
    const std::size_t end = std::min(line_text.find(' ', at), line_text.size());
    const std::string_view piece = line_text.substr(at, end - at);
    if (std::any_of(piece.begin(), piece.end(), is_alnum)) words.emplace_back(piece);
    at = end + 1;
  }
  return words;
}

std::string dictionary_word(std::string_view shown_word) {
  const auto first = std::find_if(shown_word.begin(), shown_word.end(), is_alnum);
  // base() points one past the last letter or digit. With none at all, last falls before first or
  // equals it, and the word stays empty.
  const auto last = std::find_if(shown_word.rbegin(), shown_word.rend(), is_alnum).base();
  std::string word;
  for (auto it = first; it < last; ++it) {
    if (is_alnum(*it) || *it == '\'' || *it == '-')
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(*it)));
  }
  return word;
}

std::unique_ptr<HearingPass> LineHearer::start(std::span<const float> samples, int rate,
                                               std::string_view line_text) {
  return std::make_unique<WholePass>(*this, samples, rate, line_text);
}

}  // namespace speech
