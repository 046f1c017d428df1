/*
 * Keeps a frame's pixels in one cairo image surface that each Framebuffer owns alone. The public
 * constructors and load_png() all end in the private constructor, which takes over the surface it
 * is given and reads the size back from it. Moving hands the surface on and leaves null behind,
 * which the destructor accepts. Reads flush cairo's pending drawing first, so pixel() sees what
 * was just drawn.
 */
#include "render/framebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "render/pixel.h"

namespace render {

Framebuffer::Framebuffer(int width, int height)
    : Framebuffer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width),
                                             std::max(1, height))) {}

namespace {

// The malloc'd pixels are tied to the surface as user data, so std::free runs when the last
// reference to the surface goes. If either step fails, an ordinary cleared surface takes its
// place.
cairo_surface_t* uncleared_surface(int width, int height) {
  static const cairo_user_data_key_t pixels_key{};
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  auto* pixels = static_cast<unsigned char*>(
      std::malloc(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)));
  if (!pixels) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
  if (cairo_surface_set_user_data(surface, &pixels_key, pixels, std::free) !=
      CAIRO_STATUS_SUCCESS) {
    // The free callback was not attached, so the pixels are freed by hand, after the surface that
    // points at them.
    cairo_surface_destroy(surface);
    std::free(pixels);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  }
  return surface;
}

}  // namespace

Framebuffer::Framebuffer(int width, int height, Uncleared)
    : Framebuffer(uncleared_surface(std::max(1, width), std::max(1, height))) {}

// Adds no reference: the caller's own passes to the framebuffer.
Framebuffer::Framebuffer(cairo_surface_t* surface)
    : m_surface(surface),
      m_width(cairo_image_surface_get_width(surface)),
      m_height(cairo_image_surface_get_height(surface)) {}

std::optional<Framebuffer> Framebuffer::load_png(const std::filesystem::path& file,
                                                 std::string* error) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  // On failure cairo returns a surface in an error state, not null, so the status tells, and the
  // surface is still destroyed.
  if (const auto status = cairo_surface_status(png); status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = cairo_status_to_string(status);
    cairo_surface_destroy(png);
    return std::nullopt;
  }
  // PNGs without alpha load as RGB24; copy into ARGB32 so that every framebuffer is alike.
  Framebuffer out(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(out.m_surface);
  cairo_set_source_surface(cr, png, 0, 0);
  // SOURCE copies alpha along with colour instead of blending over what is there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return out;
}

// The source keeps its width and height but has no surface, so it may only be destroyed or
// assigned to.
Framebuffer::Framebuffer(Framebuffer&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)),
      m_width(other.m_width),
      m_height(other.m_height) {}

Framebuffer& Framebuffer::operator=(Framebuffer&& other) noexcept {
  // Without this check a self-move would destroy the surface and then keep the dead pointer.
  if (this != &other) {
    if (m_surface) cairo_surface_destroy(m_surface);
    m_surface = std::exchange(other.m_surface, nullptr);
    m_width = other.m_width;
    m_height = other.m_height;
  }
  return *this;
}

Framebuffer::~Framebuffer() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

int Framebuffer::stride() const {
  return cairo_image_surface_get_stride(m_surface);
}

std::uint8_t* Framebuffer::data() {
  cairo_surface_flush(m_surface);
  return cairo_image_surface_get_data(m_surface);
}

const std::uint8_t* Framebuffer::data() const {
  cairo_surface_flush(m_surface);
  return cairo_image_surface_get_data(m_surface);
}

void Framebuffer::mark_dirty() {
  cairo_surface_mark_dirty(m_surface);
}

scene::Color Framebuffer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
  // With a stride of 400, pixel (3, 2) lies at byte 2 * 400 + 3 * 4 = 812.
  const std::uint8_t* row = data() + static_cast<std::ptrdiff_t>(y) * stride();
  return unpremultiply(load_pixel(row + static_cast<std::ptrdiff_t>(x) * 4));
}

std::optional<std::string> Framebuffer::save_png(const std::filesystem::path& file) const {
  cairo_surface_flush(m_surface);
  const auto status = cairo_surface_write_to_png(m_surface, file.c_str());
  if (status == CAIRO_STATUS_SUCCESS) return std::nullopt;
  return std::string(cairo_status_to_string(status));
}

}  // namespace render
