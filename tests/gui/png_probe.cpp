// png_probe FILE X Y W H: prints "WIDTH HEIGHT R G B SPREAD" for the PNG's box (X, Y, W, H):
// the image's size, the box's mean colour and how far its pixels stray from that mean (the
// largest channel difference). For the window test's checks of screenshot regions.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "render/framebuffer.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: png_probe FILE X Y W H\n";
    return 2;
  }
  std::string error;
  auto image = render::Framebuffer::load_png(argv[1], &error);
  if (!image) {
    std::cerr << "png_probe: " << argv[1] << ": " << error << '\n';
    return 1;
  }
  const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]);
  const int x1 = std::min(x0 + std::atoi(argv[4]), image->width());
  const int y1 = std::min(y0 + std::atoi(argv[5]), image->height());
  double sum[3] = {0, 0, 0};
  long count = 0;
  for (int y = std::max(y0, 0); y < y1; ++y)
    for (int x = std::max(x0, 0); x < x1; ++x, ++count) {
      const scene::Color c = image->pixel(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
    }
  if (count == 0) {
    std::cerr << "png_probe: the box lies outside the " << image->width() << "x" << image->height()
              << " image\n";
    return 1;
  }
  const double mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
  double spread = 0;
  for (int y = std::max(y0, 0); y < y1; ++y)
    for (int x = std::max(x0, 0); x < x1; ++x) {
      const scene::Color c = image->pixel(x, y);
      spread = std::max(
          {spread, std::fabs(c.r - mean[0]), std::fabs(c.g - mean[1]), std::fabs(c.b - mean[2])});
    }
  std::cout << image->width() << ' ' << image->height() << ' ' << std::lround(mean[0]) << ' '
            << std::lround(mean[1]) << ' ' << std::lround(mean[2]) << ' ' << std::lround(spread)
            << '\n';
  return 0;
}
