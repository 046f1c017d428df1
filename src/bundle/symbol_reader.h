#pragma once

#include "bundle/context.h"
#include "bundle/read_state.h"
#include "bundle/yaml_tree.h"
#include "scene/library.h"

namespace bundle {

// Reads the definition of symbol `name` (whose key is `key`) from `node`; inline controls of
// its items are added to `state.library` as symbols of their own.
scene::SymbolDef read_symbol(Context& cx, ReadState& state, const std::string& name,
                             const YamlNode& key, const YamlNode& node);

}  // namespace bundle
