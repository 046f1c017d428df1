#pragma once

// The course's pronouncing dictionary: the entries of a large one (Debian's CMU dictionary)
// for the words of the course's lines only, so that the recorder's recogniser loads a few
// hundred words instead of a hundred thousand.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "course_source.h"

namespace coursec {

// A pronouncing dictionary's text: "word PH PH ..." lines, "word(2) ..." for another
// pronunciation of the word.
using Pronunciations = std::map<std::string, std::vector<std::string>>;
Pronunciations read_pronunciations(std::string_view text);

// The dictionary's spellings of the words of `lines`.
std::set<std::string> course_words(const std::vector<const DialogueLine*>& lines);

// The dictionary text holding every word of `lines`, each with all its pronunciations; a
// hyphenated word missing from `source` is said as its parts. A word's readings in `british`
// (one, or several parted by commas) follow as more pronunciations where they differ from
// all of them. A word that cannot be
// found adds "file:line: why" to `problems`.
std::string course_dictionary(const std::vector<const DialogueLine*>& lines,
                              const Pronunciations& source,
                              const std::map<std::string, std::string>& british,
                              std::vector<std::string>& problems);

}  // namespace coursec
