#pragma once

#include <cairo.h>

#include <map>
#include <string>

#include "scene/library.h"

namespace render {

// The bundle's PNG images, each decoded from the file the loader bound the first time it is
// drawn, and kept for the rest of the run. An image that does not decode (the loader has
// checked them all) is remembered as missing and draws nothing; one still to come (a pending
// asset, as a browser loads the bundle) draws nothing until it is here.
class ImageCache {
 public:
  ImageCache() = default;
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The image of `visual` (of kind Image), or nullptr. Loading only fills the cache, so
  // finding an image counts as reading.
  cairo_surface_t* get(const scene::Visual& visual) const;

  // What ahead() did with an image.
  enum class Ahead { Had, Waiting, Decoded };
  // Decodes the image of `visual` (of kind Image) unless it is here already or still to come.
  Ahead ahead(const scene::Visual& visual) const;

 private:
  // By path in the bundle: the loader binds one file to each path.
  mutable std::map<std::string, cairo_surface_t*, std::less<>> m_images;
};

}  // namespace render
