// Numbers to text and back where the standard library has no floating-point charconv: the
// same text as std::to_chars, the same reading as std::from_chars.

#include "base/float_chars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace base {
namespace {

// Builds the string from the returned end, since to_chars writes no terminator.
std::string portable_text(double value) {
  char buffer[64];
  const auto [end, ec] = portable::to_chars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc{});
  return std::string(buffer, end);
}

TEST(FloatChars, WritesTheShortestTextFixedOrScientific) {
  const double inf = std::numeric_limits<double>::infinity();
  // The shorter of the two forms is expected, with fixed winning ties: 1000000 takes 7 characters
  // against 5 for 1e+06, while 123456 takes 6 against 11 for 1.23456e+05. Comparing text also
  // tells -0 from 0 and lets NaN be checked, which comparing values could not.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {100.0, "100"},
      {1e6, "1e+06"},
      {123456.0, "123456"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {0.001, "0.001"},  // as long as 1e-03: fixed wins
      {0.0001, "1e-04"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      {1e21, "1e+21"},
      {1.5e20, "1.5e+20"},
      {1428547813435902208.0, "1428547813435902208"},  // whole: every digit, not 2200
      {123.456, "123.456"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {inf, "inf"},
      {-inf, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(portable_text(c.value), c.text) << c.text;
}

TEST(FloatChars, RefusesABufferTooShort) {
  char buffer[4];
  // 0.125 needs five characters and the buffer has four. The returned end is then the end of the
  // buffer, not of any usable text.
  const auto [end, ec] = portable::to_chars(buffer, buffer + sizeof buffer, 0.125);
  EXPECT_EQ(ec, std::errc::value_too_large);
  EXPECT_EQ(end, buffer + sizeof buffer);
}

// What one parse reported: the error, the number of characters consumed and the value afterwards.
struct Reading {
  std::errc ec;
  std::ptrdiff_t used;
  double value;
};

Reading portable_reading(std::string_view text) {
  // None of the texts read as -7, so finding it afterwards shows that a failed parse left the
  // variable alone.
  double value = -7;
  const auto [end, ec] = portable::from_chars(text.data(), text.data() + text.size(), value);
  return {ec, end - text.data(), value};
}

TEST(FloatChars, ReadsAsFromCharsDoes) {
  // Two kinds of failure differ in what they consume: text that is no number uses 0 characters,
  // while a number out of range is consumed whole, 5 characters for 1e999, with the value still
  // untouched.
  const struct {
    const char* text;
    std::errc ec;
    std::ptrdiff_t used;
    double value;  // -7: left as it was
  } cases[] = {
      {"1.5", std::errc{}, 3, 1.5},
      {"-0.25", std::errc{}, 5, -0.25},
      {"2e3", std::errc{}, 3, 2000},
      {".5", std::errc{}, 2, 0.5},
      {"12abc", std::errc{}, 2, 12},  // stops where the number ends
      {"", std::errc::invalid_argument, 0, -7},
      {"+1", std::errc::invalid_argument, 0, -7},
      {" 1", std::errc::invalid_argument, 0, -7},
      {"-", std::errc::invalid_argument, 0, -7},
      {"abc", std::errc::invalid_argument, 0, -7},
      {"0x10", std::errc{}, 1, 0},  // no hexadecimal: the 0 alone
      {"1e999", std::errc::result_out_of_range, 5, -7},
      {"1e-400", std::errc::result_out_of_range, 6, -7},
      {"4e-320", std::errc{}, 6, 4e-320},  // tiny, but not lost
  };
  for (const auto& c : cases) {
    const Reading r = portable_reading(c.text);
    EXPECT_EQ(r.ec, c.ec) << c.text;
    EXPECT_EQ(r.used, c.used) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
  }
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has them, the portable ones agree with it on many numbers.
TEST(FloatChars, AgreesWithTheStandardLibrary) {
  // A fixed seed repeats the same bit sequence on each run, so a mismatch can be reproduced.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> everyday(-1e4, 1e4);
  for (int i = 0; i < 20000; ++i) {
    double value;
    if (i % 2 == 0) {
      value = everyday(random);
    } else {
      // Random bit patterns reach exponents from the tiniest to the largest, which the everyday
      // range hardly touches. Infinities and NaN are skipped; a NaN would fail the equality check
      // below even when both readings agree.
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value)) continue;
    }
    // Applies to both kinds, as i = 0 is an everyday number and i = 5 a bit pattern. Multiplying a
    // huge pattern by 100 can overflow to infinity, so that text may be compared too.
    if (i % 5 == 0) value = std::round(value * 100) / 100;  // two decimals, as content has
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    ASSERT_EQ(ec, std::errc{});
    const std::string text(buffer, end);
    ASSERT_EQ(portable_text(value), text);
    double read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    // Exact equality, without tolerance: the portable reading has to land on the same double as
    // the library's.
    ASSERT_EQ(portable_reading(text).value, read) << text;
  }
}
#endif

}  // namespace
}  // namespace base
