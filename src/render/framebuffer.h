#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "scene/library.h"

namespace render {

// The pixels of one frame: a cairo ARGB32 image surface (native-endian 32-bit words, colour
// premultiplied by alpha). The renderer draws the stage into one at its design size; the
// window scales it to the screen, a screenshot writes it as a PNG.
class Framebuffer {
 public:
  // A transparent surface; sizes below 1 are taken as 1.
  Framebuffer(int width, int height);
  // A surface whose pixels are left as the memory held them, for a frame that is then painted
  // whole (the renderer paints every pixel of its target): at a screen's pixels a frame is
  // megabytes, and clearing them first would be a second pass over all of it.
  struct Uncleared {};
  Framebuffer(int width, int height, Uncleared);
  // A PNG file's pixels, or nothing with the reason in `error`.
  static std::optional<Framebuffer> load_png(const std::filesystem::path& file,
                                             std::string* error = nullptr);
  Framebuffer(Framebuffer&& other) noexcept;
  Framebuffer& operator=(Framebuffer&& other) noexcept;
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;
  ~Framebuffer();

  int width() const { return m_width; }
  int height() const { return m_height; }
  // Bytes from one row to the next.
  int stride() const;
  // Row-major rows of `stride()` bytes; reading them sees everything drawn so far.
  std::uint8_t* data();
  const std::uint8_t* data() const;
  // Call after writing to data() directly, before cairo draws on the surface again.
  void mark_dirty();

  // The colour at (x, y) with the alpha taken out again; transparent black outside.
  scene::Color pixel(int x, int y) const;

  cairo_surface_t* surface() const { return m_surface; }

  // Writes the pixels as a PNG file; returns why that failed, or nothing.
  std::optional<std::string> save_png(const std::filesystem::path& file) const;

 private:
  explicit Framebuffer(cairo_surface_t* surface);

  cairo_surface_t* m_surface = nullptr;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace render
