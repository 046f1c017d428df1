#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bundle {

// The bytes at the start of a PNG file that hold its size: signature and IHDR chunk up to the
// height field.
inline constexpr std::size_t kPngHeaderBytes = 24;

struct PngHeader {
  std::uint32_t width = 0, height = 0;
  std::string problem;  // empty when the header is a valid PNG header
};

// Reads the size from the first bytes of a file (at least kPngHeaderBytes of them for a PNG).
PngHeader read_png_header(std::string_view head);

}  // namespace bundle
