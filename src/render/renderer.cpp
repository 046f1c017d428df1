/*
 * Paints a scene by walking its tree of clips with one cairo context. draw() fills the background
 * and sets up the stage's place, then draw_clip() places a clip and draw_content() paints its
 * items, calling draw_clip() again for each child. For a faded or tinted clip, ink_bounds() first
 * walks the same tree to size an off-screen group. Each step puts the parent's matrix back, so
 * siblings start from the same space. decode_ahead() works apart from drawing and fills the image
 * cache a picture at a time.
 */
#include "render/renderer.h"

#include <algorithm>

#include "render/clip_items.h"
#include "render/ink_bounds.h"
#include "render/shape_path.h"
#include "render/tint_filter.h"

namespace render {

// The painters are handed m_images and m_text, so those must stay declared before them in the
// class.
Renderer::Renderer(const scene::Library& library)
    : m_library(library), m_text(library.fonts), m_visuals(m_images, m_text), m_controls(m_text) {}

Renderer::~Renderer() = default;

Framebuffer Renderer::make_framebuffer() const {
  return Framebuffer(m_library.stage.width, m_library.stage.height);
}

void Renderer::set_focus(const scene::Clip* field) {
  m_focus = field ? field->weak_from_this() : std::weak_ptr<const scene::Clip>{};
}

// The lock ends on return, so the pointer does not keep the clip alive; use it at once.
const scene::Clip* Renderer::focus() const {
  auto clip = m_focus.lock();
  return clip && clip->in_scene() ? clip.get() : nullptr;
}

bool Renderer::decode_ahead() {
  const auto& symbols = m_library.symbols;
  for (;;) {
    if (m_ahead_symbol >= symbols.size()) {
      // Round again for the pictures that were still to come, once more has arrived.
      if (!m_ahead_waiting) return false;
      // The next call starts again from the first symbol, and images already decoded answer Had
      // and are passed quickly. Without a waiting image the position stays at the end, and later
      // calls return false at once.
      m_ahead_waiting = false;
      m_ahead_symbol = m_ahead_item = 0;
      return false;
    }
    const auto& items = symbols[m_ahead_symbol].items;
    if (m_ahead_item >= items.size()) {
      ++m_ahead_symbol;
      m_ahead_item = 0;
      continue;
    }
    const std::optional<scene::Visual>& visual = items[m_ahead_item++].visual;
    if (!visual || visual->kind != scene::Visual::Kind::Image) continue;
    const ImageCache::Ahead done = m_images.ahead(*visual);
    m_ahead_waiting = m_ahead_waiting || done == ImageCache::Ahead::Waiting;
    if (done == ImageCache::Ahead::Decoded) return true;
  }
}

void Renderer::draw(const scene::Scene& scene, Framebuffer& target) {
  draw(scene, target,
       {0, 0, static_cast<double>(target.width()), static_cast<double>(target.height())});
}

void Renderer::draw(const scene::Scene& scene, Framebuffer& target, const StagePlace& place) {
  cairo_t* cr = cairo_create(target.surface());
  // SOURCE overwrites whatever the target held, so an uncleared framebuffer or the last frame
  // cannot show through.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  set_source_color(cr, m_library.stage.background);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const scene::StageDef& stage = m_library.stage;
  const bool whole = place.x == 0 && place.y == 0 && place.width == target.width() &&
                     place.height == target.height();
  if (!whole) {
    // What lies off the stage is not shown in the margins.
    cairo_rectangle(cr, place.x, place.y, place.width, place.height);
    cairo_clip(cr);
    cairo_translate(cr, place.x, place.y);
  }
  // Scaling comes after the move, so that place.x and place.y stay in target pixels. An 800 by 600
  // stage placed at 1600 by 900 is scaled by 2 and 1.5.
  if (place.width != stage.width || place.height != stage.height)
    cairo_scale(cr, place.width / stage.width, place.height / stage.height);
  if (place.width > 0 && place.height > 0) draw_clip(cr, scene.root(), scene::Transform{});
  cairo_destroy(cr);
}

void Renderer::draw_clip(cairo_t* cr, const scene::Clip& clip, const scene::Transform& transform) {
  // A hidden clip keeps playing; it is only not drawn.
  if (!clip.visible() || !(transform.alpha > 0)) return;
  cairo_matrix_t parent, placed;
  cairo_get_matrix(cr, &parent);
  // The parent's matrix is still set here, so there is nothing to put back.
  if (!placed_matrix(parent, transform, placed)) return;
  cairo_set_matrix(cr, &placed);

  const double alpha = std::min(transform.alpha, 1.0);
  const auto& tint = clip.tint();
  if (!tint && alpha >= 1) {
    draw_content(cr, clip);
  } else {
    // The group is made no larger than what the clip inks.
    InkBounds ink;
    ink_bounds(cr, clip, ink);
    if (ink.empty()) {
      cairo_set_matrix(cr, &parent);
      return;
    }
    // The save keeps the ink clip and the group source from reaching the siblings drawn next. The
    // clip has to be set before the group is pushed, since it decides the group's size.
    cairo_save(cr);
    ink.clip(cr);
    cairo_push_group(cr);
    draw_content(cr, clip);
    cairo_pattern_t* group = cairo_pop_group(cr);
    // The tint changes the group's own pixels, then the alpha is applied once to the result. At
    // alpha 0.5, overlapping children therefore do not show through each other.
    if (tint) {
      cairo_surface_t* pixels = nullptr;
      if (cairo_pattern_get_surface(group, &pixels) == CAIRO_STATUS_SUCCESS)
        apply_tint(pixels, *tint);
    }
    cairo_set_source(cr, group);
    cairo_paint_with_alpha(cr, alpha);
    // cairo_pop_group() gave us this reference; cairo holds its own while the group is the source.
    cairo_pattern_destroy(group);
    cairo_restore(cr);
  }
  cairo_set_matrix(cr, &parent);
}

// Has to reach whatever draw_content() would paint: anything missed here is cut off by the group's
// clip. Crops and hidden texts are not taken into account, which can only make the box larger than
// needed.
void Renderer::ink_bounds(cairo_t* cr, const scene::Clip& clip, InkBounds& ink) const {
  if (const scene::SymbolKind kind = clip.symbol().kind;
      kind != scene::SymbolKind::Clip && kind != scene::SymbolKind::Button) {
    // A control paints inside its box (a field clips its text there), but for a slider's round
    // ends and its thumb's shadow, which stay within the slider's thickness of it.
    scene::Box box;
    // A slider of 200 by 20 gets a margin of 20 on each side.
    if (m_controls.extent(clip, box))
      ink.add(cr, box, clip.symbol().slider ? std::min(box.width, box.height) : 1.0);
    return;
  }
  cairo_matrix_t parent, placed;
  cairo_get_matrix(cr, &parent);
  for (const PresentItem& item : present_items(clip)) {
    if (item.child && (!item.child->visible() || !(item.transform.alpha > 0))) continue;
    if (!placed_matrix(parent, item.transform, placed)) continue;
    cairo_set_matrix(cr, &placed);
    if (item.child) {
      ink_bounds(cr, *item.child, ink);
    } else {
      const scene::Visual& visual = *item.placement->visual;
      scene::Box box;
      if (m_visuals.extent(cr, visual, box)) ink.add_visual(cr, visual, box);
    }
  }
  cairo_set_matrix(cr, &parent);
}

void Renderer::draw_content(cairo_t* cr, const scene::Clip& clip) {
  switch (clip.symbol().kind) {
    case scene::SymbolKind::Text:
    case scene::SymbolKind::Input:
      if (clip.symbol().field) m_controls.paint_field(cr, clip, focus() == &clip, m_text_shown);
      return;
    case scene::SymbolKind::Slider:
      if (clip.symbol().slider) m_controls.paint_slider(cr, clip);
      return;
    case scene::SymbolKind::Clip:
    case scene::SymbolKind::Button:
      break;
  }
  cairo_save(cr);
  // The crop is in the clip's own units and holds for its children too, until the restore below.
  if (const auto& crop = clip.symbol().crop) {
    cairo_rectangle(cr, crop->x, crop->y, crop->width, crop->height);
    cairo_clip(cr);
  }
  for (const PresentItem& item : present_items(clip)) {
    if (item.child) {
      draw_clip(cr, *item.child, item.transform);
      continue;
    }
    if (!m_text_shown && item.placement->visual->kind == scene::Visual::Kind::Text) continue;
    cairo_matrix_t parent, placed;
    cairo_get_matrix(cr, &parent);
    if (!placed_matrix(parent, item.transform, placed)) continue;
    cairo_set_matrix(cr, &placed);
    // A single drawing takes its alpha directly from the painter call, without a group made here.
    m_visuals.paint(cr, *item.placement->visual, std::min(item.transform.alpha, 1.0));
    cairo_set_matrix(cr, &parent);
  }
  cairo_restore(cr);
}

}  // namespace render
