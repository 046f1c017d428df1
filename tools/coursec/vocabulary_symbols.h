#pragma once

// The vocabulary pages (content/vocabulary/lessonNN.yaml) as bundle symbols
// `vocabulary_page1` .. `vocabulary_page10`, one per lesson, for the vocabulary panel.

#include <filesystem>
#include <string>
#include <vector>

namespace coursec {

// The YAML text of the ten pages; `problems` gets "file:line: what" for each problem found.
std::string vocabulary_symbols(const std::filesystem::path& content,
                               std::vector<std::string>& problems);

}  // namespace coursec
