#pragma once

#include <pango/pango.h>

#include <string_view>
#include <unordered_map>

#include "render/gobject_ptr.h"
#include "scene/library.h"

namespace render {

// Lays out text with pango on a font setup of its own, so that the same text gives the same
// pixels on every machine with the same fonts: the DejaVu families stand in for the generic
// names and for any font that is not installed, sizes are in pixels, glyphs are greyscale
// antialiased, unhinted and placed at fractional positions.
class TextLayouts {
 public:
  TextLayouts();
  ~TextLayouts();
  TextLayouts(const TextLayouts&) = delete;
  TextLayouts& operator=(const TextLayouts&) = delete;

  // `text` in `style`, wrapped at `wrap_width` pixels when that is above 0 and aligned
  // within it (without wrapping, lines are aligned within the widest one).
  GObjectPtr<PangoLayout> make(const scene::TextStyle& style, std::string_view text,
                               double wrap_width) const;

  // The size in pixels that `text` takes in `style`, wrapped at `wrap_width` (0: no wrap);
  // for tools that lay content out as the app will draw it.
  struct Size {
    double width = 0, height = 0;
  };
  Size measure(const scene::TextStyle& style, std::string_view text, double wrap_width) const;

  // A static text drawing's layout, made once: the library never changes.
  PangoLayout* static_text(const scene::Visual& visual) const;

 private:
  GObjectPtr<PangoFontMap> m_font_map;
  GObjectPtr<PangoContext> m_context;
  mutable std::unordered_map<const scene::Visual*, GObjectPtr<PangoLayout>> m_static;
};

// The pango family list for a font name from the content.
std::string font_families(std::string_view font);

}  // namespace render
