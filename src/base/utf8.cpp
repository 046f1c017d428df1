/*
 * Decodes and encodes UTF-8 one character at a time. valid_utf8() joins the two: each bad sequence
 * decodes to U+FFFD, which is then written out like any other character.
 */
#include "base/utf8.h"

namespace base {

// `pos` must be less than text.size(), as the first byte is read unchecked. It moves by at least
// one, so loops over a text end.
char32_t next_utf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos++);
  if (lead < 0x80) return lead;
  // The second byte's range rules out overlong forms, surrogates and code points past
  // U+10FFFF, so a bad sequence ends at the first byte that cannot belong to it.
  int more = 0;
  char32_t code = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementChar;
  }
  for (int i = 0; i < more; ++i, ++pos) {
    // The byte that does not fit is left for the next call: E2 41 gives U+FFFD, then 'A'.
    if (pos >= text.size() || byte(pos) < low || byte(pos) > high) return kReplacementChar;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (byte(pos) & 0x3F);
    low = 0x80, high = 0xBF;
  }
  return code;
}

// `c` is not checked here; callers pass a valid code point.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) append_utf8(out, next_utf8(text, pos));
  return out;
}

}  // namespace base
