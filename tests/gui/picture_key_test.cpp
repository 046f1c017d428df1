// The picture key stands for the renderer's pixels: on the real course, through the opening,
// a conversation, the text tinted, hidden and shown, the volume slider moved and the quiz
// typed into, every frame whose key is that of the frame before it draws exactly the same
// pixels; and most frames of a lesson share their key, so the window need not draw them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "app/content_loader.h"
#include "app/course_app.h"
#include "app/window/frame_stepper.h"
#include "app/window/picture_key.h"
#include "platform/sdl/sdl_platform.h"
#include "render/renderer.h"
#include "scene/text_editing.h"

namespace app::window {
namespace {

bool same_pixels(const render::Framebuffer& a, const render::Framebuffer& b) {
  const auto bytes = static_cast<std::size_t>(a.stride()) * static_cast<std::size_t>(a.height());
  return std::memcmp(a.data(), b.data(), bytes) == 0;
}

TEST(PictureKey, FramesWithTheSameKeyDrawTheSamePixels) {
  auto library = app::load_content(COURSE_DEFAULT_BUNDLE, std::cerr);
  ASSERT_TRUE(library);
  platform::sdl::SdlPlatform platform(nullptr, true);
  CourseApp app(std::move(*library), platform);
  render::Renderer renderer(app.library());
  FrameStepper stepper(app, platform.mixer(), nullptr, [] { return false; });
  app.start();

  auto clip = [&](const char* path) -> scene::Clip& {
    scene::Clip* found = app.scene().find(path);
    if (!found) throw std::runtime_error(std::string("no clip ") + path);
    return *found;
  };
  auto click = [&](const char* path) { app.scene().dispatch(clip(path), scene::Event::Click); };
  const char* const field = "quizehome/levelqiz/input_txt1";
  // What the learner does, by tick, once the opening is over.
  const std::pair<std::uint64_t, std::function<void()>> steps[] = {
      {300, [&] { click("color"); }},        // the swatches show
      {306, [&] { click("orangecolor"); }},  // the text is tinted
      {312, [&] { click("bluecolor"); }},    // and tinted again, nothing else changing
      {318, [&] { click("s1a"); }},          // the text hides
      {324, [&] { click("s1a"); }},          // and shows
      {330, [&] { clip("volume/sc").set_value(0.3); }},
      {336, [&] { clip("volume/sc").set_value(0.7); }},
      {342, [&] { click("quizee"); }},  // the quiz opens
      {400, [&] { renderer.set_focus(&clip(field)); }},
      {406, [&] { scene::type_into(clip(field), "th"); }},
      {412, [&] { scene::type_into(clip(field), "is"); }},
      {418, [&] { renderer.set_focus(nullptr); }},
      {424,
       [&] {  // "this" becomes "that", as long
         scene::erase_from(clip(field));
         scene::erase_from(clip(field));
         scene::type_into(clip(field), "at");
       }},
  };
  render::Framebuffer before = renderer.make_framebuffer(), now = renderer.make_framebuffer();
  std::string before_key, now_key;
  int lesson_frames = 0, lesson_repeats = 0, changes = 0;
  for (std::uint64_t tick = 0; tick < 430; ++tick) {
    for (const auto& [at, step] : steps)
      if (at == tick) step();
    stepper.step([&](std::int64_t) {
      write_picture_key(app.scene(), renderer.focus(), now_key);
      renderer.draw(app.scene(), now);
    });
    if (tick > 0 && now_key == before_key) {
      ASSERT_TRUE(same_pixels(before, now)) << "tick " << tick << ": same key, other pixels";
    }
    if (tick > 0 && now_key != before_key && tick >= 300) ++changes;
    if (tick > 210 && tick < 300) {
      ++lesson_frames;
      if (now_key == before_key) ++lesson_repeats;
    }
    std::swap(before, now);
    std::swap(before_key, now_key);
  }
  EXPECT_GT(lesson_repeats, lesson_frames * 9 / 10);
  EXPECT_GE(changes, static_cast<int>(std::size(steps)));
}

}  // namespace
}  // namespace app::window
