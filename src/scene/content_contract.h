#pragma once

// What a class needs of the content of the clips it drives: the instances its logic reaches by
// name inside its clip (a button it wires, a field it reads), its symbol's data (a line's
// speaker, a track's cue frames, a quiz item's answers...) and what that data names elsewhere
// in the library. Each class declares its contract where it is registered, and the app checks
// every symbol against its class's contract when the content is loaded, so that a fault is
// reported with its place before the course runs instead of surfacing while it plays.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/library.h"

namespace scene {

// One sentence per problem found in the data of `symbol`, which is an instance of the class:
// "data 'cues': entry 3 '12x' is not a whole number". Empty when the symbol gives the class
// everything it needs.
using DataCheck =
    std::function<std::vector<std::string>(const SymbolDef& symbol, const Library& library)>;

struct ContentContract {
  // Paths of instance names from the class's clip ("rec_btn", "stageg/stageg1") to the clips
  // its logic drives by name; each must be placed on some frame of the symbol on the way.
  std::vector<std::string> children = {};
  DataCheck data = {};
};

// Helpers that contracts share, each adding its problems to `problems`.
namespace contract {

// The entries of data `key`, or nullptr with a problem when the symbol has none.
const std::vector<std::string>* need_data(const SymbolDef& symbol, std::string_view key,
                                          std::vector<std::string>& problems);

// A whole number written in decimal digits ("12", not "+12", "12.0" or "12x"); one too large
// for an int comes back as the largest int, so that range checks still refuse it.
std::optional<int> whole_number(std::string_view text);

// Data `key` read as frames of the symbol, in strictly ascending order, each a whole number
// above `after` and at most the symbol's frame count. Every entry that is not is a problem.
std::vector<int> ascending_frames(const SymbolDef& symbol, std::string_view key, int after,
                                  std::vector<std::string>& problems);

// The same for a class whose contract has passed: entries that would break it are left out.
std::vector<int> ascending_frames(const SymbolDef& symbol, std::string_view key, int after);

// One problem for each of `paths` (as in ContentContract::children) that `symbol` does not
// place.
std::vector<std::string> missing_children(const SymbolDef& symbol, const Library& library,
                                          const std::vector<std::string>& paths);

// The symbol that the root clip places under the instance name `name`, or nullptr.
const SymbolDef* root_child(const Library& library, std::string_view name);

}  // namespace contract

}  // namespace scene
