/*
 * Checks a symbol's data and placed instances against what its class needs, working on the library
 * alone, without live clips. Problems are collected as sentences rather than thrown, so one pass
 * can report several faults. The frame reader builds on the data lookup and the number parser, and
 * the child check follows paths through the symbols' items.
 */
#include "scene/content_contract.h"

#include <charconv>
#include <limits>

namespace scene::contract {

namespace {
// Entries are counted from 1 in messages, so index 2 is reported as entry 3.
std::string entry(std::string_view key, std::size_t index, const std::string& text) {
  return "data '" + std::string(key) + "': entry " + std::to_string(index + 1) + " '" + text + "'";
}
}  // namespace

const std::vector<std::string>* need_data(const SymbolDef& symbol, std::string_view key,
                                          std::vector<std::string>& problems) {
  const auto it = symbol.data.find(std::string(key));
  if (it != symbol.data.end()) return &it->second;
  problems.push_back("data '" + std::string(key) + "' is missing");
  return nullptr;
}

std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars would accept a leading minus sign, so the first character must be a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // This test comes before the overflow one because from_chars consumes all the digits even when
  // the value does not fit: a long run of digits reaches the end and becomes the largest int,
  // while "12x" stops at the x and is refused.
  if (stop != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<int>::max();
  return value;
}

std::vector<int> ascending_frames(const SymbolDef& symbol, std::string_view key, int after,
                                  std::vector<std::string>& problems) {
  std::vector<int> frames;
  const auto* texts = need_data(symbol, key, problems);
  if (!texts) return frames;
  for (std::size_t i = 0; i < texts->size(); ++i) {
    const std::string& text = (*texts)[i];
    const auto frame = whole_number(text);
    if (!frame) {
      problems.push_back(entry(key, i, text) + " is not a whole number");
    } else if (*frame <= after || *frame > symbol.frame_count) {
      problems.push_back(entry(key, i, text) + " is outside frames " + std::to_string(after + 1) +
                         ".." + std::to_string(symbol.frame_count));
    } else if (!frames.empty() && *frame <= frames.back()) {
      // Each entry is compared with the last accepted one, so a refused entry does not affect
      // those after it. With `after` 1 and 10 frames, "3", "12", "2", "5" yields 3 and 5, with
      // problems for 12 (outside 2..10) and 2 (not after 3).
      problems.push_back(entry(key, i, text) + " does not come after " +
                         std::to_string(frames.back()));
    } else {
      frames.push_back(*frame);
    }
  }
  return frames;
}

std::vector<int> ascending_frames(const SymbolDef& symbol, std::string_view key, int after) {
  std::vector<std::string> unused;
  return ascending_frames(symbol, key, after, unused);
}

namespace {
// The symbol placed under `name` on any frame of `symbol`, or nullptr.
const SymbolDef* placed(const SymbolDef& symbol, const Library& library, std::string_view name) {
  // Drawings have symbol -1 and are passed over, which also keeps the index into the library
  // valid.
  for (const Placement& item : symbol.items)
    if (item.instance_name == name && item.symbol >= 0) return &library.symbols[item.symbol];
  return nullptr;
}
}  // namespace

std::vector<std::string> missing_children(const SymbolDef& symbol, const Library& library,
                                          const std::vector<std::string>& paths) {
  std::vector<std::string> problems;
  for (const std::string& path : paths) {
    const SymbolDef* at = &symbol;
    std::string_view rest = path;
    // Each step moves from a symbol to the one it places under the next name; a name that is not
    // found ends the walk with nullptr, and the whole path is reported once.
    while (at && !rest.empty()) {
      const auto slash = rest.find('/');
      at = placed(*at, library, rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (!at)
      problems.push_back("places no instance '" + path + "', which the logic of class '" +
                         symbol.class_name + "' drives");
  }
  return problems;
}

const SymbolDef* root_child(const Library& library, std::string_view name) {
  return library.root < 0 ? nullptr : placed(library.symbols[library.root], library, name);
}

}  // namespace scene::contract
