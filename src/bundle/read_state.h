#pragma once

// What the symbol and item readers share while they read a bundle.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bundle/asset_checker.h"
#include "scene/library.h"

namespace bundle {

struct ReadState {
  scene::Library& library;  // named symbols have their slots already; inline ones are added
  std::unordered_map<std::string, int> symbol_index;  // named symbols
  std::vector<std::string_view> symbol_names;         // the same, for "did you mean"
  AssetChecker& assets;

  // The index of named symbol `name`, or -1.
  int find(const std::string& name) const {
    const auto it = symbol_index.find(name);
    return it == symbol_index.end() ? -1 : it->second;
  }
};

}  // namespace bundle
