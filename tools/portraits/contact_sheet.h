#pragma once

#include <string>
#include <vector>

#include "portraits/appearance.h"

namespace portraits {

// Writes the portraits side by side, six to a row in the given order, each `cell` pixels a side,
// on a neutral backdrop, for reviewing them together. On failure returns false with the reason
// in `error` if given.
bool write_contact_sheet_png(const std::string& path, const std::vector<PortraitSpec>& specs,
                             int cell, std::string* error);

}  // namespace portraits
