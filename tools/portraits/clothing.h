#pragma once

#include <cairo.h>

#include "portraits/sitter.h"

namespace portraits {

// The neck with the shadow of the jaw on it.
void draw_neck(cairo_t* cr, const Sitter& s);
// Shoulders and chest in the portrait's clothing colour and collar.
void draw_clothing(cairo_t* cr, const Sitter& s);

}  // namespace portraits
