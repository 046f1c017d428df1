/*
 * Paints text fields, input fields and sliders with cairo and tests points against their boxes.
 * The drawing code works in the control's own space with the top left corner at the origin, so the
 * caller sets the matrix first. slider_geometry() turns a definition and a value into positions;
 * paint_slider() draws from them and control_box() takes the box from them, so drawing and hit
 * testing agree. paint_field() puts down background, text and border in that order and leaves
 * alignment, scrolling and the caret to paint_field_text().
 */
#include "render/control_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/shape_path.h"

namespace render {

namespace {

// Room between a field's box and its text.
constexpr double kGutter = 2;

// The box of a control in its own space; false for a clip that is no control.
bool control_box(const scene::Clip& clip, double& width, double& height) {
  const scene::SymbolDef& symbol = clip.symbol();
  if (symbol.field) {
    width = symbol.field->width;
    height = symbol.field->height;
    return true;
  }
  if (symbol.slider) {
    // The value moves only the thumb, never the box, so the area that can be hit stays the same
    // while a slider is dragged.
    const SliderGeometry g = slider_geometry(*symbol.slider, clip.value());
    width = g.width;
    height = g.height;
    return true;
  }
  return false;
}

scene::Color mix(scene::Color a, scene::Color b, double t) {
  auto channel = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

void fill_circle(cairo_t* cr, double x, double y, double r, scene::Color color) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
  set_source_color(cr, color);
  cairo_fill(cr);
}

void stroke_segment(cairo_t* cr, double x0, double y0, double x1, double y1, double width,
                    scene::Color color) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  set_source_color(cr, color);
  cairo_stroke(cr);
}

}  // namespace

SliderGeometry slider_geometry(const scene::SliderDef& def, double value) {
  SliderGeometry g;
  // Negative sizes count as zero. The thumb has to fit both ways: a slider 10 long and 20 thick
  // gets a radius of 5, and one without length or thickness gets 0, which paint_slider() takes as
  // nothing to draw.
  const double length = std::max(def.length, 0.0);
  const double thickness = std::max(def.thickness, 0.0);
  g.thumb_radius = std::min(thickness, length) / 2;
  g.track_thickness = std::max(2.0, thickness * 0.3);
  const double span = def.maximum - def.minimum;
  // An empty or reversed range puts the thumb at the minimum's end, and so does a value that is
  // not finite; other values are clamped to the range.
  double f = span > 0 ? (value - def.minimum) / span : 0;
  f = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0;
  const double r = g.thumb_radius;
  // The thumb's centre stays one radius away from both ends. With length 100, thickness 20 and a
  // value a quarter of the way up the range, r is 10 and along is 10 + 0.25 * 80 = 30.
  const double along = r + f * (length - 2 * r);
  if (def.vertical) {
    g.width = thickness;
    g.height = length;
    g.start_x = g.end_x = g.thumb_x = thickness / 2;
    // y grows downwards, so the minimum's end is at the bottom; the thumb of the example above
    // sits at 100 - 30 = 70.
    g.start_y = length - r;
    g.end_y = r;
    g.thumb_y = length - along;
  } else {
    g.width = length;
    g.height = thickness;
    g.start_y = g.end_y = g.thumb_y = thickness / 2;
    g.start_x = r;
    g.end_x = length - r;
    g.thumb_x = along;
  }
  return g;
}

void ControlPainter::paint_slider(cairo_t* cr, const scene::Clip& slider) const {
  const scene::SliderDef& def = *slider.symbol().slider;
  const SliderGeometry g = slider_geometry(def, slider.value());
  if (g.thumb_radius <= 0) return;
  cairo_save(cr);
  stroke_segment(cr, g.start_x, g.start_y, g.end_x, g.end_y, g.track_thickness, def.track);
  // Covers the first stroke from the minimum's end to the thumb, so it has to come second.
  stroke_segment(cr, g.start_x, g.start_y, g.thumb_x, g.thumb_y, g.track_thickness, def.thumb);
  // The thumb: a soft shadow, a light rim that keeps it apart from the track, the knob.
  const double r = g.thumb_radius;
  const double rim = std::clamp(r * 0.12, 1.0, 3.0);
  // The shadow is shifted down by as much as its radius shrinks, so its lower edge just reaches
  // the thumb's full radius. For r = 10 the rim is 1.2: the shadow has radius 9.4, the light disc
  // 8.8 and the knob 7.6.
  fill_circle(cr, g.thumb_x, g.thumb_y + rim * 0.5, r - rim * 0.5, {0, 0, 0, 60});
  // The white takes the thumb's own alpha, so mixing changes only the colour: a channel of 100
  // becomes 100 + 155 * 0.85 = 231.75, rounded to 232.
  fill_circle(cr, g.thumb_x, g.thumb_y, r - rim,
              mix(def.thumb, {255, 255, 255, def.thumb.a}, 0.85));
  fill_circle(cr, g.thumb_x, g.thumb_y, r - 2 * rim, def.thumb);
  cairo_restore(cr);
}

void ControlPainter::paint_field(cairo_t* cr, const scene::Clip& field, bool focused,
                                 bool with_text) const {
  const scene::TextFieldDef& def = *field.symbol().field;
  const double width = std::max(def.width, 0.0), height = std::max(def.height, 0.0);
  if (width <= 0 || height <= 0) return;
  cairo_save(cr);
  if (def.background) {
    cairo_rectangle(cr, 0, 0, width, height);
    set_source_color(cr, *def.background);
    cairo_fill(cr);
  }

  // The text comes before the border so that glyphs reaching the edge do not cover it.
  if (with_text) paint_field_text(cr, field, focused);

  if (def.border) {
    // A line one unit wide lies half on each side of its path, so the inset of 0.5 keeps the whole
    // border inside the box.
    cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
    cairo_set_line_width(cr, 1);
    set_source_color(cr, *def.border);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void ControlPainter::paint_field_text(cairo_t* cr, const scene::Clip& field, bool focused) const {
  const scene::TextFieldDef& def = *field.symbol().field;
  const double width = std::max(def.width, 0.0), height = std::max(def.height, 0.0);
  const bool input = field.symbol().kind == scene::SymbolKind::Input;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  // An input field is a box to type in: its one line sits in the middle of the box, clear of
  // the border.
  const double gutter = input ? std::max(kGutter, std::min(10.0, height / 4)) : kGutter;
  // An input field of 100 by 24 has a gutter of 6 and an inner width of 88. The floor of 1 matters
  // for narrow text fields, because a width of 0 asks for no wrapping.
  const double inner = std::max(1.0, width - 2 * gutter);
  // Text fields wrap at their box; input fields hold one line that scrolls.
  const auto layout = m_text.make(def.style, field.text(), input ? 0 : inner);
  double x = gutter;
  double top = kGutter;
  TextLayout::Caret caret;
  if (input) {
    // The caret stands after the last character.
    caret = layout->caret_at(layout->text().size());
    const TextLayout::Box logical = layout->logical();
    top = std::max(0.0, (height - logical.height) / 2);
    if (logical.width <= inner) {
      if (def.style.align == scene::TextAlign::Center) x += (inner - logical.width) / 2;
      if (def.style.align == scene::TextAlign::Right) x += inner - logical.width;
    } else if (focused) {
      // A line longer than the box shows its end while it is being typed.
      x += inner - std::max(logical.width, caret.x);
    }
  }
  set_source_color(cr, def.style.color);
  layout->draw(cr, x, top);
  if (input && focused) {
    const double caret_width = std::max(1.0, def.style.size / 16);
    const double cx = x + caret.x;
    // Held back from the right edge, where the clip would cut the caret off.
    cairo_rectangle(cr, std::min(cx, width - caret_width), top + caret.y, caret_width,
                    caret.height);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

bool ControlPainter::extent(const scene::Clip& control, scene::Box& box) const {
  box = {};
  return control_box(control, box.width, box.height);
}

bool ControlPainter::contains(cairo_t* cr, const scene::Clip& control, double x, double y) const {
  double width = 0, height = 0;
  if (!control_box(control, width, height)) return false;
  // Taking the point into the control's space lets a turned or scaled control be tested as a plain
  // rectangle. The right and bottom edges are outside.
  cairo_device_to_user(cr, &x, &y);
  return x >= 0 && y >= 0 && x < width && y < height;
}

}  // namespace render
