#pragma once

// The vocabulary pages (content/vocabulary/lessonNN.yaml) as bundle symbols
// `vocabulary_page1` .. `vocabulary_page10`, one per lesson, for the vocabulary panel: the
// lesson's title, then each word with its meaning and an example, in two columns laid out as
// the app draws them.

#include <filesystem>
#include <string>
#include <vector>

namespace coursec {

// The YAML text of the ten pages, headed by `lesson_titles` (lesson 1 first); `problems` gets
// "file:line: what" for each problem found, a page with more than it shows among them.
std::string vocabulary_symbols(const std::filesystem::path& content,
                               const std::vector<std::string>& lesson_titles,
                               std::vector<std::string>& problems);

}  // namespace coursec
