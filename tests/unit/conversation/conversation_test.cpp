// The conversation chain on a small timeline: line actions, cues, the pause clock and the
// lesson chooser, with the edge cases where they meet.

#include <gtest/gtest.h>

#include <functional>

#include "conversation/conversation_controls.h"
#include "mini_course.h"
#include "scene/clip_script.h"

namespace conversation::testing {
namespace {

constexpr int kSpeech = kSegmentFrames - 1;  // ticks from a segment's label to its cue
constexpr int kShortPause = 23;              // t1: frame 2 to end frame 25

TEST(Conversation, StartsOnLineOneAndRunsOnLineByLine) {
  MiniCourse c;
  EXPECT_EQ(c.line(), 1);
  EXPECT_EQ(c.at(kLessonTitle).current_frame(), 1);
  EXPECT_EQ(*c.at(kPortraits).current_label(), "nophoto");
  EXPECT_EQ(*c.at("mysound").current_label(), "s1");
  EXPECT_TRUE(c.at("mysound").playing());
  c.ticks(kSpeech);  // the cue: the track rests there and the pause starts
  EXPECT_FALSE(c.at("mysound").playing());
  EXPECT_EQ(*c.at(kPauseClock).current_label(), "t1");
  c.ticks(kShortPause);
  EXPECT_EQ(c.line(), 1);
  c.ticks(1);
  EXPECT_EQ(c.line(), 2);
  EXPECT_EQ(*c.at("mysound").current_label(), "s2");
  EXPECT_EQ(*c.at(kPortraits).current_label(), "speaker");
}

TEST(Conversation, PauseResetDuringAPauseCancelsTheAdvance) {
  MiniCourse c;
  c.ticks(kSpeech + 5);
  pause_reset(c.scene());
  c.ticks(500);
  EXPECT_EQ(c.line(), 1);
  EXPECT_EQ(c.at(kPauseClock).current_frame(), 1);
}

TEST(Conversation, ASecondCueDuringAPauseRestartsItAndTheTextAdvancesOnce) {
  MiniCourse c;
  c.ticks(kSpeech);  // mysound's cue: the pause starts
  c.ticks(3);
  // A second track that reaches a cue three frames into the pause starts the clock again.
  c.at("mysound2").goto_and_play(kSegmentFrames);  // the frame before its first cue
  c.ticks(1);
  EXPECT_EQ(*c.at(kPauseClock).current_label(), "t1");
  c.ticks(kShortPause);
  EXPECT_EQ(c.line(), 1);  // the first run never reached its end frame
  c.ticks(1);
  EXPECT_EQ(c.line(), 2);
  c.ticks(2);
  EXPECT_EQ(c.line(), 2);
}

int playing_tracks(MiniCourse& c) {
  int playing = 0;
  for (const auto& track : kTracks) playing += c.at(track.name).playing();
  return playing;
}

// A line on another track holds the track that was speaking where it stands, so that only
// the new line is heard and the old track's cue never starts a pause.
TEST(Conversation, ALineOnAnotherTrackHoldsTheOldTrackWhereItStands) {
  struct Move {
    const char* what;
    int from;
    std::function<void(MiniCourse&)> move;
    int to;
    const char* old_track;
  };
  auto step = [](MiniCourse& c) { c.at(kLines).next_frame(); };
  auto back = [](MiniCourse& c) { c.at(kLines).prev_frame(); };
  auto lesson = [](int n) {
    return [n](MiniCourse& c) {
      c.scene().dispatch(c.at("lessons/lesson" + std::to_string(n)), scene::Event::Click);
    };
  };
  for (const Move& m :
       {Move{"89 to 90", 89, step, 90, "mysound"}, Move{"90 back to 89", 90, back, 89, "mysound2"},
        Move{"192 to 193", 192, step, 193, "mysound2"},
        Move{"295 to 296", 295, step, 296, "mysound3"},
        // The chooser's own list for lesson 4 holds mysound only.
        Move{"lesson 4 from line 200", 200, lesson(4), 98, "mysound3"},
        Move{"lesson 9 from line 100", 100, lesson(9), 309, "mysound2"}}) {
    MiniCourse c;
    c.at(kLines).goto_and_stop(m.from);
    c.ticks(3);  // the old line's speech under way
    scene::Clip& old_track = c.at(m.old_track);
    const int held = old_track.current_frame();
    m.move(c);
    EXPECT_EQ(c.line(), m.to) << m.what;
    EXPECT_FALSE(old_track.playing()) << m.what;
    EXPECT_EQ(old_track.current_frame(), held) << m.what;
    EXPECT_EQ(playing_tracks(c), 1) << m.what;
    // The new line's whole segment and pause, then exactly one line on.
    c.ticks(kSpeech + kShortPause);
    EXPECT_EQ(c.line(), m.to) << m.what;
    EXPECT_EQ(old_track.current_frame(), held) << m.what;
    c.ticks(1);
    EXPECT_EQ(c.line(), m.to + 1) << m.what;
  }
}

TEST(Conversation, AtMostOneTrackSpeaksAlongTheRing) {
  MiniCourse c;
  c.scene().dispatch(c.at("lessons/lesson3"), scene::Event::Click);
  for (int tick = 0; tick < 40 * (kSpeech + kShortPause + 1); ++tick) {
    c.ticks(1);
    ASSERT_LE(playing_tracks(c), 1) << "line " << c.line();
  }
  EXPECT_GT(c.line(), 90);
}

// Play, as the play button does it: the speech of the line shown goes on, then the pause
// reset. Wherever the line's speech is not under way, its segment plays again from its label;
// held inside the segment, it resumes where it stands.
TEST(Conversation, PlayGoesOnWithTheSpeechOfTheLineShown) {
  struct Case {
    const char* what;
    int line;
    std::function<void(MiniCourse&)> before;
    int resumed_at;  // ticks into the segment where the speech goes on
  };
  auto stop_all = [](MiniCourse& c) {
    for (const auto& track : kTracks) c.at(track.name).goto_and_stop(1);
  };
  auto into_pause = [](MiniCourse& c) { c.ticks(kSpeech + 5); };
  auto held_after = [](int ticks) {
    return [ticks](MiniCourse& c) {
      c.ticks(ticks);
      halt_conversation(c.scene());
    };
  };
  for (const Case& k :
       {Case{"after stop", 2, stop_all, 0}, Case{"after stop, second track", 100, stop_all, 0},
        Case{"after stop on a track's first line", 90, stop_all, 0},
        Case{"during the pause", 2, into_pause, 0},
        Case{"after the cue, no pause chosen", 2,
             [](MiniCourse& c) {
               c.at(kPauseSelector).goto_and_stop(5);
               c.ticks(kSpeech + 5);
             },
             0},
        Case{"held mid-segment", 2, held_after(4), 4},
        Case{"held on its label", 100, held_after(0), 0},
        Case{"still speaking", 2, [](MiniCourse& c) { c.ticks(4); }, 4},
        // As after the recorder's "Listen to the line" on a line the conversation has left.
        Case{"another line speaking on another track", 2,
             [stop_all](MiniCourse& c) {
               stop_all(c);
               play_line(c.scene(), 100);
               c.ticks(2);
             },
             0}}) {
    MiniCourse c(5);
    c.at(kLines).goto_and_stop(k.line);
    k.before(c);
    play_shown_line(c.scene());
    pause_reset(c.scene());
    scene::Clip& track = c.at(track_of_line(k.line));
    const int label = track.symbol().frame_of(segment_label(k.line));
    EXPECT_EQ(track.current_frame(), label + k.resumed_at) << k.what;
    EXPECT_TRUE(track.playing()) << k.what;
    EXPECT_EQ(c.at(kPauseClock).current_frame(), 1) << k.what;
    EXPECT_EQ(playing_tracks(c), 1) << k.what;
    c.ticks(kSpeech - k.resumed_at);  // the rest of the line's segment, up to its own cue
    EXPECT_EQ(track.current_frame(), label + kSpeech) << k.what;
    EXPECT_FALSE(track.playing()) << k.what;
    EXPECT_EQ(c.line(), k.line) << k.what;
  }
}

TEST(Conversation, ACueOnAnUnlabelledSelectorFrameStartsNoPause) {
  MiniCourse c(5);
  c.at(kPauseSelector).goto_and_stop(5);
  c.ticks(kSpeech);
  EXPECT_EQ(c.at("mysound").current_frame(), 1 + kSegmentFrames);  // rests on its cue
  EXPECT_EQ(c.at(kPauseClock).current_frame(), 1);
  c.ticks(500);
  EXPECT_EQ(c.line(), 1);
}

TEST(Conversation, EachPauseLengthEndsOnItsOwnEndFrame) {
  for (auto [frame, ticks] : {std::pair{1, 23}, {2, 71}, {3, 117}, {4, 169}}) {
    MiniCourse c;
    c.at(kPauseSelector).goto_and_stop(frame);
    c.ticks(kSpeech + ticks);
    EXPECT_EQ(c.line(), 1) << frame;
    EXPECT_TRUE(c.at(kLines).playing()) << frame;
    c.ticks(1);
    EXPECT_EQ(c.line(), 2) << frame;
  }
}

TEST(Conversation, ThePauseClockEndsRunsOnItsFixedEndFrames) {
  MiniCourse c;
  EXPECT_EQ(c.at(kPauseClock).script()->action_frames(), (std::vector<int>{1, 25, 97, 215, 385}));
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
    c.at(kLines).goto_and_stop(s.from);
    c.at(kLessonTitle).goto_and_stop(lesson_of_line(s.from));  // the title it would show
    if (s.forward)
      c.at(kLines).next_frame();
    else
      c.at(kLines).prev_frame();
    EXPECT_EQ(c.line(), s.line) << s.from;
    EXPECT_EQ(c.at(kLessonTitle).current_frame(), s.title) << s.from;
  }
}

TEST(Conversation, AfterLine384TheChainGoesOnAtLineOneWithTitleOne) {
  MiniCourse c;
  c.scene().dispatch(c.at("lessons/lesson7"), scene::Event::Click);
  EXPECT_EQ(*c.at(kLessonScene).current_label(), "l7");
  c.at(kLines).goto_and_stop(384);
  c.ticks(kSpeech + kShortPause + 1);
  EXPECT_EQ(c.line(), 1);
  EXPECT_EQ(c.at(kLessonTitle).current_frame(), 1);
  EXPECT_EQ(*c.at(kLessonScene).current_label(), "l7");  // only lesson1's button turns it to L1
  EXPECT_EQ(*c.at("mysound").current_label(), "s1");
}

TEST(LessonChooser, StartingTheLessonShownRunsNoLineActionButCancelsThePause) {
  MiniCourse c;
  c.ticks(kSpeech + 4);  // the pause runs
  c.scene().dispatch(c.at("lessons/lesson1"), scene::Event::Click);
  EXPECT_EQ(c.at("mysound").current_frame(), 1 + kSegmentFrames);  // not restarted
  EXPECT_EQ(c.at(kPauseClock).current_frame(), 1);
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
  EXPECT_EQ(*c.at(vocabulary::kPanelPath).current_label(), "textls4");
}

}  // namespace
}  // namespace conversation::testing
