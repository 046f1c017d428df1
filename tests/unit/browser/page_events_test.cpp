#include "platform/browser/page_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using platform::browser::page_point_to_stage;
using platform::browser::to_rgba;
using platform::browser::window_key;
using platform::windowed::WindowKey;

TEST(PageKeys, TheLoopsKeysAndNothingElse) {
  const struct {
    std::string_view dom;
    std::optional<WindowKey> key;
  } cases[] = {
      {"Escape", WindowKey::Escape},
      {"Enter", WindowKey::Enter},
      {"Backspace", WindowKey::Backspace},
      {"BrowserBack", WindowKey::Back},
      {"GoBack", WindowKey::Back},
      {"F12", std::nullopt},
      {"a", std::nullopt},
      {"escape", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(window_key(c.dom), c.key) << c.dom;
}

TEST(PagePointer, MapsThroughTheTurnAndTheStretch) {
  struct Case {
    bool turned;
    double box_w, box_h, x, y;  // the point on the canvas's box as the screen shows it
    double stage_x, stage_y;
  };
  // A 1280x720 stage stretched over its box.
  const Case cases[] = {
      {false, 844, 390, 0, 0, 0, 0},
      {false, 844, 390, 422, 195, 640, 360},
      {false, 844, 390, 844, 390, 1280, 720},
      // Upright, the stage's top edge runs down the screen's right edge.
      {true, 390, 844, 390, 0, 0, 0},         // the stage's top-left corner
      {true, 390, 844, 390, 844, 1280, 0},    // its top-right
      {true, 390, 844, 0, 0, 0, 720},         // its bottom-left
      {true, 390, 844, 195, 422, 640, 360},   // its middle
      {true, 390, 844, 97.5, 211, 320, 540},  // a quarter in, three quarters down
  };
  for (const Case& c : cases) {
    platform::windowed::StageView view(1280, 720);
    double x = c.x, y = c.y;
    page_point_to_stage(view, c.turned, c.box_w, c.box_h, x, y);
    EXPECT_DOUBLE_EQ(x, c.stage_x) << c.turned << " " << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(y, c.stage_y) << c.turned << " " << c.x << "," << c.y;
  }
  // Letterboxed in the turned box: the bars lie beside the stage's short edges on screen.
  platform::windowed::StageView shown_all(1280, 720);
  shown_all.set_scale_mode(platform::ScaleMode::ShowAll);
  shown_all.set_align(platform::Align::Center);
  double x = 195, y = 500;  // the screen's middle is the stage's
  page_point_to_stage(shown_all, true, 390, 1000, x, y);
  EXPECT_DOUBLE_EQ(x, 640);
  EXPECT_DOUBLE_EQ(y, 360);
}

TEST(PagePixels, CanvasBytesAreRedGreenBlueAlphaRowAfterRow) {
  render::Framebuffer frame(3, 2);
  const std::uint32_t colours[2][3] = {{0xFF112233u, 0xFF445566u, 0xFF778899u},
                                       {0xFFAABBCCu, 0xFFDDEEFFu, 0xFF000000u}};
  for (int y = 0; y < 2; ++y) {
    // Each row is reached through stride(), so the test does not assume that rows follow each
    // other without padding.
    auto* row = reinterpret_cast<std::uint32_t*>(frame.data() + y * frame.stride());
    for (int x = 0; x < 3; ++x) row[x] = colours[y][x];
  }
  frame.mark_dirty();
  std::vector<std::uint8_t> rgba(7, 0xEE);  // whatever it held before is replaced
  to_rgba(frame, rgba);
  // The packed word 0xFF112233 has alpha on top and must come out as 11 22 33 FF; six pixels make
  // 24 bytes.
  const std::vector<std::uint8_t> expected = {
      0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0xFF, 0x77, 0x88, 0x99, 0xFF,
      0xAA, 0xBB, 0xCC, 0xFF, 0xDD, 0xEE, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF,
  };
  EXPECT_EQ(rgba, expected);
}

TEST(PagePixels, OnlyTheChangedRectangleGoesToTheCanvasAgain) {
  using platform::browser::PixelRect;
  using platform::browser::update_rgba;
  const auto paint = [](render::Framebuffer& frame, int x, int y, std::uint32_t colour) {
    reinterpret_cast<std::uint32_t*>(frame.data() + y * frame.stride())[x] = colour;
    frame.mark_dirty();
  };
  render::Framebuffer frame(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) paint(frame, x, y, 0xFF102030u);
  std::vector<std::uint8_t> canvas;
  EXPECT_EQ(update_rgba(frame, canvas, false), (PixelRect{0, 0, 8, 6}));  // a new canvas: all
  std::vector<std::uint8_t> whole;
  to_rgba(frame, whole);
  EXPECT_EQ(canvas, whole);
  EXPECT_EQ(update_rgba(frame, canvas, true), PixelRect{});  // nothing changed
  paint(frame, 5, 1, 0xFFFFFFFFu);
  EXPECT_EQ(update_rgba(frame, canvas, true), (PixelRect{5, 1, 1, 1}));
  paint(frame, 2, 4, 0xFF000000u);
  paint(frame, 6, 3, 0xFF000000u);
  EXPECT_EQ(update_rgba(frame, canvas, true), (PixelRect{2, 3, 5, 2}));  // both, one rectangle
  to_rgba(frame, whole);
  EXPECT_EQ(canvas, whole);  // the canvas's pixels are the frame's, changed or not
  render::Framebuffer other(4, 6);
  EXPECT_EQ(update_rgba(other, canvas, false), (PixelRect{0, 0, 4, 6}));  // resized: all
}

}  // namespace
