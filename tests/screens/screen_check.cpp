#include "screen_check.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "contrast.h"
#include "render/clip_items.h"
#include "render/hit_test.h"

namespace screens {

namespace {

// A box in stage pixels, from (x0, y0) to (x1, y1).
struct StageBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
  bool empty() const { return !(x1 > x0 && y1 > y0); }
  bool holds(const StageBox& b) const {
    constexpr double kSlack = 0.5;  // antialiased edges
    return x0 <= b.x0 + kSlack && y0 <= b.y0 + kSlack && x1 >= b.x1 - kSlack && y1 >= b.y1 - kSlack;
  }
  void add(const StageBox& b) {
    if (b.empty()) return;
    if (empty()) {
      *this = b;
      return;
    }
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
  }
  StageBox meet(const StageBox& b) const {
    return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
  }
};

// `box` in the space that `matrix` maps to the stage: the stage box around its four corners.
StageBox to_stage(const cairo_matrix_t& matrix, const scene::Box& box) {
  StageBox out{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (double x : {box.x, box.x + box.width})
    for (double y : {box.y, box.y + box.height}) {
      double sx = x, sy = y;
      cairo_matrix_transform_point(&matrix, &sx, &sy);
      out.x0 = std::min(out.x0, sx), out.y0 = std::min(out.y0, sy);
      out.x1 = std::max(out.x1, sx), out.y1 = std::max(out.y1, sy);
    }
  return out;
}

// A clip's own colour transform and fade, as the renderer applies them to the clip as a whole.
struct Group {
  const std::optional<scene::Tint>* tint;
  double alpha;
};

// A colour as it is laid over what lies behind it: its colour and its opacity (0..1).
struct Ink {
  scene::Color color;
  double alpha = 1;
};

// `color`, faded by `alpha`, through the clips around it from the innermost out: each tints
// what it holds, then fades it.
Ink seen_through(scene::Color color, double alpha, const std::vector<Group>& groups) {
  Ink ink{color, alpha * color.a / 255.0};
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
    if (*g->tint) {
      scene::Color in = ink.color;
      in.a = static_cast<std::uint8_t>(std::lround(std::clamp(ink.alpha, 0.0, 1.0) * 255));
      ink.color = (*g->tint)->apply(in);
      ink.alpha = ink.color.a / 255.0;
    }
    ink.alpha *= g->alpha;
  }
  ink.color.a = 255;
  return ink;
}

scene::Color over(const Ink& ink, const scene::Color& behind) {
  auto channel = [a = std::clamp(ink.alpha, 0.0, 1.0)](std::uint8_t top, std::uint8_t bottom) {
    return static_cast<std::uint8_t>(std::lround(top * a + bottom * (1 - a)));
  };
  return {channel(ink.color.r, behind.r), channel(ink.color.g, behind.g),
          channel(ink.color.b, behind.b), 255};
}

struct TextItem {
  std::string path;
  std::string label;
  Ink ink;
  std::optional<Ink> highlight;  // the colour of its marked spans, which are bold
  double size = 0;               // in stage pixels
  bool bold = false;
  StageBox box;  // where it may ink
  int order = 0;
};

struct Cover {
  StageBox box;
  int order = 0;
};

// A clip that takes taps, and the matrix that maps its space to the stage.
struct Target {
  const scene::Clip* clip;
  cairo_matrix_t matrix;
};

// The text as a report names it: one line, without marks, cut short.
std::string label_of(std::string_view text) {
  constexpr std::size_t kMost = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "**") == 0) {
      ++i;
      continue;
    }
    const char c = text[i];
    if (c == '\n' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (out.size() > kMost) {
    std::size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out = out.substr(0, cut) + "…";
  }
  return "text \"" + out + "\"";
}

std::string stage_path(const scene::Scene& scene, const scene::Clip& clip) {
  const std::string path = scene.path_of(clip);
  return path == "/" ? path : "/" + path;
}

// A drawing is named by its item number in its clip, as `find` names unnamed children.
std::string drawing_path(const scene::Scene& scene, const scene::Clip& clip, int item) {
  std::string path = stage_path(scene, clip);
  if (path != "/") path += '/';
  return path + "[" + std::to_string(item + 1) + "]";
}

bool takes_taps(const scene::Clip& clip) {
  const scene::SymbolKind kind = clip.symbol().kind;
  return clip.is_button() || kind == scene::SymbolKind::Input ||
         kind == scene::SymbolKind::Slider || clip.hand_cursor() ||
         clip.handler_count(scene::Event::Click) > 0;
}

std::string target_kind(const scene::Clip& clip) {
  switch (clip.symbol().kind) {
    case scene::SymbolKind::Button:
      return "button";
    case scene::SymbolKind::Input:
      return "input field";
    case scene::SymbolKind::Slider:
      return "slider";
    case scene::SymbolKind::Clip:
    case scene::SymbolKind::Text:
      break;
  }
  return "clip";
}

std::string floor_to(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::floor(value * scale) / scale);
  return buf;
}

std::string limit_text(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}

class ScreenWalk {
 public:
  ScreenWalk(const scene::Scene& scene, render::Renderer& renderer)
      : m_scene(scene),
        m_renderer(renderer),
        m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
        m_cr(cairo_create(m_surface)) {}
  ~ScreenWalk() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  ScreenWalk(const ScreenWalk&) = delete;
  ScreenWalk& operator=(const ScreenWalk&) = delete;

  std::vector<Measure> run() {
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    std::vector<Group> groups;
    walk(m_scene.root(), identity, scene::Transform{}, groups, false);

    std::vector<Measure> out;
    check_texts(out);
    for (const Target& target : m_targets) check_target(target, out);
    return out;
  }

 private:
  // Walks what the renderer draws, in its order: `parent` maps the parent's space to the stage,
  // `at` places the clip in it; `groups` are the clips around it, outermost first.
  void walk(const scene::Clip& clip, const cairo_matrix_t& parent, const scene::Transform& at,
            std::vector<Group>& groups, bool switched_off) {
    if (!clip.visible() || !(at.alpha > 0)) return;
    cairo_matrix_t matrix;
    if (!render::placed_matrix(parent, at, matrix)) return;
    groups.push_back({&clip.tint(), std::min(at.alpha, 1.0)});
    const bool taps = takes_taps(clip);
    switched_off = switched_off || (taps && !clip.mouse_enabled());
    if (taps) m_targets.push_back({&clip, matrix});

    const scene::SymbolDef& symbol = clip.symbol();
    if (symbol.field) {
      walk_field(clip, matrix, groups, switched_off);
    } else if (!symbol.slider) {
      const auto items = render::present_items(clip);
      for (const render::PresentItem& item : items) {
        if (item.child) {
          walk(*item.child, matrix, item.transform, groups, switched_off);
          continue;
        }
        cairo_matrix_t placed;
        const double alpha = std::min(item.transform.alpha, 1.0);
        if (!(alpha > 0) || !render::placed_matrix(matrix, item.transform, placed)) continue;
        walk_drawing(clip, *item.placement, placed, alpha, groups, switched_off);
      }
    }
    groups.pop_back();
  }

  void walk_field(const scene::Clip& field, const cairo_matrix_t& matrix,
                  const std::vector<Group>& groups, bool switched_off) {
    const scene::TextFieldDef& def = *field.symbol().field;
    const StageBox box = to_stage(matrix, {0, 0, def.width, def.height});
    ++m_order;
    if (def.background && def.background->a > 0 && upright(matrix))
      m_covers.push_back({box, m_order});
    ++m_order;
    if (switched_off || field.text().empty()) return;
    TextItem text;
    text.path = stage_path(m_scene, field);
    text.label = label_of(field.text());
    text.ink = seen_through(def.style.color, 1, groups);
    if (def.style.highlight) text.highlight = seen_through(*def.style.highlight, 1, groups);
    text.size = def.style.size * scale_of(matrix);
    text.bold = def.style.bold;
    text.box = box;
    text.order = m_order;
    m_texts.push_back(std::move(text));
  }

  void walk_drawing(const scene::Clip& clip, const scene::Placement& placement,
                    const cairo_matrix_t& matrix, double alpha, const std::vector<Group>& groups,
                    bool switched_off) {
    const scene::Visual& visual = *placement.visual;
    ++m_order;
    if (visual.kind == scene::Visual::Kind::Shape) {
      const scene::Shape& shape = visual.shape;
      if (shape.kind == scene::ShapeKind::Rect && shape.fill && shape.fill->a > 0 &&
          upright(matrix))
        m_covers.push_back({to_stage(matrix, {0, 0, shape.width, shape.height}), m_order});
      return;
    }
    if (visual.kind != scene::Visual::Kind::Text || switched_off) return;
    const int item = static_cast<int>(&placement - clip.symbol().items.data());
    TextItem text;
    text.path = drawing_path(m_scene, clip, item);
    text.label = label_of(visual.text);
    text.ink = seen_through(visual.style.color, alpha, groups);
    if (visual.style.highlight)
      text.highlight = seen_through(*visual.style.highlight, alpha, groups);
    text.size = visual.style.size * scale_of(matrix);
    text.bold = visual.style.bold;
    const render::TextLayout::Box ink = m_renderer.text_layouts().static_text(visual).ink();
    constexpr double kEdge = 1;  // antialiasing reaches a pixel beyond the ink
    text.box = to_stage(
        matrix, {ink.x - kEdge, ink.y - kEdge, ink.width + 2 * kEdge, ink.height + 2 * kEdge});
    text.order = m_order;
    m_texts.push_back(std::move(text));
  }

  static bool upright(const cairo_matrix_t& m) { return m.xy == 0 && m.yx == 0; }
  static double scale_of(const cairo_matrix_t& m) {
    return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
  }

  bool covered(const TextItem& text) const {
    return std::any_of(m_covers.begin(), m_covers.end(), [&](const Cover& c) {
      return c.order > text.order && c.box.holds(text.box);
    });
  }

  void check_texts(std::vector<Measure>& out) {
    if (m_texts.empty()) return;
    render::Framebuffer with = m_renderer.make_framebuffer();
    render::Framebuffer without = m_renderer.make_framebuffer();
    m_renderer.draw(m_scene, with);
    m_renderer.set_text_shown(false);
    m_renderer.draw(m_scene, without);
    m_renderer.set_text_shown(true);
    const StageBox stage{0, 0, static_cast<double>(with.width()),
                         static_cast<double>(with.height())};
    for (const TextItem& text : m_texts) {
      if (covered(text)) continue;
      const StageBox box = text.box.meet(stage);
      std::vector<scene::Color> behind;
      for (int y = static_cast<int>(std::floor(box.y0)); y < std::ceil(box.y1); ++y)
        for (int x = static_cast<int>(std::floor(box.x0)); x < std::ceil(box.x1); ++x)
          if (!(with.pixel(x, y) == without.pixel(x, y))) behind.push_back(without.pixel(x, y));
      if (behind.empty()) continue;  // nothing of it shows
      check_contrast(text, text.ink, text.bold, behind, "", out);
      if (text.highlight) check_contrast(text, *text.highlight, true, behind, " marked", out);
    }
  }

  void check_contrast(const TextItem& text, const Ink& ink, bool bold,
                      const std::vector<scene::Color>& behind, const std::string& part,
                      std::vector<Measure>& out) const {
    std::vector<double> ratios;
    ratios.reserve(behind.size());
    for (const scene::Color& b : behind) ratios.push_back(contrast_ratio(over(ink, b), b));
    // The ratio that nine in ten inked pixels reach: a stray edge of a shape behind one glyph
    // does not decide, a text half on a light and half on a dark ground fails.
    const auto at = ratios.begin() + static_cast<std::ptrdiff_t>((ratios.size() - 1) / 10);
    std::nth_element(ratios.begin(), at, ratios.end());
    const bool large = text.size >= kLargeTextSize || (bold && text.size >= kLargeBoldTextSize);
    const double limit = large ? kMinLargeTextContrast : kMinTextContrast;
    const bool passes = *at >= limit;
    out.push_back({text.path + " " + text.label + part + ": contrast " + floor_to(*at, 2) +
                       (passes ? " >= " : " < ") + limit_text(limit),
                   passes});
  }

  // The box of everything of `clip` that hit testing hits, by its rules: hidden clips and
  // clips that do not take the mouse are passed over, items faded to nothing are not hit, a
  // crop box bounds what is inside it.
  StageBox hit_extent(const scene::Clip& clip, const cairo_matrix_t& matrix) {
    StageBox out;
    if (!clip.visible() || !clip.mouse_enabled()) return out;
    scene::Box box;
    if (clip.symbol().field || clip.symbol().slider) {
      if (m_renderer.controls().extent(clip, box)) out = to_stage(matrix, box);
      return out;
    }
    for (const render::PresentItem& item : render::present_items(clip)) {
      cairo_matrix_t placed;
      if (!(item.transform.alpha > 0) || !render::placed_matrix(matrix, item.transform, placed))
        continue;
      if (item.child) {
        out.add(hit_extent(*item.child, placed));
        continue;
      }
      cairo_set_matrix(m_cr, &placed);
      if (m_renderer.visuals().extent(m_cr, *item.placement->visual, box))
        out.add(to_stage(placed, box));
    }
    if (const auto& crop = clip.symbol().crop) out = out.meet(to_stage(matrix, *crop));
    return out;
  }

  static bool inside(const scene::Clip* hit, const scene::Clip& clip) {
    for (const scene::Clip* c = hit; c; c = c->parent())
      if (c == &clip) return true;
    return false;
  }

  void check_target(const Target& target, std::vector<Measure>& out) {
    const scene::Clip& clip = *target.clip;
    const StageBox box = hit_extent(clip, target.matrix);
    if (box.empty()) return;
    // A few taps spread over the box tell whether anything of it can be reached: not when it
    // lies under a panel, or in a plain button that takes the taps itself.
    constexpr int kProbes = 5;
    bool reached = false;
    for (int i = 0; i < kProbes && !reached; ++i)
      for (int j = 0; j < kProbes && !reached; ++j) {
        const double x = box.x0 + (i + 0.5) * box.width() / kProbes;
        const double y = box.y0 + (j + 0.5) * box.height() / kProbes;
        reached = inside(render::hit_test(m_scene, m_renderer, x, y), clip);
      }
    if (!reached) return;
    constexpr double kSlack = 0.01;  // an ellipse's extents come out a hair short of its box
    const bool passes =
        box.width() + kSlack >= kMinTargetSize && box.height() + kSlack >= kMinTargetSize;
    // Whole pixels, rounded down, so that a target just short of the limit does not read as it.
    auto pixels = [](double v) { return std::to_string(static_cast<int>(std::floor(v + kSlack))); };
    const std::string size = pixels(box.width()) + "x" + pixels(box.height());
    const std::string limit = limit_text(kMinTargetSize) + "x" + limit_text(kMinTargetSize);
    out.push_back({stage_path(m_scene, clip) + " " + target_kind(clip) + ": target " + size +
                       (passes ? " >= " : " < ") + limit,
                   passes});
  }

  const scene::Scene& m_scene;
  render::Renderer& m_renderer;
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
  int m_order = 0;
  std::vector<TextItem> m_texts;
  std::vector<Cover> m_covers;
  std::vector<Target> m_targets;
};

}  // namespace

std::vector<Measure> measure_screen(const scene::Scene& scene, render::Renderer& renderer) {
  return ScreenWalk(scene, renderer).run();
}

std::vector<std::string> check_screen(const scene::Scene& scene, render::Renderer& renderer) {
  std::vector<std::string> faults;
  for (Measure& m : measure_screen(scene, renderer))
    if (!m.passes) faults.push_back(std::move(m.line));
  return faults;
}

}  // namespace screens
