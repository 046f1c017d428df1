/*
 * Gathers the characters the course needs into one HarfBuzz set, cuts each named font down to it,
 * and keeps the results both on disk and in memory. The in-memory copies replace the shared
 * layouts behind course_text(), so text must be measured after the fonts are written to get real
 * sizes. A separate check walks a finished library and reports characters that its fonts can't
 * draw.
 */
#include "bundle_fonts.h"

#include <hb-subset.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "base/asset.h"
#include "base/utf8.h"
#include "build_files.h"

namespace fs = std::filesystem;

namespace coursec {

namespace {

// Held in a function's static so that it exists at first use, starting with no fonts;
// measure_with() swaps the object inside.
std::unique_ptr<render::TextLayouts>& layouts() {
  static std::unique_ptr<render::TextLayouts> held =
      std::make_unique<render::TextLayouts>(std::vector<scene::FontDef>{});
  return held;
}

// What the course may show beyond its content's own characters: the Latin letters a learner
// may type, the punctuation of English text, the euro, and the mark that stands for bytes that
// are not text.
constexpr std::pair<char32_t, char32_t> kAlwaysKept[] = {
    {0x20, 0x7E},     {0xA0, 0x17F},    {0x2010, 0x2027},
    {0x2030, 0x203A}, {0x20AC, 0x20AC}, {0xFFFD, 0xFFFD},
};

// Every character of the content's YAML files, which hold all of its texts.
void add_content_characters(const fs::path& content, hb_set_t* set) {
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".yaml") continue;
    const std::string text = read_file(entry.path());
    for (std::size_t pos = 0; pos < text.size();) {
      const char32_t c = base::next_utf8(text, pos);
      // Control characters such as line breaks need no glyph.
      if (c >= 0x20) hb_set_add(set, c);
    }
  }
}

// `source` cut down to the characters in `unicodes`, without hinting (the course draws
// unhinted); empty when it cannot be.
std::string subset_font(const fs::path& source, const hb_set_t* unicodes) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(source.c_str());
  if (!blob) return {};
  hb_face_t* face = hb_face_create(blob, 0);
  // The face holds its own reference to the blob, so this one can be let go at once.
  hb_blob_destroy(blob);
  std::string bytes;
  if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
    // Adds to the characters the input already holds instead of replacing its set.
    hb_set_union(hb_subset_input_unicode_set(input), unicodes);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    if (hb_face_t* cut = hb_subset_or_fail(face, input)) {
      hb_blob_t* out = hb_face_reference_blob(cut);
      unsigned length = 0;
      const char* data = hb_blob_get_data(out, &length);
      // The data belongs to the blob, so it must be copied before the blob is destroyed.
      bytes.assign(data, length);
      hb_blob_destroy(out);
      hb_face_destroy(cut);
    }
    hb_subset_input_destroy(input);
  }
  hb_face_destroy(face);
  return bytes;
}

}  // namespace

void write_bundle_fonts(const fs::path& content, const fs::path& out, const fs::path& font_folder,
                        std::vector<std::string>& problems) {
  const auto bundle = read_content_yaml(content, "bundle.yaml", problems);
  if (!bundle) return;
  const YAML::Node fonts = (*bundle)["fonts"];
  if (!fonts.IsSequence() || fonts.size() == 0) {
    problems.push_back("bundle.yaml:1: no fonts are named; the course's texts need one");
    return;
  }
  // One set serves all the fonts, so bold and italic faces carry the same characters as the
  // regular one, where their sources have them.
  hb_set_t* unicodes = hb_set_create();
  for (const auto& [first, last] : kAlwaysKept) hb_set_add_range(unicodes, first, last);
  add_content_characters(content, unicodes);

  std::vector<scene::FontDef> written;
  for (const YAML::Node& font : fonts) {
    const std::string at = "bundle.yaml:" + std::to_string(font.Mark().line + 1) + ": ";
    const std::string file = font["file"] ? font["file"].as<std::string>() : "";
    // Only the last part of the name is looked up in the font folder, while the bundle keeps the
    // full path: "fonts/A.ttf" is read from font_folder/A.ttf and written to out/fonts/A.ttf.
    const fs::path source = font_folder / fs::path(file).filename();
    if (file.empty() || !fs::is_regular_file(source)) {
      problems.push_back(at + "the font '" + file + "' is not in " + font_folder.string() +
                         " (install fonts-dejavu-core and fonts-dejavu-extra)");
      // Going on to the next font lets one run report the problems of all of them.
      continue;
    }
    std::string bytes = subset_font(source, unicodes);
    if (bytes.empty()) {
      problems.push_back(at + "the font " + source.string() + " cannot be subset");
      continue;
    }
    fs::create_directories((out / file).parent_path());
    // Must come before the move below, which takes the bytes away.
    write_if_changed(out / file, bytes);
    scene::FontDef def;
    def.family = font["family"] ? font["family"].as<std::string>() : "";
    def.bold = font["bold"] && font["bold"].as<bool>();
    def.italic = font["italic"] && font["italic"].as<bool>();
    def.file = file;
    def.font_file = std::make_shared<base::MemoryAsset>(file, std::move(bytes));
    written.push_back(std::move(def));
  }
  hb_set_destroy(unicodes);
  // Fonts that failed are left out, so measuring goes on with those that were written.
  measure_with(written);
}

const render::TextLayouts& course_text() {
  // The reference lasts only until the next measure_with(), which destroys the object it points
  // to; fetch it again after that.
  return *layouts();
}

void measure_with(const std::vector<scene::FontDef>& fonts) {
  layouts() = std::make_unique<render::TextLayouts>(fonts);
}

std::vector<std::string> missing_glyphs(const scene::Library& library) {
  const render::FontSet fonts(library.fonts);
  std::vector<std::string> problems;
  // Shared by all the checks below, so a character is reported once for the whole library, under
  // the first symbol found to show it.
  std::vector<char32_t> reported;
  const auto check = [&](const std::string& symbol, const std::string& string,
                         const scene::TextStyle& style) {
    // The style matters: a character may be in the regular face and missing from the bold one.
    const render::FontFace* face = fonts.pick(style.font, style.bold, style.italic);
    if (!face) return;
    const std::string valid = base::valid_utf8(string);
    for (std::size_t pos = 0; pos < valid.size();) {
      const char32_t c = base::next_utf8(valid, pos);
      if (c < 0x20 || face->has_glyph(c)) continue;
      if (std::find(reported.begin(), reported.end(), c) != reported.end()) continue;
      reported.push_back(c);
      std::ostringstream line;
      // The code point is printed in hexadecimal without padding, so 0x20AC reads "U+20AC" and
      // 0xE9 reads "U+E9".
      line << "bundle.yaml: symbol '" << symbol << "' shows the character U+" << std::hex
           << std::uppercase << static_cast<unsigned>(c)
           << ", which the bundle's fonts lack; keep it in the fonts' subset";
      problems.push_back(line.str());
    }
  };
  for (const scene::SymbolDef& def : library.symbols) {
    const scene::TextStyle plain;
    if (def.field) check(def.name, def.field->initial_text, def.field->style);
    // The logic shows texts held in a clip's data (a line's words, a quiz item's answer).
    for (const auto& [key, values] : def.data)
      for (const std::string& value : values)
        check(def.name, value, def.field ? def.field->style : plain);
    for (const scene::Placement& p : def.items)
      if (p.visual && p.visual->kind == scene::Visual::Kind::Text)
        check(def.name, p.visual->text, p.visual->style);
  }
  return problems;
}

}  // namespace coursec
