// Text checked by regions (tests/fixtures/render/text): where the ink of each block lies, in
// which colour, how styles and alignment move it, and how fields clip it. Exact glyph pixels
// may move with the font files, so nothing here depends on them.

#include <gtest/gtest.h>

#include "render_support.h"

namespace render::testing {
namespace {

const scene::Color kWhite{255, 255, 255, 255};

class TextScene : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene = TestScene::load("text");
    ASSERT_TRUE(m_scene);
    m_frame = std::make_unique<Framebuffer>(m_scene->draw());
  }
  const Framebuffer& frame() const { return *m_frame; }

  std::unique_ptr<TestScene> m_scene;
  std::unique_ptr<Framebuffer> m_frame;
};

TEST_F(TextScene, EachBlockInksOnlyItsOwnBand) {
  struct Block {
    const char* name;
    Region band;
  };
  const Block blocks[] = {{"regular", {10, 4, 160, 36}},   {"bold", {170, 4, 320, 36}},
                          {"italic", {10, 40, 160, 74}},   {"fallback", {170, 40, 320, 74}},
                          {"centred", {10, 80, 310, 102}}, {"right", {10, 104, 310, 126}}};
  for (const auto& b : blocks) {
    EXPECT_GT(count_ink(frame(), b.band, kWhite), 100) << b.name;
  }
  // Nothing between the bands and the stage's left edge.
  EXPECT_EQ(count_ink(frame(), {0, 0, 9, 128}, kWhite), 0);
  EXPECT_EQ(count_ink(frame(), {160, 0, 169, 74}, kWhite), 0);
  // The first block's ink is its colour where it is solid.
  const Region regular = ink_bounds(frame(), {10, 4, 160, 36}, kWhite);
  bool found_solid = false;
  for (int y = regular.y0; y < regular.y1 && !found_solid; ++y)
    for (int x = regular.x0; x < regular.x1 && !found_solid; ++x)
      found_solid = frame().pixel(x, y) == scene::Color{0x20, 0x30, 0x40, 255};
  EXPECT_TRUE(found_solid);
}

TEST_F(TextScene, BoldInksMoreItalicSlantsUnknownFontFallsBackToTheDefault) {
  const int regular = count_ink(frame(), {10, 4, 160, 36}, kWhite);
  EXPECT_GT(count_ink(frame(), {170, 4, 320, 36}, kWhite), regular * 6 / 5);

  int italic_differs = 0, fallback_differs = 0;
  for (int y = 4; y < 36; ++y) {
    for (int x = 10; x < 160; ++x) {
      italic_differs += frame().pixel(x, y) != frame().pixel(x, y + 36);
      fallback_differs += frame().pixel(x, y) != frame().pixel(x + 160, y + 36);
    }
  }
  EXPECT_GT(italic_differs, 100);
  EXPECT_EQ(fallback_differs, 0);
}

TEST_F(TextScene, AlignmentPlacesLinesWithinTheWrapWidth) {
  const Region centred = ink_bounds(frame(), {0, 80, 320, 102}, kWhite);
  EXPECT_NEAR((centred.x0 + centred.x1) / 2.0, 160, 3);
  const Region right = ink_bounds(frame(), {0, 104, 320, 126}, kWhite);
  EXPECT_NEAR(right.x1, 310, 3);
  EXPECT_GT(right.x0, 240);
}

TEST_F(TextScene, TextWrapsAtItsWidth) {
  const Region wrapped = ink_bounds(frame(), {0, 128, 158, 250}, kWhite);
  EXPECT_LE(wrapped.x1, 10 + 120);
  EXPECT_GE(wrapped.y1 - wrapped.y0, 3 * 16);  // at least three lines
}

TEST_F(TextScene, FieldShowsBackgroundAndBorderAndClipsItsTextToItsBox) {
  EXPECT_EQ(frame().pixel(161, 168), (scene::Color{0xff, 0xf0, 0xc0, 255}));  // background
  EXPECT_EQ(frame().pixel(160, 150), (scene::Color{0x80, 0x60, 0x00, 255}));  // left border
  EXPECT_EQ(frame().pixel(309, 150), (scene::Color{0x80, 0x60, 0x00, 255}));  // right border
  EXPECT_GT(count_ink(frame(), {162, 132, 308, 168}, {0xff, 0xf0, 0xc0, 255}), 200);
  // The text goes on for a third line that the box cuts off.
  EXPECT_EQ(count_ink(frame(), {150, 170, 320, 189}, kWhite), 0);
}

TEST_F(TextScene, WithoutTextsOnlyTheTextsAreLeftOut) {
  m_scene->renderer().set_focus(&m_scene->at("answer"));
  m_scene->renderer().set_text_shown(false);
  const Framebuffer bare = m_scene->draw();
  m_scene->renderer().set_text_shown(true);
  // Static texts (tinted or not), a field's text and an input's caret go.
  EXPECT_EQ(count_ink(bare, {0, 0, 320, 130}, kWhite), 0);
  EXPECT_EQ(count_ink(bare, {0, 130, 159, 340}, kWhite), 0);
  EXPECT_EQ(count_ink(bare, {0, 230, 320, 340}, kWhite), 0);
  EXPECT_EQ(count_ink(bare, {162, 132, 308, 168}, {0xff, 0xf0, 0xc0, 255}), 0);
  EXPECT_EQ(count_ink(bare, {161, 191, 309, 219}, kWhite), 0);
  // The fields keep their boxes.
  EXPECT_EQ(bare.pixel(161, 168), (scene::Color{0xff, 0xf0, 0xc0, 255}));
  EXPECT_EQ(bare.pixel(160, 150), (scene::Color{0x80, 0x60, 0x00, 255}));
  EXPECT_EQ(bare.pixel(160, 205), frame().pixel(160, 205));
  EXPECT_NE(bare.pixel(160, 205), kWhite);
}

TEST_F(TextScene, FocusedInputShowsACaretAfterItsText) {
  const Region unfocused = ink_bounds(frame(), {161, 191, 309, 219}, kWhite);
  m_scene->renderer().set_focus(&m_scene->at("answer"));
  const Framebuffer focused = m_scene->draw();
  const Region with_caret = ink_bounds(focused, {161, 191, 309, 219}, kWhite);
  EXPECT_GT(with_caret.x1, unfocused.x1);
  EXPECT_LE(with_caret.x1, unfocused.x1 + 6);
  EXPECT_GE(with_caret.y1 - with_caret.y0, 18);

  // Focus on a clip that has left the scene shows no caret and does not crash.
  m_scene->renderer().set_focus(nullptr);
  EXPECT_EQ(m_scene->renderer().focus(), nullptr);
}

TEST_F(TextScene, FocusedInputScrollsToShowTheEndOfALongLine) {
  scene::Clip& answer = m_scene->at("answer");
  answer.set_text("a line much longer than the box can ever hold at this size");
  const Region box{161, 191, 309, 219};
  const Framebuffer unfocused = m_scene->draw();
  m_scene->renderer().set_focus(&answer);
  const Framebuffer focused = m_scene->draw();
  // Both fill the box; without the focus the line's start shows (after the field's inner
  // margin of a quarter of its height), with it the end.
  EXPECT_LE(ink_bounds(unfocused, box, kWhite).x0, 170);
  EXPECT_GE(ink_bounds(unfocused, box, kWhite).x1, 300);
  EXPECT_GE(ink_bounds(focused, box, kWhite).x1, 300);
  int differs = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) differs += unfocused.pixel(x, y) != focused.pixel(x, y);
  EXPECT_GT(differs, 200);
}

TEST_F(TextScene, MarkedSpansAreDrawnInTheHighlightColourWithoutTheirMarks) {
  const Region band{10, 298, 200, 338};
  const Region ink = ink_bounds(frame(), band, kWhite);
  int red_x0 = band.x1, red_x1 = band.x0, red = 0;
  for (int y = band.y0; y < band.y1; ++y) {
    for (int x = band.x0; x < band.x1; ++x) {
      const scene::Color c = frame().pixel(x, y);
      if (c.r > 200 && c.g < 60 && c.b < 60) {
        ++red;
        red_x0 = std::min(red_x0, x);
        red_x1 = std::max(red_x1, x);
      }
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(red_x0, ink.x0 + 10) << "'a ' before the span is not highlighted";
  EXPECT_LT(red_x1, ink.x1 - 10) << "' of' after it is not either";
  EXPECT_LT(ink.x1 - ink.x0, 120) << "the marks themselves are not drawn";
}

TEST_F(TextScene, HugeRedMultiplierTurnsTintedTextPureRed) {
  const Region band{10, 250, 200, 290};
  scene::Clip& warning = m_scene->at("warning");
  // Untinted, the text is nearly black.
  int darkest = 255;
  for (int y = band.y0; y < band.y1; ++y)
    for (int x = band.x0; x < band.x1; ++x) darkest = std::min<int>(darkest, frame().pixel(x, y).r);
  EXPECT_LE(darkest, 0x20);

  warning.set_tint({16711680, 1, 1, 1, 0, 0, 0, 0});
  const Framebuffer tinted = m_scene->draw();
  EXPECT_GT(count_ink(tinted, band, kWhite), 300);
  int solid = 0;
  for (int y = band.y0; y < band.y1; ++y) {
    for (int x = band.x0; x < band.x1; ++x) {
      const scene::Color c = tinted.pixel(x, y);
      // Full red at every coverage: the text's own red (32) is not zero. Only the faintest
      // edge pixels, whose premultiplied red rounds to 0, keep a trace of darkness.
      ASSERT_GE(c.r, 250) << x << "," << y;
      ASSERT_LE(std::abs(c.g - c.b), 1) << x << "," << y;
      solid += c.g == 0;
    }
  }
  EXPECT_GT(solid, 100);
}

}  // namespace
}  // namespace render::testing
