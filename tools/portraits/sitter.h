#pragma once

#include "portraits/appearance.h"
#include "portraits/colour.h"
#include "portraits/face_geometry.h"

namespace portraits {

// The colours a portrait is painted with, derived from its skin, hair and clothing.
struct Palette {
  Rgb skin, skin_shade, neck, blush, lip_line, lip, mouth, teeth;
  Rgb hair, hair_back, hair_light, hair_line, brow;
  Rgb ink;  // lash lines and pupils
  Rgb cloth, cloth_shade, cloth_light;
};

Palette palette_for(const PortraitSpec& spec);

// One portrait being drawn: what it shows, where the parts go and their colours.
struct Sitter {
  explicit Sitter(const PortraitSpec& s) : spec(s), g(face_geometry(s)), c(palette_for(s)) {}
  const PortraitSpec& spec;
  FaceGeometry g;
  Palette c;
};

}  // namespace portraits
