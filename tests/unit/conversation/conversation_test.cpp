// The conversation chain on a small timeline: line actions, cues, the pause clock and the
// lesson chooser, with the edge cases where they meet.

#include <gtest/gtest.h>

#include "conversation/conversation_controls.h"
#include "mini_course.h"

namespace conversation::testing {
namespace {

constexpr int kSpeech = kSegmentFrames - 1;  // ticks from a segment's label to its cue
constexpr int kShortPause = 23;              // t1: frame 2 to end frame 25

TEST(Conversation, StartsOnLineOneAndRunsOnLineByLine) {
  MiniCourse c;
  EXPECT_EQ(c.line(), 1);
  EXPECT_EQ(c.at("lessontitel").current_frame(), 1);
  EXPECT_EQ(*c.at("persons").current_label(), "nophoto");
  EXPECT_EQ(*c.at("mysound").current_label(), "s1");
  EXPECT_TRUE(c.at("mysound").playing());
  c.ticks(kSpeech);  // the cue: the track rests there and the pause starts
  EXPECT_FALSE(c.at("mysound").playing());
  EXPECT_EQ(*c.at("timerr/delaytime").current_label(), "t1");
  c.ticks(kShortPause);
  EXPECT_EQ(c.line(), 1);
  c.ticks(1);
  EXPECT_EQ(c.line(), 2);
  EXPECT_EQ(*c.at("mysound").current_label(), "s2");
  EXPECT_EQ(*c.at("persons").current_label(), "speaker");
}

TEST(Conversation, PauseResetDuringAPauseCancelsTheAdvance) {
  MiniCourse c;
  c.ticks(kSpeech + 5);
  pause_reset(c.scene());
  c.ticks(500);
  EXPECT_EQ(c.line(), 1);
  EXPECT_EQ(c.at("timerr/delaytime").current_frame(), 1);
}

TEST(Conversation, ASecondCueDuringAPauseRestartsItAndTheTextAdvancesOnce) {
  MiniCourse c;
  c.scene().dispatch(c.at("lessons/lesson3"), scene::Event::Click);
  c.at("txtcon").goto_and_stop(89);  // mysound plays s89
  c.ticks(3);
  c.at("txtcon").next_frame();  // line 90 starts mysound2; mysound plays on
  EXPECT_TRUE(c.at("mysound").playing());
  EXPECT_EQ(c.at("lessontitel").current_frame(), 3);  // line 90 is no title line
  c.ticks(kSpeech - 3);                               // mysound's cue: the pause starts
  EXPECT_EQ(*c.at("timerr/delaytime").current_label(), "t1");
  c.ticks(3);  // mysound2's cue, three frames into the pause: it starts again
  EXPECT_EQ(*c.at("timerr/delaytime").current_label(), "t1");
  c.ticks(kShortPause);
  EXPECT_EQ(c.line(), 90);  // the first run never reached its end frame
  c.ticks(1);
  EXPECT_EQ(c.line(), 91);
  c.ticks(2);
  EXPECT_EQ(c.line(), 91);
}

TEST(Conversation, ACueOnAnUnlabelledSelectorFrameStartsNoPause) {
  MiniCourse c(5);
  c.at("timerr").goto_and_stop(5);
  c.ticks(kSpeech);
  EXPECT_EQ(c.at("mysound").current_frame(), 1 + kSegmentFrames);  // rests on its cue
  EXPECT_EQ(c.at("timerr/delaytime").current_frame(), 1);
  c.ticks(500);
  EXPECT_EQ(c.line(), 1);
}

TEST(Conversation, EachPauseLengthEndsOnItsOwnEndFrame) {
  for (auto [frame, ticks] : {std::pair{1, 23}, {2, 71}, {3, 117}, {4, 169}}) {
    MiniCourse c;
    c.at("timerr").goto_and_stop(frame);
    c.ticks(kSpeech + ticks);
    EXPECT_EQ(c.line(), 1) << frame;
    EXPECT_TRUE(c.at("txtcon").playing()) << frame;
    c.ticks(1);
    EXPECT_EQ(c.line(), 2) << frame;
  }
}

// Title lines set the lesson title; other lines leave it.
TEST(Conversation, StepsAcrossLessonEdgesSetTheTitle) {
  struct Step {
    int from;
    bool forward;
    int line, title;
  };
  for (const Step& s : {Step{39, false, 38, 1}, Step{37, true, 38, 1}, Step{349, true, 350, 10},
                        Step{350, false, 349, 9}, Step{89, true, 90, 3}, Step{384, true, 384, 10},
                        Step{1, false, 1, 1}}) {
    MiniCourse c;
    c.at("txtcon").goto_and_stop(s.from);
    c.at("lessontitel").goto_and_stop(lesson_of_line(s.from));  // the title it would show
    if (s.forward)
      c.at("txtcon").next_frame();
    else
      c.at("txtcon").prev_frame();
    EXPECT_EQ(c.line(), s.line) << s.from;
    EXPECT_EQ(c.at("lessontitel").current_frame(), s.title) << s.from;
  }
}

TEST(Conversation, AfterLine384TheChainGoesOnAtLineOneWithTitleOne) {
  MiniCourse c;
  c.scene().dispatch(c.at("lessons/lesson7"), scene::Event::Click);
  EXPECT_EQ(*c.at("conver1").current_label(), "l7");
  c.at("txtcon").goto_and_stop(384);
  c.ticks(kSpeech + kShortPause + 1);
  EXPECT_EQ(c.line(), 1);
  EXPECT_EQ(c.at("lessontitel").current_frame(), 1);
  EXPECT_EQ(*c.at("conver1").current_label(), "l7");  // only lesson1's button turns it to L1
  EXPECT_EQ(*c.at("mysound").current_label(), "s1");
}

TEST(LessonChooser, StartingTheLessonShownRunsNoLineActionButCancelsThePause) {
  MiniCourse c;
  c.ticks(kSpeech + 4);  // the pause runs
  c.scene().dispatch(c.at("lessons/lesson1"), scene::Event::Click);
  EXPECT_EQ(c.at("mysound").current_frame(), 1 + kSegmentFrames);  // not restarted
  EXPECT_EQ(c.at("timerr/delaytime").current_frame(), 1);
  c.ticks(200);
  EXPECT_EQ(c.line(), 1);
}

TEST(LessonChooser, ButtonsAreWiredWithHandCursorAndHover) {
  MiniCourse c;
  scene::Clip& b = c.at("lessons/lesson4");
  EXPECT_TRUE(b.hand_cursor());
  EXPECT_EQ(b.handler_count(scene::Event::RollOver), 1u);
  EXPECT_EQ(b.handler_count(scene::Event::RollOut), 1u);
  c.scene().dispatch(b, scene::Event::Click);
  EXPECT_EQ(c.line(), 98);
  EXPECT_EQ(*c.at("mysound2").current_label(), "s98");
  EXPECT_EQ(*c.at("voc").current_label(), "textls4");
}

}  // namespace
}  // namespace conversation::testing
