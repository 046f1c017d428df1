/*
 * Looks up the number and text of the line on show; a missing clip, a title line or an empty text
 * all give nothing to practise.
 */
#include "recorder/practice_line.h"

#include "conversation/lesson_map.h"
#include "conversation/line_script.h"

namespace recorder {

std::optional<PracticeLine> shown_practice_line(const scene::Scene& scene) {
  const scene::Clip* lines = scene.find(conversation::kLines);
  if (!lines) return std::nullopt;
  const int line = lines->current_frame();
  if (conversation::is_title_line(line)) return std::nullopt;
  const std::string* text = conversation::line_text(lines->symbol(), line);
  if (!text || text->empty()) return std::nullopt;
  return PracticeLine{line, *text};
}

}  // namespace recorder
