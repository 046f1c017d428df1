// The window shows the course's first frame at once and holds it until the sound device runs
// (a second or two on an idle sound server), so that frame must not be a half-built screen
// whose parts then vanish and fade in again: on the real course it is the empty stage, and
// whatever fades or slides in waits hidden until its animation begins.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>

#include "app/content_loader.h"
#include "app/course_app.h"
#include "platform/sdl/sdl_platform.h"
#include "render/renderer.h"

namespace {

TEST(FirstPicture, IsTheEmptyStage) {
  auto library = app::load_content(COURSE_DEFAULT_BUNDLE, std::cerr);
  ASSERT_TRUE(library);
  platform::sdl::SdlPlatform platform(nullptr, true);
  app::CourseApp app(std::move(*library), platform);
  render::Renderer renderer(app.library());
  app.start();
  render::Framebuffer picture = renderer.make_framebuffer();
  renderer.draw(app.scene(), picture);

  std::uint32_t background;
  std::memcpy(&background, picture.data(), sizeof background);
  int others = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, picture.data() + y * picture.stride() + x * 4, sizeof pixel);
      if (pixel == background) continue;
      if (others++ == 0) first_x = x, first_y = y;
    }
  EXPECT_EQ(others, 0) << "the first picture shows something at " << first_x << "," << first_y;
}

}  // namespace
