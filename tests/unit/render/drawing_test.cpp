// Drawing rules that the goldens do not single out: the order of nested tints, degenerate
// and missing content, framebuffers of another size, and PNG files in and out.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "library_builder.h"
#include "render_support.h"

namespace render::testing {
namespace {

// The builder's stage colour, so with tolerance 0 any pixel of another colour counts as ink.
const scene::Color kWhite{255, 255, 255, 255};

scene::Visual colored_rect(double w, double h, scene::Color color) {
  scene::Visual v = rect(w, h);
  v.shape.fill = color;
  return v;
}

TEST(Drawing, NestedTintsApplyInnerFirst) {
  LibraryBuilder b;
  const int inner = b.add_drawing("inner", colored_rect(20, 20, {10, 0, 0, 255}));
  const int outer = b.add("outer");
  b.place(outer, inner, "inner", {});
  b.place(b.root(), outer, "outer", at(10, 10));
  TestScene ts(b.build());
  // A tint is four factors and then four offsets, in the order red, green, blue, alpha: here red
  // is doubled.
  ts.at("outer/inner").set_tint({2, 1, 1, 1, 0, 0, 0, 0});
  ts.at("outer").set_tint({1, 1, 1, 1, 100, 0, 0, 0});
  // Inner first: 10 * 2 + 100. Outer first would give (10 + 100) * 2.
  EXPECT_EQ(ts.draw().pixel(20, 20), (scene::Color{120, 0, 0, 255}));
}

TEST(Drawing, TintedClipIsFadedAfterItsTintAndLeavesItsSurroundings) {
  LibraryBuilder b;
  const int swatch = b.add_drawing("swatch", colored_rect(20, 20, {0, 0, 0, 255}));
  scene::Transform half = at(10, 10);
  half.alpha = 0.5;
  b.place(b.root(), swatch, "faded", half);
  b.place(b.root(), swatch, "solid", at(50, 50));
  TestScene ts(b.build());
  // The tint first (alpha 255 - 64), then the clip's alpha: red at 95.5 over white.
  ts.at("faded").set_tint({1, 1, 1, 1, 255, 0, 0, -64});
  // An alpha offset would fill the group around the clip if empty pixels were tinted too.
  ts.at("solid").set_tint({1, 1, 1, 1, 0, 0, 255, 255});
  const Framebuffer frame = ts.draw();
  // Red stays 255 over white, while green and blue fall to 255 - 95.5 = 159.5, so a tolerance of 1
  // takes either rounding.
  EXPECT_TRUE(near_color(frame.pixel(15, 15), {255, 160, 160, 255}, 1));
  EXPECT_EQ(frame.pixel(55, 55), (scene::Color{0, 0, 255, 255}));
  // Whole-pixel positions give hard edges, so exactly 800 pixels differ; one tinted pixel outside
  // the squares would raise the count.
  EXPECT_EQ(count_ink(frame, {0, 0, 200, 200}, kWhite, 0), 2 * 20 * 20);
}

// A tinted or faded clip is drawn in a group only as large as what it inks: all of a field's or
// a slider's ink falls in it, at the design size and stretched.
TEST(Drawing, ControlsInAGroupKeepAllTheirInk) {
  struct Case {
    const char* fixture;
    const char* control;
  };
  for (const Case& c : {Case{"text", "note"}, Case{"text", "answer"}, Case{"scene", "vol"},
                        Case{"scene", "level"}}) {
    SCOPED_TRACE(c.control);
    auto ts = TestScene::load(c.fixture);
    ASSERT_TRUE(ts);
    if (std::string(c.control) == "answer") ts->renderer().set_focus(&ts->at(c.control));
    const auto draw_both = [&ts](int width, int height) {
      Framebuffer small = ts->draw();
      Framebuffer large(width, height);
      ts->renderer().draw(ts->scene(), large);
      return std::pair{std::move(small), std::move(large)};
    };
    const auto plain = draw_both(1000, 700);
    ts->at(c.control).set_tint(scene::Tint{1, 1, 1, 1, 0, 0, 0, 0});
    const auto grouped = draw_both(1000, 700);
    for (int n = 0; n < 2; ++n) {
      const Framebuffer& a = n ? plain.second : plain.first;
      const Framebuffer& b = n ? grouped.second : grouped.first;
      // The identity tint goes through unpremultiplied colour: edges may round by one.
      int differing = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
          differing += !near_color(a.pixel(x, y), b.pixel(x, y), 2);
      EXPECT_EQ(differing, 0) << (n ? "stretched" : "at the design size");
    }
  }
}

TEST(Drawing, PicturesAreDecodedAheadOnceTheyHaveArrived) {
  std::ifstream file(COURSE_FIXTURES_DIR "/render/scene/img/quad.png", std::ios::binary);
  const std::string png{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(png.empty());
  auto pending = std::make_shared<base::PendingAsset>("img/quad.png", png.size());
  LibraryBuilder b;
  scene::Visual image;
  image.kind = scene::Visual::Kind::Image;
  image.image = "img/quad.png";
  image.image_file = pending;
  image.image_width = image.image_height = 32;
  b.draw(b.root(), image, at(10, 10));
  TestScene ts(b.build());
  EXPECT_FALSE(ts.renderer().decode_ahead()) << "still to come";
  EXPECT_EQ(count_ink(ts.draw(), {0, 0, 200, 200}, kWhite, 0), 0);
  pending->arrive(std::make_shared<base::MemoryAsset>("img/quad.png", png));
  EXPECT_TRUE(ts.renderer().decode_ahead());
  EXPECT_FALSE(ts.renderer().decode_ahead()) << "each picture once";
  EXPECT_GT(count_ink(ts.draw(), {10, 10, 42, 42}, kWhite), 0);
}

TEST(Drawing, DegenerateAndMissingContentDrawsNothing) {
  LibraryBuilder b;
  const int root = b.root();
  scene::Visual image;
  image.kind = scene::Visual::Kind::Image;
  image.image = "img/missing.png";
  b.draw(root, image, at(10, 10));
  b.draw(root, rect(0, 30), at(10, 10));
  scene::Visual empty_polygon = rect(0, 0);
  empty_polygon.shape.kind = scene::ShapeKind::Polygon;
  b.draw(root, empty_polygon, {});
  scene::Visual no_paint = rect(30, 30);
  // With no fill, and a stroke that has a colour but no width, the 30x30 box has nothing to paint.
  no_paint.shape.fill.reset();
  no_paint.shape.stroke = scene::Color{0, 0, 0, 255};
  no_paint.shape.stroke_width = 0;
  b.draw(root, no_paint, at(50, 50));
  scene::Transform flat = at(10, 10);
  // A zero scale gives a matrix that cannot be inverted, which cairo treats as an error.
  flat.scale_y = 0;
  b.place(root, b.add_drawing("flat", rect(30, 30)), "flat", flat);
  scene::Transform clear = at(10, 10);
  clear.alpha = 0;
  b.place(root, b.add_drawing("clear", rect(30, 30)), "clear", clear);
  const int field = b.add("field", scene::SymbolKind::Text);
  b.symbol(field).field = scene::TextFieldDef{};
  b.symbol(field).field->width = 0;
  b.place(root, field, "field", at(100, 100));
  TestScene ts(b.build());
  ts.at("field").set_text(std::string("\xff\xfe not UTF-8", 13));
  // One count covers the whole stage, so a failure does not tell which of the items drew.
  EXPECT_EQ(count_ink(ts.draw(), {0, 0, 200, 200}, kWhite, 0), 0);
}

TEST(Drawing, InvalidUtf8TextIsDrawnAsFarAsItGoes) {
  LibraryBuilder b;
  const int field = b.add("field", scene::SymbolKind::Input);
  b.symbol(field).field = scene::TextFieldDef{};
  b.place(b.root(), field, "field", {});
  TestScene ts(b.build());
  // 0xC3 opens a two-byte character, but 0x28 is a plain "(" and cannot continue it. The text
  // after it is valid again.
  ts.at("field").set_text(std::string("ok \xc3\x28 ok", 8));
  // The check asks only for some ink; it does not fix how much of the text after the bad byte is
  // drawn.
  EXPECT_GT(count_ink(ts.draw(), {0, 0, 200, 30}, kWhite), 20);
}

TEST(Drawing, FramebufferOfAnotherSizeGetsTheStageStretched) {
  LibraryBuilder b;
  b.draw(b.root(), colored_rect(100, 100, {255, 0, 0, 255}), {});
  TestScene ts(b.build());
  // Twice the stage's 200 in width and the same in height: the 100x100 square becomes 200x100, so
  // (199, 99) is its last pixel.
  Framebuffer big(400, 200);
  ts.renderer().draw(ts.scene(), big);
  EXPECT_EQ(big.pixel(199, 99), (scene::Color{255, 0, 0, 255}));
  EXPECT_EQ(big.pixel(201, 99), kWhite);
  EXPECT_EQ(big.pixel(199, 101), kWhite);
}

TEST(Drawing, StagePlacedInALargerPictureKeepsItsMarginsBare) {
  LibraryBuilder b;
  b.draw(b.root(), colored_rect(100, 100, {255, 0, 0, 255}), {});
  b.draw(b.root(), colored_rect(100, 50, {0, 0, 255, 255}), at(150, 0));  // half off the stage
  TestScene ts(b.build());
  // The 200x200 stage at half its size, 50 in from the left and 20 down.
  Framebuffer picture(300, 200);
  ts.renderer().draw(ts.scene(), picture, {50, 20, 100, 100});
  EXPECT_EQ(picture.pixel(50, 20), (scene::Color{255, 0, 0, 255}));
  EXPECT_EQ(picture.pixel(99, 69), (scene::Color{255, 0, 0, 255}));
  EXPECT_EQ(picture.pixel(100, 70), kWhite);
  EXPECT_EQ(picture.pixel(149, 20), (scene::Color{0, 0, 255, 255}));
  // What lies off the stage stays off the picture: the margins are the stage's background.
  EXPECT_EQ(count_ink(picture, {150, 0, 300, 200}, kWhite, 0), 0);
  EXPECT_EQ(count_ink(picture, {0, 0, 50, 200}, kWhite, 0), 0);
  EXPECT_EQ(count_ink(picture, {0, 0, 300, 20}, kWhite, 0), 0);
}

TEST(Framebuffer, PngRoundTripAndErrors) {
  Framebuffer frame(3, 2);
  frame.data()[0] = 0;  // touch the pixels through data(), as a window upload would
  // Cairo must be told of pixels changed behind its back before it draws on the surface again.
  frame.mark_dirty();
  const auto dir = std::filesystem::path(COURSE_RENDER_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  {
    cairo_t* cr = cairo_create(frame.surface());
    cairo_set_source_rgba(cr, 0, 1, 0, 0.5);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  ASSERT_EQ(frame.save_png(dir / "round_trip.png"), std::nullopt);
  auto back = Framebuffer::load_png(dir / "round_trip.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  // Cairo stores premultiplied colour, so the pixel is held near (0, 128, 0, 128) and reading it
  // back divides by the alpha.
  EXPECT_TRUE(near_color(back->pixel(2, 1), {0, 255, 0, 128}, 1));
  EXPECT_EQ(back->pixel(3, 0), (scene::Color{0, 0, 0, 0}));  // outside

  // save_png returns nothing on success and an error otherwise; it does not create missing
  // folders.
  EXPECT_NE(frame.save_png(dir / "no/such/folder/x.png"), std::nullopt);
  std::string error;
  EXPECT_FALSE(Framebuffer::load_png(dir / "no_such_file.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace render::testing
