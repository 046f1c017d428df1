#pragma once

#include <cairo.h>

#include <filesystem>
#include <map>
#include <string>

namespace render {

// The bundle's PNG images, each read from disk the first time it is drawn and kept for the
// rest of the run. A file that cannot be read (the loader has checked them, but the disk may
// change) is remembered as missing and draws nothing.
class ImageCache {
 public:
  explicit ImageCache(std::filesystem::path bundle_dir) : m_bundle_dir(std::move(bundle_dir)) {}
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The image at `asset` (relative to the bundle folder), or nullptr. Loading only fills the
  // cache, so finding an image counts as reading.
  cairo_surface_t* get(const std::string& asset) const;

 private:
  std::filesystem::path m_bundle_dir;
  mutable std::map<std::string, cairo_surface_t*, std::less<>> m_images;
};

}  // namespace render
