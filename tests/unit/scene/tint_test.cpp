/*
 * Checks how a tint changes a colour: each channel is multiplied, offset and then held within 0 to
 * 255. A `Tint` lists four multipliers and then four offsets, both in the colour's own channel
 * order. The last test covers its text form.
 */
#include "scene/tint.h"

#include <gtest/gtest.h>

namespace scene {
namespace {

struct TintCase {
  const char* name;
  Tint tint;
  Color in;
  Color out;
};

class TintApply : public ::testing::TestWithParam<TintCase> {};

TEST_P(TintApply, MultipliesAddsAndClampsPerChannel) {
  EXPECT_EQ(GetParam().tint.apply(GetParam().in), GetParam().out);
}

// Fractions are dropped, not rounded: 255 * 0.478 is 121.89 and gives 121.
const Tint kOrange{0.996, 0.478, 0.082, 1, 0, 0, 0, 0};
const Tint kBlue{16711680, 1, 1, 1, 0, 0, 0, 0};
const Tint kWhite{10, 10, 10, 1, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, TintApply,
    ::testing::Values(
        TintCase{"OrangeOnWhite", kOrange, {255, 255, 255, 255}, {253, 121, 20, 255}},
        TintCase{"HugeRedMultiplierOnAnyRed", kBlue, {1, 40, 90, 255}, {255, 40, 90, 255}},
        TintCase{"HugeRedMultiplierKeepsBlack", kBlue, {0, 0, 0, 255}, {0, 0, 0, 255}},
        TintCase{"TimesTenAt26", kWhite, {26, 25, 0, 128}, {255, 250, 0, 128}},
        TintCase{"NegativeOffsetClampsAtZero",
                 {1, 1, 1, 1, -300, 0, 0, -10},
                 {200, 7, 7, 5},
                 {0, 7, 7, 0}},
        TintCase{
            "OffsetClampsAt255", {1, 1, 1, 1, 100, 0, 0, 0}, {200, 0, 0, 255}, {255, 0, 0, 255}}),
    [](const auto& info) { return info.param.name; });

// Whole numbers print without decimals, and even 16711680 is written out, not in exponent form.
TEST(Tint, DescribesInShortestForm) {
  EXPECT_EQ(kOrange.describe(), "0.996,0.478,0.082,1,0,0,0,0");
  EXPECT_EQ(kBlue.describe(), "16711680,1,1,1,0,0,0,0");
}

}  // namespace
}  // namespace scene
