// Pointer events: bubbling, handler identity, handler lifetime, missing content.

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace scene::testing {
namespace {

using Trace = std::vector<std::string>;

// `inner` is on frames 1 and 2 of the three-frame `middle`. Going to frame 2 therefore keeps the
// same clip and its handlers, while going to frame 3 removes it; the tests below rely on both.
Library nested() {
  return LibraryBuilder()
      .symbol("inner", 1)
      .symbol("middle", 3)
      .child("inner", "inner", 1, 2)
      .symbol("main", 1)
      .child("middle", "middle", 1, 1)
      .build("main");
}

TEST(Events, ClickBubblesInnermostFirstInOneEvent) {
  TraceScene ts(nested());
  ts.on("middle", 1, [](StepScript& s) { s.clip().stop(); });
  Scene& scene = ts.start();
  Trace got;
  for (const char* path : {"/", "middle", "middle/inner"}) {
    // All three clips get the same key, and each also uses it for two events, yet none of these
    // handlers displaces another: a key only has to be unique within one clip and one event.
    ts.at(path).add_handler(Event::Click, ts.key("h"), [&got, path] { got.push_back(path); });
    ts.at(path).add_handler(Event::RollOver, ts.key("h"), [&got] { got.push_back("over"); });
  }
  scene.dispatch(ts.at("middle/inner"), Event::Click);
  EXPECT_EQ(got, (Trace{"middle/inner", "middle", "/"}));
  // The trace starts afresh, so a roll-over that bubbled would show as three "over" entries
  // instead of one.
  got.clear();
  scene.dispatch(ts.at("middle/inner"), Event::RollOver);  // only clicks bubble
  EXPECT_EQ(got, (Trace{"over"}));
}

TEST(Events, SameHandlerWiredTwiceRunsOnceDifferentHandlersBothRun) {
  TraceScene ts(nested());
  int first = 0, second = 0;
  ts.on("middle", 1, [&](StepScript& s) {
    Clip& inner = s.need_child("inner");
    s.wire(inner, Event::Click, "exit", [&] { ++first; });
    // Adding 100 tells the failures apart: 101 would mean both handlers ran, 100 that the later
    // one replaced the earlier, and 1 that the first was kept.
    s.wire(inner, Event::Click, "exit", [&] { first += 100; });  // same identity: ignored
    s.wire(inner, Event::Click, "other", [&] { ++second; });
    s.clip().stop();
  });
  Scene& scene = ts.start();
  ts.at("middle").goto_and_stop(2);
  ts.at("middle").goto_and_stop(1);  // runs the wiring again: adds nothing
  scene.dispatch(ts.at("middle/inner"), Event::Click);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(Events, HandlersGoWithTheirButtonAndWithTheClipThatWiredThem) {
  // The wirer is on frame 1 only and the button on all three frames, so moving `main` to frame 2
  // removes the clip that wired the handler but not the clip it is wired to.
  auto lib = LibraryBuilder()
                 .symbol("button", 1, false)
                 .symbol("wirer", 1)
                 .symbol("main", 3)
                 .child("button", "button", 1, 3)
                 .child("wirer", "wirer", 1, 1)
                 .build("main");
  TraceScene ts(lib);
  int clicks = 0;
  ts.on("main", 1, [](StepScript& s) { s.clip().stop(); });
  ts.on("wirer", 1,
        [&](StepScript& s) { s.wire(s.need("button"), Event::Click, "count", [&] { ++clicks; }); });
  Scene& scene = ts.start();
  scene.dispatch(ts.at("button"), Event::Click);
  EXPECT_EQ(clicks, 1);
  scene.root().goto_and_stop(2);  // the wirer leaves; the button stays
  scene.dispatch(ts.at("button"), Event::Click);
  EXPECT_EQ(clicks, 1);
}

// The first handler takes `inner` off the stage in the middle of its own click. The second handler
// on `inner` is then skipped, but the click still bubbles to `middle`, so the trace is "a", "m".
// Nothing uses `inner` after the dispatch.
TEST(Events, HandlerThatRemovesItsButtonEndsTheEventForIt) {
  TraceScene ts(nested());
  Trace got;
  ts.on("middle", 1, [](StepScript& s) { s.clip().stop(); });
  Scene& scene = ts.start();
  Clip& inner = ts.at("middle/inner");
  inner.add_handler(Event::Click, ts.key("a"), [&] {
    got.push_back("a");
    ts.at("middle").goto_and_stop(3);  // inner is not on frame 3
  });
  inner.add_handler(Event::Click, ts.key("b"), [&] { got.push_back("b"); });
  ts.at("middle").add_handler(Event::Click, ts.key("m"), [&] { got.push_back("m"); });
  scene.dispatch(inner, Event::Click);
  EXPECT_EQ(got, (Trace{"a", "m"}));
}

TEST(Events, MissingClipStopsThatHandlerOnlyAndIsReported) {
  TraceScene ts(nested());
  Trace got;
  ts.on("middle", 1, [&](StepScript& s) {
    s.clip().stop();
    Clip& inner = s.need_child("inner");
    s.wire(inner, Event::Click, "broken", [&s, &got] {
      got.push_back("before");
      // The failed lookup abandons the rest of this handler, so "after" is never recorded. The
      // next handler on the same clip still runs, and the one reported problem names the path.
      s.need("no/such/clip").stop();
      got.push_back("after");
    });
    s.wire(inner, Event::Click, "fine", [&got] { got.push_back("fine"); });
  });
  Scene& scene = ts.start();
  scene.dispatch(ts.at("middle/inner"), Event::Click);
  EXPECT_EQ(got, (Trace{"before", "fine"}));
  ASSERT_EQ(ts.problems().size(), 1u);
  EXPECT_NE(ts.problems()[0].find("no/such/clip"), std::string::npos);
}

TEST(Events, HandlerWiredDuringAnEventWaitsForTheNextOne) {
  TraceScene ts(nested());
  int late = 0;
  Scene& scene = ts.start();
  Clip& inner = ts.at("middle/inner");
  inner.add_handler(Event::Click, ts.key("a"),
                    [&] { inner.add_handler(Event::Click, ts.key("late"), [&] { ++late; }); });
  scene.dispatch(inner, Event::Click);
  EXPECT_EQ(late, 0);
  // This click runs the handler that the previous one wired. Whatever "a" wires this time has to
  // wait as well, so the count is 1.
  scene.dispatch(inner, Event::Click);
  EXPECT_EQ(late, 1);
}

TEST(Stage, KeyHandlersCanCancelTheDefaultAndAreWiredOnce) {
  Stage stage;
  int calls = 0;
  // The handler is registered twice under an equal key, so two key presses make two calls, not
  // four. The dispatch returns true only for the press whose default was prevented.
  auto handler = [&](KeyEvent& e) {
    ++calls;
    if (e.key() == kBackKey) e.prevent_default();
  };
  base::Owner owner;
  stage.on_key_down(base::key_of(owner, "onKey"), handler);
  stage.on_key_down(base::key_of(owner, "onKey"), handler);
  EXPECT_TRUE(stage.dispatch_key_down("back"));
  EXPECT_FALSE(stage.dispatch_key_down("a"));
  EXPECT_EQ(calls, 2);
}

// Tick-end handlers run once a tick, after every action of it, and go with their clip.
TEST(Stage, TickEndHandlersRunAfterTheTicksActionsAndGoWithTheirClip) {
  TraceScene ts(nested());
  Trace seen;
  ts.on("inner", 1, [&seen](StepScript& s) {
    for (int twice = 0; twice < 2; ++twice)  // wired once however often it is asked
      s.clip().scene().stage().on_tick_end(s.key("tickEnd"), [&seen] { seen.push_back("end"); });
  });
  ts.on("middle", 2, [&seen](StepScript&) { seen.push_back("action 2"); });
  // Starting the scene runs no tick-end handlers. The first tick gives "action 2" and then "end";
  // the second removes `inner` before its handlers would run, so no second "end" follows.
  Scene& scene = ts.start();
  scene.tick();  // middle on 2: inner stays
  scene.tick();  // middle on 3: inner is removed with its handler
  EXPECT_EQ(seen, (Trace{"action 2", "end"}));
}

}  // namespace
}  // namespace scene::testing
