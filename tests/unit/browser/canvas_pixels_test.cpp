/*
 * Checks how a framebuffer's 32-bit pixels become canvas bytes, and which rectangle each canvas
 * update reports. The second test keeps one CanvasPixels across a series of paints, so each
 * expected rectangle covers just the changes since the update before it. A full to_rgba conversion
 * serves as the reference for the incrementally updated bytes.
 */
#include "platform/browser/canvas_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::browser::to_rgba;

TEST(PagePixels, CanvasBytesAreRedGreenBlueAlphaRowAfterRow) {
  render::Framebuffer frame(3, 2);
  const std::uint32_t colours[2][3] = {{0xFF112233u, 0xFF445566u, 0xFF778899u},
                                       {0xFFAABBCCu, 0xFFDDEEFFu, 0xFF000000u}};
  for (int y = 0; y < 2; ++y) {
    // The stride is applied before the cast to 32-bit pixels, so rows are found without assuming
    // they are packed at the frame's width.
    auto* row = reinterpret_cast<std::uint32_t*>(frame.data() + y * frame.stride());
    for (int x = 0; x < 3; ++x) row[x] = colours[y][x];
  }
  frame.mark_dirty();
  // Seven bytes is neither the needed size, 3 x 2 x 4 = 24, nor a whole number of pixels.
  std::vector<std::uint8_t> rgba(7, 0xEE);  // whatever it held before is replaced
  to_rgba(frame, rgba);
  const std::vector<std::uint8_t> expected = {
      0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0xFF, 0x77, 0x88, 0x99, 0xFF,
      0xAA, 0xBB, 0xCC, 0xFF, 0xDD, 0xEE, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF,
  };
  EXPECT_EQ(rgba, expected);
}

TEST(PagePixels, OnlyTheChangedRectangleGoesToTheCanvasAgain) {
  using platform::browser::PixelRect;
  const auto paint = [](render::Framebuffer& frame, int x, int y, std::uint32_t colour) {
    reinterpret_cast<std::uint32_t*>(frame.data() + y * frame.stride())[x] = colour;
    frame.mark_dirty();
  };
  // Odd widths leave a pixel beside the last pair of a row.
  for (const int width : {8, 9}) {
    SCOPED_TRACE(width);
    render::Framebuffer frame(width, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < width; ++x) paint(frame, x, y, 0xFF102030u);
    platform::browser::CanvasPixels canvas;
    EXPECT_EQ(canvas.update(frame), (PixelRect{0, 0, width, 6}));  // a new canvas: all
    std::vector<std::uint8_t> whole;
    to_rgba(frame, whole);
    EXPECT_EQ(canvas.rgba(), whole);
    EXPECT_EQ(canvas.update(frame), PixelRect{});  // nothing changed
    paint(frame, 5, 1, 0xFFFFFFFFu);
    EXPECT_EQ(canvas.update(frame), (PixelRect{5, 1, 1, 1}));
    paint(frame, 2, 4, 0xFF000000u);
    paint(frame, 6, 3, 0xFF000000u);
    // Columns 2 to 6 and rows 3 to 4 give width 5 and height 2; the pixel at (5, 1) was already
    // reported.
    EXPECT_EQ(canvas.update(frame), (PixelRect{2, 3, 5, 2}));  // both, one rectangle
    paint(frame, 0, 0, 0xFF000000u);
    paint(frame, width - 1, 0, 0xFF000000u);
    EXPECT_EQ(canvas.update(frame), (PixelRect{0, 0, width, 1}));  // a row's first and last
    // At width 9 this is column 8, the one left over after four pairs.
    paint(frame, width - 1, 5, 0xFF000000u);
    EXPECT_EQ(canvas.update(frame), (PixelRect{width - 1, 5, 1, 1}));
    to_rgba(frame, whole);
    EXPECT_EQ(canvas.rgba(), whole);  // the canvas's pixels are the frame's, changed or not
    // This frame is never painted or marked dirty, so the size change alone must bring the full
    // rectangle.
    render::Framebuffer other(4, 6);
    EXPECT_EQ(canvas.update(other), (PixelRect{0, 0, 4, 6}));  // resized: all
    to_rgba(other, whole);
    EXPECT_EQ(canvas.rgba(), whole);
  }
}

}  // namespace
