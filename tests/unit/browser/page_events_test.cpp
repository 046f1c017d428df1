/*
 * Checks two translations between the page and the program: key names to window keys, and a
 * framebuffer to canvas bytes. Key names match whole and by case, so "escape" gives no key.
 */
#include "platform/browser/page_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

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

}  // namespace
