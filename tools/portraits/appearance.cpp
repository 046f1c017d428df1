/*
 * Turns a speaker label and an age word into the description a portrait is drawn from. spec_for
 * starts from the label's base look, sets the age and lets apply_age overrule whatever does not
 * fit that age or sex, so the corrections reach each look it returns. Reading the sex from a label
 * is a separate parser that accepts whole matches only.
 */
#include "portraits/appearance.h"

#include <array>
#include <cctype>

#include "portraits/speaker_looks.h"

namespace portraits {

namespace {

// Indexed by AgeGroup in both directions, so the order must match the enumerators.
constexpr auto kAgeNames = std::to_array<std::string_view>({"child", "young", "adult", "older"});

// Skips a run of at least one digit; false when there is none.
bool skip_digits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n]))) ++n;
  text.remove_prefix(n);
  return n > 0;
}

// Hair that has gone grey keeps a trace of its old colour.
Rgb greyed(Rgb hair) {
  return mix(hair, rgb(0xD8D7D4), 0.8);
}

void apply_age(PortraitSpec& spec) {
  switch (spec.age) {
    case AgeGroup::child:
      spec.facial_hair = FacialHair::none;
      if (spec.earrings == Earrings::hoops) spec.earrings = Earrings::studs;
      if (spec.hair_style == HairStyle::bald) spec.hair_style = HairStyle::short_crop;
      if (spec.collar == Collar::blazer) spec.collar = Collar::crew;
      break;
    case AgeGroup::young:
      if (spec.hair_style == HairStyle::bald) spec.hair_style = HairStyle::buzz;
      break;
    case AgeGroup::adult:
      break;
    case AgeGroup::older:
      // A headscarf keeps its colour, because hair_colour is then the cloth's.
      if (spec.hair_style != HairStyle::headscarf) spec.hair_colour = greyed(spec.hair_colour);
      break;
  }
  // These two run last, at every age: a girl's hoops have become studs above, and long_wavy hair
  // then removes them altogether.
  if (spec.sex == Sex::woman) spec.facial_hair = FacialHair::none;
  if (spec.sex == Sex::man || !shows_ears(spec.hair_style)) spec.earrings = Earrings::none;
}

}  // namespace

std::optional<AgeGroup> parse_age_group(std::string_view text) {
  for (std::size_t i = 0; i < kAgeNames.size(); ++i)
    if (text == kAgeNames[i]) return static_cast<AgeGroup>(i);
  return std::nullopt;
}

std::string_view age_group_name(AgeGroup age) {
  return kAgeNames[static_cast<int>(age)];
}

std::optional<Sex> sex_from_label(std::string_view label) {
  if (!label.starts_with('l')) return std::nullopt;
  label.remove_prefix(1);
  if (!skip_digits(label)) return std::nullopt;
  Sex sex;
  if (label.starts_with("woman")) {
    sex = Sex::woman;
    label.remove_prefix(5);
  } else if (label.starts_with("man")) {
    sex = Sex::man;
    label.remove_prefix(3);
  } else {
    return std::nullopt;
  }
  // The second number must end the text: l10man1 leaves nothing after its final 1, while l1man1x
  // leaves an x and fails.
  if (!skip_digits(label) || !label.empty()) return std::nullopt;
  return sex;
}

bool shows_ears(HairStyle style) {
  switch (style) {
    case HairStyle::long_straight:
    case HairStyle::long_wavy:
    case HairStyle::curly_long:
    case HairStyle::bob:
    case HairStyle::braids:
    case HairStyle::shoulder:
    case HairStyle::headscarf:
      return false;
    // A style not listed above counts as showing the ears.
    default:
      return true;
  }
}

PortraitSpec spec_for(std::string_view label, std::string_view age) {
  PortraitSpec spec = base_look(label);
  spec.age = parse_age_group(age).value_or(AgeGroup::adult);
  apply_age(spec);
  return spec;
}

}  // namespace portraits
