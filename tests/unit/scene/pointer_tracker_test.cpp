// The pointer tracker: which clips hear what when the pointer moves between clips, plain
// buttons' looks under the pointer, clicks, and clips that handlers remove on the way.

#include "scene/pointer_tracker.h"

#include <gtest/gtest.h>

#include <optional>

#include "scene_fixture.h"

namespace scene::testing {
namespace {

using Trace = std::vector<std::string>;

// main (2 frames) holds `panel` on frame 1 only, with a plain button and an icon in it, and
// `other` on both frames.
Library pointer_library() {
  auto lib = LibraryBuilder()
                 .symbol("leaf", 1, false)
                 .symbol("button", 3, false)
                 .kind(SymbolKind::Button)
                 .symbol("panel", 1, false)
                 .child("btn", "button", 1, 1)
                 .child("icon", "leaf", 1, 1)
                 .symbol("main", 2)
                 .child("panel", "panel", 1, 1)
                 .child("other", "leaf", 1, 2)
                 .build("main");
  return lib;
}

class PointerTrackerTest : public ::testing::Test {
 protected:
  PointerTrackerTest() : m_ts(pointer_library()) {
    m_ts.on("main", 1, [](StepScript& s) { s.clip().stop(); });
    m_pointer.emplace(m_ts.start(false));
    for (const char* path : {"/", "panel", "panel/btn", "panel/icon", "other"}) listen(path);
  }

  void listen(const std::string& path) {
    Clip& clip = m_ts.at(path);
    for (Event e :
         {Event::Click, Event::RollOver, Event::RollOut, Event::MouseOver, Event::MouseOut}) {
      clip.add_handler(e, m_ts.key("trace"), [this, path, e] {
        m_trace.push_back(path + " " + std::string(to_string(e)));
        if (auto it = m_then.find(path + " " + std::string(to_string(e))); it != m_then.end())
          it->second();
      });
    }
  }
  Clip* at(const std::string& path) { return &m_ts.at(path); }
  Trace take() { return std::exchange(m_trace, {}); }

  TraceScene m_ts;
  std::optional<PointerTracker> m_pointer;  // made once the scene has started
  Trace m_trace;
  std::map<std::string, std::function<void()>> m_then;  // extra steps after a handler
};

TEST_F(PointerTrackerTest, EnteringAndLeavingNotifiesOnlyWhatChanged) {
  m_pointer->move_to(at("panel/btn"));
  EXPECT_EQ(take(), (Trace{"panel/btn mouse-over", "/ roll-over", "panel roll-over",
                           "panel/btn roll-over"}));
  m_pointer->move_to(at("panel/btn"));  // no move at all
  EXPECT_EQ(take(), Trace{});
  m_pointer->move_to(at("panel/icon"));
  EXPECT_EQ(take(), (Trace{"panel/btn mouse-out", "panel/btn roll-out", "panel/icon mouse-over",
                           "panel/icon roll-over"}));
  m_pointer->move_to(at("panel"));  // out of the icon onto its parent's own drawing
  EXPECT_EQ(take(), (Trace{"panel/icon mouse-out", "panel/icon roll-out", "panel mouse-over"}));
  m_pointer->move_to(nullptr);
  EXPECT_EQ(take(), (Trace{"panel mouse-out", "panel roll-out", "/ roll-out"}));
  EXPECT_EQ(m_pointer->target(), nullptr);
}

TEST_F(PointerTrackerTest, PlainButtonShowsOverDownAndUpAndClicksOnRelease) {
  Clip* btn = at("panel/btn");
  m_pointer->move_to(btn);
  EXPECT_EQ(btn->current_frame(), 2);
  m_pointer->press();
  EXPECT_EQ(btn->current_frame(), 3);
  take();
  m_pointer->release();
  EXPECT_EQ(btn->current_frame(), 2);
  EXPECT_EQ(take(), (Trace{"panel/btn click", "panel click", "/ click"}));

  // Pressed, dragged off and back: up while away, down again on return; released elsewhere,
  // no click.
  m_pointer->press();
  m_pointer->move_to(at("other"));
  EXPECT_EQ(btn->current_frame(), 1);
  m_pointer->move_to(btn);
  EXPECT_EQ(btn->current_frame(), 3);
  m_pointer->move_to(at("other"));
  take();
  m_pointer->release();
  EXPECT_EQ(take(), Trace{});
  EXPECT_EQ(btn->current_frame(), 1);
}

TEST_F(PointerTrackerTest, ClickIsPressAndReleaseWhereThePointerIs) {
  m_pointer->click();  // on nothing
  m_pointer->move_to(at("panel/icon"));
  take();
  m_pointer->click();
  EXPECT_EQ(take(), (Trace{"panel/icon click", "panel click", "/ click"}));
}

TEST_F(PointerTrackerTest, ClipsRemovedByHandlersAreSkipped) {
  // Leaving the button takes the root to frame 2, which removes the whole panel.
  m_then["panel/btn mouse-out"] = [this] { m_ts.scene().root().goto_and_stop(2); };
  m_pointer->move_to(at("panel/btn"));
  take();
  m_pointer->move_to(at("other"));
  EXPECT_EQ(take(), (Trace{"panel/btn mouse-out", "other mouse-over", "other roll-over"}));

  // A click whose handler removes its own target.
  m_ts.scene().root().goto_and_stop(1);
  for (const char* path : {"panel", "panel/btn", "panel/icon"}) listen(path);
  m_then["panel/icon click"] = [this] { m_ts.scene().root().goto_and_stop(2); };
  m_pointer->move_to(at("panel/icon"));
  take();
  m_pointer->click();
  EXPECT_EQ(take(), (Trace{"panel/icon click", "/ click"}));
  EXPECT_EQ(m_pointer->target(), nullptr);
  // The pointer still rests on the root: leaving the stage rolls out of it, and nothing else.
  m_pointer->move_to(nullptr);
  EXPECT_EQ(take(), Trace{"/ roll-out"});
}

}  // namespace
}  // namespace scene::testing
