// The text engine's hard cases, measured on its own layouts in DejaVu Sans: where lines break,
// how wide they are, where the caret stands, and text that is not quite text.

#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "test_assets.h"

namespace render {
namespace {

const FontSet& fonts() {
  static const FontSet set(course_testing::test_fonts());
  return set;
}

scene::TextStyle style(double size = 20) {
  scene::TextStyle s;
  s.size = size;
  return s;
}

TextLayout lay_out(const std::string& text, double wrap = 0, scene::TextStyle s = style()) {
  return TextLayout(fonts(), s, text, wrap);
}

std::string joined_lines(const TextLayout& layout) {
  std::string out;
  for (std::size_t i = 0; i < layout.line_count(); ++i) out += layout.line_text(i);
  return out;
}

TEST(TextLayout, WrapsAfterSpacesAndHyphensAndNeverPastTheEdge) {
  const std::string text = "Would you like some more tea? A well-known shop sells it.";
  const double one_line = lay_out(text).logical().width;
  for (const double wrap : {one_line, one_line * 0.6, 180.0, 120.0, 90.0}) {
    const TextLayout layout = lay_out(text, wrap);
    SCOPED_TRACE("wrap " + std::to_string(wrap));
    EXPECT_EQ(joined_lines(layout), text);  // nothing lost or doubled at a break
    for (std::size_t i = 0; i < layout.line_count(); ++i) {
      EXPECT_LE(layout.line_width(i), wrap + 1e-6) << layout.line_text(i);
      const std::string_view line = layout.line_text(i);
      if (i + 1 < layout.line_count()) {
        EXPECT_TRUE(line.back() == ' ' || line.back() == '-') << "'" << line << "'";
      }
    }
    EXPECT_DOUBLE_EQ(layout.logical().height, layout.line_height() * layout.line_count());
  }
  EXPECT_EQ(lay_out(text, one_line).line_count(), 1u);  // a text exactly as wide as its box
  EXPECT_EQ(lay_out(text, one_line - 0.5).line_count(), 2u);
}

TEST(TextLayout, BreaksAfterAHyphenAndHangsTheSpaceAtABreak) {
  const double part = std::max(lay_out("well-").logical().width, lay_out("known").logical().width);
  const TextLayout hyphen = lay_out("well-known", part + 1);
  ASSERT_EQ(hyphen.line_count(), 2u);
  EXPECT_EQ(hyphen.line_text(0), "well-");
  EXPECT_EQ(hyphen.line_text(1), "known");

  const double word = lay_out("milk").logical().width;
  const TextLayout space = lay_out("milk tea", word + 2);
  ASSERT_EQ(space.line_count(), 2u);
  EXPECT_EQ(space.line_text(0), "milk ");
  EXPECT_DOUBLE_EQ(space.line_width(0), word);  // the space takes no room where it wraps
}

TEST(TextLayout, AWordLongerThanTheLineBreaksBetweenItsCharacters) {
  const std::string word = "Supercalifragilisticexpialidocious";
  const TextLayout layout = lay_out("A " + word + " day", 100);
  EXPECT_GE(layout.line_count(), 4u);
  EXPECT_EQ(joined_lines(layout), "A " + word + " day");
  for (std::size_t i = 0; i < layout.line_count(); ++i)
    EXPECT_LE(layout.line_width(i), 100 + 1e-6) << layout.line_text(i);
  // Narrower than one character: each line still holds one.
  const TextLayout narrow = lay_out("abc", 2);
  EXPECT_EQ(narrow.line_count(), 3u);
}

TEST(TextLayout, BoldSpansLoseTheirMarksAndTakeTheBoldFace) {
  scene::TextStyle marked = style();
  marked.highlight = scene::Color{200, 0, 0, 255};
  const TextLayout layout = lay_out("We use **these** for near things.", 0, marked);
  EXPECT_EQ(layout.text(), "We use these for near things.");
  const double plain = lay_out("We use these for near things.").logical().width;
  EXPECT_GT(layout.logical().width, plain + 1);  // DejaVu Sans Bold is wider
  // Without a highlight colour the marks are text like any other.
  EXPECT_EQ(lay_out("a **b**").text(), "a **b**");
  // An unpaired mark highlights to the end.
  EXPECT_EQ(lay_out("a **b", 0, marked).text(), "a b");
}

TEST(TextLayout, TheCaretStandsBetweenCharactersOfAnyLength) {
  const TextLayout layout = lay_out("café ok");
  const std::size_t e_acute = std::string("caf").size();  // 'é' is two bytes
  const double before = layout.caret_at(e_acute).x;
  EXPECT_DOUBLE_EQ(layout.caret_at(e_acute + 1).x, before);  // inside 'é': at its start
  EXPECT_GT(layout.caret_at(e_acute + 2).x, before);
  EXPECT_DOUBLE_EQ(layout.caret_at(layout.text().size()).x, layout.logical().width);
  EXPECT_DOUBLE_EQ(layout.caret_at(0).x, 0);
  EXPECT_DOUBLE_EQ(layout.caret_at(0).height, layout.line_height());
  // A tap finds the nearest place between characters.
  EXPECT_EQ(layout.index_at(before + 0.1, 5), e_acute);
  EXPECT_EQ(layout.index_at(-50, 5), 0u);
  EXPECT_EQ(layout.index_at(1e6, 5), layout.text().size());
  // On a later line the caret is a line lower.
  const TextLayout two = lay_out("one\ntwo");
  EXPECT_DOUBLE_EQ(two.caret_at(5).y, two.line_height());
  EXPECT_EQ(two.index_at(0, two.line_height() * 1.5), 4u);
}

TEST(TextLayout, BadBytesShowAsReplacementCharactersAndEmptyTextIsOneEmptyLine) {
  const TextLayout bad = lay_out(std::string("ok \xC3\x28 \xFF ok", 10));
  EXPECT_EQ(bad.text(), "ok \xEF\xBF\xBD( \xEF\xBF\xBD ok");
  EXPECT_GT(bad.logical().width, lay_out("ok ( ok").logical().width);

  const TextLayout empty = lay_out("");
  EXPECT_EQ(empty.line_count(), 1u);
  EXPECT_DOUBLE_EQ(empty.logical().width, 0);
  EXPECT_GT(empty.logical().height, 0);
  EXPECT_DOUBLE_EQ(empty.caret_at(0).x, 0);
  EXPECT_EQ(empty.index_at(10, 10), 0u);
  EXPECT_EQ(lay_out("", 100).line_count(), 1u);
  EXPECT_EQ(lay_out("\n").line_count(), 2u);
}

TEST(TextLayout, LinesAlignWithinTheWrapWidthOrTheWidestLine) {
  scene::TextStyle centred = style();
  centred.align = scene::TextAlign::Center;
  const TextLayout wrapped = lay_out("Hello", 300, centred);
  EXPECT_NEAR(wrapped.line_x(0), (300 - wrapped.line_width(0)) / 2, 1e-9);
  scene::TextStyle right = style();
  right.align = scene::TextAlign::Right;
  const TextLayout lines = lay_out("a\nlonger line", 0, right);
  EXPECT_NEAR(lines.line_x(0) + lines.line_width(0), lines.line_width(1), 1e-9);
  EXPECT_DOUBLE_EQ(lines.line_x(1), 0);
}

TEST(TextLayout, PixelExtentsRoundOutwards) {
  const TextLayout layout = lay_out("Ag");
  const TextLayout::Box box = layout.pixel_extents();
  EXPECT_EQ(box.width, std::ceil(layout.logical().width));
  EXPECT_EQ(box.height, std::ceil(layout.logical().height));
  const TextLayout::Box ink = layout.ink();
  EXPECT_GT(ink.width, 0);
  EXPECT_LT(ink.y + ink.height, layout.logical().height + 1);  // the g's tail stays in the line
}

}  // namespace
}  // namespace render
