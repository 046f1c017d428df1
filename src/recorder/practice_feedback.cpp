/*
 * Follows one recording of the practice line from its hearing to the texts made of the result.
 * hear() starts a hearing, poll() must then be called until it takes the result over, and the free
 * functions turn that state into marked words, a summary and a report. A result exists only in
 * stage Heard, since clear() drops stage, pending hearing and result together.
 */
#include "recorder/practice_feedback.h"

#include <cctype>
#include <string_view>

namespace recorder {

void PracticeFeedback::reset(std::optional<PracticeLine> line) {
  m_line = std::move(line);
  clear();
}

void PracticeFeedback::clear() {
  m_stage = Stage::Idle;
  m_pending.reset();
  m_result.reset();
}

void PracticeFeedback::hear(const SampleBlocks& recording, int rate, PracticeHearing* hearing) {
  clear();
  if (!m_line || !hearing || recording.empty()) return;
  // The limit grows with the sample rate; a recording of exactly that length is still heard.
  // Checked before the blocks are joined.
  if (recording.size() > static_cast<std::size_t>(speech::kMaxHearingSeconds) * rate) {
    m_stage = Stage::TooLong;
    return;
  }
  m_pending = hearing->start(recording.joined(), rate, m_line->text);
  // When no hearing could be started the stage stays Idle, so the summary stays empty.
  if (m_pending) m_stage = Stage::Hearing;
}

bool PracticeFeedback::poll() {
  if (!m_pending) return false;
  std::optional<speech::HeardLine> heard = m_pending->poll();
  if (!heard) return false;
  m_pending.reset();
  m_result = std::move(heard);
  m_stage = Stage::Heard;
  return true;
}

bool PracticeFeedback::all_heard() const {
  // Without the empty check, a line with no words would pass as 0 of 0 heard.
  return m_result && !m_result->nothing_heard && !m_result->heard.empty() &&
         m_result->heard_count() == static_cast<int>(m_result->heard.size());
}

std::string marked_words(const speech::HeardLine& heard) {
  std::string out;
  for (std::size_t i = 0; i < heard.words.size(); ++i) {
    if (i > 0) out += ' ';
    // A word without a flag of its own counts as not heard.
    const bool marked = i < heard.heard.size() && heard.heard[i];
    if (marked) out += "**";
    out += heard.words[i];
    if (marked) out += "**";
  }
  return out;
}

std::string feedback_summary(const PracticeFeedback& feedback) {
  using Stage = PracticeFeedback::Stage;
  switch (feedback.stage()) {
    case Stage::Idle:
      return {};
    case Stage::Hearing:
      return "Listening to your recording…";
    case Stage::TooLong:
      return "Say one line at a time";
    case Stage::Heard:
      break;
  }
  // Only stage Heard gets here, and poll() sets the result before that stage.
  const speech::HeardLine& heard = *feedback.result();
  if (heard.nothing_heard)
    return "I could not hear you. Speak a little louder and closer to the microphone.";
  const std::size_t of = heard.words.size();
  return std::to_string(heard.heard_count()) + " of " + std::to_string(of) +
         (of == 1 ? " word heard" : " words heard");
}

namespace {

// A word as the report shows it: without the punctuation before and after it ("kilo," is
// "kilo"), so that the report's commas only part words. A word of punctuation alone stays.
std::string_view bare_word(std::string_view word) {
  // Bytes of UTF-8 beyond ASCII count as letters.
  auto is_letter = [](char c) {
    // isalnum is undefined for negative values, which a plain char may hold.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalnum(byte) != 0;
  };
  std::size_t from = 0, to = word.size();
  while (from < to && !is_letter(word[from])) ++from;
  while (to > from && !is_letter(word[to - 1])) --to;
  // For "kilo," the range ends as 0 to 4; for "--" it is empty and the whole word is returned. The
  // view points into the caller's text.
  return from < to ? word.substr(from, to - from) : word;
}

}  // namespace

std::string feedback_report(const PracticeFeedback& feedback) {
  const std::optional<speech::HeardLine>& heard = feedback.result();
  if (!heard || !feedback.line()) return "feedback none";
  std::string out = "feedback line=" + std::to_string(feedback.line()->number) +
                    " heard=" + std::to_string(heard->heard_count()) +
                    " of=" + std::to_string(heard->words.size()) + " words=";
  for (std::size_t i = 0; i < heard->words.size(); ++i) {
    if (i > 0) out += ',';
    out += bare_word(heard->words[i]);
    out += i < heard->heard.size() && heard->heard[i] ? ":1" : ":0";
  }
  return out;
}

}  // namespace recorder
