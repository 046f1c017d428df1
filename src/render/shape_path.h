#pragma once

#include <cairo.h>

#include "scene/library.h"

namespace render {

// Replaces the current path with `shape`'s outline in user space: the rectangle with its
// rounded corners, the ellipse in its box, the closed polygon or the open line. A rectangle
// or ellipse without area leaves the path empty.
void trace_shape(cairo_t* cr, const scene::Shape& shape);

// The pen a shape's stroke is drawn with: its width, joins and caps.
void set_stroke_pen(cairo_t* cr, const scene::Shape& shape);

void set_source_color(cairo_t* cr, const scene::Color& color);

}  // namespace render
