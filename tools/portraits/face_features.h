#pragma once

#include <cairo.h>

#include "portraits/sitter.h"

namespace portraits {

void draw_ears(cairo_t* cr, const Sitter& s);
// The head with its soft side shadow.
void draw_head(cairo_t* cr, const Sitter& s);
// Blush, freckles and the lines of age.
void draw_skin_marks(cairo_t* cr, const Sitter& s);
void draw_eyes(cairo_t* cr, const Sitter& s);
void draw_brows(cairo_t* cr, const Sitter& s);
void draw_nose(cairo_t* cr, const Sitter& s);
// Beards go under the mouth, moustaches over it.
void draw_beard(cairo_t* cr, const Sitter& s);
void draw_mouth(cairo_t* cr, const Sitter& s);
void draw_moustache(cairo_t* cr, const Sitter& s);
void draw_glasses(cairo_t* cr, const Sitter& s);
void draw_earrings(cairo_t* cr, const Sitter& s);

}  // namespace portraits
