#include "render/image_cache.h"

namespace render {

ImageCache::~ImageCache() {
  for (auto& [asset, surface] : m_images)
    if (surface) cairo_surface_destroy(surface);
}

cairo_surface_t* ImageCache::get(const std::string& asset) const {
  if (auto it = m_images.find(asset); it != m_images.end()) return it->second;
  cairo_surface_t* surface = cairo_image_surface_create_from_png((m_bundle_dir / asset).c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    surface = nullptr;
  }
  m_images.emplace(asset, surface);
  return surface;
}

}  // namespace render
