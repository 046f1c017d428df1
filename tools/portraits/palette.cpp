/*
 * Derives a portrait's colours from the skin, hair and clothing of its spec, so shades, blush and
 * lips follow the sitter's own tones, while mouth, teeth and ink are the same for everyone.
 */
#include "portraits/sitter.h"

namespace portraits {

Palette palette_for(const PortraitSpec& spec) {
  Palette c;
  c.skin = spec.skin;
  c.skin_shade = mix(darker(spec.skin, 0.12), rgb(0xB0503A), 0.08);
  c.neck = darker(spec.skin, 0.07);
  c.blush = mix(spec.skin, rgb(0xF2707A), 0.55);
  c.lip_line = darker(mix(spec.skin, rgb(0x9E3040), 0.5), 0.35);
  c.lip = darker(mix(spec.skin, rgb(0xC8505C), 0.5), 0.08);
  c.mouth = rgb(0x5E2323);
  c.teeth = rgb(0xFFFDF8);
  // For a headscarf, hair_colour holds the scarf's colour, so these four entries shade the cloth.
  c.hair = spec.hair_colour;
  c.hair_back = darker(spec.hair_colour, 0.2);
  c.hair_light = lighter(spec.hair_colour, 0.18);
  c.hair_line = darker(spec.hair_colour, 0.35);
  // A scarf hides the hair, so the brows keep a natural dark colour.
  c.brow = spec.hair_style == HairStyle::headscarf ? rgb(0x3A2820) : darker(spec.hair_colour, 0.3);
  c.ink = rgb(0x2A1C17);
  c.cloth = spec.clothing;
  c.cloth_shade = darker(spec.clothing, 0.16);
  c.cloth_light = lighter(spec.clothing, 0.16);
  return c;
}

}  // namespace portraits
