#pragma once

#include <cairo.h>

#include <cstddef>
#include <map>
#include <tuple>

namespace render {

// Pictures resampled once to the size they are drawn at in device pixels, and kept: drawn at a
// screen's own pixels a picture is mostly stretched, and resampling it with a good filter on
// every frame costs more than all else drawn (most of all in WebAssembly, where the graphics
// library has no fast paths for it). A picture drawn at its own size needs none.
class ScaledImages {
 public:
  ScaledImages() = default;
  ~ScaledImages();
  ScaledImages(const ScaledImages&) = delete;
  ScaledImages& operator=(const ScaledImages&) = delete;

  // `image` resampled to `width` x `height` pixels, as cairo's good filter resamples it into a
  // rectangle of that size; kept until the pictures kept pass their budget.
  cairo_surface_t* get(cairo_surface_t* image, int width, int height);

 private:
  using Key = std::tuple<cairo_surface_t*, int, int>;
  std::map<Key, cairo_surface_t*> m_kept;
  std::size_t m_bytes = 0;
};

// Where the current user space puts the rectangle (0, 0, width, height) in device pixels when
// the matrix only scales and moves (no turn, no mirror): true with the corner rounded to whole
// pixels and the size to at least one.
bool device_rect(cairo_t* cr, double width, double height, int& x, int& y, int& device_width,
                 int& device_height);

}  // namespace render
