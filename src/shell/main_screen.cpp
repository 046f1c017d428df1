/*
 * Wires the root clip's buttons to the section panels, the conversation controls and the platform.
 * The constructor only registers frame handlers; the lookups and wiring happen when the timeline
 * reaches each frame, because the opening brings the buttons in step by step. Most click handlers
 * look their target up by name when clicked. Opening the quiz, vocabulary, recorder or grammar
 * panel also halts the conversation. The toggles keep no flag of their own: they read the
 * visibility of a clip and flip it, so the hidden state set at start-up is their starting point.
 */
#include "shell/main_screen.h"

#include <array>

#include "conversation/conversation_controls.h"
#include "conversation/lesson_map.h"
#include "shell/links.h"
#include "shell/shell_plan.h"

namespace shell {

namespace {
using conversation::halt_conversation;
using conversation::pause_reset;

const scene::Tint kOrangeTint{0.996, 0.478, 0.082, 1, 0, 0, 0, 0};
const scene::Tint kBlueTint{16711680, 1, 1, 1, 0, 0, 0, 0};
const scene::Tint kWhiteTint{10, 10, 10, 1, 0, 0, 0, 0};

// The pause selector and its two step buttons show and hide together.
constexpr auto kPauseSelectorParts =
    std::to_array({kPauseLonger, kPauseShorter, conversation::kPauseSelector});
}  // namespace

MainScreen::MainScreen(scene::Clip& clip, platform::Platform& platform)
    : ClipScript(clip), m_platform(platform) {
  on_frame(kStartFrame, [this] { start_up(); });
  on_frame(kQuizButtonFrame, [this] {
    on_click(kQuizButton, [this] {
      need(kQuizHome).goto_and_play(kPanelOpenFrame);
      halt_conversation(root().scene());
    });
  });
  // Only the visibility of the lines changes here; the conversation is not halted, unlike with the
  // section buttons around it.
  on_frame(kTextButtonFrame, [this] {
    on_click(kTextButton, [this] {
      scene::Clip& text = need(conversation::kLines);
      text.set_visible(!text.visible());
    });
  });
  // This panel is played on from the frame it stands on, not sent to kPanelOpenFrame as the other
  // panels are.
  on_frame(kVocabularyButtonFrame, [this] {
    on_click(kVocabularyButton, [this] {
      need(vocabulary::kPanelPath).play();
      halt_conversation(root().scene());
    });
  });
  // Nothing waits for the answer to the microphone request: the panel opens whether or not
  // permission is granted.
  on_frame(kRecordButtonFrame, [this] {
    on_click(kRecordButton, [this] {
      ask_for_microphone();
      need(recorder::kPanelPath).goto_and_play(kPanelOpenFrame);
      halt_conversation(root().scene());
    });
  });
  on_frame(kPauseStepsFrame, [this] { wire_pause_selector_steps(); });
  on_frame(kRestFrame, [this] {
    // Inside the constructor the bare name `clip` is the parameter, which the lambda does not
    // capture, so the member function needs `this->`.
    this->clip().stop();
    on_click(kWebsiteButton, [this] { m_platform.open_url(kWebsiteUrl); });
  });
}

// The button is looked up at once, so this must run on a frame where it exists. The key is built
// from its name (`playb` gives "playbClick"), which keeps the keys of different buttons apart.
void MainScreen::on_click(const char* button, std::function<void()> handler) {
  wire(need(button), scene::Event::Click, std::string(button) + "Click", std::move(handler));
}

void MainScreen::start_up() {
  m_platform.set_display_mode(platform::DisplayMode::FullScreenInteractive);
  scene::Stage& stage = clip().scene().stage();
  // The music is looked up at each notice with `find` and null checks, since the content may lack
  // the clip or either loop.
  stage.on_deactivate(key("onDeactivate"), [this] {
    if (scene::Clip* music = find(kMusic)) {
      if (scene::Clip* down = music->child(kMusicDown)) down->stop();
      if (scene::Clip* up = music->child(kMusicUp)) up->stop();
    }
  });
  // Both loops are played on return, without a record of whether they were running before.
  stage.on_activate(key("onActivate"), [this] {
    if (scene::Clip* music = find(kMusic)) {
      if (scene::Clip* down = music->child(kMusicDown)) down->play();
      if (scene::Clip* up = music->child(kMusicUp)) up->play();
    }
  });
  m_platform.set_idle_mode(platform::IdleMode::KeepAwake);
  m_platform.set_align(platform::Align::TopLeft);
  m_platform.set_scale_mode(platform::ScaleMode::ExactFit);
  // Only the Back key loses its default action; other keys pass through untouched.
  stage.on_key_down(key("onKey"), [](scene::KeyEvent& event) {
    if (event.key() == scene::kBackKey) event.prevent_default();
  });
  for (const char* hidden : kPauseSelectorParts) need(hidden).set_visible(false);
  need(kGrammarButton).set_hand_cursor(true);
  wire_opening_buttons();
  // All three swatches must start in the same state, because toggle_swatches reads just one of
  // them.
  for (const char* swatch : kSwatches) need(swatch).set_visible(false);
  on_click(kColourButton, [this] { toggle_swatches(); });
}

void MainScreen::wire_opening_buttons() {
  scene::Clip& grammar_button = need(kGrammarButton);
  // The lambda's reference is bound to the clip itself, not to the local name, so it outlasts this
  // function for as long as the clip exists. The "Over" and "Out" endings give the two handlers
  // separate keys.
  wire(grammar_button, scene::Event::RollOver, std::string(kGrammarButton) + "Over",
       [&grammar_button] { grammar_button.play(); });
  wire(grammar_button, scene::Event::RollOut, std::string(kGrammarButton) + "Out",
       [&grammar_button] { grammar_button.play(); });
  on_click(kGrammarButton, [this] {
    need(grammar::kMenuPath).goto_and_play(kPanelOpenFrame);
    halt_conversation(root().scene());
  });
  on_click(kSocialButton, [this] { m_platform.open_url(kSocialPageUrl); });
  on_click(kAboutButton, [this] { need(kAboutPanel).goto_and_play(kPanelOpenFrame); });
  on_click(kPlayButton, [this] {
    resume_speech();
    pause_reset(root().scene());
  });
  // Every track is rewound to frame 1, so it does not matter which one carries the line being
  // spoken.
  on_click(kStopButton, [this] {
    for (const auto& track : conversation::kTracks) need(track.name).goto_and_stop(1);
    pause_reset(root().scene());
  });
  on_click(kPauseButton, [this] { halt_conversation(root().scene()); });
  on_click(kNextLineButton, [this] {
    need(conversation::kLines).next_frame();
    pause_reset(root().scene());
  });
  on_click(kPrevLineButton, [this] {
    need(conversation::kLines).prev_frame();
    pause_reset(root().scene());
  });
  on_click(kPauseSelectorButton, [this] { toggle_pause_selector(); });
  on_click(kPrevLessonButton, [this] { need(conversation::kLessonStrip).prev_frame(); });
  on_click(kNextLessonButton, [this] { need(conversation::kLessonStrip).next_frame(); });
  on_click(kExitButton, [this] { m_platform.exit(0); });
  on_click(kOrangeSwatch, [this] { tint_text(kOrangeTint); });
  on_click(kBlueSwatch, [this] { tint_text(kBlueTint); });
  on_click(kWhiteSwatch, [this] { tint_text(kWhiteTint); });
}

// Kept apart from wire_opening_buttons because these two are wired on frame 83, not on frame 1.
void MainScreen::wire_pause_selector_steps() {
  on_click(kPauseLonger, [this] { need(conversation::kPauseSelector).next_frame(); });
  on_click(kPauseShorter, [this] { need(conversation::kPauseSelector).prev_frame(); });
}

// The play button goes on with the speech of the line shown, on whichever track carries it.
void MainScreen::resume_speech() {
  conversation::play_shown_line(root().scene());
}

void MainScreen::tint_text(const scene::Tint& tint) {
  need(conversation::kLines).set_tint(tint);
}

// The orange swatch stands for all three: if it is hidden, all are shown, otherwise all are
// hidden. Setting them from one value keeps them in step.
void MainScreen::toggle_swatches() {
  const bool show = !need(kOrangeSwatch).visible();
  for (const char* swatch : kSwatches) need(swatch).set_visible(show);
}

// Same scheme, with the `movieClip_5` button deciding for itself, the other step button and the
// selector.
void MainScreen::toggle_pause_selector() {
  const bool show = !need(kPauseLonger).visible();
  for (const char* part : kPauseSelectorParts) need(part).set_visible(show);
}

// Permission is asked for again on each click of the record button until it is granted.
void MainScreen::ask_for_microphone() {
  platform::Microphone& mic = m_platform.microphone();
  if (mic.permission() != platform::MicPermission::Granted) mic.request_permission();
}

}  // namespace shell
