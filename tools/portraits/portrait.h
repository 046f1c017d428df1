#pragma once

#include <cairo.h>

#include <string>

#include "portraits/appearance.h"

namespace portraits {

// The smallest and largest portraits, in pixels a side, that write_portrait_png accepts.
inline constexpr int kMinPortraitSize = 16;
inline constexpr int kMaxPortraitSize = 4096;

// Draws a head-and-shoulders portrait filling the square (0, 0)..(size, size) of `cr` in its
// current user space, on a background with round corners; outside them nothing is drawn.
void draw_portrait(cairo_t* cr, const PortraitSpec& spec, double size);

// A new ARGB32 image surface of size x size pixels holding the portrait; the caller destroys it.
// Sizes outside kMinPortraitSize..kMaxPortraitSize give nullptr.
cairo_surface_t* render_portrait(const PortraitSpec& spec, int size);

// Writes the portrait as a PNG file. On failure returns false and, if `error` is given, puts the
// reason (naming the path) in it.
bool write_portrait_png(const std::string& path, const PortraitSpec& spec, int size,
                        std::string* error);

// Why a portrait size is not accepted, or an empty string for a good size.
std::string check_portrait_size(long long size);

}  // namespace portraits
