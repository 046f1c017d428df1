#pragma once

#include <map>
#include <string>

#include "quiz/quiz_plan.h"
#include "scene/clip_script.h"
#include "scene/content_contract.h"

namespace quiz {

// The fill-in exercise `levelqiz` inside the quiz panel (quiz_plan.h): one page a frame.
// Entering an item's page holds it, clears the verdict on `ansewer` ("n"), sets the item's
// stored answer and wires its buttons; page 1 also wires `nextp` and page 2 `prevp`, which step
// one page and hold. A check compares the typed text with the stored answer exactly ("c" or
// "w"). The stored answers are content: the symbol's data `answerK`, one text each.
// Drives: quizehome/levelqiz/ansewer and the page's children.
class FillInExercise : public scene::ClipScript {
 public:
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
