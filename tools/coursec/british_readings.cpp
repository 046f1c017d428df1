#include "british_readings.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <utility>
#include <vector>

#include "process.h"

namespace coursec {

namespace {

// eSpeak NG's IPA for Received Pronunciation, onto the phones of the recogniser's American
// model: the nearest phone for each British sound. The rounded short o of "hot" is nearer the
// model's AO than its AA; a centring diphthong ("here", "poor") is its start and a schwa; the
// long open vowel of "bath" and "can't" is AA. Longer symbols come first, so that a diphthong
// is read before its first vowel.
constexpr std::pair<std::string_view, std::string_view> kIpaPhones[] = {
    {"aɪə", "AY AH"}, {"aʊə", "AW AH"}, {"eɪ", "EY"},    {"aɪ", "AY"},  {"aʊ", "AW"},
    {"ɔɪ", "OY"},     {"əʊ", "OW"},     {"oʊ", "OW"},    {"eə", "EH"},  {"ɛə", "EH"},
    {"ɪə", "IH AH"},  {"iə", "IH AH"},  {"ʊə", "UH AH"}, {"tʃ", "CH"},  {"dʒ", "JH"},
    {"ɑː", "AA"},     {"ɔː", "AO"},     {"ɜː", "ER"},    {"iː", "IY"},  {"uː", "UW"},
    {"ɛː", "EH"},     {"n̩", "AH N"},    {"l̩", "AH L"},   {"m̩", "AH M"}, {"ɑ", "AA"},
    {"ɒ", "AO"},      {"ɔ", "AO"},      {"æ", "AE"},     {"a", "AE"},   {"ʌ", "AH"},
    {"ə", "AH"},      {"ɐ", "AH"},      {"ɜ", "ER"},     {"ɚ", "ER"},   {"e", "EH"},
    {"ɛ", "EH"},      {"i", "IY"},      {"ɪ", "IH"},     {"ᵻ", "IH"},   {"u", "UW"},
    {"ʊ", "UH"},      {"o", "OW"},      {"p", "P"},      {"b", "B"},    {"t", "T"},
    {"d", "D"},       {"k", "K"},       {"ɡ", "G"},      {"g", "G"},    {"f", "F"},
    {"v", "V"},       {"θ", "TH"},      {"ð", "DH"},     {"s", "S"},    {"z", "Z"},
    {"ʃ", "SH"},      {"ʒ", "ZH"},      {"h", "HH"},     {"m", "M"},    {"n", "N"},
    {"ŋ", "NG"},      {"l", "L"},       {"ɹ", "R"},      {"r", "R"},    {"w", "W"},
    {"j", "Y"},       {"x", "K"},       {"ʔ", "T"},      {"ɾ", "T"},
};
// The marks that carry no phone of their own: stress, length, a joiner.
constexpr std::array<std::string_view, 6> kSilentMarks = {"ˈ", "ˌ", "ː", " ", "\u200d", "-"};

std::string_view phone_at(std::string_view ipa, std::size_t at, std::size_t& length) {
  for (const auto& [symbol, phones] : kIpaPhones) {
    if (ipa.compare(at, symbol.size(), symbol) == 0) {
      length = symbol.size();
      return phones;
    }
  }
  for (const auto mark : kSilentMarks) {
    if (ipa.compare(at, mark.size(), mark) == 0) {
      length = mark.size();
      return {};
    }
  }
  length = 0;
  return {};
}

// The UTF-8 character at `at`, for a message.
std::string character_at(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return std::string(text.substr(at, end - at));
}

std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::optional<std::string> phones_of_ipa(std::string_view ipa, std::string* unknown) {
  std::string phones;
  for (std::size_t at = 0; at < ipa.size();) {
    std::size_t length = 0;
    const std::string_view p = phone_at(ipa, at, length);
    if (length == 0) {
      if (unknown) *unknown = character_at(ipa, at);
      return std::nullopt;
    }
    if (!p.empty()) phones += (phones.empty() ? "" : " ") + std::string(p);
    at += length;
  }
  return phones;
}

std::optional<std::map<std::string, std::string>> british_readings(
    const std::set<std::string>& words, const std::filesystem::path& work, std::string& error,
    std::vector<std::string>& problems) {
  const std::string stem = "british." + std::to_string(::getpid());
  const auto input = work / (stem + ".txt");
  const auto output = work / (stem + ".ipa");
  {
    // A word a sentence, so that each is said alone in its full form, one line of IPA each.
    std::ofstream in(input);
    for (const auto& w : words) in << w << ".\n";
  }
  const bool ok = run_program({"espeak-ng", "-q", "--ipa", "-v", "en-gb-x-rp", "-f", input.string(),
                               "--phonout=" + output.string()},
                              error);
  const auto said = ok ? read_lines(output) : std::vector<std::string>{};
  std::filesystem::remove(input);
  std::filesystem::remove(output);
  if (!ok) return std::nullopt;
  if (said.size() != words.size()) {
    error = "espeak-ng gave " + std::to_string(said.size()) + " readings for " +
            std::to_string(words.size()) + " words";
    return std::nullopt;
  }
  std::map<std::string, std::string> readings;
  auto ipa = said.begin();
  for (const auto& w : words) {
    std::string unknown;
    if (auto phones = phones_of_ipa(*ipa, &unknown))
      readings[w] = *phones;
    else
      problems.push_back("pronunciations.yaml:1: the British reading of '" + w + "' (" + *ipa +
                         ") has the sound '" + unknown +
                         "' that no phone stands for: give the word under 'british'");
    ++ipa;
  }
  return readings;
}

}  // namespace coursec
