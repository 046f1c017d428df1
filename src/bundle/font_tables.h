#pragma once

// The table directory of an OpenType or TrueType font file, checked against the checksums that
// the font gives for its tables: a font damaged in the middle (a download or a copy gone wrong)
// often still opens, and then draws wrong glyphs or none.

#include <optional>
#include <string>
#include <string_view>

namespace bundle {

// What is wrong with the font file in `bytes`, or nothing: a table directory that does not fit
// in the file, or a table whose bytes do not sum to its checksum. A font collection is not
// looked into.
std::optional<std::string> font_table_problem(std::string_view bytes);

}  // namespace bundle
