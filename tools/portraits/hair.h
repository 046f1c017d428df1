#pragma once

#include <cairo.h>

#include "portraits/sitter.h"

namespace portraits {

// Hair behind the head and shoulders.
void draw_back_hair(cairo_t* cr, const Sitter& s);
// A headscarf's fall over the neck and chest; nothing for other styles.
void draw_scarf_drape(cairo_t* cr, const Sitter& s);
// The shadow the front hair casts on the forehead.
void draw_hair_shadow(cairo_t* cr, const Sitter& s);
// Hair over the forehead and round the face, with its strands and partings.
void draw_front_hair(cairo_t* cr, const Sitter& s);

}  // namespace portraits
