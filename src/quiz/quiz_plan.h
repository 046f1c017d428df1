#pragma once

// The fill-in exercise's names and numbers, in one place for the logic, the content compiler
// and the tests: its pages, which item each holds, the children of an item's page and the
// symbol data that stores each answer.

#include <array>
#include <string>

namespace quiz {

// The exercise `levelqiz` inside the quiz panel: 26 pages, one a frame. Items are 1-10 on
// pages 1-10, 12-21 on pages 12-21 and 23-27 on pages 22-26; page 11 divides the two groups.
inline constexpr const char* kExerciseClass = "Symbol1copy11_235";
inline constexpr int kPages = 26;
inline constexpr int kDividerPage = 11;
inline constexpr int kItemCount = kPages - 1;

inline constexpr const char* kExercisePath = "quizehome/levelqiz";

// The verdict on every page: "n" (none yet), "c" (correct) or "w" (wrong).
inline constexpr const char* kVerdict = "ansewer";
inline std::string verdict_path() {
  return std::string(kExercisePath) + "/" + kVerdict;
}
// The page buttons, one pair for all pages: `nextp` wired on page 1, `prevp` on page 2.
inline constexpr const char* kNextPage = "nextp";
inline constexpr const char* kPrevPage = "prevp";

// The children of item K's page: an input field `input_txtK`, a check button `sK`, a
// show-answer button `caK` and an answer field `cK`.
inline std::string input_name(int item) {
  return "input_txt" + std::to_string(item);
}
inline std::string check_name(int item) {
  return "s" + std::to_string(item);
}
inline std::string show_name(int item) {
  return "ca" + std::to_string(item);
}
inline std::string answer_field_name(int item) {
  return "c" + std::to_string(item);
}

// The symbol data that stores item K's answer: `answerK`, one text.
inline std::string answer_key(int item) {
  return "answer" + std::to_string(item);
}

// The item on `page`, or 0 for the divider and pages outside the exercise.
constexpr int item_on_page(int page) {
  if (page < 1 || page > kPages || page == kDividerPage) return 0;
  return page < 22 ? page : page + 1;
}

// The items, in page order.
constexpr std::array<int, kItemCount> items() {
  std::array<int, kItemCount> out{};
  std::size_t n = 0;
  for (int page = 1; page <= kPages; ++page)
    if (const int item = item_on_page(page)) out[n++] = item;
  return out;
}

// Whether item K belongs to the first group, before the divider.
constexpr bool in_first_part(int item) {
  return item < kDividerPage;
}

}  // namespace quiz
