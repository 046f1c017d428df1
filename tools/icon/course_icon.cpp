// course_icon: draws the course's application icon, a speech bubble with the level's number on
// a rounded tile, as PNGs of the sizes a desktop and a web app ask for and as an SVG.
//
//   course_icon OUT_DIR          writes OUT_DIR/<size>.png for each size, OUT_DIR/icon.svg and
//                                OUT_DIR/maskable-<size>.png, the web app's full-bleed tiles

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kSizes[] = {48, 64, 128, 192, 256, 512};
// A home screen cuts a maskable icon to its own shape, keeping at least the circle of 80% of the
// tile's width round its centre.
constexpr int kMaskableSizes[] = {192, 512};

enum class Tile { Rounded, FullBleed };

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5708);
  cairo_arc(cr, x + r, y + h - r, r, 1.5708, 3.1416);
  cairo_arc(cr, x + r, y + r, r, 3.1416, 4.7124);
  cairo_close_path(cr);
}

// Draws the icon in a 256 x 256 box.
void draw(cairo_t* cr, Tile tile) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 256);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.42, 0.55);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.10, 0.27, 0.38);
  if (tile == Tile::Rounded) {
    rounded_rect(cr, 8, 8, 240, 240, 48);
  } else {
    cairo_rectangle(cr, 0, 0, 256, 256);
  }
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  if (tile == Tile::FullBleed) {
    // The bubble's corners reach 116 from the centre; the kept circle's radius is 102.
    cairo_translate(cr, 128, 128);
    cairo_scale(cr, 0.75, 0.75);
    cairo_translate(cr, -128, -133);
  }

  // The speech bubble, with its tail to the lower left.
  rounded_rect(cr, 40, 52, 176, 124, 36);
  cairo_move_to(cr, 72, 170);
  cairo_line_to(cr, 58, 214);
  cairo_line_to(cr, 112, 172);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);

  // The level's number, drawn as a shape so that the icon needs no font.
  cairo_move_to(cr, 90, 72);
  cairo_line_to(cr, 168, 72);
  cairo_line_to(cr, 168, 92);
  cairo_line_to(cr, 130, 158);
  cairo_line_to(cr, 106, 158);
  cairo_line_to(cr, 142, 94);
  cairo_line_to(cr, 90, 94);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.85, 0.42, 0.16);
  cairo_fill(cr);
}

bool write_png(const std::filesystem::path& path, int size, Tile tile) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / 256.0, size / 256.0);
  draw(cr, tile);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool write_svg(const std::filesystem::path& path) {
  cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), 256, 256);
  cairo_t* cr = cairo_create(surface);
  draw(cr, Tile::Rounded);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: course_icon OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  for (int size : kSizes) {
    if (!write_png(out / (std::to_string(size) + ".png"), size, Tile::Rounded)) {
      std::fprintf(stderr, "course_icon: cannot write %d.png\n", size);
      return 1;
    }
  }
  for (int size : kMaskableSizes) {
    if (!write_png(out / ("maskable-" + std::to_string(size) + ".png"), size, Tile::FullBleed)) {
      std::fprintf(stderr, "course_icon: cannot write maskable-%d.png\n", size);
      return 1;
    }
  }
  if (!write_svg(out / "icon.svg")) {
    std::fprintf(stderr, "course_icon: cannot write icon.svg\n");
    return 1;
  }
  return 0;
}
