#pragma once

// The fill-in quiz (content/quiz/quiz.yaml) as the bundle symbol `quiz_exercise`: the
// exercise's 26 pages, each item's prompt, word box, input field, buttons and answer field, and
// the stored answers as the symbol's data `answerK`.

#include <filesystem>
#include <string>
#include <vector>

namespace coursec {

// The YAML text of the symbol; `problems` gets "file:line: what" for each problem found.
std::string quiz_symbols(const std::filesystem::path& content, std::vector<std::string>& problems);

}  // namespace coursec
