// Waiting visibly for sounds on their way: what waits starts at once when its stage is here,
// otherwise once the last file arrives, with the look showing its progress meanwhile; a later
// wait replaces an earlier one, a stage that cannot be had is said to be so, and a waiter that
// leaves takes its look with it.

#include <gtest/gtest.h>

#include <map>

#include "base/handler_list.h"
#include "bundle/loader.h"
#include "scene/scene.h"
#include "scene/script_registry.h"
#include "section/arrival_look.h"
#include "section/arrival_wait.h"

namespace section {
namespace {

const char* const kBundle =
    "stage: {width: 320, height: 240, fps: 25}\n"
    "root: main\n"
    "fonts: [{family: Sans, file: fonts/sans.ttf}]\n"
    "symbols:\n"
    "  main:\n"
    "    frames: 2\n"
    "    autoplay: false\n"
    "    items:\n"
    "      - {name: look, clip: look}\n"
    "      - {name: waiter, clip: waiter, frames: 1}\n"
    "  look:\n"
    "    class: arrival_wait\n"
    "    frames: 5\n"
    "    items:\n"
    "      - {name: title, frames: [2, 5], field: {}}\n"
    "      - {name: amount, frames: [2, 3], field: {}}\n"
    "      - {name: bar, frames: [2, 3], clip: bar}\n"
    "  bar: {frames: 101, autoplay: false}\n"
    "  waiter: {class: waiter}\n";

// Stages of the plan by name, with how much of each is here.
class FakeArrival final : public SoundArrival {
 public:
  std::map<std::string, ArrivalProgress> stages;

  ArrivalProgress progress(const std::string& name) const override {
    const auto it = stages.find(name);
    return it == stages.end() ? ArrivalProgress{} : it->second;
  }
  void on_arrival(base::HandlerKey key, std::function<void()> handler) override {
    m_notices.add(std::move(key), std::move(handler));
  }
  void stop_notices(const base::HandlerKey& key) override { m_notices.remove(key); }
  void arrive(const std::string& stage, std::int64_t bytes) {
    stages[stage].here += bytes;
    m_notices.call();
  }
  void refuse(const std::string& stage) {
    stages[stage].broken = true;
    m_notices.call();
  }
  std::size_t listeners() const { return m_notices.size(); }

 private:
  base::HandlerList<> m_notices;
};

class Waiter : public scene::ClipScript {
 public:
  Waiter(scene::Clip& clip, FakeArrival& arrival)
      : ClipScript(clip), wait(clip.scene(), key("arrival"), arrival, "look") {}
  ArrivalWait wait;
};

class ArrivalWaitTest : public ::testing::Test {
 protected:
  // The loading is done here and not in a constructor because `ASSERT_TRUE` returns from the
  // function it is in, which a constructor does not allow.
  void SetUp() override {
    bundle::MemorySource files({{"bundle.yaml", kBundle}, {"fonts/sans.ttf", "font"}});
    auto loaded = bundle::load_bundle(files);
    ASSERT_TRUE(loaded.ok()) << bundle::format_problems(loaded.problems);
    m_library = std::move(*loaded.library);
    m_registry.add(ArrivalLook::kClassName, scene::make_script<ArrivalLook>());
    // `std::ref` hands the waiter the fixture's own arrival; a copy would never hear what the
    // tests announce through `m_arrival`.
    m_registry.add("waiter", scene::make_script<Waiter>(std::ref(m_arrival)));
    m_scene = std::make_unique<scene::Scene>(m_library, m_registry);
    m_scene->start();
  }

  // Looks the waiter up on each call, so it works only while the root is on frame 1.
  ArrivalWait& wait() { return dynamic_cast<Waiter&>(*m_scene->need("waiter").script()).wait; }
  int look_frame() { return m_scene->need("look").current_frame(); }
  std::string text(const char* field) { return m_scene->need(std::string("look/") + field).text(); }
  int bar_frame() { return m_scene->need("look/bar").current_frame(); }

  // Members are destroyed in reverse order, so the scene and its scripts go first, while the
  // arrival, library and registry they were given still exist.
  FakeArrival m_arrival;
  scene::Library m_library;
  scene::ScriptRegistry m_registry;
  std::unique_ptr<scene::Scene> m_scene;
};

// Both ways to start at once: `lesson2` has 500 of 500 bytes, and `lesson9` is unknown. Each
// handler runs inside the call, and the look never leaves frame 1.
TEST_F(ArrivalWaitTest, AStageThatIsHereStartsAtOnceWithoutTheLook) {
  int started = 0;
  m_arrival.stages["lesson2"] = {500, 500};
  wait().start_when_here("lesson2", "Lesson 2", [&] { ++started; });
  wait().start_when_here("lesson9", "Lesson 9", [&] { ++started; });  // not in the plan
  EXPECT_EQ(started, 2);
  EXPECT_EQ(look_frame(), 1);
  EXPECT_FALSE(wait().waiting());
}

TEST_F(ArrivalWaitTest, ShowsItsProgressAsFilesArriveAndStartsOnceOnTheLast) {
  int started = 0;
  m_arrival.stages["lesson3"] = {0, 4'000'000};
  wait().start_when_here("lesson3", "Lesson 3", [&] { ++started; });
  EXPECT_EQ(look_frame(), 2);
  EXPECT_EQ(text("title"), "Lesson 3 is on its way");
  EXPECT_EQ(text("amount"), "0.0 MB of 4.0 MB");
  EXPECT_EQ(bar_frame(), 1);
  for (int i = 0; i < 5; ++i) m_scene->tick();
  EXPECT_TRUE(look_frame() == 2 || look_frame() == 3);  // it shows on, on frames 2 and 3

  m_arrival.arrive("lesson3", 1'000'000);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(text("amount"), "1.0 MB of 4.0 MB");
  EXPECT_EQ(bar_frame(), 26);
  m_arrival.arrive("other", 10);  // news of another stage changes nothing
  EXPECT_EQ(text("amount"), "1.0 MB of 4.0 MB");

  m_arrival.arrive("lesson3", 3'000'000);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(look_frame(), 1);
  EXPECT_EQ(m_arrival.listeners(), 0u);
  m_arrival.arrive("lesson3", 0);
  EXPECT_EQ(started, 1);
}

TEST_F(ArrivalWaitTest, AStageThatCannotBeHadIsSaidToBeSoAndWaitsOn) {
  int started = 0, other = 0;
  m_arrival.stages["lesson6"] = {0, 10};
  wait().start_when_here("lesson6", "Lesson 6", [&] { ++started; });
  m_arrival.refuse("lesson6");
  EXPECT_EQ(look_frame(), 4);
  EXPECT_EQ(text("title"), "Lesson 6 cannot be loaded");
  for (int i = 0; i < 5; ++i) m_scene->tick();
  EXPECT_TRUE(look_frame() == 4 || look_frame() == 5);  // it shows on, on frames 4 and 5
  EXPECT_EQ(started, 0);
  // Chosen again, it says so at once; another that is here starts, and the look goes.
  wait().start_when_here("lesson6", "Lesson 6", [&] { ++started; });
  EXPECT_EQ(look_frame(), 4);
  m_arrival.stages["lesson4"] = {10, 10};
  wait().start_when_here("lesson4", "Lesson 4", [&] { ++other; });
  EXPECT_EQ(other, 1);
  EXPECT_EQ(look_frame(), 1);
  EXPECT_EQ(started, 0);
}

TEST_F(ArrivalWaitTest, ALaterWaitOrACancelEndsTheEarlierOne) {
  int third = 0, fifth = 0;
  m_arrival.stages["lesson3"] = {0, 10};
  m_arrival.stages["lesson5"] = {0, 10};
  wait().start_when_here("lesson3", "Lesson 3", [&] { ++third; });
  wait().start_when_here("lesson5", "Lesson 5", [&] { ++fifth; });
  EXPECT_EQ(text("title"), "Lesson 5 is on its way");
  m_arrival.arrive("lesson3", 10);
  EXPECT_EQ(third, 0);
  EXPECT_EQ(look_frame(), 2);
  wait().cancel();
  EXPECT_EQ(look_frame(), 1);
  m_arrival.arrive("lesson5", 10);
  EXPECT_EQ(fifth, 0);
}

TEST_F(ArrivalWaitTest, AWaiterThatLeavesTakesItsLookWithIt) {
  int started = 0;
  m_arrival.stages["topic2"] = {0, 10};
  wait().start_when_here("topic2", "Topic 2", [&] { ++started; });
  EXPECT_EQ(look_frame(), 2);
  m_scene->root().goto_and_stop(2);  // the waiter is placed on frame 1 only
  EXPECT_EQ(m_scene->find("waiter"), nullptr);
  // The look is on both root frames and outlives the waiter. It is checked after two ticks, so the
  // test does not require it to be back on frame 1 at the moment of the jump.
  m_scene->tick();
  m_scene->tick();
  EXPECT_EQ(look_frame(), 1);
  m_arrival.arrive("topic2", 10);
  EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace section
