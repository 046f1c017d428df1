#pragma once

// The bundle's fonts: each font file that bundle.yaml names is taken from the machine's font
// folder and cut down to the characters the course can show (Latin, punctuation and every
// character of the content), so that the course carries its own small fonts and draws the same
// everywhere. The compiler then measures its layouts with those very files.

#include <filesystem>
#include <string>
#include <vector>

#include "render/text_layouts.h"

namespace coursec {

// Writes the subset fonts into `out` and makes them the ones that course_text() measures with.
// Adds "bundle.yaml:line: why" to `problems` for a font that cannot be found or cut.
void write_bundle_fonts(const std::filesystem::path& content, const std::filesystem::path& out,
                        const std::filesystem::path& font_folder,
                        std::vector<std::string>& problems);

// The layouts of the bundle's fonts as written; until then, of no fonts (every text 0 wide).
const render::TextLayouts& course_text();
// Makes course_text() measure with `fonts` (tests measure with fonts of their own).
void measure_with(const std::vector<scene::FontDef>& fonts);

// "bundle.yaml: ..." for each character of the bundle's texts that its fonts lack.
std::vector<std::string> missing_glyphs(const scene::Library& library);

}  // namespace coursec
