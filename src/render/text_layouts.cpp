#include "render/text_layouts.h"

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// libdbus, which SDL's video and input backends use on Linux, keeps a few buffers until the
// process ends. The leak checker of sanitizer builds would fail every program with a window, so
// it is told to overlook leaks from inside it. Every program that draws or measures text links
// this file; a program may hold only one such hook, so further entries belong here too.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

namespace render {

namespace {

// Fields whose texts change (a typed answer, the line on screen) leave old layouts behind; past
// this many the kept ones are let go and made again as asked for.
constexpr std::size_t kMostRecent = 256;

// Everything of a style that shapes, breaks or colours its text, and the text itself.
std::string layout_key(const scene::TextStyle& style, std::string_view text, double wrap_width) {
  char numbers[96];
  const unsigned highlight =
      style.highlight
          ? (1u << 24 | style.highlight->r << 16 | style.highlight->g << 8 | style.highlight->b)
          : 0;
  std::snprintf(numbers, sizeof numbers, "%a|%a|%d%d%d|%x|%x|", style.size, wrap_width, style.bold,
                style.italic, static_cast<int>(style.align), highlight,
                style.highlight ? style.highlight->a : 0u);
  std::string key = style.font;
  key += '|';
  key += numbers;
  key += text;
  return key;
}

}  // namespace

TextLayouts::TextLayouts(const std::vector<scene::FontDef>& fonts) : m_fonts(fonts) {}

std::shared_ptr<const TextLayout> TextLayouts::make(const scene::TextStyle& style,
                                                    std::string_view text,
                                                    double wrap_width) const {
  std::string key = layout_key(style, text, wrap_width);
  if (auto it = m_recent.find(key); it != m_recent.end()) return it->second;
  if (m_recent.size() >= kMostRecent) m_recent.clear();
  auto layout = std::make_shared<const TextLayout>(m_fonts, style, text, wrap_width);
  m_recent.emplace(std::move(key), layout);
  return layout;
}

TextLayouts::Size TextLayouts::measure(const scene::TextStyle& style, std::string_view text,
                                       double wrap_width) const {
  const TextLayout::Box box = TextLayout(m_fonts, style, text, wrap_width).pixel_extents();
  return {box.width, box.height};
}

const TextLayout& TextLayouts::static_text(const scene::Visual& visual) const {
  auto& slot = m_static[&visual];
  if (!slot)
    slot =
        std::make_unique<const TextLayout>(m_fonts, visual.style, visual.text, visual.style.width);
  return *slot;
}

}  // namespace render
