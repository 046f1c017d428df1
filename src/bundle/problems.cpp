/*
 * Collects problems and turns them into readable lines. ProblemList::add escapes the file and
 * message, drops repeats and stops at the limit; take() hands over the result and leaves the list
 * ready for reuse.
 */
#include "bundle/problems.h"

#include <cstdint>

#include "bundle/limits.h"

namespace bundle {

namespace {

// The length of the valid UTF-8 sequence at the start of `text` (not a control character), or 0.
std::size_t printable_sequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  std::size_t length = 0;
  std::uint32_t code = 0;
  // Lead bytes c0 and c1 could start only overlong forms, and those from f5 up only codes beyond
  // 10ffff, so they fall through to 0.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3f);
  }
  // Overlong means that a shorter form exists: e0 80 80 decodes to 0, which fits in one byte.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  // Codes 80 to 9f are control characters too, although they take two bytes.
  if (overlong || surrogate || code > 0x10ffff || (code >= 0x80 && code < 0xa0)) return 0;
  return length;
}

}  // namespace

std::string escape_for_display(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    if (const std::size_t n = printable_sequence(text)) {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
      continue;
    }
    const auto byte = static_cast<unsigned char>(text.front());
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
    // Drops just the one bad byte, so valid text straight after a broken sequence is still shown
    // as it is: ff 41 becomes \xffA.
    text.remove_prefix(1);
  }
  return out;
}

std::string Problem::to_string() const {
  if (file.empty()) return message;
  if (line <= 0) return file + ": " + message;
  return file + ":" + std::to_string(line) + ": " + message;
}

std::string format_problems(const std::vector<Problem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.to_string() + "\n";
  return out;
}

bool ProblemList::full() const {
  return m_problems.size() >= limits::kMaxProblems;
}

void ProblemList::add(std::string file, int line, std::string message) {
  if (full()) {
    m_left_out = true;
    return;
  }
  // Names and paths come from the files as they are; a message shows them readably.
  file = escape_for_display(file);
  message = escape_for_display(message);
  // Compares the escaped texts, as they will be shown. emplace copies them into the set, so they
  // can still be moved into the list below.
  if (!m_seen.emplace(file, line, message).second) return;
  m_problems.push_back({std::move(file), line, std::move(message)});
}

std::vector<Problem> ProblemList::take() {
  std::vector<Problem> out = std::move(m_problems);
  // The note is added past the limit, so the result can hold one entry more than kMaxProblems.
  if (m_left_out) out.push_back({"", 0, "more problems follow; fix the ones above first"});
  // A moved-from vector has no guaranteed content, so it is cleared explicitly.
  m_problems.clear();
  m_seen.clear();
  m_left_out = false;
  return out;
}

}  // namespace bundle
