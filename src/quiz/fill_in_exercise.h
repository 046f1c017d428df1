#pragma once

#include <array>
#include <map>
#include <string>

#include "scene/clip_script.h"
#include "scene/content_contract.h"

namespace quiz {

// The fill-in exercise `levelqiz` (class Symbol1copy11_235) inside the quiz panel: 26 pages,
// one a frame. Every page but 11 holds one item K: an input field `input_txtK`, a check
// button `sK`, a show-answer button `caK` and an answer field `cK`. Items are 1-10 on pages
// 1-10, 12-21 on pages 12-21 and 23-27 on pages 22-26; page 11 divides the two groups.
// Entering a page holds it, clears the verdict on `ansewer` ("n"), sets the item's stored
// answer and wires its buttons; page 1 also wires `nextp` and page 2 `prevp`, which step one
// page and hold. A check compares the typed text with the stored answer exactly ("c" or "w").
// The stored answers are content: the symbol's data `answerK`, one text each.
// Drives: quizehome/levelqiz/ansewer and the page's children.
class FillInExercise : public scene::ClipScript {
 public:
  static constexpr const char* kClassName = "Symbol1copy11_235";
  static constexpr int kPages = 26;
  static constexpr int kDividerPage = 11;
  static constexpr const char* kVerdictPath = "quizehome/levelqiz/ansewer";

  // The item on `page`, or 0 for the divider.
  static int item_on_page(int page);
  // The items, in page order.
  static std::array<int, kPages - 1> items();
  static std::string answer_key(int item) { return "answer" + std::to_string(item); }

  explicit FillInExercise(scene::Clip& clip);

  // What the exercise needs of its symbol: one stored answer `answerK` for each of its items,
  // one text each, not empty, and the 26 pages.
  static std::vector<std::string> contract(const scene::SymbolDef& symbol,
                                           const scene::Library& library);

 private:
  void enter_page(int page);
  void check(int item);
  void show_answer(int item);
  void show_verdict(const char* label);
  const std::string& stored_answer(int item) const;

  std::map<int, std::string> m_answers;  // answerK, set on each entry of item K's page
};

}  // namespace quiz
