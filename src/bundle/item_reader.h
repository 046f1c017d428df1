#pragma once

#include <optional>

#include "bundle/context.h"
#include "bundle/read_state.h"
#include "bundle/yaml_tree.h"
#include "scene/library.h"

namespace bundle {

// Item `number` (from 1) of `parent`'s items: a timeline child, a drawing, or an inline text
// field, input field or slider, which becomes a symbol of its own in `state.library`. Nothing
// when the item is not a map; otherwise a placement, whose problems have been reported.
std::optional<scene::Placement> read_item(Context& cx, ReadState& state,
                                          const scene::SymbolDef& parent, int number,
                                          const YamlNode& node);

// "5-9", or "5" for a single frame.
std::string frame_range_text(const scene::FrameRange& range);

}  // namespace bundle
