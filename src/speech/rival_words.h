#pragma once

// The words that compete with a line's word where it stands in the line. A short wrong word
// ("red" for "are") fits the right word's few sounds nearly as well as the right word does;
// offered a word that fits better, the search takes that one instead, and the line's word is
// not heard. The rivals are the dictionary's own words of about its length.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace speech {

// One pronunciation of the dictionary: its word (without the "(2)" of a second one) and its
// phones.
struct Pronunciation {
  std::string word;
  std::vector<std::string> phones;
};

// The dictionary's pronunciations, in its order; nothing for a file that cannot be read.
std::vector<Pronunciation> read_pronunciations(const std::filesystem::path& dictionary);

// How many phones one sequence needs changed, added or left out to become the other.
std::size_t phone_distance(const std::vector<std::string>& a, const std::vector<std::string>& b);

// `count` words of `dictionary` of about the number of phones of `word` (one more or fewer),
// leaving out the words of `line` and those said exactly as `word` is (a learner who says "two"
// where the line has "too" said it right). They are ranked by how near they are to `word` in
// sound (the least phone distance between any of their pronunciations, then the dictionary's
// order) and taken evenly from the nearest to the farthest: a wrong word may sound like the
// right one or nothing like it, and either way some rival should fit it better. All of them
// when there are no more than `count`; nothing for a word the dictionary does not have.
std::vector<std::string> rival_words(const std::vector<Pronunciation>& dictionary,
                                     const std::string& word, const std::vector<std::string>& line,
                                     std::size_t count);

}  // namespace speech
