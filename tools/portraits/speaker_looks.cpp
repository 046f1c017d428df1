/*
 * Gives a speaker label its adult look. base_look settles the sex, then searches kLooks; a
 * matching row is copied by from_look, and a label without a row goes to derived_look, which
 * hashes the text and lets a Picker choose from fixed lists. No random source or changing global
 * state takes part, so the same label gives the same look on every call. The named colours serve
 * both the table and the derived looks.
 */
#include "portraits/speaker_looks.h"

#include <array>
#include <cstdint>

namespace portraits {

namespace {

namespace skin {
// The namespaces keep equal names apart: brown is a different colour for skin, hair and eyes.
constexpr Rgb porcelain = rgb(0xF6D7C3), light = rgb(0xEEC3A0), warm = rgb(0xE9BC94),
              medium = rgb(0xD39A6C), olive = rgb(0xC08A5A), brown = rgb(0x9C6841),
              deep_brown = rgb(0x7A4B2C), deep = rgb(0x5A3520);
}
namespace hair {
constexpr Rgb black = rgb(0x1E1B1A), dark_brown = rgb(0x3A2820), brown = rgb(0x6A4428),
              auburn = rgb(0x8A3A22), ginger = rgb(0xC46A2F), honey = rgb(0xC99A56),
              blonde = rgb(0xE0BE74), platinum = rgb(0xEEDDB0);
}
namespace eyes {
constexpr Rgb dark_brown = rgb(0x4A2C1A), brown = rgb(0x6E4526), hazel = rgb(0x8C6B35),
              green = rgb(0x4E7D4C), blue = rgb(0x4677A8), grey = rgb(0x6E8090);
}
namespace backdrop {
constexpr Rgb peach = rgb(0xFCE4D6), lavender = rgb(0xE7E1F6), mint = rgb(0xDCF2E6),
              sky = rgb(0xDCEBFA), butter = rgb(0xFBF1CF), pink = rgb(0xFAE1E8),
              aqua = rgb(0xD6F1F0), sand = rgb(0xF0E7DA);
}
constexpr Rgb kDarkFrame = rgb(0x2E2E38), kTortoise = rgb(0x7A4A2A), kGoldFrame = rgb(0xB08A3E);
// from_look reads this value as "no glasses", so a real frame cannot have exactly this colour.
// kDarkFrame is dark but still differs from it.
constexpr Rgb kNoFrame{};

// One row of kLooks. Rows are filled by position, so a field added or moved here means changing
// them all. Hair, skin, eyes and glasses are neighbours of the same type, and swapping two of them
// would still compile. There is no field for the sex, which base_look passes to from_look
// separately.
struct Look {
  std::string_view label;
  HairStyle style;
  // For the headscarf style this is the colour of the scarf, as in the row for l6woman5.
  Rgb hair;
  Rgb skin;
  Rgb eyes;
  Rgb glasses;  // black means no glasses
  FacialHair facial_hair;
  Earrings earrings;
  Rgb clothing;
  Collar collar;
  Rgb background;
  Smile smile;
  bool freckles;
};

using enum HairStyle;
using FH = FacialHair;
using E = Earrings;
using C = Collar;
using S = Smile;

// Each speaker has their own clothing colour, and no two speakers of the same sex share both
// hair style and hair colour.
constexpr std::array kLooks = {
    Look{"l1woman1", long_straight, hair::dark_brown, skin::light, eyes::brown, kNoFrame, FH::none,
         E::none, rgb(0x2A9D8F), C::crew, backdrop::peach, S::open, false},
    Look{"l1woman2", curly_short, hair::black, skin::deep_brown, eyes::dark_brown, kNoFrame,
         FH::none, E::studs, rgb(0xE3A72F), C::v_neck, backdrop::lavender, S::closed, false},
    Look{"l2woman1", bob, hair::auburn, skin::porcelain, eyes::green, kDarkFrame, FH::none, E::none,
         rgb(0x2B3A67), C::shirt, backdrop::mint, S::open, false},
    Look{"l2man1", short_crop, hair::black, skin::medium, eyes::dark_brown, kNoFrame,
         FH::short_beard, E::none, rgb(0x8E2F45), C::crew, backdrop::sky, S::open, false},
    Look{"l3woman1", bun, hair::dark_brown, skin::warm, eyes::brown, kTortoise, FH::none, E::studs,
         rgb(0x6D3B6E), C::blazer, backdrop::butter, S::closed, false},
    Look{"l3woman2", long_wavy, hair::blonde, skin::light, eyes::blue, kNoFrame, FH::none, E::none,
         rgb(0xF07C6C), C::crew, backdrop::mint, S::open, true},
    Look{"l4man1", side_part, hair::brown, skin::porcelain, eyes::blue, kDarkFrame, FH::short_beard,
         E::none, rgb(0x5B7DB1), C::shirt, backdrop::peach, S::closed, false},
    Look{"l4man2", quiff, hair::black, skin::deep, eyes::dark_brown, kNoFrame, FH::goatee, E::none,
         rgb(0xE76F2E), C::hoodie, backdrop::sky, S::open, false},
    Look{"l5woman1", afro, hair::black, skin::brown, eyes::brown, kNoFrame, FH::none, E::hoops,
         rgb(0x2E8B57), C::crew, backdrop::pink, S::open, false},
    Look{"l5woman2", ponytail, hair::ginger, skin::porcelain, eyes::green, kNoFrame, FH::none,
         E::studs, rgb(0x6CB4E4), C::v_neck, backdrop::butter, S::open, true},
    Look{"l5woman3", pixie, hair::platinum, skin::medium, eyes::hazel, kNoFrame, FH::none, E::hoops,
         rgb(0xD96C94), C::turtleneck, backdrop::aqua, S::closed, false},
    Look{"l6woman1", shoulder, hair::dark_brown, skin::brown, eyes::brown, kGoldFrame, FH::none,
         E::none, rgb(0xA88BC7), C::shirt, backdrop::mint, S::open, false},
    Look{"l6woman2", long_wavy, hair::brown, skin::olive, eyes::hazel, kNoFrame, FH::none, E::none,
         rgb(0xD1453B), C::v_neck, backdrop::lavender, S::closed, false},
    Look{"l6woman3", braids, hair::black, skin::deep_brown, eyes::dark_brown, kNoFrame, FH::none,
         E::none, rgb(0xF2C94C), C::crew, backdrop::sky, S::open, false},
    Look{"l6woman4", bob, hair::black, skin::warm, eyes::dark_brown, kNoFrame, FH::none, E::none,
         rgb(0xF29CB5), C::crew, backdrop::butter, S::open, false},
    Look{"l6woman5", headscarf, rgb(0xC97B84), skin::medium, eyes::brown, kNoFrame, FH::none,
         E::none, rgb(0x8FB996), C::crew, backdrop::peach, S::closed, false},
    Look{"l6woman6", bun, hair::honey, skin::light, eyes::blue, kNoFrame, FH::none, E::studs,
         rgb(0x3F6E9E), C::shirt, backdrop::pink, S::open, false},
    Look{"l6woman7", bob, hair::platinum, skin::porcelain, eyes::grey, kDarkFrame, FH::none,
         E::studs, rgb(0x2F5D3A), C::turtleneck, backdrop::sand, S::closed, false},
    Look{"l6man1", bald, hair::brown, skin::warm, eyes::brown, kTortoise, FH::moustache, E::none,
         rgb(0x7B5234), C::v_neck, backdrop::aqua, S::open, false},
    Look{"l7man1", quiff, hair::dark_brown, skin::olive, eyes::hazel, kNoFrame, FH::short_beard,
         E::none, rgb(0x3A3F47), C::turtleneck, backdrop::butter, S::closed, false},
    Look{"l7man2", curly_short, hair::black, skin::deep_brown, eyes::brown, kNoFrame,
         FH::full_beard, E::none, rgb(0x8CC152), C::crew, backdrop::peach, S::open, false},
    Look{"l7woman1", long_straight, hair::black, skin::warm, eyes::dark_brown, kNoFrame, FH::none,
         E::none, rgb(0x35B8B0), C::blazer, backdrop::mint, S::open, false},
    Look{"l8man1", short_crop, hair::dark_brown, skin::medium, eyes::brown, kNoFrame, FH::goatee,
         E::none, rgb(0x9C8ADE), C::crew, backdrop::pink, S::open, false},
    Look{"l8woman1", shoulder, hair::honey, skin::light, eyes::blue, kNoFrame, FH::none, E::none,
         rgb(0x274C77), C::blazer, backdrop::peach, S::closed, false},
    Look{"l8woman2", ponytail, hair::dark_brown, skin::brown, eyes::brown, kNoFrame, FH::none,
         E::hoops, rgb(0xB8323F), C::hoodie, backdrop::lavender, S::open, false},
    Look{"l9man1", side_part, hair::black, skin::deep, eyes::dark_brown, kDarkFrame,
         FH::short_beard, E::none, rgb(0x1F5F5B), C::blazer, backdrop::sand, S::closed, false},
    Look{"l9man2", buzz, hair::black, skin::deep_brown, eyes::dark_brown, kNoFrame, FH::full_beard,
         E::none, rgb(0x6B7A3A), C::crew, backdrop::butter, S::open, false},
    Look{"l10man1", short_crop, hair::ginger, skin::porcelain, eyes::blue, kNoFrame,
         FH::short_beard, E::none, rgb(0x2F5FD0), C::shirt, backdrop::sky, S::open, true},
    Look{"l10woman1", bun, hair::brown, skin::olive, eyes::green, kGoldFrame, FH::none, E::none,
         rgb(0xC8643B), C::crew, backdrop::aqua, S::open, false},
};

// Turns a table row into a spec field by field, so a new field in Look has no effect until it is
// copied here. The age is not set, since a row describes the speaker before any age is applied.
PortraitSpec from_look(const Look& look, Sex sex) {
  PortraitSpec spec;
  spec.sex = sex;
  spec.hair_style = look.style;
  spec.hair_colour = look.hair;
  spec.skin = look.skin;
  spec.eye_colour = look.eyes;
  // The single glasses colour of the row becomes a flag and a colour: kTortoise gives true and
  // that colour, kNoFrame gives false and a colour that has no meaning.
  spec.glasses = look.glasses != kNoFrame;
  spec.glasses_colour = look.glasses;
  spec.facial_hair = look.facial_hair;
  spec.earrings = look.earrings;
  spec.clothing = look.clothing;
  spec.collar = look.collar;
  spec.background = look.background;
  spec.smile = look.smile;
  spec.freckles = look.freckles;
  return spec;
}

// FNV-1a: stable across runs and platforms, unlike std::hash.
std::uint64_t stable_hash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  // The bytes are read as unsigned because plain char is signed on some platforms, where a
  // non-ASCII byte would be extended and hash differently. The product wraps modulo 2^64, which is
  // well defined for unsigned types. Changing this function would change the look of every derived
  // speaker.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Picks successive choices from one hash.
class Picker {
 public:
  // Two pickers with the same seed return the same choices as long as they are asked for the same
  // lists in the same order.
  explicit Picker(std::uint64_t seed) : m_state(seed) {}
  // Advances the state by one step, scrambles a copy of it and uses the remainder by N as the
  // index. The array must not be empty, as the remainder by zero is undefined. A call takes one
  // step whatever the value of N, so resizing a list does not by itself shift the numbers behind
  // later picks.
  template <typename T, std::size_t N>
  T pick(const std::array<T, N>& options) {
    // splitmix64 step
    m_state += 0x9E3779B97F4A7C15ull;
    // The mixing works on a copy, so the state itself remains a plain counter that grows by a
    // fixed amount per pick.
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return options[(z ^ (z >> 31)) % N];
  }

 private:
  std::uint64_t m_state;
};

// Builds a look for a label that has no row in kLooks. The hash of the label is the only seed, so
// editing a list or the order of the picks below changes the looks that such labels already have.
// Nothing compares the result with other speakers, so two labels may come out alike.
PortraitSpec derived_look(std::string_view label, Sex sex) {
  Picker p(stable_hash(label));
  // The headscarf is in neither this list nor the men's, so a colour picked from kHair is not used
  // for a scarf.
  static constexpr std::array kWomen = {long_straight, long_wavy, curly_long, bob,  pixie,      bun,
                                        ponytail,      braids,    shoulder,   afro, curly_short};
  static constexpr std::array kMen = {short_crop,  side_part, quiff,  buzz,
                                      curly_short, afro,      man_bun};
  static constexpr std::array kSkins = {skin::porcelain,  skin::light, skin::warm,
                                        skin::medium,     skin::olive, skin::brown,
                                        skin::deep_brown, skin::deep};
  static constexpr std::array kHair = {hair::black,  hair::dark_brown, hair::brown, hair::auburn,
                                       hair::ginger, hair::honey,      hair::blonde};
  static constexpr std::array kEyes = {eyes::dark_brown, eyes::brown, eyes::hazel,
                                       eyes::green,      eyes::blue,  eyes::grey};
  // These ten colours also occur in kLooks, so a derived speaker may wear the same colour as one
  // from the table.
  static constexpr std::array kClothes = {
      rgb(0x2A9D8F), rgb(0xE3A72F), rgb(0x2B3A67), rgb(0x8E2F45), rgb(0x6D3B6E),
      rgb(0xF07C6C), rgb(0x5B7DB1), rgb(0x2E8B57), rgb(0xD1453B), rgb(0x3F6E9E)};
  static constexpr std::array kCollars = {C::crew,       C::v_neck, C::shirt,
                                          C::turtleneck, C::blazer, C::hoodie};
  static constexpr std::array kBackdrops = {backdrop::peach, backdrop::lavender, backdrop::mint,
                                            backdrop::sky,   backdrop::butter,   backdrop::pink,
                                            backdrop::aqua,  backdrop::sand};
  // A repeated entry raises its share: none fills two of the five places here, and in kYesNo one
  // place in three is true, so about a third of derived speakers wear glasses.
  static constexpr std::array kBeards = {FH::none, FH::none, FH::stubble, FH::short_beard,
                                         FH::moustache};
  static constexpr std::array kEarrings = {E::none, E::studs, E::hoops};
  static constexpr std::array kYesNo = {false, false, true};

  PortraitSpec spec;
  spec.sex = sex;
  // The picks share one sequence, so their order matters: inserting or moving one gives different
  // numbers to those after it. Style comes first because the earrings below depend on it.
  spec.hair_style = sex == Sex::woman ? p.pick(kWomen) : p.pick(kMen);
  spec.hair_colour = p.pick(kHair);
  spec.skin = p.pick(kSkins);
  spec.eye_colour = p.pick(kEyes);
  spec.glasses = p.pick(kYesNo);
  // Set even when no glasses were picked; the flag above tells whether the colour counts.
  spec.glasses_colour = kDarkFrame;
  // A pick is made just for the sex that uses it; otherwise the field keeps its default. A man's
  // clothing is therefore the seventh pick, after his beard. For a woman it is the seventh if her
  // ears show and the sixth if they do not, as no earrings are picked then.
  if (sex == Sex::man) spec.facial_hair = p.pick(kBeards);
  if (sex == Sex::woman && shows_ears(spec.hair_style)) spec.earrings = p.pick(kEarrings);
  spec.clothing = p.pick(kClothes);
  spec.collar = p.pick(kCollars);
  spec.background = p.pick(kBackdrops);
  spec.smile = p.pick(std::array{S::open, S::closed});
  return spec;
}

}  // namespace

PortraitSpec base_look(std::string_view label) {
  // A label that gives no sex takes one from its hash, odd for a man and even for a woman, so this
  // too is the same on every call.
  const Sex sex = sex_from_label(label).value_or(stable_hash(label) % 2 ? Sex::man : Sex::woman);
  // The match is exact and comes before any derivation: "l1woman1" takes its row, while "l11man3"
  // has none and gets a derived man's look. If two rows had the same label, the first would win.
  for (const Look& look : kLooks)
    if (look.label == label) return from_look(look, sex);
  return derived_look(label, sex);
}

}  // namespace portraits
