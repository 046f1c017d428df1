/*
 * Walks the table directory of a font held in memory and returns the first problem it meets as a
 * phrase, or nothing. The header is checked first, then the directory's size, then each record in
 * turn: a table's bounds are proved before its bytes are summed. Numbers are read big-endian
 * through read_u32, which gives zeros past the end instead of failing.
 */
#include "bundle/font_tables.h"

#include <cstdint>

namespace bundle {

namespace {

// The big-endian word at `at`; bytes from `end` on count as zeros.
std::uint32_t read_u32(std::string_view bytes, std::size_t at,
                       std::size_t end = static_cast<std::size_t>(-1)) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const bool inside = at + i < bytes.size() && at + i < end;
    // With only the bytes 01 02 left before the end, the word is 0x01020000.
    value = (value << 8) | (inside ? static_cast<unsigned char>(bytes[at + i]) : 0u);
  }
  return value;
}

std::uint16_t read_u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(read_u32(bytes, at) >> 16);
}

// The sum of the table's 32-bit words, its last word padded with zeros.
std::uint32_t table_sum(std::string_view bytes, std::size_t offset, std::size_t length) {
  std::uint32_t sum = 0;
  // Passed on as the limit for the last word: a table of 6 bytes sums two words, the second with
  // two zero bytes in place of whatever follows the table.
  const std::size_t end = offset + length;
  for (std::size_t at = offset; at < end; at += 4) sum += read_u32(bytes, at, end);
  return sum;
}

constexpr std::uint32_t tag(const char (&name)[5]) {
  return static_cast<std::uint32_t>(name[0]) << 24 | static_cast<std::uint32_t>(name[1]) << 16 |
         static_cast<std::uint32_t>(name[2]) << 8 | static_cast<std::uint32_t>(name[3]);
}

std::string tag_name(std::uint32_t value) {
  std::string name;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((value >> shift) & 0xff);
    name += c >= 0x20 && c < 0x7f ? c : '?';
  }
  return name;
}

}  // namespace

std::optional<std::string> font_table_problem(std::string_view bytes) {
  constexpr std::size_t kHeader = 12;
  constexpr std::size_t kRecord = 16;
  if (bytes.size() < kHeader) return "is too short for a font";
  const std::uint32_t version = read_u32(bytes, 0);
  if (version == tag("ttcf")) return std::nullopt;
  if (version != 0x00010000 && version != tag("OTTO") && version != tag("true"))
    return "is not an OpenType or TrueType font";
  const std::size_t tables = read_u16(bytes, 4);
  // The count has 16 bits, so the product stays near a million and cannot overflow.
  if (kHeader + tables * kRecord > bytes.size()) return "has a table directory past its end";
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = kHeader + i * kRecord;
    const std::uint32_t name = read_u32(bytes, record);
    const std::uint32_t given = read_u32(bytes, record + 4);
    const std::size_t offset = read_u32(bytes, record + 8);
    const std::size_t length = read_u32(bytes, record + 12);
    // Comparing with what is left after the offset avoids adding two values from the file, which
    // could wrap where size_t has 32 bits.
    if (offset > bytes.size() || length > bytes.size() - offset)
      return "has its table '" + tag_name(name) + "' past its end";
    std::uint32_t sum = table_sum(bytes, offset, length);
    // The head table's checksum is taken with its checkSumAdjustment as zero.
    if (name == tag("head") && length >= 12) sum -= read_u32(bytes, offset + 8);
    if (sum != given)
      return "is damaged: its table '" + tag_name(name) + "' does not match its checksum";
  }
  return std::nullopt;
}

}  // namespace bundle
