#pragma once

// std::to_chars and std::from_chars for double, also where the standard library lacks them
// (the WebAssembly build's libc++): there they are built on the C library, with the same
// results as the standard ones, so that both builds print and read numbers alike.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace base {

namespace portable {

// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter
// (fixed when both are as long), as std::to_chars(first, last, value) writes it.
inline std::to_chars_result to_chars(char* first, char* last, double value) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    // The fewest significant digits that read back exactly, as d.ddde[+-]xx.
    char scientific[40];
    for (int precision = 0; precision <= 16; ++precision) {
      std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
      if (std::strtod(scientific, nullptr) == value) break;
    }
    const std::string sci = scientific;
    const bool negative = sci[0] == '-';
    const std::size_t e = sci.find('e');
    std::string digits = sci.substr(negative, e - negative);
    if (digits.size() > 1) digits.erase(1, 1);  // the decimal point
    const int exponent = std::atoi(sci.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent < 0) {
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
      // A whole number in full, its every digit exact (as std::to_chars writes it).
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
      fixed = whole;
    } else {
      fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    const std::string shortest_sci = sci.substr(negative);
    text = (negative ? "-" : "") + (fixed.size() <= shortest_sci.size() ? fixed : shortest_sci);
  }
  if (text.size() > static_cast<std::size_t>(last - first))
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

// Reads a decimal number as std::from_chars(first, last, value) does: an optional minus, no
// leading space or plus sign, no hexadecimal; `value` is kept when nothing is read or the
// number is out of range.
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  std::string text(first, last);
  const std::size_t digits_at = !text.empty() && text[0] == '-' ? 1 : 0;
  const char lead = digits_at < text.size() ? text[digits_at] : '\0';
  const bool starts_well = std::isdigit(static_cast<unsigned char>(lead)) || lead == '.' ||
                           (lead | 0x20) == 'i' || (lead | 0x20) == 'n';
  if (!starts_well) return {first, std::errc::invalid_argument};
  // strtod would read 0x1p3 as hexadecimal; the standard reads its 0 alone.
  if (lead == '0' && digits_at + 1 < text.size() && (text[digits_at + 1] | 0x20) == 'x')
    text.resize(digits_at + 1);
  const char* start = text.c_str();
  char* stop = nullptr;
  errno = 0;
  const double read = std::strtod(start, &stop);
  if (stop == start) return {first, std::errc::invalid_argument};
  const char* end = first + (stop - start);
  // strtod says ERANGE for a tiny number too; the standard reads it unless it is lost to 0.
  if (errno == ERANGE && (std::isinf(read) || read == 0))
    return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc{}};
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
using std::from_chars;
using std::to_chars;
#else
using portable::from_chars;
using portable::to_chars;
#endif

}  // namespace base
