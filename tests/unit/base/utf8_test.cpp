/*
 * Checks the repair of malformed UTF-8 against a table of inputs and results, then takes single
 * characters through encoding and back. A sequence cut short after a good start becomes one mark,
 * while in overlong, surrogate and out-of-range forms each byte gets its own.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

struct Utf8Case {
  const char* name;
  std::string in;
  std::string valid;
};

TEST(Utf8, BadSequencesBecomeOneReplacementCharacterEach) {
  const std::string r = "\xEF\xBF\xBD";
  const Utf8Case cases[] = {
      {"ascii", "hello", "hello"},
      {"two_and_three_byte", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"four_byte", "\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"},
      {"lone_continuation", "a\x80z", "a" + r + "z"},
      {"bad_lead", "\xFF\xFE", r + r},
      {"cut_off_at_end", "ab\xE2\x82", "ab" + r},
      {"cut_off_before_ascii", "\xC3(", r + "("},
      {"overlong", "\xE0\x80\xAF", r + r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"above_unicode", "\xF4\x90\x80\x80", r + r + r + r},
      {"replacement_kept", r, r},
      {"nul_kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(valid_utf8(c.in), c.valid) << c.name;
}

TEST(Utf8, DecodesAndEncodesEveryLength) {
  for (const char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F642'}) {
    std::string bytes;
    append_utf8(bytes, c);
    // next_utf8 moves pos past what it read: the euro sign takes three bytes, so pos must end at
    // 3.
    std::size_t pos = 0;
    EXPECT_EQ(next_utf8(bytes, pos), c);
    EXPECT_EQ(pos, bytes.size());
  }
}

}  // namespace
}  // namespace base
