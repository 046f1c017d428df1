#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/font_set.h"
#include "render/text_layout.h"
#include "scene/library.h"

namespace render {

// The texts of one bundle laid out in its own fonts, each made once: a static text for as long
// as the library lives, a field's text for as long as it keeps being asked for. So a frame that
// shows the same texts as the one before shapes nothing.
class TextLayouts {
 public:
  explicit TextLayouts(const std::vector<scene::FontDef>& fonts);
  TextLayouts(const TextLayouts&) = delete;
  TextLayouts& operator=(const TextLayouts&) = delete;

  // `text` in `style`, wrapped at `wrap_width` pixels when that is above 0 and aligned within
  // it (without wrapping, lines are aligned within the widest one).
  std::shared_ptr<const TextLayout> make(const scene::TextStyle& style, std::string_view text,
                                         double wrap_width) const;

  // The size in whole pixels that `text` takes in `style`, wrapped at `wrap_width` (0: no
  // wrap); for tools that lay content out as the app will draw it. Safe to call from several
  // threads at once: it keeps nothing.
  struct Size {
    double width = 0, height = 0;
  };
  Size measure(const scene::TextStyle& style, std::string_view text, double wrap_width) const;

  // A static text drawing's layout, made once: the library never changes.
  const TextLayout& static_text(const scene::Visual& visual) const;

  const FontSet& fonts() const { return m_fonts; }

 private:
  FontSet m_fonts;
  mutable std::unordered_map<const scene::Visual*, std::unique_ptr<const TextLayout>> m_static;
  mutable std::unordered_map<std::string, std::shared_ptr<const TextLayout>> m_recent;
};

}  // namespace render
