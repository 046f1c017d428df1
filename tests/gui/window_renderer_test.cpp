// Which GL renderers run on the processor, by the GL_RENDERER strings Mesa and others give.

#include <gtest/gtest.h>

#include "platform/sdl/window_renderer.h"

namespace platform::sdl {
namespace {

TEST(WindowRenderer, TellsARasteriserOnTheProcessorByItsName) {
  struct Case {
    const char* gl_renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_software_rasteriser(c.gl_renderer), c.software) << c.gl_renderer;
}

}  // namespace
}  // namespace platform::sdl
