/*
 * Turns the quiz's YAML file into the text of one bundle symbol with a frame for each page.
 * Reading comes first and is strict: the parts are read before the items, because an item is
 * checked against the words of its part, and a single problem stops the work before any page is
 * laid out. The layout code can therefore look up parts, gaps and items without checking them
 * again. It adds the pages in order to one YAML sequence and ends with the controls that the pages
 * share.
 */
#include "quiz_symbols.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "build_files.h"
#include "quiz/quiz_plan.h"
#include "symbol_items.h"

namespace coursec {

namespace {

using namespace quiz;

constexpr const char* kFile = "quiz/quiz.yaml";
constexpr const char* kGap = "____";
// This and the next constant are numbers of different answers, compared with the set sizes at the
// end of read_items. They have to change together with the word lists.
constexpr std::size_t kDemonstratives = 4;
constexpr std::size_t kQuantityExpressions = 5;

// A page is as wide as the panel's card; its rows run down from the part's title.
constexpr double kWidth = 860;
constexpr const char* kHeading = "#2d5d7b";
constexpr const char* kWordInk = "#1f3b4d";
constexpr const char* kSoftInk = "#4a5a63";
constexpr const char* kGreen = "#2c7243";

struct Part {
  std::string title, instruction;
  std::vector<std::string> words;
};

struct Item {
  int number = 0;
  std::string prompt, answer;
  int line = 0;
};

// What quiz.yaml says: the rule under every item, the divider's text, the two parts and the
// items by number.
struct QuizSource {
  std::string rule, divider;
  std::vector<Part> parts;
  // Keyed by item number, which skips 11 and 22. The map is ordered, so the stored answers are
  // written in item order.
  std::map<int, Item> items;
};

// Lowercase words of letters, single spaces between them, none before or after.
int word_count(const std::string& answer) {
  // Zero stands for a malformed answer, which check_item can tell from a real count. Refusing a
  // space at the end also keeps answer[i + 1] below inside the string.
  if (answer.empty() || answer.front() == ' ' || answer.back() == ' ') return 0;
  int words = 1;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const char c = answer[i];
    // Each single space starts another word: "a lot of" has two spaces and gives 3, while a double
    // space anywhere gives 0.
    if (c == ' ') {
      if (answer[i + 1] == ' ') return 0;
      ++words;
    } else if (c < 'a' || c > 'z') {
      return 0;
    }
  }
  return words;
}

std::string where(int line) {
  return std::string(kFile) + ":" + std::to_string(line) + ": ";
}

// The separator is added only when the text already holds something, so none stands before the
// first word or after the last.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : "   \xC2\xB7   ") + w;
  return out;
}

// A missing or non-scalar value is reported and read as an empty string, so that reading goes on
// and one run can list several problems. The line reported is that of the enclosing node, since a
// missing key has no line of its own.
std::string scalar(const YAML::Node& node, const char* key, std::vector<std::string>& problems) {
  if (node[key] && node[key].IsScalar()) return node[key].as<std::string>();
  problems.push_back(where(node.Mark().line + 1) + "'" + key + "' is missing");
  return {};
}

// Returns false only when there are not exactly two parts, because later code indexes parts 0 and
// 1. Missing titles or words are reported but still return true, so the items get checked in the
// same run.
bool read_parts(const YAML::Node& root, QuizSource& quiz, std::vector<std::string>& problems) {
  if (!root["parts"] || !root["parts"].IsSequence() || root["parts"].size() != 2) {
    problems.push_back(where(1) + "'parts' must list the two parts");
    return false;
  }
  for (const auto& p : root["parts"]) {
    Part part{scalar(p, "title", problems), scalar(p, "instruction", problems), {}};
    if (p["words"] && p["words"].IsSequence())
      for (const auto& w : p["words"]) part.words.push_back(w.as<std::string>());
    if (part.words.empty()) problems.push_back(where(p.Mark().line + 1) + "'words' is missing");
    quiz.parts.push_back(std::move(part));
  }
  return true;
}

// An item's prompt holds one gap, and its answer is among its part's words.
void check_item(const Item& item, const QuizSource& quiz, std::vector<std::string>& problems) {
  // The second search starts one character after the first hit, so overlapping gaps count too:
  // five underscores in a row match at 0 and at 1 and are refused. A gap is therefore exactly four
  // underscores.
  const std::size_t gap = item.prompt.find(kGap);
  if (gap == std::string::npos || item.prompt.find(kGap, gap + 1) != std::string::npos)
    problems.push_back(where(item.line) + "the prompt needs exactly one gap, written ____");
  const bool first_part = in_first_part(item.number);
  const int words = word_count(item.answer);
  const auto& box = quiz.parts[first_part ? 0 : 1].words;
  // The tests run from general to specific and stop at the first that fails, so an answer yields
  // at most one problem here. A malformed answer, for instance, is not also reported as absent
  // from the word box.
  if (words == 0 || words > 3)
    problems.push_back(where(item.line) +
                       "an answer is one to three lowercase words with single spaces");
  else if (first_part && words != 1)
    problems.push_back(where(item.line) + "a part 1 answer is one word");
  else if (std::find(box.begin(), box.end(), item.answer) == box.end())
    problems.push_back(where(item.line) + "'" + item.answer + "' is not in the part's words");
}

void read_items(const YAML::Node& root, QuizSource& quiz, std::vector<std::string>& problems) {
  const auto wanted = items();
  for (const auto& node : root["items"]) {
    // An absent or non-numeric "item" becomes 0, which is then refused as a number that does not
    // exist. Braced initialisation runs left to right, so a missing prompt is reported before a
    // missing answer.
    Item item{node["item"] ? node["item"].as<int>(0) : 0, scalar(node, "prompt", problems),
              scalar(node, "answer", problems), node.Mark().line + 1};
    if (std::find(wanted.begin(), wanted.end(), item.number) == wanted.end()) {
      problems.push_back(where(item.line) + "item " + std::to_string(item.number) +
                         " does not exist: items are 1-10, 12-21 and 23-27");
      continue;
    }
    // The first item with a number wins; a later one is reported and neither checked nor stored.
    if (quiz.items.count(item.number)) {
      problems.push_back(where(item.line) + "item " + std::to_string(item.number) + " twice");
      continue;
    }
    check_item(item, quiz, problems);
    // Stored even when check_item found a problem, so that the loop below does not report the same
    // item as missing as well.
    quiz.items[item.number] = item;
  }
  for (int k : wanted)
    if (!quiz.items.count(k))
      problems.push_back(where(1) + "item " + std::to_string(k) + " is missing");
  // Sets drop repeated answers, so their sizes count different ones: part 1 items that use only
  // this, that and these give 3 and are reported. Only the number is tested here; the words were
  // compared with the box in check_item.
  std::set<std::string> demonstratives, quantities;
  for (const auto& [k, item] : quiz.items)
    (in_first_part(k) ? demonstratives : quantities).insert(item.answer);
  if (demonstratives.size() != kDemonstratives)
    problems.push_back(where(1) + "part 1 must use this, that, these and those");
  if (quantities.size() != kQuantityExpressions)
    problems.push_back(where(1) + "part 2 must use five different expressions");
}

std::optional<QuizSource> read_quiz(const std::filesystem::path& content,
                                    std::vector<std::string>& problems) {
  const std::optional<YAML::Node> file = read_content_yaml(content, kFile, problems);
  if (!file) return std::nullopt;
  QuizSource quiz;
  quiz.rule = scalar(*file, "answer_rule", problems);
  quiz.divider = scalar(*file, "divider", problems);
  // An early return is needed here, since read_items would index parts that may not be there.
  if (!read_parts(*file, quiz, problems)) return std::nullopt;
  read_items(*file, quiz, problems);
  // The whole list is tested, so an entry that was in it before the call also leads to an empty
  // result.
  if (!problems.empty()) return std::nullopt;
  return quiz;
}

// The divider's page: the end of part 1 and what part 2 asks.
void add_divider_page(YAML::Node& items, int page, const QuizSource& quiz) {
  const Frames on{page, page};
  items.push_back(text_item(on, 0, 60, {quiz.divider, 28, kGreen, true, kWidth, "center"}));
  items.push_back(
      text_item(on, 0, 170, {quiz.parts[1].title, 26, kHeading, true, kWidth, "center"}));
  items.push_back(
      text_item(on, 0, 220, {quiz.parts[1].instruction, 20, kInk, false, kWidth, "center"}));
}

// Item K's page: its part, the part's words, the prompt, the answer row and the rule.
void add_item_page(YAML::Node& items, int page, int question, const Item& item,
                   const QuizSource& quiz) {
  const Frames on{page, page};
  const Part& part = quiz.parts[in_first_part(item.number) ? 0 : 1];
  items.push_back(text_item(on, 0, 0, {part.title, 20, kHeading, true, 600}));
  items.push_back(
      text_item(on, 660, 0,
                {"Question " + std::to_string(question) + " of " + std::to_string(kItemCount), 18,
                 kSoftInk, false, 200, "right"}));
  items.push_back(text_item(on, 0, 34, {part.instruction, 18, kInk, false, kWidth}));
  items.push_back(shape_item("rect", on, 0, 70, {kWidth, 46, 10, "#e6eff4"}));
  items.push_back(text_item(on, 0, 79, {joined(part.words), 22, kWordInk, true, kWidth, "center"}));
  std::string prompt = item.prompt;
  // check_item has made sure that the gap is there; without one, find would give npos and replace
  // would throw. The gap is only drawn longer, and the stored item keeps its prompt.
  prompt.replace(prompt.find(kGap), std::string(kGap).size(), "_______");
  // A prompt of two lines takes smaller type, so that it keeps clear of the answer row.
  Text shown{prompt, 28, kWordInk, false, kWidth};
  while (shown.size > 22 && measure(shown).height > 1.5 * shown.size) shown.size -= 2;
  items.push_back(text_item(on, 0, 138, shown));
  // Names are built from the item's number, not from the question count in the heading. The two
  // differ once a number has been skipped.
  const int k = item.number;
  items.push_back(text_item(on, 0, 238, {"Your answer:", 20, kInk, true, 160}));
  items.push_back(field_item("input", input_name(k), on, 170, 226,
                             {.size = 26,
                              .color = kWordInk,
                              .width = 290,
                              .height = 48,
                              .background = "#ffffff",
                              .border = kHeading,
                              .max_chars = 40}));
  items.push_back(clip_item(check_name(k), "quiz_check", on, 480, 226));
  items.push_back(clip_item(show_name(k), "quiz_show", on, 640, 226));
  items.push_back(field_item(
      "field", answer_field_name(k), on, 640, 286,
      {.size = 24, .color = kGreen, .bold = true, .width = 200, .height = 48, .align = "center"}));
  items.push_back(text_item(on, 0, 342, {quiz.rule, 16, kSoftInk, false, kWidth}));
}

YAML::Node exercise(const QuizSource& quiz) {
  YAML::Node symbol;
  symbol["class"] = kExerciseClass;
  symbol["frames"] = kPages;
  YAML::Node data;
  // Each answer is stored as a list of one entry, written in flow style on one line, such as
  // [these].
  for (const auto& [k, item] : quiz.items) {
    YAML::Node answer(YAML::NodeType::Sequence);
    answer.push_back(item.answer);
    answer.SetStyle(YAML::EmitterStyle::Flow);
    data[answer_key(k)] = answer;
  }
  symbol["data"] = data;
  YAML::Node items(YAML::NodeType::Sequence);
  // Counts item pages only, so the divider page does not use up a question number.
  int question = 0;
  for (int page = 1; page <= kPages; ++page) {
    // Zero means that the page has no item and is the divider. For the others, at() finds the item
    // because read_items reports every planned number that is missing.
    if (const int k = item_on_page(page))
      add_item_page(items, page, ++question, quiz.items.at(k), quiz);
    else
      add_divider_page(items, page, quiz);
  }
  // One verdict and one pair of page buttons for all pages: they stay in place, so the page
  // buttons keep the handlers wired on pages 1 and 2.
  items.push_back(clip_item(kVerdict, "quiz_verdict", {1, kPages}, 170, 286));
  // The keys sit where the value changes: 0.35 at page 1 and 1.0 from page 2 for this button, and
  // the mirror image at the last two pages for the next one.
  YAML::Node prev = clip_item(kPrevPage, "quiz_prev", {}, 0, 380);
  prev["keys"] = keys_of({{1, 0.35}, {2, 1.0}});
  items.push_back(prev);
  YAML::Node next = clip_item(kNextPage, "quiz_next", {}, 804, 380);
  next["keys"] = keys_of({{kPages - 1, 1.0}, {kPages, 0.35}});
  items.push_back(next);
  symbol["items"] = items;
  return symbol;
}

}  // namespace

// An empty string means that no symbol was built. Text is returned only if `problems` is still
// empty after reading.
std::string quiz_symbols(const std::filesystem::path& content, std::vector<std::string>& problems) {
  const std::optional<QuizSource> quiz = read_quiz(content, problems);
  if (!quiz) return {};
  YAML::Node symbols;
  symbols["quiz_exercise"] = exercise(*quiz);
  return symbols_file(symbols, "Generated by coursec from content/quiz/quiz.yaml; edit that file.");
}

}  // namespace coursec
