#pragma once

// The bundle's fonts, opened once: each face is shaped by HarfBuzz from the font's own tables
// and drawn by cairo through FreeType. Nothing is looked up on the machine: a text whose family
// the bundle lacks is drawn in the bundle's first family.

#include <cairo.h>
#include <hb.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/asset.h"
#include "scene/library.h"

namespace render {

class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Opens the font in `bytes`; nullptr when FreeType cannot read it as a scalable font.
  static std::unique_ptr<FontFace> open(std::shared_ptr<const std::string> bytes,
                                        std::string* problem = nullptr);

  const std::string& family() const { return m_family; }
  bool bold() const { return m_bold; }
  bool italic() const { return m_italic; }

  // Shaping works in font units: the glyph advances and offsets it gives are for a size of
  // units_per_em() pixels.
  hb_font_t* shaper() const { return m_shaper; }
  double units_per_em() const { return m_units_per_em; }
  // The line's extent above and below the baseline for a size of one pixel.
  double ascent() const { return m_ascent; }
  double descent() const { return m_descent; }
  // Whether the font has a glyph for `c`.
  bool has_glyph(char32_t c) const;

  cairo_font_face_t* drawing_face() const { return m_drawing; }

 private:
  friend class FontSet;  // names the face after the bundle's family
  FontFace() = default;

  std::string m_family;
  bool m_bold = false, m_italic = false;
  hb_font_t* m_shaper = nullptr;
  double m_units_per_em = 1000, m_ascent = 0.8, m_descent = 0.2;
  cairo_font_face_t* m_drawing = nullptr;
};

class FontSet {
 public:
  // The faces of `fonts` that can be read; the others are left out (the loader's check has
  // refused them already in a checked bundle).
  explicit FontSet(const std::vector<scene::FontDef>& fonts);

  bool empty() const { return m_faces.empty(); }
  // The face for a text: its family (case does not matter; "Sans", "sans-serif" or none mean
  // the first family), and within it the face nearest `bold` and `italic`. nullptr when the set
  // is empty.
  const FontFace* pick(std::string_view family, bool bold, bool italic) const;

 private:
  std::vector<std::unique_ptr<FontFace>> m_faces;
};

// The loader's probe for a font file: it must be a font that FreeType reads and that scales.
base::DecodeCheck check_font(const base::AssetRef& file);

}  // namespace render
