/*
 * Checks the portraits from label parsing to finished PNG files. The look tests build specs for
 * the whole speaker table at one age, or at a mixture, and compare them pair by pair or against
 * the rules for sex and age. The render test draws into memory and reads pixels, while the file
 * tests write to the test's temporary folder and load the images back through cairo. Bad input is
 * checked through the return value and, in places, the error text.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "portraits/appearance.h"
#include "portraits/cli_args.h"
#include "portraits/contact_sheet.h"
#include "portraits/portrait.h"

namespace portraits {
namespace {

// The position matters as well as the label: the mixed run picks each age by index, so inserting a
// speaker shifts the ages of those after it.
constexpr auto kSpeakers = std::to_array<std::string_view>(
    {"l1woman1", "l1woman2", "l2woman1", "l2man1",   "l3woman1", "l3woman2", "l4man1",   "l4man2",
     "l5woman1", "l5woman2", "l5woman3", "l6woman1", "l6woman2", "l6woman3", "l6woman4", "l6woman5",
     "l6woman6", "l6woman7", "l6man1",   "l7man1",   "l7man2",   "l7woman1", "l8man1",   "l8woman1",
     "l8woman2", "l9man1",   "l9man2",   "l10man1",  "l10woman1"});
constexpr auto kAges = std::to_array<std::string_view>({"child", "young", "adult", "older"});

// Glasses, collar, eyes and the other fields are left out, so two speakers who differ only in
// those count as looking the same.
bool same_look(const PortraitSpec& a, const PortraitSpec& b) {
  return a.hair_style == b.hair_style && a.hair_colour == b.hair_colour && a.skin == b.skin &&
         a.clothing == b.clothing;
}

// Every speaker at one age, or (for "mixed") each at a different age in turn.
std::vector<PortraitSpec> speakers_at(std::string_view age) {
  std::vector<PortraitSpec> specs;
  // In the mixed run the ages repeat every four speakers: index 5, l3woman2, takes kAges[1],
  // young.
  for (std::size_t i = 0; i < kSpeakers.size(); ++i)
    specs.push_back(spec_for(kSpeakers[i], age == "mixed" ? kAges[i % kAges.size()] : age));
  return specs;
}

// The parameter is an age word or "mixed", which speakers_at turns into specs; both TEST_P bodies
// below run once for each value.
class SpeakerLooks : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SpeakerLooks, NoTwoSpeakersShareHairSkinAndClothing) {
  const std::vector<PortraitSpec> specs = speakers_at(GetParam());
  for (std::size_t i = 0; i < specs.size(); ++i)
    for (std::size_t j = i + 1; j < specs.size(); ++j)
      EXPECT_FALSE(same_look(specs[i], specs[j])) << kSpeakers[i] << " and " << kSpeakers[j];
}

// Stricter than the test above, since skin and clothing cannot make up for equal hair. It holds
// for adults only: age changes hair, for instance turning a bald child's style into short_crop,
// which another speaker may have.
TEST(SpeakerHair, DiffersBetweenSpeakersOfOneSex) {
  const std::vector<PortraitSpec> specs = speakers_at("adult");
  for (std::size_t i = 0; i < specs.size(); ++i)
    for (std::size_t j = i + 1; j < specs.size(); ++j)
      if (specs[i].sex == specs[j].sex) {
        EXPECT_FALSE(specs[i].hair_style == specs[j].hair_style &&
                     specs[i].hair_colour == specs[j].hair_colour)
            << kSpeakers[i] << " and " << kSpeakers[j];
      }
}

TEST_P(SpeakerLooks, FollowSexAndAge) {
  const std::vector<PortraitSpec> specs = speakers_at(GetParam());
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const PortraitSpec& spec = specs[i];
    SCOPED_TRACE(std::string(kSpeakers[i]));
    // An empty optional is unequal to any Sex, so a label that does not parse fails here too,
    // before the checks that rely on the sex.
    ASSERT_EQ(sex_from_label(kSpeakers[i]), spec.sex);
    if (spec.sex == Sex::woman) {
      EXPECT_EQ(spec.facial_hair, FacialHair::none);
    } else {
      EXPECT_EQ(spec.earrings, Earrings::none);
    }
    if (spec.age == AgeGroup::child) {
      EXPECT_EQ(spec.facial_hair, FacialHair::none);
    }
    if (spec.age == AgeGroup::older && spec.hair_style != HairStyle::headscarf) {
      // A chroma of 0 is pure grey. The limit leaves room for the trace of old colour that greyed
      // keeps on top of its target, whose own channels differ by 4 (216 against 212).
      EXPECT_LT(chroma(spec.hair_colour), 40) << "older hair should be grey";
    }
    if (spec.earrings != Earrings::none) {
      EXPECT_TRUE(shows_ears(spec.hair_style));
    }
  }
}

// The mixed run adds pairs of different ages, which the four single-age runs cannot compare.
INSTANTIATE_TEST_SUITE_P(Ages, SpeakerLooks,
                         ::testing::Values("child", "young", "adult", "older", "mixed"));

TEST(SpecFor, IsStableAndFallsBackForUnknownInput) {
  EXPECT_EQ(spec_for("l6woman7", "older"), spec_for("l6woman7", "older"));
  // "ancient" is not an age name, so parsing gives nothing and spec_for puts adult in its place;
  // the specs are compared field by field.
  EXPECT_EQ(spec_for("l1woman1", "ancient"), spec_for("l1woman1", "adult"));
  // Labels outside the course still get a look of their own, of the label's sex.
  const PortraitSpec extra = spec_for("l11man3", "young");
  EXPECT_EQ(extra, spec_for("l11man3", "young"));
  EXPECT_EQ(extra.sex, Sex::man);
  EXPECT_EQ(extra.age, AgeGroup::young);
  EXPECT_EQ(spec_for("l11woman3", "adult").sex, Sex::woman);
}

TEST(Labels, SexComesFromWellFormedLabelsOnly) {
  // The rejected labels stop at different steps: lwoman1 has no first number, l1girl1 no known sex
  // word, l1woman no second number, and l1man1x has text left over.
  const std::vector<std::pair<std::string_view, std::optional<Sex>>> cases = {
      {"l1woman1", Sex::woman},  {"l10man1", Sex::man},     {"l6woman7", Sex::woman},
      {"lwoman1", std::nullopt}, {"l1woman", std::nullopt}, {"l1girl1", std::nullopt},
      {"x1man1", std::nullopt},  {"l1man1x", std::nullopt}, {"nophoto", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [label, sex] : cases) EXPECT_EQ(sex_from_label(label), sex) << label;
}

TEST(CliArgs, ParsesSpeakersAndSizes) {
  std::string error;
  const std::optional<SpeakerArg> ok = parse_speaker_arg("l6woman7:older", &error);
  // Must be an ASSERT, because the next lines dereference the optional.
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->label, "l6woman7");
  EXPECT_EQ(ok->age, AgeGroup::older);
  for (std::string_view bad :
       {"l6woman7", "l6woman7:", "l6woman7:old", "nophoto:adult", ":adult"}) {
    error.clear();
    EXPECT_FALSE(parse_speaker_arg(bad, &error)) << bad;
    // The message has to quote the rejected argument itself.
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
  EXPECT_EQ(parse_size("256", &error), 256);
  // 15 and 4097 lie just outside the accepted 16 to 4096, and the twenty-digit number is too large
  // for a 64-bit integer.
  for (std::string_view bad : {"0", "15", "4097", "-1", "abc", "12x", "", "99999999999999999999"}) {
    error.clear();
    EXPECT_FALSE(parse_size(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Owns a cairo surface and destroys it once, so copying is disabled; a null surface is allowed and
// left alone, which lets a test check for it afterwards.
struct Surface {
  explicit Surface(cairo_surface_t* s) : surface(s) {}
  ~Surface() {
    if (surface) cairo_surface_destroy(surface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  const std::uint8_t* row(int y) const {
    // Rows are a stride apart, which cairo may make wider than four bytes a pixel.
    return cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  }
  cairo_surface_t* surface;
};

// Pixels are opaque there, so the premultiplied words hold the colour as it is.
bool near(const std::uint8_t* bgra, Rgb c, int tolerance) {
  // ARGB32 is a native 32-bit word, so on a little-endian machine the bytes run blue, green, red,
  // alpha. They promote to int before the subtraction, so a negative difference reaches abs
  // intact.
  return std::abs(bgra[2] - c.r) <= tolerance && std::abs(bgra[1] - c.g) <= tolerance &&
         std::abs(bgra[0] - c.b) <= tolerance && bgra[3] == 255;
}

TEST(Render, IsRepeatableAndShowsAFace) {
  constexpr int kSize = 128;
  for (const PortraitSpec& spec : speakers_at("mixed")) {
    const Surface a(render_portrait(spec, kSize)), b(render_portrait(spec, kSize));
    ASSERT_NE(a.surface, nullptr);
    const int stride = cairo_image_surface_get_stride(a.surface);
    // Both surfaces have the same format and size and therefore the same stride, so one comparison
    // covers the whole image.
    EXPECT_EQ(std::memcmp(a.row(0), b.row(0), static_cast<std::size_t>(stride) * kSize), 0);
    // Round corners leave the very corner transparent.
    EXPECT_EQ(a.row(0)[3], 0);
    // The middle of the picture is mostly face.
    int skin = 0, total = 0;
    // At 128 pixels this is rows 57 to 73 and columns 51 to 75, 425 pixels in all. More than 141
    // must be near the skin colour, which leaves space for the features drawn over it.
    for (int y = kSize * 45 / 100; y < kSize * 58 / 100; ++y)
      for (int x = kSize * 40 / 100; x < kSize * 60 / 100; ++x, ++total)
        skin += near(a.row(y) + 4 * x, spec.skin, 6);
    EXPECT_GT(skin, total / 3) << "skin pixels " << skin << " of " << total;
  }
}

// A file that cannot be opened gives an empty string, not a failure.
std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WritePng, WritesTheSameBytesEveryTime) {
  const std::filesystem::path dir = ::testing::TempDir();
  const std::string first = (dir / "portrait_a.png").string();
  const std::string second = (dir / "portrait_b.png").string();
  const PortraitSpec spec = spec_for("l6woman5", "adult");
  std::string error;
  ASSERT_TRUE(write_portrait_png(first, spec, 96, &error)) << error;
  ASSERT_TRUE(write_portrait_png(second, spec, 96, &error)) << error;
  const std::string bytes = read_bytes(first);
  // Without this check, two unreadable files would compare equal below.
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, read_bytes(second));
  const Surface loaded(cairo_image_surface_create_from_png(first.c_str()));
  EXPECT_EQ(cairo_image_surface_get_width(loaded.surface), 96);
}

TEST(WritePng, ReportsBadPathsAndSizes) {
  const PortraitSpec spec = spec_for("l1man1", "adult");
  const std::string missing = "/nonexistent-portraits-dir/x.png";
  std::string error;
  EXPECT_FALSE(write_portrait_png(missing, spec, 64, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(write_portrait_png(::testing::TempDir(), spec, 64, &error));  // a folder
  EXPECT_FALSE(error.empty());
  // Zero, a negative size and the first value beyond each limit; the message must mention the
  // size, not just the path.
  for (int size : {0, -3, kMinPortraitSize - 1, kMaxPortraitSize + 1}) {
    error.clear();
    const std::string path = ::testing::TempDir() + "/bad_size.png";
    EXPECT_FALSE(write_portrait_png(path, spec, size, &error)) << size;
    EXPECT_NE(error.find("size"), std::string::npos) << error;
  }
  // A failure must also work when the caller passes no place for the reason.
  EXPECT_FALSE(write_portrait_png(missing, spec, 64, nullptr));
}

TEST(ContactSheet, LaysOutRowsOfSixAndReportsErrors) {
  const std::string path = ::testing::TempDir() + "/sheet.png";
  std::vector<PortraitSpec> specs = speakers_at("adult");
  // One more than a row holds, so that a second row begins.
  specs.resize(7);
  std::string error;
  ASSERT_TRUE(write_contact_sheet_png(path, specs, 32, &error)) << error;
  const Surface sheet(cairo_image_surface_create_from_png(path.c_str()));
  // Six cells of 32 with seven gaps of 4, between them and at both edges, make 220; two rows with
  // three gaps make a height of 76.
  EXPECT_EQ(cairo_image_surface_get_width(sheet.surface), 6 * 32 + 7 * 4);
  EXPECT_EQ(cairo_image_surface_get_height(sheet.surface), 2 * 32 + 3 * 4);
  // An empty list is an error, not an empty picture.
  EXPECT_FALSE(write_contact_sheet_png(path, {}, 32, &error));
  EXPECT_FALSE(write_contact_sheet_png("/nonexistent-portraits-dir/s.png", specs, 32, &error));
  EXPECT_NE(error.find("/nonexistent-portraits-dir/s.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace portraits
