/*
 * Numbers each page's exit handlers from one: page 0 gets textls1, textlss1 and textlsss1.
 */
#include "vocabulary/vocabulary_panel.h"

#include <string>

namespace vocabulary {

section::ExitNames VocabularyPanel::exit_names(std::size_t page) const {
  const std::string n = std::to_string(page + 1);
  return {.over = "textls" + n, .out = "textlss" + n, .click = "textlsss" + n};
}

}  // namespace vocabulary
