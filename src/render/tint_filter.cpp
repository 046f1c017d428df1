/*
 * Recolours an image surface in place, pixel by pixel, taking the alpha out before the tint and
 * multiplying it back in afterwards. A surface of another type or format, or one without pixel
 * data, is left as it is.
 */
#include "render/tint_filter.h"

#include "render/pixel.h"

namespace render {

void apply_tint(cairo_surface_t* image, const scene::Tint& tint) {
  if (cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
    return;
  // Direct access to the pixels needs the flush before it, to finish pending drawing, and
  // mark_dirty after it, so that cairo drops anything cached.
  cairo_surface_flush(image);
  std::uint8_t* data = cairo_image_surface_get_data(image);
  if (!data) return;
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);

  // Many pixels of a group repeat (a filled shape, text on nothing): remember the last one.
  std::uint32_t last_in = 0, last_out = 0;
  bool have_last = false;
  for (int y = 0; y < height; ++y) {
    // Rows are stride bytes apart, which may be more than width × 4.
    std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      std::uint8_t* at = row + static_cast<std::ptrdiff_t>(x) * 4;
      const std::uint32_t in = load_pixel(at);
      if ((in >> 24) == 0) continue;
      if (!have_last || in != last_in) {
        last_in = in;
        last_out = premultiply(tint.apply(unpremultiply(in)));
        have_last = true;
      }
      store_pixel(at, last_out);
    }
  }
  cairo_surface_mark_dirty(image);
}

}  // namespace render
