#pragma once

// Reading UTF-8 text that may not be valid: text typed by the learner or set by the logic can
// hold any bytes, and every reader of it takes a bad sequence as one U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

constexpr char32_t kReplacementChar = 0xFFFD;

// The character that starts at `pos` in `text`, moving `pos` past it. A bad sequence (a stray
// byte, an overlong form, a surrogate, past U+10FFFF, cut off) is one U+FFFD for the longest
// start of a character that it holds, at least its first byte, as Unicode recommends.
char32_t next_utf8(std::string_view text, std::size_t& pos);

// `c` appended to `out` as UTF-8.
void append_utf8(std::string& out, char32_t c);

// `text` with every invalid sequence replaced by U+FFFD; valid text comes back unchanged.
std::string valid_utf8(std::string_view text);

}  // namespace base
