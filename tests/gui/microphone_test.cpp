// The microphone: its device open only while someone listens, and the hand-over of captured
// samples from the device thread to the scene's thread.

#include <gtest/gtest.h>

#include <SDL.h>

#include <numeric>
#include <thread>

#include "platform/sdl/capture_queue.h"
#include "platform/sdl/sdl_microphone.h"

namespace platform::sdl {
namespace {

TEST(CaptureQueue, HandsOverEveryBufferInOrderAcrossThreads) {
  CaptureQueue queue(1'000'000);
  std::thread device([&queue] {
    std::vector<float> buffer(256);
    for (int n = 0; n < 200; ++n) {
      std::iota(buffer.begin(), buffer.end(), static_cast<float>(n * 256));
      queue.append(buffer.data(), buffer.size());
    }
  });
  std::vector<float> got;
  auto take = [&] {
    for (const auto& b : queue.take()) got.insert(got.end(), b.begin(), b.end());
  };
  while (got.size() < 200 * 256u) take();  // the device thread ends after its last append
  device.join();
  take();
  ASSERT_EQ(got.size(), 200 * 256u);
  for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<float>(i));
}

TEST(CaptureQueue, DropsTheOldestBuffersOnceFull) {
  CaptureQueue queue(10);
  const float a[4] = {1, 1, 1, 1}, b[4] = {2, 2, 2, 2}, c[4] = {3, 3, 3, 3}, big[12] = {};
  queue.append(a, 4);
  queue.append(b, 4);
  queue.append(c, 4);  // 12 > 10: the first goes
  auto taken = queue.take();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0][0], 2);
  EXPECT_EQ(taken[1][0], 3);
  EXPECT_TRUE(queue.take().empty());
  queue.append(big, 12);  // one buffer larger than the whole queue keeps its first 10
  taken = queue.take();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].size(), 10u);
  queue.append(a, 0);
  queue.append(a, 4);
  queue.clear();
  EXPECT_TRUE(queue.take().empty());
}

TEST(SdlMicrophone, OpensTheDeviceForTheFirstListenerAndClosesItAfterTheLast) {
  int deliveries = 0;
  auto listen = [&deliveries](std::span<const float>) { ++deliveries; };
  const base::Owner owner;
  {
    // No audio subsystem, so no device: listening works and nothing ever comes.
    SdlMicrophone mic;
    mic.subscribe(base::key_of(owner, "a"), listen);
    EXPECT_FALSE(mic.capturing());
    mic.deliver_pending();
    mic.unsubscribe(base::key_of(owner, "a"));
  }
  EXPECT_EQ(deliveries, 0);

  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
  {
    SdlMicrophone mic;
    EXPECT_EQ(mic.permission(), MicPermission::Granted);
    mic.subscribe(base::key_of(owner, "a"), listen);
    if (!mic.capturing()) GTEST_SKIP() << "no capture on the dummy driver: " << SDL_GetError();
    mic.subscribe(base::key_of(owner, "b"), listen);
    mic.subscribe(base::key_of(owner, "b"), listen);  // the same key adds nothing
    mic.unsubscribe(base::key_of(owner, "a"));
    EXPECT_TRUE(mic.capturing());
    mic.unsubscribe(base::key_of(owner, "b"));
    EXPECT_FALSE(mic.capturing());
    mic.deliver_pending();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace platform::sdl
