// The recorder's practice on the conversation's own clips, with a hearing made up in the test:
// the line shown at the opening, its hearing after a recording stops, the words shown, "Listen
// to both" and a fresh opening.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conversation/conversation_controls.h"
#include "mini_course.h"
#include "platform/headless/headless_platform.h"
#include "recorder/practice_view.h"
#include "recorder/register.h"
#include "recorder/voice_recorder.h"

namespace recorder {
namespace {

constexpr int kPeriod = 1764;
constexpr int kLine = 5;
const std::string kText = "Good morning, Tom.";

// Gives its result at the second poll.
class LaterHearing : public PracticeHearing {
 public:
  struct Pending : PendingHearing {
    explicit Pending(speech::HeardLine r) : result(std::move(r)) {}
    std::optional<speech::HeardLine> poll() override {
      if (!polled++) return std::nullopt;
      return result;
    }
    speech::HeardLine result;
    int polled = 0;
  };
  HearingState open() override {
    ++opened;
    return state;
  }
  std::unique_ptr<PendingHearing> start(std::vector<float> samples, int rate,
                                        std::string line) override {
    heard.push_back(line + " " + std::to_string(samples.size()) + "@" + std::to_string(rate));
    return std::make_unique<Pending>(result);
  }
  speech::HeardLine result{{"Good", "morning,", "Tom."}, {true, false, true}, false};
  std::vector<std::string> heard;
  int opened = 0;
  HearingState state = HearingState::ready;
};

scene::SymbolDef symbol(const std::string& name, int frames, scene::SymbolKind kind = {}) {
  scene::SymbolDef def;
  def.name = name;
  def.frame_count = frames;
  def.kind = kind;
  def.autoplay = false;
  return def;
}

scene::Placement place(const scene::Library& library, const std::string& symbol,
                       const std::string& name, int first, int last) {
  scene::Placement p;
  p.symbol = library.find(symbol);
  p.instance_name = name;
  p.frames = {first, last};
  return p;
}

// The recorder's panel on the root, and a text on each line of `txtcon`.
void add_recorder(scene::Library& library, scene::ScriptRegistry& registry,
                  platform::Platform& platform, PracticeHearing& hearing) {
  scene::SymbolDef& lines = library.symbols[static_cast<std::size_t>(library.find("txtcon"))];
  for (int line = 1; line <= lines.frame_count; ++line) {
    scene::Placement text;
    text.frames = {line, line};
    text.visual.emplace();
    text.visual->kind = scene::Visual::Kind::Text;
    text.visual->text = line == kLine ? kText : "Line " + std::to_string(line);
    lines.items.push_back(text);
  }
  library.symbols.push_back(symbol("look", 2));
  library.symbols.push_back(symbol("message", 10));
  library.symbols.push_back(symbol("field", 1, scene::SymbolKind::Text));
  scene::SymbolDef panel = symbol("panel", 30);
  panel.class_name = kClassName;
  panel.autoplay = true;
  library.symbols.push_back(panel);
  scene::SymbolDef& added = library.symbols.back();
  for (const char* name : {kRecordButton, kRecordCaption, kPlayButton, kPlayCaption, kSuccessLook,
                           kLineButton, kBothButton})
    added.items.push_back(place(library, "look", name, 18, 18));
  for (const char* name : {kRecordMessage, kPlayMessage, kExit})
    added.items.push_back(place(library, "message", name, 18, 18));
  for (const char* name : {kLineText, kHeardWords, kSummaryText})
    added.items.push_back(place(library, "field", name, 18, 18));
  library.symbols[static_cast<std::size_t>(library.root)].items.push_back(
      place(library, "panel", kPanelPath, 1, 100000));
  register_classes(registry, platform, &hearing);
}

class PracticePanelTest : public ::testing::Test {
 protected:
  PracticePanelTest()
      : m_platform([this](const std::string& line) { m_out.push_back(line); }),
        m_course(4, [this](scene::Library& library, scene::ScriptRegistry& registry) {
          add_recorder(library, registry, m_platform, m_hearing);
        }) {}

  // One frame as the loop runs it: the period's sound, the notices, the tick.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      m_platform.mix_period({}, kPeriod);
      m_platform.mixer().dispatch_notices();
      m_course.scene().tick();
    }
  }
  // The panel opened over line `line`, the conversation halted as the shell halts it.
  void open(int line) {
    at(conversation::kLines).goto_and_stop(line);
    conversation::halt_conversation(m_course.scene());
    panel().goto_and_play(2);
    frames(16);
    ASSERT_EQ(panel().current_frame(), kFrames.open);
  }
  void record(int samples) {
    click(kRecordButton);
    m_platform.microphone().feed(samples, 300);
    click(kRecordButton);
  }
  void click(const char* child) {
    m_course.scene().dispatch(*panel().child(child), scene::Event::Click);
  }
  scene::Clip& panel() { return m_course.at(kPanelPath); }
  scene::Clip& at(const std::string& path) { return m_course.at(path); }
  std::string text(const char* child) { return panel().child(child)->text(); }
  bool shown(const char* child) { return panel().child(child)->visible(); }
  bool on(const char* child) { return panel().child(child)->current_frame() == kOnFrame; }
  const VoiceRecorder& recorder() { return *static_cast<VoiceRecorder*>(panel().script()); }

  std::vector<std::string> m_out;
  platform::headless::HeadlessPlatform m_platform;
  LaterHearing m_hearing;
  conversation::testing::MiniCourse m_course;
};

TEST_F(PracticePanelTest, TheLineShownIsHeardAfterEachRecordingAndItsWordsShown) {
  EXPECT_EQ(m_hearing.opened, 0);  // not at the start
  open(kLine);
  EXPECT_EQ(m_hearing.opened, 1);
  EXPECT_EQ(text(kLineText), kText);
  EXPECT_TRUE(shown(kLineText));
  EXPECT_FALSE(shown(kHeardWords));
  EXPECT_TRUE(on(kLineButton));
  EXPECT_FALSE(on(kBothButton));  // nothing recorded yet
  click(kRecordButton);
  EXPECT_FALSE(on(kLineButton));  // the line would be recorded too
  m_platform.microphone().feed(4410, 300);
  click(kRecordButton);
  EXPECT_EQ(m_hearing.heard, (std::vector<std::string>{kText + " 4410@44100"}));
  EXPECT_EQ(text(kSummaryText), "Listening to your recording…");
  frames(1);
  EXPECT_FALSE(shown(kHeardWords));
  frames(1);
  EXPECT_TRUE(shown(kHeardWords));
  EXPECT_FALSE(shown(kLineText));
  EXPECT_EQ(text(kHeardWords), "**Good** morning, **Tom.**");
  EXPECT_EQ(text(kSummaryText), "2 of 3 words heard");
  EXPECT_FALSE(on(kSuccessLook));
  EXPECT_TRUE(on(kBothButton));
  // Try again: the record button; the whole line heard shows the success look.
  m_hearing.result.heard = {true, true, true};
  record(4410);
  frames(2);
  EXPECT_TRUE(on(kSuccessLook));
  EXPECT_EQ(text(kSummaryText), "3 of 3 words heard");
  // A new opening starts with the line and nothing heard.
  click(kExit);
  frames(20);
  open(kLine);
  EXPECT_FALSE(shown(kHeardWords));
  EXPECT_FALSE(on(kSuccessLook));
  EXPECT_EQ(text(kSummaryText), "");
  EXPECT_EQ(m_hearing.opened, 2);
}

TEST_F(PracticePanelTest, ATitleLineHasNothingToPractise) {
  open(conversation::kLessonFirstLines[1]);
  EXPECT_EQ(text(kLineText), kNoLineText);
  EXPECT_FALSE(on(kLineButton));
  record(4410);
  frames(3);
  EXPECT_TRUE(m_hearing.heard.empty());
  EXPECT_FALSE(on(kBothButton));
  EXPECT_EQ(text(kSummaryText), "");
}

// Without a usable model the recorder says why it cannot hear, in the line's place when there
// is no line and under the line when there is; a model still coming is tried again at the end
// of each recording, and heard once it is here.
TEST_F(PracticePanelTest, WithoutAModelTheRecorderSaysWhyItCannotHear) {
  const struct {
    HearingState state;
    const char* note;
  } cases[] = {
      {HearingState::coming, "Speaking practice is still on its way. Try again in a moment."},
      {HearingState::broken, "Speaking practice is not available: its files could not be read."},
      {HearingState::absent, "Speaking practice is not available in this course."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    m_hearing.state = c.state;
    EXPECT_EQ(hearing_note(c.state), std::string(c.note));
    open(conversation::kLessonFirstLines[1]);
    EXPECT_EQ(text(kLineText), c.note);
    click(kExit);
    frames(20);
    open(kLine);
    EXPECT_EQ(text(kLineText), kText);
    EXPECT_TRUE(on(kLineButton));  // the line can still be listened to
    EXPECT_EQ(text(kSummaryText), c.note);
    const int opened = m_hearing.opened;
    record(4410);
    frames(3);
    EXPECT_TRUE(m_hearing.heard.empty());
    EXPECT_EQ(text(kSummaryText), c.note);
    // Only a model on its way is asked again.
    EXPECT_EQ(m_hearing.opened, opened + (c.state == HearingState::coming ? 1 : 0));
    click(kExit);
    frames(20);
  }
  // The model has come while the learner spoke: this recording is heard.
  m_hearing.state = HearingState::coming;
  open(kLine);
  click(kRecordButton);
  m_platform.microphone().feed(4410, 300);
  m_hearing.state = HearingState::ready;
  click(kRecordButton);
  EXPECT_EQ(m_hearing.heard.size(), 1u);
  frames(2);
  EXPECT_EQ(text(kSummaryText), "2 of 3 words heard");
  EXPECT_EQ(hearing_note(HearingState::ready), std::string());
}

TEST_F(PracticePanelTest, BothPlaysTheLineThenTheRecordingFromItsStart) {
  open(kLine);
  record(4410);
  frames(2);
  click(kPlayButton);  // part of the recording, so that both has to start it again
  frames(1);
  click(kPlayButton);
  click(kBothButton);
  const int label = at("mysound").symbol().frame_of("s5");
  EXPECT_EQ(at("mysound").current_frame(), label);
  frames(conversation::testing::kSegmentFrames - 2);
  EXPECT_FALSE(recorder().playing());
  EXPECT_TRUE(recorder().model_playing());
  frames(1);  // the cue ends the line: the recording follows, the conversation stays
  EXPECT_TRUE(recorder().playing());
  EXPECT_EQ(recorder().read_position(), 0u);
  EXPECT_FALSE(at(conversation::kPauseClock).playing());
  frames(10);
  EXPECT_FALSE(recorder().playing());
  EXPECT_EQ(m_out, (std::vector<std::string>{"SOUND_COMPLETE"}));  // the first was stopped
  EXPECT_EQ(m_course.line(), kLine);
}

TEST_F(PracticePanelTest, RecordingStopsTheLineSoThatItIsNotRecordedWithTheVoice) {
  open(kLine);
  click(kLineButton);
  frames(2);
  EXPECT_TRUE(at("mysound").playing());
  click(kRecordButton);
  EXPECT_FALSE(at("mysound").playing());
  EXPECT_FALSE(recorder().model_playing());
}

}  // namespace
}  // namespace recorder
