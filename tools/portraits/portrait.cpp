/*
 * Paints one portrait with cairo and delivers it as an image surface or a PNG file. Layers are
 * drawn back to front in a unit square that is scaled to the wanted size, and they share one
 * Sitter for geometry and colours. Writing a file goes through the size check, the rendering and a
 * test of the surface's status before the PNG is saved.
 */
#include "portraits/portrait.h"

#include "portraits/clothing.h"
#include "portraits/face_features.h"
#include "portraits/hair.h"
#include "portraits/path_util.h"
#include "portraits/sitter.h"

namespace portraits {

namespace {

constexpr double kZoom = 1.1;

void draw_background(cairo_t* cr, Rgb colour) {
  rounded_rect(cr, 0, 0, 1, 1, 0.12);
  // The clip outlasts this function, so the figure is cut at the round corners too, until
  // draw_portrait restores the context. The preserved path is what the fill below paints.
  cairo_clip_preserve(cr);
  // A soft glow behind the head.
  cairo_pattern_t* glow = cairo_pattern_create_radial(0.5, 0.38, 0.05, 0.5, 0.45, 0.75);
  const Rgb light = lighter(colour, 0.45), edge = darker(colour, 0.04);
  cairo_pattern_add_color_stop_rgb(glow, 0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
  cairo_pattern_add_color_stop_rgb(glow, 1, edge.r / 255.0, edge.g / 255.0, edge.b / 255.0);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

bool write_failed(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

void draw_portrait(cairo_t* cr, const PortraitSpec& spec, double size) {
  const Sitter s(spec);
  cairo_save(cr);
  cairo_scale(cr, size, size);
  // Cairo's saved state does not include the path, so one left by the caller would otherwise join
  // the background and its clip.
  cairo_new_path(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  draw_background(cr, spec.background);
  // The figure fills the frame a little more than its own units suggest.
  cairo_translate(cr, 0.5, 0.6);
  // The two translations make (0.5, 0.6) the fixed point of the zoom: y = 0.1 moves to 0.6 + 1.1 *
  // (0.1 - 0.6) = 0.05.
  cairo_scale(cr, kZoom, kZoom);
  cairo_translate(cr, -0.5, -0.6);
  // Back to front.
  draw_back_hair(cr, s);
  draw_neck(cr, s);
  draw_clothing(cr, s);
  draw_scarf_drape(cr, s);
  draw_ears(cr, s);
  draw_head(cr, s);
  draw_hair_shadow(cr, s);
  draw_skin_marks(cr, s);
  draw_eyes(cr, s);
  draw_brows(cr, s);
  draw_nose(cr, s);
  draw_beard(cr, s);
  draw_mouth(cr, s);
  draw_moustache(cr, s);
  draw_glasses(cr, s);
  draw_front_hair(cr, s);
  draw_earrings(cr, s);
  cairo_restore(cr);
}

std::string check_portrait_size(long long size) {
  if (size < kMinPortraitSize || size > kMaxPortraitSize)
    return "size " + std::to_string(size) + " is outside " + std::to_string(kMinPortraitSize) +
           ".." + std::to_string(kMaxPortraitSize) + " pixels";
  return {};
}

cairo_surface_t* render_portrait(const PortraitSpec& spec, int size) {
  if (!check_portrait_size(size).empty()) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  // If the surface could not be created, cairo hands back one in an error state and drawing on it
  // has no effect. A non-null result therefore still needs its status checked.
  cairo_t* cr = cairo_create(surface);
  draw_portrait(cr, spec, size);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

bool write_portrait_png(const std::string& path, const PortraitSpec& spec, int size,
                        std::string* error) {
  // Checked here as well because the nullptr from render_portrait would not say why.
  if (const std::string problem = check_portrait_size(size); !problem.empty())
    return write_failed(error, path + ": " + problem);
  cairo_surface_t* surface = render_portrait(spec, size);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    const std::string why = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return write_failed(error, path + ": cannot draw the portrait: " + why);
  }
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    return write_failed(error,
                        path + ": cannot write the PNG file: " + cairo_status_to_string(status));
  return true;
}

}  // namespace portraits
