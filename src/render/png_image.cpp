/*
 * Feeds an asset's bytes to cairo's PNG reader through a callback, either to keep the decoded
 * surface or just to learn whether decoding works.
 */
#include "render/png_image.h"

namespace render {

namespace {

cairo_status_t read_cursor(void* closure, unsigned char* out, unsigned int length) {
  auto& cursor = *static_cast<base::AssetCursor*>(closure);
  // cairo wants every byte it asks for; a short read is a file that ends too early.
  while (length > 0) {
    const std::int64_t got = cursor.read(out, length);
    if (got <= 0) return CAIRO_STATUS_READ_ERROR;
    out += got;
    length -= static_cast<unsigned int>(got);
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

cairo_surface_t* decode_png(const base::AssetRef& asset, std::string& error) {
  base::AssetCursor cursor(asset);
  // cairo reads the whole stream before it returns, so a cursor on the stack lives long enough.
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read_cursor, &cursor);
  const cairo_status_t status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) return surface;
  // A failed decode still yields a surface object that must be released.
  cairo_surface_destroy(surface);
  error = std::string("is a broken PNG file (") + cairo_status_to_string(status) + ")";
  return nullptr;
}

base::DecodeCheck check_png(const base::AssetRef& asset) {
  std::string error;
  cairo_surface_t* surface = decode_png(asset, error);
  if (!surface) return {error, 0, 0};
  cairo_surface_destroy(surface);
  return {};
}

}  // namespace render
