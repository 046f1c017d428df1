/*
 * Shapes a text with HarfBuzz, breaks it into lines, and then draws it, measures it and maps
 * between byte indices and caret positions. The constructor does all the layout in a fixed order:
 * it strips the marks, shapes the spans into glyphs along one endless pen line, breaks each
 * paragraph, places the lines and gathers their glyphs for cairo. Each step reads what the ones
 * before it stored, so they cannot be swapped. The public methods only read the finished layout.
 */
#include "render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"

namespace render {

namespace {

// Room for rounding when a line just fits its width.
constexpr double kFitSlack = 1e-6;

// The text without its ** marks, and the spans it falls into: highlighted or not.
struct Marked {
  std::string plain;
  std::vector<std::pair<std::size_t, bool>> starts;  // where each span starts, and its kind
};

Marked strip_marks(const std::string& text, bool with_marks) {
  Marked out;
  // There is at least one span from the start, so back() below is valid even for an empty text.
  out.starts.push_back({0, false});
  if (!with_marks) {
    out.plain = text;
    return out;
  }
  bool inside = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // At the last byte this compares a single character, so a lone asterisk there stays in the
    // text.
    if (text.compare(i, 2, "**") == 0) {
      inside = !inside;
      // A mark met while the current span is still empty changes that span's kind instead of
      // leaving an empty one behind. "a**b**" becomes "ab" with spans at 0 (plain), 1
      // (highlighted) and 2 (plain, empty); shape() skips the last.
      if (out.starts.back().first == out.plain.size())
        out.starts.back().second = inside;
      else
        out.starts.push_back({out.plain.size(), inside});
      ++i;
      continue;
    }
    out.plain += text[i];
  }
  return out;
}

// Made on the first call and kept until the process ends, so all layouts draw with the same
// options.
const cairo_font_options_t* drawing_options() {
  // Greyscale antialiasing, no hinting, positions unrounded: the same pixels at every scale
  // and on every device.
  static cairo_font_options_t* const options = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
  }();
  return options;
}

// Whether a line may break after the character `c`.
bool breaks_after(char32_t c) {
  return c == ' ' || c == '-' || c == 0x2010 || c == 0x2013 || c == 0x2014;
}

}  // namespace

// A `wrap_width` of 0 or less means no wrapping. Sizes below 1 are raised to 1, which keeps the
// glyph scale above 0.
TextLayout::TextLayout(const FontSet& fonts, const scene::TextStyle& style, std::string_view text,
                       double wrap_width)
    : m_size(std::max(1.0, style.size)) {
  // Bad bytes are replaced before anything else, since spans, clusters and lines all hold byte
  // indices into the cleaned text. Without a highlight colour the asterisks are ordinary
  // characters.
  Marked marked = strip_marks(base::valid_utf8(text), style.highlight.has_value());
  m_text = std::move(marked.plain);
  std::vector<Span> spans;
  for (std::size_t i = 0; i < marked.starts.size(); ++i) {
    const std::size_t end =
        i + 1 < marked.starts.size() ? marked.starts[i + 1].first : m_text.size();
    spans.push_back({marked.starts[i].first, end, marked.starts[i].second});
  }
  shape(spans, style, fonts);

  // Paragraphs end at newlines; each breaks into lines of its own.
  std::size_t begin = 0, glyph = 0;
  // The body runs at least once, so even an empty text has a line; caret_at() and index_at() rely
  // on that. A text that ends in a newline gets an empty last line.
  while (true) {
    std::size_t end = m_text.find('\n', begin);
    if (end == std::string::npos) end = m_text.size();
    // Finding the paragraph's glyphs by a forward scan needs clusters that rise in text order, as
    // left-to-right shaping gives them.
    std::size_t last = glyph;
    while (last < m_glyphs.size() && m_glyphs[last].cluster < end) ++last;
    break_paragraph(begin, end, glyph, last, wrap_width);
    if (end == m_text.size()) break;
    // The newline's own glyph belongs to no line.
    while (last < m_glyphs.size() && m_glyphs[last].cluster <= end) ++last;
    begin = end + 1;
    glyph = last;
  }
  place_lines(style.align, wrap_width);
  make_segments();
}

// Appends the glyphs of all spans to m_glyphs. The pen runs on through spans and newlines and is
// not reset per line; a line subtracts its `origin` to get positions of its own.
void TextLayout::shape(const std::vector<Span>& spans, const scene::TextStyle& style,
                       const FontSet& fonts) {
  const FontFace* base = fonts.pick(style.font, style.bold, style.italic);
  // The base face alone sets the line metrics, so lines with highlighted spans are as tall as the
  // others. Without a face both metrics stay 0.
  if (base) {
    m_ascent = base->ascent() * m_size;
    m_line_height = (base->ascent() + base->descent()) * m_size;
  }
  hb_buffer_t* buffer = hb_buffer_create();
  double pen = 0;
  for (const Span& span : spans) {
    const FontFace* face = span.highlighted ? fonts.pick(style.font, true, style.italic) : base;
    if (!face || span.begin == span.end) continue;
    const int run = static_cast<int>(m_runs.size());
    m_runs.push_back({face, span.highlighted ? style.highlight : std::nullopt});

    hb_buffer_clear_contents(buffer);
    // The whole text goes in as context, so that shaping at a span's edge sees its neighbours.
    hb_buffer_add_utf8(buffer, m_text.data(), static_cast<int>(m_text.size()),
                       static_cast<unsigned>(span.begin), static_cast<int>(span.end - span.begin));
    // Clearing the buffer also drops direction, script and language, so they are set again for
    // each span.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    hb_shape(face->shaper(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // From font units to pixels: at size 16 with 2048 units per em, an advance of 1024 becomes 8
    // pixels.
    const double scale = m_size / face->units_per_em();
    for (unsigned i = 0; i < count; ++i) {
      Glyph g;
      g.id = info[i].codepoint;
      // HarfBuzz counts clusters from the start of the whole text passed in, not from the span, so
      // this is directly an index into m_text.
      g.cluster = info[i].cluster;
      g.pen = pen;
      g.x_offset = pos[i].x_offset * scale;
      g.y_offset = pos[i].y_offset * scale;
      g.advance = pos[i].x_advance * scale;
      g.run = run;
      pen += g.advance;
      m_glyphs.push_back(g);
    }
  }
  hb_buffer_destroy(buffer);
}

// Fills lines greedily: a line takes units until one no longer fits, then ends after its last
// break opportunity. With characters 10 wide and a wrap width of 45, "ab cdef" overflows at "d"
// (50) and goes back to give "ab " and "cdef".
void TextLayout::break_paragraph(std::size_t begin, std::size_t end, std::size_t first,
                                 std::size_t last, double wrap_width) {
  // The units a line breaks between: the glyphs of one character (or of a ligature).
  struct Unit {
    std::size_t first, last;  // glyphs
    std::size_t begin;        // byte
    double left, right;       // pen positions
    bool space, break_after;
  };
  std::vector<Unit> units;
  for (std::size_t g = first; g < last;) {
    Unit u{g, g, m_glyphs[g].cluster, m_glyphs[g].pen, m_glyphs[g].pen, false, false};
    // Takes at least the glyph at `g`, whose cluster is the unit's own, so the outer loop moves
    // on. A base letter and its accents share a cluster and stay on one line.
    while (u.last < last && m_glyphs[u.last].cluster == u.begin)
      u.right += m_glyphs[u.last++].advance;
    std::size_t at = u.begin;
    const char32_t c = base::next_utf8(m_text, at);
    u.space = c == ' ';
    u.break_after = breaks_after(c);
    units.push_back(u);
    g = u.last;
  }

  // Adds the line of units `from` up to but not including `to`. `soft` marks a line ended by
  // wrapping, not by the paragraph's end. Hanging spaces stay in its byte and glyph ranges, so the
  // next line begins exactly where this one ends.
  const auto add_line = [&](std::size_t from, std::size_t to, bool soft) {
    Line line;
    line.begin = units[from].begin;
    line.end = to < units.size() ? units[to].begin : end;
    line.first = units[from].first;
    line.last = to < units.size() ? units[to].first : last;
    line.origin = units[from].left;
    // Spaces where a line wraps hang past its end: they take no room in its width.
    std::size_t visible = to;
    if (soft)
      while (visible > from && units[visible - 1].space) --visible;
    line.width = visible > from ? units[visible - 1].right - line.origin : 0;
    m_lines.push_back(line);
  };

  // An empty paragraph still gets a line, so a blank line takes up height and a caret can stand on
  // it.
  if (units.empty()) {
    Line line;
    line.begin = line.end = begin;
    line.first = line.last = first;
    m_lines.push_back(line);
    return;
  }
  std::size_t start = 0;
  while (start < units.size()) {
    std::size_t stop = units.size();
    if (wrap_width > 0) {
      std::size_t opportunity = start;  // the unit after the last break opportunity
      for (std::size_t u = start; u < units.size(); ++u) {
        // A space never overflows, so a run of them at the edge hangs there instead of starting
        // the next line.
        const bool overflows =
            !units[u].space && units[u].right - units[start].left > wrap_width + kFitSlack;
        if (overflows) {
          // With no opportunity on this line the word is cut before unit `u`: at 10 per character
          // and a width of 25, "abcdef" gives "ab", "cd", "ef". A first unit that is too wide by
          // itself is taken anyway, or the outer loop would never end.
          if (opportunity > start)
            stop = opportunity;
          else
            stop = std::max(u, start + 1);  // a word longer than the line breaks inside
          break;
        }
        if (units[u].break_after && u + 1 < units.size()) opportunity = u + 1;
      }
    }
    add_line(start, stop, stop < units.size());
    start = stop;
  }
}

void TextLayout::place_lines(scene::TextAlign align, double wrap_width) {
  double widest = 0;
  for (const Line& line : m_lines) widest = std::max(widest, line.width);
  const double room = wrap_width > 0 ? wrap_width : widest;
  double left = room, right = 0;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    Line& line = m_lines[i];
    line.top = static_cast<double>(i) * m_line_height;
    line.baseline = line.top + m_ascent;
    if (align == scene::TextAlign::Center) line.x = (room - line.width) / 2;
    if (align == scene::TextAlign::Right) line.x = room - line.width;
    left = std::min(left, line.x);
    right = std::max(right, line.x + line.width);
  }
  if (right < left) left = right = 0;
  m_logical = {left, 0, right - left, static_cast<double>(m_lines.size()) * m_line_height};
}

// Starts a new segment at each line and wherever the run changes, since draw() sets one face and
// colour per segment.
void TextLayout::make_segments() {
  for (const Line& line : m_lines) {
    for (std::size_t k = line.first; k < line.last; ++k) {
      const Glyph& g = m_glyphs[k];
      if (m_segments.empty() || m_segments.back().run != g.run || k == line.first)
        m_segments.push_back({g.run, {}});
      // HarfBuzz offsets point up while cairo's y grows downwards, hence the minus.
      m_segments.back().glyphs.push_back({g.id, glyph_x(line, g), line.baseline - g.y_offset});
    }
  }
}

// Rounds the edges, not the size: x 10.4 with width 20.3 covers 10 to 31, so the width is 21.
TextLayout::Box TextLayout::pixel_extents() const {
  const double x0 = std::floor(m_logical.x), y0 = std::floor(m_logical.y);
  const double x1 = std::ceil(m_logical.x + m_logical.width);
  const double y1 = std::ceil(m_logical.y + m_logical.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

TextLayout::Box TextLayout::ink() const {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const Line& line : m_lines) {
    for (std::size_t k = line.first; k < line.last; ++k) {
      const Glyph& g = m_glyphs[k];
      const FontFace& face = *m_runs[static_cast<std::size_t>(g.run)].face;
      hb_glyph_extents_t e{};
      if (!hb_font_get_glyph_extents(face.shaper(), g.id, &e) || e.width == 0 || e.height == 0)
        continue;
      const double scale = m_size / face.units_per_em();
      const double left = glyph_x(line, g) + e.x_bearing * scale;
      const double top = line.baseline - g.y_offset - e.y_bearing * scale;
      // HarfBuzz gives the extent's height as negative, downwards from the top bearing, so
      // subtracting it moves down to the bottom.
      const double right = left + e.width * scale, bottom = top - e.height * scale;
      // The first painting glyph sets the box; starting from the zeros would stretch it to the
      // layout's corner.
      if (!any) x0 = left, y0 = top, x1 = right, y1 = bottom, any = true;
      x0 = std::min(x0, left), y0 = std::min(y0, top);
      x1 = std::max(x1, right), y1 = std::max(y1, bottom);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void TextLayout::draw(cairo_t* cr, double x, double y) const {
  if (m_segments.empty()) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_set_font_options(cr, drawing_options());
  cairo_set_font_size(cr, m_size);
  for (const Segment& segment : m_segments) {
    const Run& run = m_runs[static_cast<std::size_t>(segment.run)];
    cairo_set_font_face(cr, run.face->drawing_face());
    if (run.color) {
      // Saved per coloured run, so that the next plain segment is drawn in the caller's source
      // again.
      cairo_save(cr);
      cairo_set_source_rgba(cr, run.color->r / 255.0, run.color->g / 255.0, run.color->b / 255.0,
                            run.color->a / 255.0);
    }
    cairo_show_glyphs(cr, segment.glyphs.data(), static_cast<int>(segment.glyphs.size()));
    if (run.color) cairo_restore(cr);
  }
  cairo_restore(cr);
}

// Measured from the line's start. An index past the line's last glyph gives the position after
// that glyph, hanging spaces included.
double TextLayout::pen_at(const Line& line, std::size_t index) const {
  for (std::size_t k = line.first; k < line.last; ++k)
    if (m_glyphs[k].cluster >= index) return m_glyphs[k].pen - line.origin;
  if (line.last == line.first) return 0;
  const Glyph& g = m_glyphs[line.last - 1];
  return g.pen + g.advance - line.origin;
}

TextLayout::Caret TextLayout::caret_at(std::size_t index) const {
  index = std::min(index, m_text.size());
  // An index inside a character means that character's start.
  while (index > 0 && index < m_text.size() &&
         (static_cast<unsigned char>(m_text[index]) & 0xC0) == 0x80)
    --index;
  const Line* at = &m_lines.back();
  // The first line that reaches the index wins. Where a line wraps, its end equals the next one's
  // begin, so the caret stands at the end of the upper line; after a newline the index is past
  // `end` and falls to the next line.
  for (const Line& line : m_lines)
    if (index <= line.end) {
      at = &line;
      break;
    }
  return {at->x + pen_at(*at, index), at->top, m_line_height};
}

// A point above the layout counts as on the first line, one below as on the last. The candidates
// are the line's start and the right edge of each cluster: with characters 10 wide from 0, x = 14
// is 14, 4 and 6 away from the first three, so the index is 1. A tie keeps the earlier one.
std::size_t TextLayout::index_at(double x, double y) const {
  std::size_t row = 0;
  if (m_line_height > 0 && y > 0)
    row = std::min(m_lines.size() - 1, static_cast<std::size_t>(y / m_line_height));
  const Line& line = m_lines[row];
  std::size_t best = line.begin;
  double best_distance = std::abs(x - line.x);
  for (std::size_t k = line.first; k < line.last; ++k) {
    const Glyph& g = m_glyphs[k];
    const std::size_t next = k + 1 < line.last ? m_glyphs[k + 1].cluster : line.end;
    // Of several glyphs in one cluster only the last offers a position, as no caret stands between
    // them.
    if (next == g.cluster) continue;
    const double distance = std::abs(x - (line.x + g.pen + g.advance - line.origin));
    if (distance < best_distance) best = next, best_distance = distance;
  }
  return best;
}

}  // namespace render
