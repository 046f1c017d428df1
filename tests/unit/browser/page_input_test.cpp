#include "platform/browser/page_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using platform::browser::page_point_to_stage;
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

}  // namespace
