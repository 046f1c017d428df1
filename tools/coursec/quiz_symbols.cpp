#include "quiz_symbols.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <set>

#include "build_files.h"
#include "quiz/fill_in_exercise.h"
#include "symbol_items.h"

namespace coursec {

namespace {

using quiz::FillInExercise;

constexpr const char* kFile = "quiz/quiz.yaml";
constexpr const char* kGap = "____";
constexpr std::size_t kDemonstratives = 4;
constexpr std::size_t kQuantityExpressions = 5;

struct Part {
  std::string title, instruction;
  std::vector<std::string> words;
};

struct Item {
  int number = 0;
  std::string prompt, answer;
  int line = 0;
};

// Lowercase words of letters, single spaces between them, none before or after.
int word_count(const std::string& answer) {
  if (answer.empty() || answer.front() == ' ' || answer.back() == ' ') return 0;
  int words = 1;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const char c = answer[i];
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

// Static text of a page.
void text(YAML::Emitter& y, int frame, double x, double top, const std::string& s, double size,
          const char* colour, bool bold, double width, const char* align = "left") {
  y << YAML::BeginMap << YAML::Key << "frames" << YAML::Value << frame;
  y << YAML::Key << "at" << YAML::Value << YAML::Flow << YAML::BeginSeq << x << top << YAML::EndSeq;
  y << YAML::Key << "text" << YAML::Value << YAML::Flow << YAML::BeginMap;
  y << YAML::Key << "string" << YAML::Value << YAML::DoubleQuoted << s;
  y << YAML::Key << "size" << YAML::Value << size << YAML::Key << "color" << YAML::Value
    << YAML::DoubleQuoted << colour << YAML::Key << "bold" << YAML::Value << bold;
  y << YAML::Key << "width" << YAML::Value << width << YAML::Key << "align" << YAML::Value << align;
  y << YAML::EndMap << YAML::EndMap;
}

// A named child of the exercise.
void child(YAML::Emitter& y, const std::string& name, const std::string& symbol,
           const std::string& frames, double x, double top) {
  y << YAML::Flow << YAML::BeginMap << YAML::Key << "name" << YAML::Value << name;
  y << YAML::Key << "clip" << YAML::Value << symbol << YAML::Key << "frames" << YAML::Value
    << frames;
  y << YAML::Key << "at" << YAML::Value << YAML::Flow << YAML::BeginSeq << x << top << YAML::EndSeq
    << YAML::EndMap;
}

void field(YAML::Emitter& y, const char* kind, const std::string& name, int frame, double x,
           double top, double width, double size, const char* colour, bool bold, bool boxed,
           const char* align = "left") {
  y << YAML::BeginMap << YAML::Key << "name" << YAML::Value << name;
  y << YAML::Key << "frames" << YAML::Value << frame;
  y << YAML::Key << "at" << YAML::Value << YAML::Flow << YAML::BeginSeq << x << top << YAML::EndSeq;
  y << YAML::Key << kind << YAML::Value << YAML::Flow << YAML::BeginMap;
  y << YAML::Key << "size" << YAML::Value << size << YAML::Key << "color" << YAML::Value
    << YAML::DoubleQuoted << colour << YAML::Key << "bold" << YAML::Value << bold;
  y << YAML::Key << "width" << YAML::Value << width << YAML::Key << "height" << YAML::Value << 48;
  y << YAML::Key << "align" << YAML::Value << align;
  if (boxed) {
    y << YAML::Key << "background" << YAML::Value << YAML::DoubleQuoted << "#ffffff";
    y << YAML::Key << "border" << YAML::Value << YAML::DoubleQuoted << "#2d5d7b";
    y << YAML::Key << "max_chars" << YAML::Value << 40;
  }
  y << YAML::EndMap << YAML::EndMap;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : "   \xC2\xB7   ") + w;
  return out;
}

}  // namespace

std::string quiz_symbols(const std::filesystem::path& content, std::vector<std::string>& problems) {
  const std::optional<YAML::Node> file = read_content_yaml(content, kFile, problems);
  if (!file) return {};
  const YAML::Node& root = *file;
  auto scalar = [&](const YAML::Node& node, const char* key) -> std::string {
    if (node[key] && node[key].IsScalar()) return node[key].as<std::string>();
    problems.push_back(where(node.Mark().line + 1) + "'" + key + "' is missing");
    return {};
  };

  const std::string rule = scalar(root, "answer_rule");
  const std::string divider = scalar(root, "divider");
  std::vector<Part> parts;
  if (!root["parts"] || !root["parts"].IsSequence() || root["parts"].size() != 2) {
    problems.push_back(where(1) + "'parts' must list the two parts");
    return {};
  }
  for (const auto& p : root["parts"]) {
    Part part{scalar(p, "title"), scalar(p, "instruction"), {}};
    if (p["words"] && p["words"].IsSequence())
      for (const auto& w : p["words"]) part.words.push_back(w.as<std::string>());
    if (part.words.empty()) problems.push_back(where(p.Mark().line + 1) + "'words' is missing");
    parts.push_back(std::move(part));
  }

  std::map<int, Item> items;
  const auto wanted = FillInExercise::items();
  for (const auto& node : root["items"]) {
    Item item{node["item"] ? node["item"].as<int>(0) : 0, scalar(node, "prompt"),
              scalar(node, "answer"), node.Mark().line + 1};
    if (std::find(wanted.begin(), wanted.end(), item.number) == wanted.end()) {
      problems.push_back(where(item.line) + "item " + std::to_string(item.number) +
                         " does not exist: items are 1-10, 12-21 and 23-27");
      continue;
    }
    if (items.count(item.number)) {
      problems.push_back(where(item.line) + "item " + std::to_string(item.number) + " twice");
      continue;
    }
    const std::size_t gap = item.prompt.find(kGap);
    if (gap == std::string::npos || item.prompt.find(kGap, gap + 1) != std::string::npos)
      problems.push_back(where(item.line) + "the prompt needs exactly one gap, written ____");
    const bool first_part = item.number < FillInExercise::kDividerPage;
    const int words = word_count(item.answer);
    const auto& box = parts[first_part ? 0 : 1].words;
    if (words == 0 || words > 3)
      problems.push_back(where(item.line) +
                         "an answer is one to three lowercase words with single spaces");
    else if (first_part && words != 1)
      problems.push_back(where(item.line) + "a part 1 answer is one word");
    else if (std::find(box.begin(), box.end(), item.answer) == box.end())
      problems.push_back(where(item.line) + "'" + item.answer + "' is not in the part's words");
    items[item.number] = item;
  }
  for (int k : wanted)
    if (!items.count(k)) problems.push_back(where(1) + "item " + std::to_string(k) + " is missing");
  std::set<std::string> demonstratives, quantities;
  for (const auto& [k, item] : items)
    (k < FillInExercise::kDividerPage ? demonstratives : quantities).insert(item.answer);
  if (demonstratives.size() != kDemonstratives)
    problems.push_back(where(1) + "part 1 must use this, that, these and those");
  if (quantities.size() != kQuantityExpressions)
    problems.push_back(where(1) + "part 2 must use five different expressions");
  if (!problems.empty()) return {};

  YAML::Emitter y;
  y << YAML::Comment("Generated by coursec from content/quiz/quiz.yaml; edit that file.");
  y << YAML::BeginMap << YAML::Key << "symbols" << YAML::Value << YAML::BeginMap;
  y << YAML::Key << "quiz_exercise" << YAML::Value << YAML::BeginMap;
  y << YAML::Key << "class" << YAML::Value << FillInExercise::kClassName;
  y << YAML::Key << "frames" << YAML::Value << FillInExercise::kPages;
  y << YAML::Key << "data" << YAML::Value << YAML::BeginMap;
  for (const auto& [k, item] : items)
    y << YAML::Key << FillInExercise::answer_key(k) << YAML::Value << YAML::Flow << YAML::BeginSeq
      << YAML::DoubleQuoted << item.answer << YAML::EndSeq;
  y << YAML::EndMap;
  y << YAML::Key << "items" << YAML::Value << YAML::BeginSeq;
  constexpr double kWidth = 860;
  int question = 0;
  for (int page = 1; page <= FillInExercise::kPages; ++page) {
    const int k = FillInExercise::item_on_page(page);
    if (k == 0) {
      text(y, page, 0, 60, divider, 28, "#2c7243", true, kWidth, "center");
      text(y, page, 0, 170, parts[1].title, 26, "#2d5d7b", true, kWidth, "center");
      text(y, page, 0, 220, parts[1].instruction, 20, "#2d3a40", false, kWidth, "center");
      continue;
    }
    const Item& item = items[k];
    const Part& part = parts[k < FillInExercise::kDividerPage ? 0 : 1];
    ++question;
    text(y, page, 0, 0, part.title, 20, "#2d5d7b", true, 600);
    text(y, page, 660, 0, "Question " + std::to_string(question) + " of 25", 18, "#4a5a63", false,
         200, "right");
    text(y, page, 0, 34, part.instruction, 18, "#2d3a40", false, kWidth);
    y << YAML::Flow << YAML::BeginMap << YAML::Key << "frames" << YAML::Value << page << YAML::Key
      << "at" << YAML::Value << YAML::Flow << YAML::BeginSeq << 0 << 70 << YAML::EndSeq << YAML::Key
      << "rect" << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::Key << "width"
      << YAML::Value << kWidth << YAML::Key << "height" << YAML::Value << 46 << YAML::Key
      << "radius" << YAML::Value << 10 << YAML::Key << "fill" << YAML::Value << YAML::DoubleQuoted
      << "#e6eff4" << YAML::EndMap << YAML::EndMap;
    text(y, page, 0, 79, joined(part.words), 22, "#1f3b4d", true, kWidth, "center");
    std::string prompt = item.prompt;
    prompt.replace(prompt.find(kGap), std::string(kGap).size(), "_______");
    // A prompt of two lines takes smaller type, so that it keeps clear of the answer row.
    Text shown{prompt, 28, "#1f3b4d", false, kWidth};
    while (shown.size > 22 && measure(shown).height > 1.5 * shown.size) shown.size -= 2;
    text(y, page, 0, 138, prompt, shown.size, shown.color, false, kWidth);
    const std::string n = std::to_string(k);
    text(y, page, 0, 238, "Your answer:", 20, "#2d3a40", true, 160);
    field(y, "input", "input_txt" + n, page, 170, 226, 290, 26, "#1f3b4d", false, true);
    child(y, "s" + n, "quiz_check", std::to_string(page), 480, 226);
    child(y, "ca" + n, "quiz_show", std::to_string(page), 640, 226);
    field(y, "field", "c" + n, page, 640, 286, 200, 24, "#2c7243", true, false, "center");
    text(y, page, 0, 342, rule, 16, "#4a5a63", false, kWidth);
  }
  // One verdict and one pair of page buttons for all pages: they stay in place, so the page
  // buttons keep the handlers wired on pages 1 and 2.
  child(y, "ansewer", "quiz_verdict", "1-26", 170, 286);
  y << YAML::BeginMap << YAML::Key << "name" << YAML::Value << "prevp" << YAML::Key << "clip"
    << YAML::Value << "quiz_prev" << YAML::Key << "at" << YAML::Value << YAML::Flow
    << YAML::BeginSeq << 0 << 380 << YAML::EndSeq << YAML::Key << "keys" << YAML::Value
    << YAML::BeginSeq << YAML::Flow << YAML::BeginMap << YAML::Key << "frame" << YAML::Value << 1
    << YAML::Key << "alpha" << YAML::Value << 0.35 << YAML::EndMap << YAML::Flow << YAML::BeginMap
    << YAML::Key << "frame" << YAML::Value << 2 << YAML::Key << "alpha" << YAML::Value << 1.0
    << YAML::EndMap << YAML::EndSeq << YAML::EndMap;
  y << YAML::BeginMap << YAML::Key << "name" << YAML::Value << "nextp" << YAML::Key << "clip"
    << YAML::Value << "quiz_next" << YAML::Key << "at" << YAML::Value << YAML::Flow
    << YAML::BeginSeq << 804 << 380 << YAML::EndSeq << YAML::Key << "keys" << YAML::Value
    << YAML::BeginSeq << YAML::Flow << YAML::BeginMap << YAML::Key << "frame" << YAML::Value
    << FillInExercise::kPages - 1 << YAML::Key << "alpha" << YAML::Value << 1.0 << YAML::EndMap
    << YAML::Flow << YAML::BeginMap << YAML::Key << "frame" << YAML::Value << FillInExercise::kPages
    << YAML::Key << "alpha" << YAML::Value << 0.35 << YAML::EndMap << YAML::EndSeq << YAML::EndMap;
  y << YAML::EndSeq << YAML::EndMap << YAML::EndMap << YAML::EndMap;
  return std::string(y.c_str()) + "\n";
}

}  // namespace coursec
