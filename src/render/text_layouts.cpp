#include "render/text_layouts.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes of its configuration while parsing it, once per process, when
// pango first loads fonts. The leak checker of sanitizer builds would fail every program that
// draws text, so it is told to overlook leaks from inside fontconfig (its frames are all the
// checker sees of that stack). Every program that draws or measures text links this file; a program
// may hold only one such hook, so further entries belong here too: libdbus, which SDL's video and
// input backends use on Linux, keeps a few buffers until the process ends in the same way.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

namespace render {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

PangoAlignment pango_alignment(scene::TextAlign align) {
  switch (align) {
    case scene::TextAlign::Center:
      return PANGO_ALIGN_CENTER;
    case scene::TextAlign::Right:
      return PANGO_ALIGN_RIGHT;
    case scene::TextAlign::Left:
      break;
  }
  return PANGO_ALIGN_LEFT;
}

}  // namespace

std::string font_families(std::string_view font) {
  const std::string name = lower(font);
  if (name.empty() || name == "sans" || name == "sans-serif") return "DejaVu Sans";
  if (name == "serif") return "DejaVu Serif";
  if (name == "monospace" || name == "mono") return "DejaVu Sans Mono";
  // A family list: fontconfig takes the first one installed. A comma in the name would start
  // another family; the loader's names never hold one, but keep the fallback last anyway.
  std::string list(font);
  std::replace(list.begin(), list.end(), ',', ' ');
  return list + ",DejaVu Sans";
}

TextLayouts::TextLayouts()
    : m_font_map(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT)),
      m_context(pango_font_map_create_context(m_font_map.get())) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(m_context.get(), options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(m_context.get(), FALSE);
}

TextLayouts::~TextLayouts() = default;

namespace {

// The text without its ** marks, with each marked span bold in `colour`. An unpaired mark
// highlights to the end.
void set_highlighted_text(PangoLayout* layout, std::string_view text, const scene::Color& colour) {
  std::string plain;
  PangoAttrList* attrs = pango_attr_list_new();
  bool inside = false;
  std::size_t span_start = 0;
  auto close_span = [&] {
    const auto guint16_of = [](std::uint8_t c) { return static_cast<guint16>(c * 257); };
    PangoAttribute* fg =
        pango_attr_foreground_new(guint16_of(colour.r), guint16_of(colour.g), guint16_of(colour.b));
    PangoAttribute* weight = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
    for (PangoAttribute* a : {fg, weight}) {
      a->start_index = static_cast<guint>(span_start);
      a->end_index = static_cast<guint>(plain.size());
      pango_attr_list_insert(attrs, a);
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "**") == 0) {
      if (inside) close_span();
      inside = !inside;
      span_start = plain.size();
      ++i;
      continue;
    }
    plain += text[i];
  }
  if (inside) close_span();
  pango_layout_set_text(layout, plain.c_str(), -1);
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
}

}  // namespace

GObjectPtr<PangoLayout> TextLayouts::make(const scene::TextStyle& style, std::string_view text,
                                          double wrap_width) const {
  GObjectPtr<PangoLayout> layout(pango_layout_new(m_context.get()));

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, font_families(style.font).c_str());
  pango_font_description_set_absolute_size(font, std::max(1.0, style.size) * PANGO_SCALE);
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);

  if (wrap_width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(wrap_width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout.get(), pango_alignment(style.align));

  // Text typed by the learner or set by the logic may hold bytes that are not UTF-8; pango
  // wants valid text.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  if (style.highlight)
    set_highlighted_text(layout.get(), valid, *style.highlight);
  else
    pango_layout_set_text(layout.get(), valid, -1);
  g_free(valid);
  return layout;
}

TextLayouts::Size TextLayouts::measure(const scene::TextStyle& style, std::string_view text,
                                       double wrap_width) const {
  const auto layout = make(style, text, wrap_width);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  return {static_cast<double>(logical.width), static_cast<double>(logical.height)};
}

PangoLayout* TextLayouts::static_text(const scene::Visual& visual) const {
  auto& slot = m_static[&visual];
  if (!slot) slot = make(visual.style, visual.text, visual.style.width);
  return slot.get();
}

}  // namespace render
