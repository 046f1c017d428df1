// Hit testing on a scene built in code: the drawn geometry decides, top-most first, innermost
// clip wins; hidden and mouse-disabled clips let the pointer through; buttons are hit whole.

#include "render/hit_test.h"

#include <gtest/gtest.h>

#include "library_builder.h"
#include "render_support.h"

namespace render::testing {
namespace {

scene::Library hit_library() {
  LibraryBuilder b;
  const int root = b.root();
  b.place(root, b.add_drawing("box", rect(40, 40)), "box", at(10, 10));

  scene::Visual ellipse = rect(40, 40);
  ellipse.shape.kind = scene::ShapeKind::Ellipse;
  b.place(root, b.add_drawing("ring", ellipse), "ring", at(60, 10));

  scene::Visual wire;
  wire.shape.kind = scene::ShapeKind::Line;
  wire.shape.points = {{0, 0}, {40, 0}};
  wire.shape.stroke = scene::Color{0, 0, 0, 255};
  wire.shape.stroke_width = 4;
  b.place(root, b.add_drawing("wire", wire), "wire", at(110, 10));

  scene::Visual outline = rect(40, 40);
  outline.shape.fill.reset();
  outline.shape.stroke = scene::Color{0, 0, 0, 255};
  outline.shape.stroke_width = 2;
  b.place(root, b.add_drawing("outline", outline), "outline", at(10, 60));

  // A button with a clip inside, and a caption over it that does not take the mouse.
  const int button = b.add("button", scene::SymbolKind::Button);
  b.symbol(button).frame_count = 3;
  // Up and over: 40x40; down: 50x50 around that.
  b.draw(button, rect(40, 40), {}).frames = {1, 2};
  b.draw(button, rect(50, 50), at(-5, -5)).frames = {3, 3};
  b.place(button, b.add_drawing("icon", rect(10, 10)), "icon", at(15, 15)).frames = {1, 3};
  b.place(root, button, "btn", at(60, 60));
  b.place(root, b.add_drawing("caption", rect(20, 20)), "caption", at(80, 80));

  // outer at (10, 120) holds inner at (20, 0), turned 90 degrees clockwise and doubled: its
  // 10x5 rectangle covers x 20..30, y 120..140 of the stage.
  const int outer = b.add("outer");
  scene::Transform turned = at(20, 0);
  turned.rotation = 90;
  turned.scale_x = turned.scale_y = 2;
  b.place(outer, b.add_drawing("inner", rect(10, 5)), "inner", turned);
  b.place(root, outer, "outer", at(10, 120));

  // Two clips in one place: the later one is on top; a hidden one on top of both.
  b.place(root, b.add_drawing("under", rect(30, 30)), "under", at(110, 60));
  b.place(root, b.add_drawing("over", rect(30, 30)), "over", at(120, 70));
  b.place(root, b.add_drawing("ghost", rect(10, 10)), "ghost", at(125, 75));

  const int field = b.add("note", scene::SymbolKind::Text);
  b.symbol(field).field = scene::TextFieldDef{};
  b.symbol(field).field->width = 60;
  b.symbol(field).field->height = 20;
  b.place(root, field, "note", at(60, 120));

  const int slider = b.add("vol", scene::SymbolKind::Slider);
  b.symbol(slider).slider = scene::SliderDef{};
  b.symbol(slider).slider->length = 100;
  b.symbol(slider).slider->thickness = 20;
  b.place(root, slider, "vol", at(10, 160));

  // The root's own drawings: a square and a text.
  b.draw(root, rect(20, 20), at(170, 10));
  scene::Visual text;
  text.kind = scene::Visual::Kind::Text;
  text.text = "Hi";
  b.draw(root, text, at(150, 160));

  // Things that cannot be hit: a missing image, a clip scaled to nothing.
  scene::Visual image;
  image.kind = scene::Visual::Kind::Image;
  image.image = "img/none.png";
  image.image_width = image.image_height = 20;
  b.draw(root, image, at(170, 120));
  scene::Transform flat = at(150, 120);
  flat.scale_x = 0;
  b.place(root, b.add_drawing("flat", rect(20, 20)), "flat", flat);
  return b.build();
}

class HitTest : public ::testing::Test {
 protected:
  HitTest() : m_scene(hit_library()) {
    m_scene.at("caption").set_mouse_enabled(false);
    m_scene.at("ghost").set_visible(false);
  }
  // The path of the clip hit at (x, y); "" for none.
  std::string hit(double x, double y) {
    scene::Clip* clip = hit_test(m_scene.scene(), m_scene.renderer(), x, y);
    return clip ? m_scene.scene().path_of(*clip) : "";
  }
  TestScene m_scene;
};

TEST_F(HitTest, GeometryDecidesTopMostFirstInnermostWins) {
  struct Case {
    double x, y;
    const char* hit;
    const char* why;
  };
  const Case cases[] = {
      {30, 30, "box", "inside a rectangle"},
      {49.5, 49.5, "box", "its last pixel"},
      {50.5, 30, "", "just past it"},
      {80, 30, "ring", "the ellipse's centre"},
      {62, 12, "", "the ellipse's box corner, outside the ellipse"},
      {130, 11, "wire", "on the line's stroke"},
      {130, 15, "", "beside the line"},
      {10.5, 80, "outline", "on the stroke of an unfilled rectangle"},
      {30, 80, "", "inside it, where nothing is filled"},
      {65, 65, "btn", "a button's own drawing"},
      {80, 80, "btn", "the clip inside the button: the button whole"},
      {85, 85, "btn", "under a caption that does not take the mouse"},
      {115, 65, "under", "the lower of two clips"},
      {125, 75, "over", "both: the upper one, under a hidden clip"},
      {25, 130, "outer/inner", "the innermost clip, rotated and scaled"},
      {15, 130, "", "where the rotated rectangle would be unturned"},
      {70, 125, "note", "a text field's box"},
      {100, 170, "vol", "a slider's box"},
      {180, 20, "/", "the root's own square"},
      {155, 165, "/", "the root's own text"},
      {180, 130, "", "a missing image"},
      {150, 125, "", "a clip scaled to nothing"},
      {-1, 20, "", "off the stage"},
      {200, 20, "", "off the stage's right edge"},
  };
  for (const Case& c : cases) EXPECT_EQ(hit(c.x, c.y), c.hit) << c.why;
}

TEST_F(HitTest, HiddenOrMouseDisabledClipsArePassedWithTheirSubtree) {
  m_scene.at("outer").set_mouse_enabled(false);
  EXPECT_EQ(hit(25, 130), "");
  m_scene.at("outer").set_mouse_enabled(true);
  m_scene.at("outer").set_visible(false);
  EXPECT_EQ(hit(25, 130), "");
  m_scene.at("over").set_visible(false);
  EXPECT_EQ(hit(125, 75), "under");
}

TEST_F(HitTest, ButtonIsHitByTheLookItShows) {
  EXPECT_EQ(hit(57, 57), "");
  m_scene.at("btn").set_pointer_state(scene::Clip::PointerState::Down);
  EXPECT_EQ(hit(57, 57), "btn");
  EXPECT_EQ(hit(80, 80), "btn");
}

}  // namespace
}  // namespace render::testing
