#include "render/font_set.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace render {

namespace {

// What cairo's face of one font keeps alive: FreeType's face, its library and the bytes it
// reads. cairo may hold its face in its caches after the font set has gone, so these are let go
// when cairo lets go of the face, not before.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::shared_ptr<const std::string> bytes;

  ~FreeTypeFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

const cairo_user_data_key_t kFreeTypeFaceKey{};

void release_hb_bytes(void* bytes) {
  delete static_cast<std::shared_ptr<const std::string>*>(bytes);
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The whole file; nothing when it cannot be read. Its size was bounded by the bundle's loader.
std::optional<std::string> read_all(const base::AssetRef& file) {
  bool too_large = false;
  return base::read_whole(*file, static_cast<std::size_t>(std::max<std::int64_t>(file->size(), 0)),
                          too_large);
}

// The first table of a TrueType or OpenType file that its directory places past the file's end,
// or nothing. FreeType reads such a font and draws the glyphs it cannot find as nothing.
std::string table_past_the_end(const std::string& bytes) {
  const auto number = [&](std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  if (bytes.size() < 12) return "directory";
  const std::size_t tables = number(4, 2);
  if (bytes.size() < 12 + 16 * tables) return "directory";
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + 16 * i;
    const std::uint64_t end = std::uint64_t{number(entry + 8, 4)} + number(entry + 12, 4);
    if (end > bytes.size()) return bytes.substr(entry, 4);
  }
  return {};
}

bool generic_family(const std::string& name) {
  return name.empty() || name == "sans" || name == "sans-serif";
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(std::shared_ptr<const std::string> bytes,
                                         std::string* problem, bool every_table) {
  const auto fail = [&](const char* why) -> std::unique_ptr<FontFace> {
    if (problem) *problem = why;
    return nullptr;
  };
  auto ft = std::make_unique<FreeTypeFace>();
  ft->bytes = bytes;
  if (FT_Init_FreeType(&ft->library) != 0) return fail("cannot be read: FreeType did not start");
  if (FT_New_Memory_Face(ft->library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                         static_cast<FT_Long>(bytes->size()), 0, &ft->face) != 0)
    return fail("is not a font that can be read");
  if (!FT_IS_SCALABLE(ft->face) || ft->face->units_per_EM == 0)
    return fail("is not a scalable font (TrueType or OpenType outlines)");
  if (every_table) {
    const std::string damaged = table_past_the_end(*bytes);
    if (!damaged.empty()) {
      if (problem) *problem = "is a damaged font: its table '" + damaged + "' reaches past its end";
      return nullptr;
    }
  }

  std::unique_ptr<FontFace> font(new FontFace);
  font->m_units_per_em = ft->face->units_per_EM;

  hb_blob_t* blob =
      hb_blob_create(bytes->data(), static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY,
                     new std::shared_ptr<const std::string>(bytes), release_hb_bytes);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  font->m_shaper = hb_font_create(face);
  hb_face_destroy(face);
  const int upem = static_cast<int>(font->m_units_per_em);
  hb_font_set_scale(font->m_shaper, upem, upem);
  hb_font_extents_t extents{};
  hb_font_get_h_extents(font->m_shaper, &extents);
  font->m_ascent = extents.ascender / font->m_units_per_em;
  font->m_descent = -extents.descender / font->m_units_per_em;

  font->m_drawing = cairo_ft_font_face_create_for_ft_face(ft->face, 0);
  FreeTypeFace* held = ft.release();
  if (cairo_font_face_set_user_data(font->m_drawing, &kFreeTypeFaceKey, held, [](void* p) {
        delete static_cast<FreeTypeFace*>(p);
      }) != CAIRO_STATUS_SUCCESS) {
    delete held;
    return fail("cannot be read: out of memory");
  }
  return font;
}

FontFace::~FontFace() {
  if (m_shaper) hb_font_destroy(m_shaper);
  if (m_drawing) cairo_font_face_destroy(m_drawing);
}

bool FontFace::has_glyph(char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(m_shaper, c, &glyph) != 0;
}

FontSet::FontSet(const std::vector<scene::FontDef>& fonts) {
  for (const scene::FontDef& def : fonts) {
    if (!def.font_file) continue;
    auto bytes = read_all(def.font_file);
    if (!bytes) continue;
    auto face = FontFace::open(std::make_shared<const std::string>(std::move(*bytes)));
    if (!face) continue;
    face->m_family = lower(def.family);
    face->m_bold = def.bold;
    face->m_italic = def.italic;
    m_faces.push_back(std::move(face));
  }
}

const FontFace* FontSet::pick(std::string_view family, bool bold, bool italic) const {
  if (m_faces.empty()) return nullptr;
  std::string name = lower(family);
  const bool known = std::any_of(m_faces.begin(), m_faces.end(),
                                 [&](const auto& f) { return f->family() == name; });
  if (generic_family(name) || !known) name = m_faces.front()->family();
  const FontFace* best = nullptr;
  int best_score = -1;
  for (const auto& f : m_faces) {
    if (f->family() != name) continue;
    // The weight matters more than the slant: bold text in an upright face reads better than
    // regular text in the bold one's slant.
    const int score = (f->bold() == bold ? 2 : 0) + (f->italic() == italic ? 1 : 0);
    if (score > best_score) best = f.get(), best_score = score;
  }
  return best;
}

base::DecodeCheck check_font(const base::AssetRef& file) {
  base::DecodeCheck check;
  auto bytes = read_all(file);
  if (!bytes) {
    check.problem = "cannot be read";
    return check;
  }
  std::string problem;
  if (!FontFace::open(std::make_shared<const std::string>(std::move(*bytes)), &problem, true))
    check.problem = problem;
  return check;
}

}  // namespace render
