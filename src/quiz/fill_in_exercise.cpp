/*
 * Runs the exercise from frame handlers set up once in the constructor: entering a page loads its
 * item's answer before wiring the buttons that use it. The check and show-answer buttons then work
 * from that loaded copy, and both report through the one verdict clip.
 */
#include "quiz/fill_in_exercise.h"

namespace quiz {

std::vector<std::string> FillInExercise::contract(const scene::SymbolDef& symbol,
                                                  const scene::Library&) {
  // Problems are gathered rather than stopping at the first, so one run lists them all.
  std::vector<std::string> problems;
  if (symbol.frame_count != kPages)
    problems.push_back("has " + std::to_string(symbol.frame_count) + " frames; the exercise has " +
                       std::to_string(kPages) + " pages");
  for (int item : items()) {
    const auto* answer = scene::contract::need_data(symbol, answer_key(item), problems);
    if (answer && (answer->size() != 1 || answer->front().empty()))
      problems.push_back("data '" + answer_key(item) +
                         "': the stored answer is one text, not empty");
  }
  return problems;
}

FillInExercise::FillInExercise(scene::Clip& clip) : ClipScript(clip) {
  for (int page = 1; page <= kPages; ++page) {
    // The divider holds no item, so it only clears the verdict left by the page before.
    if (page == kDividerPage)
      on_frame(page, [this] { show_verdict("n"); });
    else
      on_frame(page, [this, page] { enter_page(page); });
  }
}

void FillInExercise::enter_page(int page) {
  // Page and item numbers part after the divider: page 22 holds item 23, whose answer is under
  // answer23.
  const int item = item_on_page(page);
  clip().stop();
  show_verdict("n");
  m_answers[item] = stored_answer(item);
  if (page == 1)
    wire(need_child(kNextPage), scene::Event::Click, "nextPage", [this] { clip().next_frame(); });
  if (page == 2)
    wire(need_child(kPrevPage), scene::Event::Click, "prevPage", [this] { clip().prev_frame(); });
  const std::string k = std::to_string(item);
  wire(need_child(check_name(item)), scene::Event::Click, "check" + k,
       [this, item] { check(item); });
  wire(need_child(show_name(item)), scene::Event::Click, "showAnswer" + k,
       [this, item] { show_answer(item); });
}

// Exact comparison: case, every space and the length count; nothing is trimmed.
void FillInExercise::check(int item) {
  const std::string& typed = need_child(input_name(item)).text();
  show_verdict(typed == m_answers[item] ? "c" : "w");
}

void FillInExercise::show_answer(int item) {
  need_child(answer_field_name(item)).set_text(m_answers[item]);
  // Showing the answer also clears an earlier verdict, which judged the typed text.
  show_verdict("n");
}

void FillInExercise::show_verdict(const char* label) {
  need(verdict_path()).goto_and_stop(label);
}

const std::string& FillInExercise::stored_answer(int item) const {
  // The result is a reference, so a missing or empty entry needs a string that outlives the call.
  static const std::string none;
  const auto& data = clip().symbol().data;
  const auto it = data.find(answer_key(item));
  return it == data.end() || it->second.empty() ? none : it->second.front();
}

}  // namespace quiz
