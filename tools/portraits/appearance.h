#pragma once

#include <optional>
#include <string_view>

#include "portraits/colour.h"

namespace portraits {

enum class Sex { woman, man };
enum class AgeGroup { child, young, adult, older };

enum class HairStyle {
  // Mostly men's and boys' cuts.
  short_crop,
  side_part,
  quiff,
  buzz,
  curly_short,
  bald,  // a ring of hair round the back and sides
  man_bun,
  // Mostly women's and girls' styles.
  afro,
  long_straight,
  long_wavy,
  curly_long,
  bob,
  pixie,
  bun,
  ponytail,
  pigtails,
  braids,
  shoulder,
  headscarf,  // hair_colour is the colour of the scarf
};

enum class FacialHair { none, stubble, moustache, goatee, short_beard, full_beard };
enum class Earrings { none, studs, hoops };
enum class Collar { crew, v_neck, shirt, turtleneck, blazer, hoodie };
enum class Smile { closed, open };

// Everything that decides how one speaker's portrait looks.
struct PortraitSpec {
  Sex sex = Sex::woman;
  AgeGroup age = AgeGroup::adult;
  Rgb skin;
  HairStyle hair_style = HairStyle::short_crop;
  Rgb hair_colour;
  Rgb eye_colour;
  bool glasses = false;
  Rgb glasses_colour;
  FacialHair facial_hair = FacialHair::none;
  Earrings earrings = Earrings::none;
  Rgb clothing;
  Collar collar = Collar::crew;
  Rgb background;
  Smile smile = Smile::closed;
  bool freckles = false;

  bool operator==(const PortraitSpec&) const = default;
};

// "child", "young", "adult" or "older".
std::optional<AgeGroup> parse_age_group(std::string_view text);
std::string_view age_group_name(AgeGroup age);

// The sex in a speaker label such as "l6woman7" or "l10man1"; nothing for other text.
std::optional<Sex> sex_from_label(std::string_view label);

// The look of a speaker, the same for the same label and age every time. The course's own
// speakers have hand-picked looks; any other label gets one derived from its text. An unknown
// age is taken as "adult".
PortraitSpec spec_for(std::string_view label, std::string_view age);

// Whether the style leaves the ears in view (earrings only show on those).
bool shows_ears(HairStyle style);

}  // namespace portraits
