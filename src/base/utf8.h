#pragma once

// Reading UTF-8 text that may not be valid: text typed by the learner or set by the logic can
// hold any bytes, and every reader of it takes a bad sequence as one U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

constexpr char32_t kReplacementChar = 0xFFFD;

// The character that starts at `pos` in `text`, moving `pos` past it. An invalid, overlong,
// surrogate or cut-off sequence is one U+FFFD covering its first byte (or the bytes of a
// well-formed but cut-off start), as decoders commonly resynchronise.
char32_t next_utf8(std::string_view text, std::size_t& pos);

// `c` appended to `out` as UTF-8.
void append_utf8(std::string& out, char32_t c);

// `text` with every invalid sequence replaced by U+FFFD; valid text comes back unchanged.
std::string valid_utf8(std::string_view text);

}  // namespace base
