// The platforms' shared rules: the first exit wins on each of them, and a windowed platform
// without a window takes the stage's settings without anything to apply them to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace {

void exit_twice_and_expect_the_first(platform::Platform& device) {
  EXPECT_FALSE(device.exit_code());
  device.exit(3);
  device.exit(5);
  ASSERT_TRUE(device.exit_code());
  EXPECT_EQ(*device.exit_code(), 3);
}

TEST(PlatformExit, TheFirstExitWinsAndIsToldOnce) {
  std::vector<std::string> lines;
  platform::headless::HeadlessPlatform headless(
      [&lines](const std::string& line) { lines.push_back(line); });
  exit_twice_and_expect_the_first(headless);
  EXPECT_EQ(lines, std::vector<std::string>{"exit 3"});

  platform::sdl::SdlPlatform desktop(nullptr, true);
  exit_twice_and_expect_the_first(desktop);
}

TEST(PlatformExit, AWindowedPlatformWithoutAWindowTakesTheStagesSettings) {
  platform::sdl::SdlPlatform desktop(nullptr, true);
  desktop.set_align(platform::Align::Center);
  desktop.set_scale_mode(platform::ScaleMode::ShowAll);
  EXPECT_FALSE(desktop.exit_code());
}

}  // namespace
