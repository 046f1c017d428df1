#pragma once

#include <cairo.h>

#include "scene/tint.h"

namespace render {

// Applies `tint` to every pixel of an image surface, exactly as the scene defines it: the
// colour with its alpha taken out, per channel old × multiplier + offset clamped to 0..255,
// then premultiplied again. Fully transparent pixels are not part of what was drawn and stay
// transparent, so an alpha offset does not fill the surface around the clip.
void apply_tint(cairo_surface_t* image, const scene::Tint& tint);

}  // namespace render
