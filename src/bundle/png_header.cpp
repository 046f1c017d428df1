/*
 * Checks the signature and IHDR chunk at the start of a PNG and takes the image size from them,
 * without decoding any pixels.
 */
#include "bundle/png_header.h"

namespace bundle {

namespace {

// Needs at least 4 bytes. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended; 00 00 01 00 gives 256.
std::uint32_t big_endian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

PngHeader read_png_header(std::string_view head) {
  static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
  PngHeader header;
  if (!head.starts_with(kSignature)) {
    header.problem = "is not a PNG file (no PNG signature)";
    return header;
  }
  // The size test comes first because the reads at offsets 8, 12, 16 and 20 rely on it.
  if (head.size() < kPngHeaderBytes || big_endian(head.substr(8)) != 13 ||
      head.substr(12, 4) != "IHDR") {
    header.problem = "is a broken PNG file (no IHDR chunk after the signature)";
    return header;
  }
  header.width = big_endian(head.substr(16));
  header.height = big_endian(head.substr(20));
  // The PNG format allows 1 to 2^31 - 1 pixels a side.
  if (header.width == 0 || header.height == 0 || header.width > 0x7fffffffu ||
      header.height > 0x7fffffffu)
    header.problem = "is a broken PNG file (size " + std::to_string(header.width) + "x" +
                     std::to_string(header.height) + ")";
  return header;
}

}  // namespace bundle
