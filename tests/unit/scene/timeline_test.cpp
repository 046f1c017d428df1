// Playheads, frame entries and the actions they run.

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace scene::testing {
namespace {

using Trace = std::vector<std::string>;

// Builds the scene most tests here use: a five-frame `track` placed as `t` on a one-frame root.
// The order of the calls matters. `label` and `child` act on the symbol added last, and `child`
// looks its symbol up at once, so `track` has to be added before `main`.
Library one_track() {
  return LibraryBuilder()
      .symbol("track", 5)
      .label("mid", 3)
      .symbol("main", 1)
      .child("t", "track", 1, 1)
      .build("main");
}

// The child's action runs before its parent's at the start, hence `t@1` ahead of `/@1`. The tick
// then adds only `t@2`, since the root has no second frame to enter.
TEST(Timeline, StartShowsFrameOneRunsItsActionAndPlaysOn) {
  TraceScene ts(one_track());
  ts.start();
  EXPECT_EQ(ts.take_trace(), (Trace{"t@1", "/@1"}));
  EXPECT_TRUE(ts.at("t").playing());
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"t@2"}));
}

// Five ticks from frame 1 enter 2, 3, 4 and 5 and then 1 again, so the wrap takes one tick like
// any other step, and frame 1's action runs a second time.
TEST(Timeline, PlayingPastTheLastFrameWrapsAndRunsFrameOne) {
  TraceScene ts(one_track());
  ts.start(false);
  for (int i = 0; i < 5; ++i) ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"t@2", "t@3", "t@4", "t@5", "t@1"}));
  EXPECT_EQ(ts.at("t").current_frame(), 1);
}

TEST(Timeline, StopInFrameOneActionHoldsTheClip) {
  TraceScene ts(one_track());
  // The step has to be registered before `start`, because frame 1's action already runs during the
  // start.
  ts.on("track", 1, [](StepScript& s) { s.clip().stop(); });
  ts.start(false);
  ts.scene().tick();
  EXPECT_TRUE(ts.take_trace().empty());
  EXPECT_EQ(ts.at("t").current_frame(), 1);
  EXPECT_FALSE(ts.at("t").playing());
}

// Each row: moves made from a held clip on `from`, the frame it ends on, the actions that run.
struct MoveCase {
  const char* name;
  int from;
  std::function<void(Clip&)> move;
  int frame;
  // Checked apart from the frame, because a jump to the frame already shown can change this alone:
  // `goto_and_play("mid")` from frame 3 runs nothing but leaves the clip playing.
  bool playing;
  Trace trace;
};

class TimelineMoves : public ::testing::TestWithParam<MoveCase> {};

// No tick happens in this test, so the trace holds only what the move itself runs before it
// returns.
TEST_P(TimelineMoves, RunExactlyTheEntriesTheyMake) {
  const MoveCase& c = GetParam();
  TraceScene ts(one_track());
  // Holds the clip from its first frame, so that each row begins with a stopped clip.
  ts.on("track", 1, [](StepScript& s) { s.clip().stop(); });
  ts.start();
  Clip& t = ts.at("t");
  t.goto_and_stop(c.from);
  // Drops the start-up entries and the one made by going to `from`. For rows that begin on frame 1
  // that jump enters nothing, as the clip is already there.
  ts.take_trace();
  c.move(t);
  EXPECT_EQ(t.current_frame(), c.frame);
  EXPECT_EQ(t.playing(), c.playing);
  EXPECT_EQ(ts.take_trace(), c.trace);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineMoves,
    ::testing::Values(
        MoveCase{"StepForward", 2, [](Clip& t) { t.next_frame(); }, 3, false, {"t@3"}},
        MoveCase{"StepBack", 3, [](Clip& t) { t.prev_frame(); }, 2, false, {"t@2"}},
        MoveCase{"StepForwardOnLastFrame", 5, [](Clip& t) { t.next_frame(); }, 5, false, {}},
        MoveCase{"StepBackOnFrameOne", 1, [](Clip& t) { t.prev_frame(); }, 1, false, {}},
        MoveCase{"JumpByNumber", 2, [](Clip& t) { t.goto_and_stop(4); }, 4, false, {"t@4"}},
        MoveCase{"JumpByLabel", 1, [](Clip& t) { t.goto_and_stop("mid"); }, 3, false, {"t@3"}},
        MoveCase{"PlayFromRunsTheFrameAndPlays",
                 1,
                 [](Clip& t) { t.goto_and_play("mid"); },
                 3,
                 true,
                 {"t@3"}},
        MoveCase{
            "JumpToTheFrameShownRunsNothing", 3, [](Clip& t) { t.goto_and_stop(3); }, 3, false, {}},
        MoveCase{"PlayFromTheFrameShownPlaysOn",
                 3,
                 [](Clip& t) { t.goto_and_play("mid"); },
                 3,
                 true,
                 {}},
        MoveCase{"PlayRunsNothingAtOnce", 2, [](Clip& t) { t.play(); }, 2, true, {}},
        MoveCase{"MissingLabelLeavesTheClip",
                 2,
                 [](Clip& t) {
                   // The exception is swallowed so that the checks after the move can run: the
                   // clip must still be stopped on frame 2 with no action run.
                   try {
                     t.goto_and_stop("nowhere");
                   } catch (const std::exception&) {
                   }
                 },
                 2,
                 false,
                 {}}),
    [](const auto& info) { return info.param.name; });

// A restart or a second advance per tick would show up as extra or different entries; two ticks
// around the `play` call must give exactly frames 2 and 3.
TEST(Timeline, PlayOnAPlayingClipChangesNothing) {
  TraceScene ts(one_track());
  ts.start(false);
  ts.scene().tick();
  ts.at("t").play();
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"t@2", "t@3"}));
}

// The jump is nested: frame 4's action runs inside `goto_and_stop`, before frame 2's step goes on
// to its next statement. The problem reporter serves here only as a way to record which frame the
// clip is on at that point.
TEST(Timeline, JumpInsideAnActionRunsTheReachedActionAtOnce) {
  TraceScene ts(one_track());
  ts.on("track", 2, [](StepScript& s) {
    s.clip().goto_and_stop(4);
    s.clip().scene().report_problem("after jump on " + std::to_string(s.clip().current_frame()));
  });
  ts.start(false);
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"t@2", "t@4"}));
  EXPECT_EQ(ts.problems(), (std::vector<std::string>{"after jump on 4"}));
}

// With no class name the symbol gets no script and leaves no trace, so the test reads the playhead
// after each tick. Four ticks over three frames give 2, 3, 1, 2, which includes the wrap.
TEST(Timeline, ClipWithoutActionsPlaysAndWraps) {
  auto lib = LibraryBuilder()
                 .symbol("plain", 3, false)
                 .symbol("main", 1)
                 .child("p", "plain", 1, 1)
                 .build("main");
  TraceScene ts(lib);
  ts.start();
  Clip& p = ts.at("p");
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    ts.scene().tick();
    frames.push_back(p.current_frame());
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
}

TEST(Timeline, HiddenClipKeepsPlayingAndRunningActions) {
  TraceScene ts(one_track());
  ts.start(false);
  ts.at("t").set_visible(false);
  ts.scene().tick();
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"t@2", "t@3"}));
}

// The label sits on frame 3 and does not carry over to later frames: on frame 4 the result is
// null, not the nearest label before it.
TEST(Timeline, CurrentLabelIsTheLabelOnExactlyTheCurrentFrame) {
  TraceScene ts(one_track());
  ts.start();
  Clip& t = ts.at("t");
  t.goto_and_stop(3);
  ASSERT_NE(t.current_label(), nullptr);
  EXPECT_EQ(*t.current_label(), "mid");
  t.goto_and_stop(4);
  EXPECT_EQ(t.current_label(), nullptr);
}

// If a wrap from the only frame back to itself counted as an entry, `/@1` would follow `t@2` on
// this tick.
TEST(Timeline, SingleFrameClipDoesNotReenterItsFrame) {
  TraceScene ts(one_track());
  ts.start(false);
  ts.scene().tick();
  EXPECT_EQ(ts.take_trace(), (Trace{"t@2"}));  // the root has one frame and runs nothing
}

// `play` has no effect on a button without a script: it stays on frame 1 through a tick. Its frame
// follows the pointer state instead, and `Over` shows frame 2.
TEST(Timeline, PlainButtonNeverPlays) {
  auto lib = LibraryBuilder()
                 .symbol("btn", 3, false)
                 .kind(SymbolKind::Button)
                 .symbol("main", 1)
                 .child("b", "btn", 1, 1)
                 .build("main");
  TraceScene ts(lib);
  ts.start();
  Clip& b = ts.at("b");
  b.play();
  ts.scene().tick();
  EXPECT_FALSE(b.playing());
  EXPECT_EQ(b.current_frame(), 1);
  b.set_pointer_state(Clip::PointerState::Over);
  EXPECT_EQ(b.current_frame(), 2);
}

}  // namespace
}  // namespace scene::testing

namespace scene::testing {
namespace {

TEST(Timeline, ClipWithoutAutoplayEntersStoppedAndStillRunsFrameOne) {
  auto lib = LibraryBuilder()
                 .symbol("selector", 4)
                 .symbol("main", 1)
                 .child("timerr", "selector", 1, 1)
                 .build("main");
  // `build` returns a copy of the library, so the flag is set on that copy before the scene gets
  // it. Index 0 is `selector`, the first symbol added; putting another symbol ahead of it would
  // change the wrong one.
  lib.symbols[0].autoplay = false;
  TraceScene ts(lib);
  ts.start();
  EXPECT_EQ(ts.take_trace(), (std::vector<std::string>{"timerr@1", "/@1"}));
  ts.scene().tick();
  EXPECT_EQ(ts.at("timerr").current_frame(), 1);
  EXPECT_FALSE(ts.at("timerr").playing());
}

}  // namespace
}  // namespace scene::testing
