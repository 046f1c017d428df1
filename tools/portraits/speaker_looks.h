#pragma once

#include <string_view>

#include "portraits/appearance.h"

namespace portraits {

// The look of a speaker before their age is applied: hair as it is at adult age.
PortraitSpec base_look(std::string_view label);

}  // namespace portraits
