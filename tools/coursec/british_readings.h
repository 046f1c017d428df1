#pragma once

// The course teaches British English, while the recorder's pronouncing dictionary is American.
// Each course word also gets its British reading, from eSpeak NG's Received Pronunciation
// voice: its phonemes (IPA) mapped onto the recogniser's 39 phones.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace coursec {

// The recogniser's phones ("T AA M AA T OW") for eSpeak NG's IPA of one word ("təmˈɑːtəʊ");
// nothing for a symbol the mapping does not know, which `unknown` then names.
std::optional<std::string> phones_of_ipa(std::string_view ipa, std::string* unknown = nullptr);

// The British reading of each of `words`, said by eSpeak NG one word at a time (temporary
// files in `work`). A word whose IPA holds a symbol the mapping does not know is left out and
// named in `problems`; nothing at all, with `error` saying why, when eSpeak NG fails.
std::optional<std::map<std::string, std::string>> british_readings(
    const std::set<std::string>& words, const std::filesystem::path& work, std::string& error,
    std::vector<std::string>& problems);

}  // namespace coursec
