/*
 * Turns the words of the course's lines into a pronouncing dictionary for the recogniser. A source
 * dictionary's text is parsed into readings per word, and each word of the lines is then looked up
 * there, or pieced together from its hyphenated parts. British readings are added behind those
 * found, and the result is written one reading per row. Words that cannot be found become problems
 * with their file and line, and the rest of the dictionary is still returned.
 */
#include "speech_dictionary.h"

#include <algorithm>
#include <set>

#include "speech/line_hearing.h"

namespace coursec {

Pronunciations read_pronunciations(std::string_view text) {
  Pronunciations entries;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view row = text.substr(at, end - at);
    at = end + 1;
    const auto space = row.find(' ');
    if (space == std::string_view::npos) continue;
    std::string word(row.substr(0, space));
    // A further reading is marked on the word, so "read(2)" is cut to "read" and its phones join
    // the same entry, in the order of the rows.
    if (const auto paren = word.find('('); paren != std::string::npos) word.resize(paren);
    std::string phones(row.substr(space + 1));
    // Some entries carry a comment after the phones.
    if (const auto hash = phones.find('#'); hash != std::string::npos) phones.resize(hash);
    while (!phones.empty() && phones.back() == ' ') phones.pop_back();
    // An entry is made only together with a reading, so no list here is empty; said_as_parts takes
    // front() without asking.
    if (!phones.empty()) entries[word].push_back(phones);
  }
  return entries;
}

namespace {

// A hyphenated word as its parts said one after the other, in their first pronunciations.
std::vector<std::string> said_as_parts(const std::string& word, const Pronunciations& source) {
  std::string phones;
  std::size_t at = 0;
  // With <= a trailing hyphen still yields its empty last part: "co-" looks up "co", then "". One
  // part not found gives up the whole word.
  while (at <= word.size()) {
    const std::size_t end = std::min(word.find('-', at), word.size());
    const auto found = source.find(word.substr(at, end - at));
    if (found == source.end()) return {};
    phones += (phones.empty() ? "" : " ") + found->second.front();
    at = end + 1;
  }
  return {phones};
}

// "PH PH, PH PH": one reading or several, parted by commas.
std::vector<std::string> readings_of(const std::string& text) {
  std::vector<std::string> readings;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(',', at), text.size());
    std::string reading = text.substr(at, end - at);
    // For a reading of spaces alone both searches give npos: the first erase empties it, and the
    // second, from npos + 1 = 0, does nothing.
    reading.erase(0, reading.find_first_not_of(' '));
    reading.erase(reading.find_last_not_of(' ') + 1);
    if (!reading.empty()) readings.push_back(reading);
    at = end + 1;
  }
  return readings;
}

}  // namespace

std::set<std::string> course_words(const std::vector<const DialogueLine*>& lines) {
  std::set<std::string> words;
  for (const DialogueLine* line : lines)
    for (const auto& shown : speech::line_words(line->say))
      words.insert(speech::dictionary_word(shown));
  return words;
}

std::string course_dictionary(const std::vector<const DialogueLine*>& lines,
                              const Pronunciations& source,
                              const std::map<std::string, std::string>& british,
                              std::vector<std::string>& problems) {
  Pronunciations course;
  std::set<std::string> missing;
  for (const DialogueLine* line : lines) {
    for (const auto& shown : speech::line_words(line->say)) {
      const std::string word = speech::dictionary_word(shown);
      // Each word is settled at its first appearance, so a missing one is reported once, at that
      // line.
      if (course.count(word) || missing.count(word)) continue;
      auto found = source.find(word);
      std::vector<std::string> phones = found != source.end() ? found->second
                                        : word.find('-') != std::string::npos
                                            ? said_as_parts(word, source)
                                            : std::vector<std::string>{};
      if (phones.empty()) {
        missing.insert(word);
        problems.push_back(line->file + ":" + std::to_string(line->source_line) + ": line " +
                           std::to_string(line->number) + ": the word '" + word +
                           "' is not in the pronouncing dictionary; the recorder could not hear "
                           "it (say it in other words, or spell it as the dictionary does)");
        continue;
      }
      // Reached only by words that already have phones: a British reading alone does not save a
      // word from being reported.
      if (const auto gb = british.find(word); gb != british.end())
        for (const auto& reading : readings_of(gb->second))
          if (std::find(phones.begin(), phones.end(), reading) == phones.end())
            phones.push_back(reading);
      course[word] = std::move(phones);
    }
  }
  std::string text;
  for (const auto& [word, all] : course) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      text += word;
      // Numbered afresh: three readings of "read" become "read", "read(2)" and "read(3)", the form
      // read_pronunciations folds back together.
      if (i > 0) text += "(" + std::to_string(i + 1) + ")";
      text += " " + all[i] + "\n";
    }
  }
  return text;
}

}  // namespace coursec
