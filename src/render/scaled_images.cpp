/*
 * Resamples pictures to their size on screen and keeps the results, keyed by source surface and
 * size. device_rect() works out that size from cairo's matrix, and get() supplies the pixels. A
 * source is known by its address, so it must outlive its copies here.
 */
#include "render/scaled_images.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The most bytes of resampled pictures kept: a few screens' worth at a 4K screen's pixels.
constexpr std::size_t kBudgetBytes = 96u << 20;

}  // namespace

ScaledImages::~ScaledImages() {
  for (auto& [key, surface] : m_kept) cairo_surface_destroy(surface);
}

cairo_surface_t* ScaledImages::get(cairo_surface_t* image, int width, int height) {
  const Key key{image, width, height};
  if (auto found = m_kept.find(key); found != m_kept.end()) return found->second;
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  // A 1920 by 1080 copy takes 8,294,400 bytes, so twelve fit and a thirteenth empties the whole
  // cache. Surfaces returned earlier may die here, so don't hold one across another get().
  if (m_bytes + bytes > kBudgetBytes) {
    for (auto& [old, surface] : m_kept) cairo_surface_destroy(surface);
    m_kept.clear();
    m_bytes = 0;
  }
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(scaled);
  cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(image),
              static_cast<double>(height) / cairo_image_surface_get_height(image));
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  m_kept.emplace(key, scaled);
  m_bytes += bytes;
  return scaled;
}

bool device_rect(cairo_t* cr, double width, double height, int& x, int& y, int& device_width,
                 int& device_height) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return false;
  double x0 = 0, y0 = 0, x1 = width, y1 = height;
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  const double kMost = 1 << 15;
  // Written as a negated test so that NaN is refused too, before lround() and the casts to int.
  if (!(std::abs(x0) < kMost && std::abs(y0) < kMost && x1 - x0 < kMost && y1 - y0 < kMost))
    return false;
  x = static_cast<int>(std::lround(x0));
  y = static_cast<int>(std::lround(y0));
  // Rounds both edges, not the size, so neighbours sharing an edge meet: 10.4 to 20.6 gives x 10
  // and width 11.
  device_width = std::max(1, static_cast<int>(std::lround(x1)) - x);
  device_height = std::max(1, static_cast<int>(std::lround(y1)) - y);
  return true;
}

}  // namespace render
