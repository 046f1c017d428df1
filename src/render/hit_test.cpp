/*
 * Finds the clip under a stage point by walking the clip tree with the same item list and matrices
 * that the renderer draws with, but from the top-most item down. The first hit ends the search.
 * HitTester holds the point and a cairo context that serves only for geometry, so a surface of one
 * pixel is enough.
 */
#include "render/hit_test.h"

#include <cairo.h>

#include "render/clip_items.h"

namespace render {

namespace {

class HitTester {
 public:
  HitTester(const Renderer& renderer, double x, double y)
      : m_renderer(renderer),
        m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
        m_cr(cairo_create(m_surface)),
        m_x(x),
        m_y(y) {}
  ~HitTester() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  HitTester(const HitTester&) = delete;
  HitTester& operator=(const HitTester&) = delete;

  // The innermost clip of `clip`'s subtree under the point; `matrix` maps the clip's space to
  // the stage.
  scene::Clip* find(scene::Clip& clip, const cairo_matrix_t& matrix) {
    if (!clip.visible() || !clip.mouse_enabled()) return nullptr;
    // Controls have no items to search: their box alone decides.
    if (clip.symbol().field || clip.symbol().slider) {
      cairo_set_matrix(m_cr, &matrix);
      return m_renderer.controls().contains(m_cr, clip, m_x, m_y) ? &clip : nullptr;
    }
    if (const auto& crop = clip.symbol().crop) {
      // Content outside the crop box is neither drawn nor hit.
      cairo_set_matrix(m_cr, &matrix);
      double x = m_x, y = m_y;
      cairo_device_to_user(m_cr, &x, &y);
      if (x < crop->x || y < crop->y || x >= crop->x + crop->width || y >= crop->y + crop->height)
        return nullptr;
    }
    const auto items = present_items(clip);
    // The renderer paints the items in list order, so the last one lies on top and is asked first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (!(it->transform.alpha > 0)) continue;  // what cannot be seen cannot be hit
      cairo_matrix_t placed;
      if (!placed_matrix(matrix, it->transform, placed)) continue;
      if (it->child) {
        // On the way back up, each button replaces the hit from inside it with itself, so with
        // nested buttons the outermost one is the answer. A child without a hit lets the search go
        // on to the items beneath.
        if (scene::Clip* hit = find(*it->child, placed)) return clip.is_button() ? &clip : hit;
        continue;
      }
      cairo_set_matrix(m_cr, &placed);
      if (m_renderer.visuals().contains(m_cr, *it->placement->visual, m_x, m_y)) return &clip;
    }
    return nullptr;
  }

 private:
  const Renderer& m_renderer;
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
  double m_x, m_y;
};

}  // namespace

scene::Clip* hit_test(const scene::Scene& scene, const Renderer& renderer, double x, double y) {
  const scene::StageDef& stage = renderer.library().stage;
  // Written as a negation so that a NaN coordinate is refused too.
  if (!(x >= 0 && y >= 0 && x < stage.width && y < stage.height)) return nullptr;
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  HitTester tester(renderer, x, y);
  return tester.find(scene.root(), identity);
}

}  // namespace render
