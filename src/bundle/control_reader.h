#pragma once

// The parts of a bundle shared by symbols and items: text styles, text field and slider
// definitions.

#include "bundle/node_reader.h"
#include "scene/library.h"

namespace bundle {

// font, size, color, bold, italic and align, from a map that allows those keys.
void read_text_style(MapReader& map, scene::TextStyle& style);

// A `field:` map of a text (`input` false) or input field.
scene::TextFieldDef read_field(Context& cx, const YamlNode& node, bool input);

// A `slider:` map.
scene::SliderDef read_slider(Context& cx, const YamlNode& node);

}  // namespace bundle
