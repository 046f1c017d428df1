// Timeline children and the order in which a tick builds clips and runs actions.

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace scene::testing {
namespace {

using Trace = std::vector<std::string>;

// `panel` (6 frames) holds `kid` (4 frames) on its frames 2-4 and `stay` on all frames.
Library panel_library() {
  return LibraryBuilder()
      .symbol("kid", 4)
      .symbol("stay", 8)
      .symbol("panel", 6)
      .child("kid", "kid", 2, 4)
      .child("stay", "stay", 1, 6)
      .symbol("main", 1)
      .child("panel", "panel", 1, 1)
      .build("main");
}

TEST(Children, ExistOnlyOnTheirFramesAndComeBackFresh) {
  TraceScene ts(panel_library());
  ts.start(false);
  Scene& s = ts.scene();
  EXPECT_EQ(s.find("panel/kid"), nullptr);
  s.tick();  // panel enters 2: kid is built at its frame 1
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/kid@1", "panel/stay@2", "panel@2"}));
  Clip& kid = ts.at("panel/kid");
  kid.set_visible(false);
  kid.add_handler(Event::Click, ts.key("h"), [] {});
  s.tick();
  EXPECT_EQ(ts.at("panel/kid").current_frame(), 2);
  s.tick();
  s.tick();  // panel enters 5: kid is removed
  EXPECT_EQ(s.find("panel/kid"), nullptr);
  ts.at("panel").goto_and_stop(3);  // back onto kid's frames: a new kid at frame 1
  Clip& fresh = ts.at("panel/kid");
  EXPECT_EQ(fresh.current_frame(), 1);
  EXPECT_TRUE(fresh.visible());
  EXPECT_EQ(fresh.handler_count(Event::Click), 0u);
}

TEST(Children, AJumpKeepsChildrenOnBothFramesAndRemovesOnlyTheOthers) {
  TraceScene ts(panel_library());
  ts.start(false);
  Clip& panel = ts.at("panel");
  panel.goto_and_stop(2);
  Clip* kid = &ts.at("panel/kid");
  Clip* stay = &ts.at("panel/stay");
  kid->goto_and_stop(3);
  stay->set_visible(false);
  ts.take_trace();
  panel.goto_and_stop(4);  // kid is on 2 and 4: kept with its state
  EXPECT_EQ(&ts.at("panel/kid"), kid);
  EXPECT_EQ(kid->current_frame(), 3);
  EXPECT_EQ(ts.take_trace(), (Trace{"panel@4"}));
  panel.goto_and_stop(6);  // kid is not on 6
  EXPECT_EQ(ts.scene().find("panel/kid"), nullptr);
  EXPECT_EQ(&ts.at("panel/stay"), stay);
  EXPECT_FALSE(stay->visible());
}

TEST(TickOrder, NewChildrenAreBuiltBeforeAnyActionAndRunFrameOneFirst) {
  // The panel's frame 2 action finds its new child already there, at frame 1 and after
  // the child's own frame 1 action.
  TraceScene ts(panel_library());
  int kid_frame_seen = 0;
  ts.on("panel", 2, [&](StepScript& s) { kid_frame_seen = s.need_child("kid").current_frame(); });
  ts.start(false);
  ts.scene().tick();
  EXPECT_EQ(kid_frame_seen, 1);
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/kid@1", "panel/stay@2", "panel@2"}));
}

TEST(TickOrder, ParentJumpsANewChild) {
  TraceScene ts(panel_library());
  ts.on("panel", 2, [](StepScript& s) { s.need_child("kid").goto_and_stop(3); });
  ts.start(false);
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/kid@1", "panel/stay@2", "panel@2", "panel/kid@3"}));
  ts.scene().tick();  // the kid holds 3, the panel plays into 3
  EXPECT_EQ(ts.at("panel/kid").current_frame(), 3);
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/stay@3", "panel@3"}));
}

TEST(TickOrder, ChildStopsItsParent) {
  // The kid's frame 1 action stops the panel; the panel's own action of that frame still runs
  // (it is still on that frame), and the panel advances no more.
  TraceScene ts(panel_library());
  ts.on("kid", 1, [](StepScript& s) { s.clip().parent()->stop(); });
  ts.start(false);
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/kid@1", "panel/stay@2", "panel@2"}));
  ts.scene().tick();
  EXPECT_EQ(ts.at("panel").current_frame(), 2);
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/kid@2", "panel/stay@3"}));
}

TEST(TickOrder, ChildMovesItsParentOffTheFrameAndThePendingActionIsDropped) {
  TraceScene ts(panel_library());
  ts.on("kid", 1, [](StepScript& s) { s.clip().parent()->goto_and_stop(6); });
  ts.start(false);
  ts.scene().tick();
  // The jump removes the kid itself and runs frame 6; the queued panel@2 and the kept stay's
  // entry of frame 2 are still valid or not by their own frames: stay stays on frame 2.
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/kid@1", "panel@6", "panel/stay@2"}));
  EXPECT_EQ(ts.scene().find("panel/kid"), nullptr);
}

TEST(TickOrder, AnActionRemovesTheClipThatRunsIt) {
  TraceScene ts(panel_library());
  ts.on("kid", 2, [&](StepScript& s) {
    Clip& self = s.clip();
    self.parent()->goto_and_stop(1);  // removes the kid
    // The script goes on safely on a removed clip; its moves do nothing.
    self.goto_and_stop(4);
    s.clip().scene().report_problem(self.in_scene() ? "in" : "out");
  });
  ts.start(false);
  ts.at("panel").goto_and_play(2);
  ts.take_trace();
  ts.scene().tick();  // kid enters 2 while panel enters 3: kid@2 runs first and sends panel to 1
  // panel@1 runs inside kid@2's jump; stay is still on the frame it entered; the queued
  // panel@3 is dropped because the panel has left frame 3.
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/kid@2", "panel@1", "panel/stay@2"}));
  EXPECT_EQ(ts.problems(), (std::vector<std::string>{"out"}));
  EXPECT_EQ(ts.scene().find("panel/kid"), nullptr);
}

TEST(TickOrder, EarlierActionMovesASiblingOffItsFrame) {
  // Two siblings enter frames in one tick; the first one's action jumps the second, whose
  // queued entry is then stale and dropped.
  auto lib = LibraryBuilder()
                 .symbol("a", 4)
                 .symbol("b", 4)
                 .symbol("main", 1)
                 .child("a", "a", 1, 1)
                 .child("b", "b", 1, 1)
                 .build("main");
  TraceScene ts(lib);
  ts.on("a", 2, [](StepScript& s) { s.need("b").goto_and_stop(4); });
  ts.start(false);
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"a@2", "b@4"}));
}

TEST(TickOrder, JumpAwayAndBackInOneActionRunsTheFrameOnlyOnceMore) {
  auto lib = LibraryBuilder()
                 .symbol("a", 4)
                 .symbol("b", 4)
                 .symbol("main", 1)
                 .child("a", "a", 1, 1)
                 .child("b", "b", 1, 1)
                 .build("main");
  TraceScene ts(lib);
  ts.on("a", 2, [](StepScript& s) {
    s.need("b").goto_and_stop(3);
    s.need("b").goto_and_stop(2);
  });
  ts.start(false);
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"a@2", "b@3", "b@2"}));
}

TEST(TickOrder, ChildrenBuiltByAJumpRunBeforeTheReachedFrame) {
  TraceScene ts(panel_library());
  ts.on("panel", 1, [](StepScript& s) { s.clip().stop(); });
  ts.start(false);
  ts.at("panel").goto_and_stop(3);
  EXPECT_EQ(ts.take_trace(), (Trace{"panel/kid@1", "panel@3"}));
}

}  // namespace
}  // namespace scene::testing
