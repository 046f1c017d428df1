/*
 * Lays portraits out in a grid on one cairo image and saves it as a PNG. The cell size, the list
 * and the sheet's dimensions are checked before a surface exists, so those failures have nothing
 * to release. Portraits are then drawn one by one, with the origin moved to their cell.
 */
#include "portraits/contact_sheet.h"

#include <cairo.h>

#include <algorithm>

#include "portraits/portrait.h"

namespace portraits {

namespace {

constexpr int kColumns = 6;
constexpr int kMaxSheetSide = 32768;  // cairo's limit for image surfaces

bool failed(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool write_contact_sheet_png(const std::string& path, const std::vector<PortraitSpec>& specs,
                             int cell, std::string* error) {
  if (const std::string problem = check_portrait_size(cell); !problem.empty())
    return failed(error, path + ": " + problem);
  if (specs.empty()) return failed(error, path + ": no portraits for the sheet");
  const int gap = std::max(4, cell / 16);
  const long long columns = std::min<long long>(kColumns, specs.size());
  // Rounds up, so 7 portraits take (7 + 5) / 6 = 2 rows. At cell 256 the gap is 16, giving 6 * 256
  // + 7 * 16 = 1648 by 2 * 256 + 3 * 16 = 560 pixels.
  const long long rows = (static_cast<long long>(specs.size()) + kColumns - 1) / kColumns;
  const long long width = columns * cell + (columns + 1) * gap;
  const long long height = rows * cell + (rows + 1) * gap;
  if (width > kMaxSheetSide || height > kMaxSheetSide)
    return failed(error, path + ": a sheet of " + std::to_string(specs.size()) +
                             " portraits at this size would be too large");
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.94);
  cairo_paint(cr);
  for (std::size_t i = 0; i < specs.size(); ++i) {
    cairo_save(cr);
    cairo_translate(cr, gap + static_cast<double>(i % kColumns) * (cell + gap),
                    gap + static_cast<double>(i / kColumns) * (cell + gap));
    draw_portrait(cr, specs[i], cell);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  // A surface that could not be created carries its error status, which this call returns.
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    return failed(error, path + ": cannot write the PNG file: " + cairo_status_to_string(status));
  return true;
}

}  // namespace portraits
