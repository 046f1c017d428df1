// The grammar section on its real timeline: the menu's entries as a stack, the stages and
// slide sets, and the narration that turns the slides.

#include <gtest/gtest.h>

#include <functional>

#include "grammar/narration_track.h"
#include "mini_grammar.h"

namespace grammar::testing {
namespace {

using scene::Event;

// An entry that is still moving is not listed, so settle the menu before reading this. The
// ascending order lets the result be compared with a plain list.
std::vector<int> expanded(MiniGrammar& g) {
  std::vector<int> out;
  for (int k = 1; k <= kEntryCount; ++k)
    if (g.entry(k).current_frame() == kEntryExpanded) out.push_back(k);
  return out;
}
// Lists topics, not entries, and the two count in opposite directions: entry k opens topic 7 - k,
// so entries 3 to 6 expanded means topics 1 to 4 open.
std::vector<int> open_stages(MiniGrammar& g) {
  std::vector<int> out;
  for (int topic = 1; topic <= kTopicCount; ++topic)
    if (g.stage(topic).current_frame() == kStageOpen) out.push_back(topic);
  return out;
}
// Twenty ticks outlast a collapse, which takes eight ticks, or nine for entry 1.
void settle(MiniGrammar& g) {
  g.ticks(20);
}

// A click on a collapsed entry expands it and the entries numbered above it; an inner click
// collapses it and the expanded ones numbered below it. The expanded entries are thus a run ending
// at 6: clicking 3 gives 3 to 6, and the inner click on 5 then takes 3, 4 and 5 away.
TEST(GrammarMenu, EntriesExpandAndCollapseAsAStack) {
  MiniGrammar g;
  g.open_menu();
  g.click(std::string(kMenuPath) + "/movieClip_3");
  settle(g);
  EXPECT_EQ(expanded(g), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(open_stages(g), (std::vector<int>{1, 2, 3, 4}));

  g.click_inner(5);  // collapses 5 and the expanded ones below it
  settle(g);
  EXPECT_EQ(expanded(g), (std::vector<int>{6}));
  EXPECT_EQ(open_stages(g), (std::vector<int>{1}));

  g.click(std::string(kMenuPath) + "/movieClip_1");
  settle(g);
  EXPECT_EQ(expanded(g), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(open_stages(g), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  // A click on an expanded entry passes the guard frame and stays expanded.
  g.click(std::string(kMenuPath) + "/movieClip_4");
  g.ticks(1);  // through the guard frame and straight back
  EXPECT_EQ(g.entry(4).current_frame(), kEntryExpanded);
  settle(g);
  EXPECT_EQ(expanded(g), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  g.click_inner(6);  // the top of the stack collapses all
  settle(g);
  EXPECT_TRUE(expanded(g).empty());
  EXPECT_TRUE(open_stages(g).empty());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(g.problems().empty()) << g.problems().front();
}

TEST(GrammarMenu, ClicksDuringTheIntroChangeNothing) {
  MiniGrammar g;
  // Playing from frame 2 directly, instead of calling open_menu(), leaves the intro under way when
  // the click arrives. The hundred ticks after the click show that it is not kept and acted on
  // later either.
  g.at(kMenuPath).goto_and_play(2);
  g.ticks(50);
  g.click(std::string(kMenuPath) + "/movieClip_1");
  g.ticks(100);
  EXPECT_TRUE(expanded(g).empty());
  EXPECT_TRUE(open_stages(g).empty());
  for (int k = 1; k <= kEntryCount; ++k) EXPECT_EQ(g.entry(k).current_frame(), kEntryCollapsed);
}

TEST(GrammarMenu, TheFirstEntrysCollapseTakesOneFrameMore) {
  MiniGrammar g;
  g.open_menu();
  g.click(std::string(kMenuPath) + "/movieClip_1");
  settle(g);
  // Entry 1 goes first: while still expanded it would be taken along by entry 2's collapse, and
  // its own timing would not be measured.
  g.click_inner(1);
  g.click_inner(2);  // entry 2's own collapse does not reach entry 1, which is collapsing
  const int start = static_cast<int>(g.scene().ticks());
  int one = 0, two = 0;
  // Both clicks came before the first tick, so i measures both collapses. Zero means not yet
  // collapsed, and the first tick that shows the rest frame is kept; an entry that takes more than
  // twelve ticks stays at 0 and fails.
  for (int i = 1; i <= 12; ++i) {
    g.ticks(1);
    if (!one && g.entry(1).current_frame() == kEntryCollapsed) one = i;
    if (!two && g.entry(2).current_frame() == kEntryCollapsed) two = i;
  }
  (void)start;
  EXPECT_EQ(one, 9);
  EXPECT_EQ(two, 8);
}

TEST(GrammarMenu, CollapsesThatStopGsound1) {
  // The second round builds the section without Gsound1: the same collapses must then run without
  // reporting a problem.
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present);
    MiniGrammar g(present);
    g.open_menu();
    g.click(std::string(kMenuPath) + "/movieClip_1");
    settle(g);
    for (int k : {2, 4}) {
      if (present) g.at(slides_path(1) + "/Gsound1").goto_and_play(5);
      g.click_inner(k);
      if (present) {
        // Read before any tick, so a clip left alone still stands on 5. Entry 2's collapse sends
        // it back to 1, entry 4's does not touch it.
        EXPECT_EQ(g.at(slides_path(1) + "/Gsound1").current_frame(), k == 2 ? 1 : 5);
      }
      settle(g);
      // Entry 1 expands the whole stack again, so the next collapse starts from the same state.
      g.click(std::string(kMenuPath) + "/movieClip_1");
      settle(g);
    }
    EXPECT_TRUE(g.problems().empty());
  }
}

TEST(GrammarMenu, HoverAnswersOnlyFromTheHoverClipsRestFrame) {
  MiniGrammar g;
  g.at(kMenuPath).goto_and_play(2);
  const std::string hover = std::string(kMenuPath) + "/movieClip_2/but4";
  g.ticks(10);
  g.event(hover + "/button_2", Event::MouseOver);
  // Ten ticks of plain play lead from frame 1 to 11, so this number shows that the event moved
  // nothing.
  EXPECT_EQ(g.at(hover + "/b4").current_frame(), 11) << "nothing wired yet: it plays on";
  g.ticks(40);
  // Parks the hover clip on the frame from which it answers. The roll-out below then starts from
  // b41, where the roll-over left it.
  g.at(hover + "/b4").goto_and_stop(5);
  g.event(hover + "/button_2", Event::MouseOver);
  EXPECT_EQ(*g.at(hover + "/b4").current_label(), "b41");
  g.event(hover + "/button_2", Event::MouseOut);
  EXPECT_EQ(*g.at(hover + "/b4").current_label(), "b42");
}

TEST(GrammarExit, FromAnyStateLeavesEveryTrackAtRestAndTheNextOpeningFresh) {
  MiniGrammar g;
  g.open_menu();
  g.click(std::string(kMenuPath) + "/movieClip_3");
  settle(g);
  // Two topics are started one after the other so that two narrations play at once; the exit has
  // to put both to rest, not just the latest.
  g.click(slides_path(4) + "/startg");
  g.click(slides_path(1) + "/startg");
  g.ticks(30);
  EXPECT_TRUE(g.track("l1").playing());
  EXPECT_TRUE(g.track("l4p1").playing()) << "a slide's action silences no other track";
  g.click(std::string(kMenuPath) + "/[" + std::to_string(kEntryCount + 2) + "]/exitg");
  for (const TrackPlan& t : kTracks) {
    EXPECT_EQ(g.track(t.name).current_frame(), 1) << t.name;
    EXPECT_FALSE(g.track(t.name).playing());
  }
  EXPECT_EQ(g.at(kMenuPath).current_frame(), 1);
  // The menu is back on frame 1, where the entries do not exist, so they can only be looked up
  // again after the next opening.
  EXPECT_EQ(g.find(std::string(kMenuPath) + "/movieClip_1"), nullptr);
  EXPECT_TRUE(g.at(kBackgroundPath).playing());
  g.open_menu();
  EXPECT_TRUE(open_stages(g).empty());
  EXPECT_EQ(g.slides(4).current_frame(), 1);
  EXPECT_TRUE(g.problems().empty()) << g.problems().front();
}

// Opens topic `topic` alone: its entry and those above it expand, so its stage and the stages
// of lower topics open; the narration of each is at rest.
void open_topic(MiniGrammar& g, int topic) {
  g.open_menu();
  // The entry table runs against the topics: topic 6 is index 0, the first entry, and topic 1 is
  // index 5, the last. Opening topic 6 therefore opens every stage.
  g.click(std::string(kMenuPath) + "/" + kEntries[kTopicCount - topic].name);
  settle(g);
}

TEST(GrammarSlides, EachTopicLeftAloneTurnsOnItsCuesAndStopsWithTheLastSlide) {
  for (int topic = 1; topic <= kTopicCount; ++topic) {
    SCOPED_TRACE(topic);
    MiniGrammar g;
    open_topic(g, topic);
    // Topic 4 has three parts and only the first plays when left alone, so the expectations come
    // from the front part's track.
    const TrackPlan& track = *parts_of(topic).front().track;
    g.click(slides_path(topic) + "/startg");
    EXPECT_EQ(g.slides(topic).current_frame(), 2);
    EXPECT_EQ(g.track(track.name).current_frame(), 2);
    std::vector<int> turns;
    int last = 2;
    // The track starts on frame 2, so stop + 5 ticks carry it past the point where it should rest,
    // and a track that failed to stop would show.
    for (int i = 0; i < track.stop + 5; ++i) {
      g.ticks(1);
      if (g.slides(topic).current_frame() != last) {
        last = g.slides(topic).current_frame();
        // Records where the narration stands at the moment the slide turns. For l1, with cues 3125
        // and 6666, that gives 3126 and 6667, and the slides end on frame 2 + 2 = 4.
        turns.push_back(g.track(track.name).current_frame());
      }
    }
    std::vector<int> labels_after;  // the track moves to the next slide's label at each turn
    for (int cue : track.cues) labels_after.push_back(cue + 1);
    EXPECT_EQ(turns, labels_after);
    EXPECT_EQ(g.track(track.name).current_frame(), track.stop);
    EXPECT_FALSE(g.track(track.name).playing());
    EXPECT_EQ(g.slides(topic).current_frame(), 2 + static_cast<int>(track.cues.size()));
    for (const char* quiet : {"l4p2", "l4p3"}) EXPECT_EQ(g.track(quiet).current_frame(), 1);
    EXPECT_TRUE(g.problems().empty()) << g.problems().front();
  }
}

TEST(GrammarSlides, NextAndPreviousMoveTheNarrationToTheSlideInView) {
  MiniGrammar g;
  open_topic(g, 3);
  const std::string slides = slides_path(3);
  g.click(slides + "/startg");
  g.ticks(100);
  g.click(slides + "/nextgarmar6");
  EXPECT_EQ(g.slides(3).current_frame(), 3);
  // Track labels start at the second slide: slide frame 3 goes with l1 and frame 4 with l2. The
  // first slide has no label, its narration starts on track frame 2.
  EXPECT_EQ(*g.track("l3").current_label(), "l1");
  g.click(slides + "/nextgarmar6");
  EXPECT_EQ(*g.track("l3").current_label(), "l2");
  g.click(slides + "/Prevgarmar6");
  EXPECT_EQ(*g.track("l3").current_label(), "l1");
  g.click(slides + "/Prevgarmar6");
  EXPECT_EQ(g.slides(3).current_frame(), 2);
  EXPECT_EQ(g.track("l3").current_frame(), 2);
  EXPECT_EQ(g.find(slides + "/Prevgarmar6"), nullptr)
      << "no previous on slide 1: it would leave the narration over the start screen";
}

TEST(GrammarSlides, TopicTwosPreviousIsDeadBeforeItsThirdSlideAndTopicSixWiresNextTwice) {
  MiniGrammar g;
  open_topic(g, 6);  // opens every stage
  g.click(slides_path(2) + "/startg");
  g.click(slides_path(2) + "/nextgarmar6");
  // Slide frame 3 is the second slide. The button is there but has no click handler, so the click
  // leaves the slides on 3; from frame 4 the same button does go back.
  EXPECT_EQ(g.at(slides_path(2) + "/Prevgarmar6").handler_count(Event::Click), 0u);
  g.click(slides_path(2) + "/Prevgarmar6");
  EXPECT_EQ(g.slides(2).current_frame(), 3);
  g.click(slides_path(2) + "/nextgarmar6");
  g.click(slides_path(2) + "/Prevgarmar6");
  EXPECT_EQ(g.slides(2).current_frame(), 3);

  g.click(slides_path(6) + "/startg");
  g.click(slides_path(6) + "/nextgarmar6");
  EXPECT_EQ(*g.track("l6").current_label(), "k1");
  // Topic 6 has two slides, on frames 2 and 3, so this is the last one. Both handlers run on one
  // click and still must not move past it.
  EXPECT_EQ(g.at(slides_path(6) + "/nextgarmar6").handler_count(Event::Click), 2u);
  g.click(slides_path(6) + "/nextgarmar6");
  EXPECT_EQ(g.slides(6).current_frame(), 3) << "next on the last slide changes nothing";
}

TEST(GrammarSlides, OpeningAStageSilencesEveryTrackAndClosingReturnsToTheStart) {
  MiniGrammar g;
  open_topic(g, 1);
  g.click(slides_path(1) + "/startg");
  g.ticks(10);
  g.click(std::string(kMenuPath) + "/movieClip_5");  // opens topic 2's stage
  // Two ticks are enough for the stage to open and silence l1; the slide set of topic 1 must keep
  // its place meanwhile.
  g.ticks(2);
  EXPECT_EQ(g.track("l1").current_frame(), 1);
  EXPECT_FALSE(g.track("l1").playing());
  EXPECT_EQ(g.slides(1).current_frame(), 2) << "the opening does not move other slide sets";
  // Entry 6 belongs to topic 1, so this closes the stage whose slides are checked next.
  g.click_inner(6);
  settle(g);
  EXPECT_EQ(g.slides(1).current_frame(), 1);
  EXPECT_EQ(g.track("l1").current_frame(), 1);
}

TEST(GrammarSlides, TopicFourPartsTwoAndThreeAreReachedAndHeard) {
  MiniGrammar g;
  open_topic(g, 4);
  const std::string slides = slides_path(4);
  g.click(slides + "/startg");
  // Table entries 3, 4 and 5 are the three parts of topic 4. Part 1 fills slide frames 2 to 4,
  // part 2 fills 5 to 11 and part 3 fills 12 to 24; crossing from one part to the next takes the
  // goon button.
  g.ticks(kTracks[3].stop + 5);
  ASSERT_EQ(g.slides(4).current_frame(), 4);
  g.click(slides + "/goon");
  EXPECT_EQ(g.slides(4).current_frame(), 5);
  EXPECT_EQ(g.track("l4p2").current_frame(), 2);
  EXPECT_TRUE(g.track("l4p2").playing());
  EXPECT_EQ(g.track("l4p1").current_frame(), 1);
  g.ticks(kTracks[4].stop + 5);
  EXPECT_EQ(g.slides(4).current_frame(), 11) << "part 2 turns six times";
  EXPECT_EQ(g.track("l4p2").current_frame(), kTracks[4].stop);
  g.click(slides + "/goon");
  EXPECT_EQ(g.track("l4p3").current_frame(), 2);
  EXPECT_EQ(g.track("l4p2").current_frame(), 1);
  g.click(slides + "/nextgarmar6");  // next within part 3 moves its narration
  EXPECT_EQ(*g.track("l4p3").current_label(), "s2");
  g.click(slides + "/Prevgarmar6");
  // The first click goes from 13 to 12, the first slide of part 3, and the second crosses to 11.
  // Crossing must also swap tracks: l4p3 returns to frame 1 and l4p2 moves to the label of its
  // seventh slide.
  g.click(slides + "/Prevgarmar6");  // back into part 2's last slide
  EXPECT_EQ(g.slides(4).current_frame(), 11);
  EXPECT_EQ(*g.track("l4p2").current_label(), "s7");
  EXPECT_EQ(g.track("l4p3").current_frame(), 1);
  g.click(slides + "/goon");
  g.ticks(kTracks[5].stop + 5);
  EXPECT_EQ(g.slides(4).current_frame(), 24) << "part 3 turns twelve times";
  EXPECT_EQ(g.track("l4p3").current_frame(), kTracks[5].stop);
  EXPECT_TRUE(g.problems().empty()) << g.problems().front();
}

// The parts and labels that the slide sets and the content compiler take from the table.
TEST(GrammarPlan, PartsAndLabelsFollowFromTheTracks) {
  // A part begins where the one before it ends: topic 4 has 3, 7 and 13 slides, so its parts start
  // on 2, 2 + 3 = 5 and 5 + 7 = 12. With the start screen that makes 24 frames.
  const struct {
    int topic;
    std::vector<int> first_frames, slides;
  } topics[] = {{1, {2}, {3}}, {2, {2}, {3}}, {3, {2}, {3}}, {4, {2, 5, 12}, {3, 7, 13}},
                {5, {2}, {3}}, {6, {2}, {2}}};
  for (const auto& t : topics) {
    SCOPED_TRACE(t.topic);
    const auto parts = parts_of(t.topic);
    std::vector<int> first_frames, slides;
    // The loop must bind by reference, since the check for the last part compares addresses; a
    // copy would never match.
    for (const NarrationPart& part : parts) {
      first_frames.push_back(part.first_frame);
      slides.push_back(part.slides);
      EXPECT_EQ(part.last, &part == &parts.back());
    }
    EXPECT_EQ(first_frames, t.first_frames);
    EXPECT_EQ(slides, t.slides);
    EXPECT_EQ(slides_of(t.topic) + 1, slide_frames(t.topic));
  }
  // Label numbers depend on the track: on l1, l4p1 and l6 they run one behind the segment, on l4p2
  // and l4p3 they equal it.
  const struct {
    const char* track;
    int segment;
    const char* label;
  } labels[] = {
      {"l1", 2, "l1"}, {"l4p1", 3, "l2"}, {"l4p2", 2, "s2"}, {"l4p3", 13, "s13"}, {"l6", 2, "k1"}};
  for (const auto& l : labels) EXPECT_EQ(segment_label(*find_track(l.track), l.segment), l.label);
  EXPECT_EQ(find_track("l7"), nullptr);
}

}  // namespace
}  // namespace grammar::testing

namespace grammar::testing {
namespace {

// Starts from a track that meets the contract, then spoils one thing at a time. A label has to
// stand after its cue and before the next: l1 fits on 3126, but not on 3125, the cue itself, nor
// on 6670, beyond the cue at 6666.
TEST(NarrationContract, CuesStopFrameAndLabelsInTheirPlaces) {
  const TrackPlan& plan = kTracks[0];  // l1: cues 3125 and 6666, stop 9966
  scene::SymbolDef track;
  track.name = "narration_l1";
  // The frames beyond the stop, up to 9991, keep the second stop of the last case, 9970, inside
  // the track.
  track.frame_count = plan.stop + 25;
  track.data["cues"] = {"3125", "6666"};
  track.data["stop"] = {"9966"};
  track.labels = {{"l1", 3126}, {"l2", 6667}};
  const scene::Library library;
  EXPECT_TRUE(NarrationTrack::contract(track, library, plan).empty());
  const struct {
    const char* name;
    std::function<void(scene::SymbolDef&)> spoil;
    const char* problem;
  } cases[] = {
      {"label on its cue", [](scene::SymbolDef& s) { s.labels[0].frame = 3125; },
       "'l1' on frame 3125"},
      {"label past the next cue", [](scene::SymbolDef& s) { s.labels[0].frame = 6670; },
       "'l1' on frame 6670"},
      {"label missing", [](scene::SymbolDef& s) { s.labels.pop_back(); }, "no label 'l2'"},
      {"cues out of order",
       [](scene::SymbolDef& s) {
         s.data["cues"] = {"6666", "3125"};
       },
       "cues"},
      {"stop before the last cue", [](scene::SymbolDef& s) { s.data["stop"] = {"5000"}; },
       "not after the last cue"},
      {"two stops",
       [](scene::SymbolDef& s) {
         s.data["stop"] = {"9966", "9970"};
       },
       "one stop frame"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils a fresh copy, so no fault carries over into the next one.
    scene::SymbolDef broken = track;
    c.spoil(broken);
    const auto problems = NarrationTrack::contract(broken, library, plan);
    // This has to be an ASSERT, because front() on an empty list is undefined. Only the first
    // problem is compared, so the expected one must be reported ahead of any that follow from it.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
  }
}

}  // namespace
}  // namespace grammar::testing
