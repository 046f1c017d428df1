#pragma once

// One text shaped and broken into lines in one style: what is measured is what is drawn.
//
// The text is UTF-8, any bad byte shown as U+FFFD. With the style's highlight colour, spans
// written between ** and ** are bold in that colour (an unpaired mark runs to the end). Lines
// break at a newline, and, given a wrap width, after a space or a hyphen; a word longer than a
// line breaks between its characters. Lines are aligned within the wrap width, or without one
// within the widest line. Positions are in pixels from the layout's top left, the first line's
// top at 0; glyphs sit at fractional positions, unhinted, as on every device alike.

#include <cairo.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/font_set.h"
#include "scene/library.h"

namespace render {

class TextLayout {
 public:
  struct Box {
    double x = 0, y = 0, width = 0, height = 0;
  };
  struct Caret {
    double x = 0, y = 0, height = 0;
  };

  TextLayout(const FontSet& fonts, const scene::TextStyle& style, std::string_view text,
             double wrap_width);

  // The text as drawn: valid UTF-8 without its ** marks. Byte indices below are into it.
  const std::string& text() const { return m_text; }
  std::size_t line_count() const { return m_lines.size(); }
  // The text of line `i`, without the newline that ends it.
  std::string_view line_text(std::size_t i) const {
    return std::string_view(m_text).substr(m_lines[i].begin, m_lines[i].end - m_lines[i].begin);
  }
  // Where line `i` starts across the layout and how wide its glyphs are.
  double line_x(std::size_t i) const { return m_lines[i].x; }
  double line_width(std::size_t i) const { return m_lines[i].width; }
  double line_height() const { return m_line_height; }
  // The box of all lines, each as wide as its glyphs' advances (a space where a line wraps
  // hangs outside it) and one line height tall.
  Box logical() const { return m_logical; }
  // logical() on whole pixels, grown outwards.
  Box pixel_extents() const;
  // The box of what the glyphs paint (their outlines' bounds); empty for a text of spaces.
  Box ink() const;

  // Draws the glyphs with the layout's top left at (x, y) of user space, in the current source,
  // but for highlighted spans, which bring their own colour.
  void draw(cairo_t* cr, double x = 0, double y = 0) const;

  // Where a caret stands before the character at byte `index` (the text's size: after the
  // last one); an index inside a character counts as that character's start.
  Caret caret_at(std::size_t index) const;
  // The byte index of the caret position nearest to (x, y).
  std::size_t index_at(double x, double y) const;

 private:
  struct Glyph {
    unsigned id = 0;
    std::size_t cluster = 0;  // the byte index of its character
    double pen = 0;           // the pen position before it, from the text's start
    double x_offset = 0, y_offset = 0, advance = 0;
    int run = 0;  // index into m_runs
  };
  // A span of the text in one face and colour.
  struct Run {
    const FontFace* face = nullptr;
    std::optional<scene::Color> color;  // nothing: the current source
  };
  // Glyphs of one run on one line, placed from the layout's top left, ready for cairo.
  struct Segment {
    int run = 0;
    std::vector<cairo_glyph_t> glyphs;
  };
  struct Line {
    std::size_t begin = 0, end = 0;   // byte range, without its newline
    std::size_t first = 0, last = 0;  // glyph range
    double origin = 0;                // the pen position where the line starts
    double x = 0, top = 0, width = 0, baseline = 0;
  };

  struct Span {
    std::size_t begin = 0, end = 0;
    bool highlighted = false;
  };

  void shape(const std::vector<Span>& spans, const scene::TextStyle& style, const FontSet& fonts);
  void break_paragraph(std::size_t begin, std::size_t end, std::size_t first, std::size_t last,
                       double wrap_width);
  void place_lines(scene::TextAlign align, double wrap_width);
  void make_segments();
  // Where glyph `g` of `line` is drawn across the layout.
  static double glyph_x(const Line& line, const Glyph& g) {
    return line.x + g.pen - line.origin + g.x_offset;
  }
  // The pen position at byte `index` within `line`.
  double pen_at(const Line& line, std::size_t index) const;

  std::string m_text;
  double m_size = 0;
  double m_line_height = 0, m_ascent = 0;
  std::vector<Run> m_runs;
  std::vector<Glyph> m_glyphs;  // in text order
  std::vector<Line> m_lines;
  std::vector<Segment> m_segments;
  Box m_logical;
};

}  // namespace render
