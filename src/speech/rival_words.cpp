/*
 * Reads a dictionary of words and phones and picks from it rivals for a given word, from near to
 * far in sound. The order of the file's rows is kept because it settles ties in the ranking.
 */
#include "speech/rival_words.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace speech {

std::vector<Pronunciation> read_pronunciations(const std::filesystem::path& dictionary) {
  std::vector<Pronunciation> out;
  std::ifstream in(dictionary);
  for (std::string row; std::getline(in, row);) {
    std::istringstream fields(row);
    Pronunciation p;
    if (!(fields >> p.word)) continue;
    // "read(2)" becomes "read", so all pronunciations of a word share one name.
    if (const auto paren = p.word.find('('); paren != std::string::npos) p.word.resize(paren);
    for (std::string phone; fields >> phone;) p.phones.push_back(phone);
    if (!p.phones.empty()) out.push_back(std::move(p));
  }
  return out;
}

// Edit distance with two rows: row[j] is the cost of turning the phones of `a` taken so far into
// the first j of `b`. R EH D against AA R ends at 3.
std::size_t phone_distance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::size_t> row(b.size() + 1), next(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 0; i < a.size(); ++i) {
    next[0] = i + 1;
    for (std::size_t j = 0; j < b.size(); ++j)
      next[j + 1] = std::min({row[j] + (a[i] == b[j] ? 0 : 1), row[j + 1] + 1, next[j] + 1});
    std::swap(row, next);
  }
  return row[b.size()];
}

std::vector<std::string> rival_words(const std::vector<Pronunciation>& dictionary,
                                     const std::string& word, const std::vector<std::string>& line,
                                     std::size_t count) {
  std::vector<const Pronunciation*> own;
  for (const auto& p : dictionary)
    if (p.word == word) own.push_back(&p);
  if (own.empty() || count == 0) return {};
  std::map<std::string, std::pair<std::size_t, std::size_t>> nearest;  // distance, order
  std::set<std::string> alike;
  for (std::size_t order = 0; order < dictionary.size(); ++order) {
    const Pronunciation& p = dictionary[order];
    if (p.word == word || std::find(line.begin(), line.end(), p.word) != line.end()) continue;
    for (const Pronunciation* o : own) {
      // One identical pronunciation rules the word out, even if another of its entries is ranked
      // below.
      if (p.phones == o->phones) alike.insert(p.word);
      const std::size_t n = o->phones.size();
      // Adding 1 on the left avoids an unsigned n - 1; for n = 3, lengths 2 to 4 pass.
      if (p.phones.size() + 1 < n || p.phones.size() > n + 1) continue;
      const std::pair<std::size_t, std::size_t> rank{phone_distance(p.phones, o->phones), order};
      // A repeated word keeps the order of its first ranked entry; only its distance can drop.
      auto [at, added] = nearest.emplace(p.word, rank);
      if (!added) at->second.first = std::min(at->second.first, rank.first);
    }
  }
  std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>> ranked;
  for (const auto& [w, rank] : nearest)
    if (!alike.count(w)) ranked.push_back({rank, w});
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> out;
  const std::size_t taken = std::min(count, ranked.size());
  // With 10 ranked and 4 taken, the indices are 0, 2, 5 and 7. The nearest is always included;
  // with nothing ranked the loop never divides by zero.
  for (std::size_t i = 0; i < taken; ++i) out.push_back(ranked[i * ranked.size() / taken].second);
  return out;
}

}  // namespace speech
