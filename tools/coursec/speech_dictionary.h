#pragma once

// The course's pronouncing dictionary: the entries of a large one (Debian's CMU dictionary)
// for the words of the course's lines only, so that the recorder's recogniser loads a few
// hundred words instead of a hundred thousand.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "course_source.h"

namespace coursec {

// A pronouncing dictionary's text: "word PH PH ..." lines, "word(2) ..." for another
// pronunciation of the word.
using Pronunciations = std::map<std::string, std::vector<std::string>>;
Pronunciations read_pronunciations(std::string_view text);

// The dictionary text holding every word of `lines`, each with all its pronunciations; a
// hyphenated word missing from `source` is said as its parts. A word that cannot be found adds
// "file:line: why" to `problems`.
std::string course_dictionary(const std::vector<const DialogueLine*>& lines,
                              const Pronunciations& source, std::vector<std::string>& problems);

}  // namespace coursec
