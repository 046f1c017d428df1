/*
 * Decodes images on first request and keeps the surfaces, which the cache owns until it is
 * destroyed.
 */
#include "render/image_cache.h"

#include "render/png_image.h"

namespace render {

ImageCache::~ImageCache() {
  for (auto& [asset, surface] : m_images)
    if (surface) cairo_surface_destroy(surface);
}

cairo_surface_t* ImageCache::get(const scene::Visual& visual) const {
  if (auto it = m_images.find(visual.image); it != m_images.end()) return it->second;
  // An image still to come draws nothing, and is decoded once it is here.
  const auto* pending = dynamic_cast<const base::PendingAsset*>(visual.image_file.get());
  // Returns before anything is stored, so a later call tries again.
  if (pending && !pending->arrived()) return nullptr;
  std::string error;
  cairo_surface_t* surface = visual.image_file ? decode_png(visual.image_file, error) : nullptr;
  // A failed decode is stored as null too, so it is not repeated on every frame.
  m_images.emplace(visual.image, surface);
  return surface;
}

ImageCache::Ahead ImageCache::ahead(const scene::Visual& visual) const {
  if (m_images.contains(visual.image)) return Ahead::Had;
  const auto* pending = dynamic_cast<const base::PendingAsset*>(visual.image_file.get());
  if (pending && !pending->arrived()) return Ahead::Waiting;
  get(visual);
  // Also the answer for a failed decode; the next call says Had.
  return Ahead::Decoded;
}

}  // namespace render
