#include "shell/main_screen.h"

#include "conversation/conversation_controls.h"
#include "conversation/lesson_map.h"
#include "shell/links.h"

namespace shell {

namespace {
using conversation::halt_conversation;
using conversation::pause_reset;

const scene::Tint kOrangeTint{0.996, 0.478, 0.082, 1, 0, 0, 0, 0};
const scene::Tint kBlueTint{16711680, 1, 1, 1, 0, 0, 0, 0};
const scene::Tint kWhiteTint{10, 10, 10, 1, 0, 0, 0, 0};
}  // namespace

MainScreen::MainScreen(scene::Clip& clip, platform::Platform& platform)
    : ClipScript(clip), m_platform(platform) {
  on_frame(1, [this] { start_up(); });
  on_frame(4, [this] {
    on_click("quizee", [this] {
      need("quizehome").goto_and_play(2);
      halt_conversation(root().scene());
    });
  });
  on_frame(12, [this] {
    on_click("s1a", [this] {
      scene::Clip& text = need("txtcon");
      text.set_visible(!text.visible());
    });
  });
  on_frame(37, [this] {
    on_click("vocabulary", [this] {
      need("voc").play();
      halt_conversation(root().scene());
    });
  });
  on_frame(43, [this] {
    on_click("record", [this] {
      ask_for_microphone();
      need("Recordd").goto_and_play(2);
      halt_conversation(root().scene());
    });
  });
  on_frame(83, [this] { wire_pause_selector_steps(); });
  on_frame(kRestFrame, [this] {
    this->clip().stop();
    on_click("website", [this] { m_platform.open_url(kWebsiteUrl); });
  });
}

void MainScreen::on_click(const char* button, std::function<void()> handler) {
  wire(need(button), scene::Event::Click, std::string(button) + "Click", std::move(handler));
}

void MainScreen::start_up() {
  m_platform.set_display_mode(platform::DisplayMode::FullScreenInteractive);
  scene::Stage& stage = clip().scene().stage();
  stage.on_deactivate(key("onDeactivate"), [this] {
    if (scene::Clip* music = find("soundbackground")) {
      if (scene::Clip* down = music->child("soundown")) down->stop();
      if (scene::Clip* up = music->child("soundup")) up->stop();
    }
  });
  stage.on_activate(key("onActivate"), [this] {
    if (scene::Clip* music = find("soundbackground")) {
      if (scene::Clip* down = music->child("soundown")) down->play();
      if (scene::Clip* up = music->child("soundup")) up->play();
    }
  });
  m_platform.set_idle_mode(platform::IdleMode::KeepAwake);
  m_platform.set_align(platform::Align::TopLeft);
  m_platform.set_scale_mode(platform::ScaleMode::ExactFit);
  stage.on_key_down(key("onKey"), [](scene::KeyEvent& event) {
    if (event.key() == scene::kBackKey) event.prevent_default();
  });
  for (const char* hidden : {"movieClip_5", "movieClip_6", "timerr"})
    need(hidden).set_visible(false);
  need("a1").set_hand_cursor(true);
  wire_opening_buttons();
  for (const char* swatch : {"orangecolor", "witecolor", "bluecolor"})
    need(swatch).set_visible(false);
  on_click("color", [this] { toggle_swatches(); });
}

void MainScreen::wire_opening_buttons() {
  scene::Clip& grammar_button = need("a1");
  wire(grammar_button, scene::Event::RollOver, "a1Over",
       [&grammar_button] { grammar_button.play(); });
  wire(grammar_button, scene::Event::RollOut, "a1Out",
       [&grammar_button] { grammar_button.play(); });
  on_click("a1", [this] {
    need("grammar/grammer").goto_and_play(2);
    halt_conversation(root().scene());
  });
  on_click("facebook", [this] { m_platform.open_url(kSocialPageUrl); });
  on_click("about", [this] { need("aboutt").goto_and_play(2); });
  on_click("playb", [this] {
    resume_speech();
    pause_reset(root().scene());
  });
  on_click("stopb", [this] {
    for (const auto& track : conversation::kTracks) need(track.name).goto_and_stop(1);
    pause_reset(root().scene());
  });
  on_click("puseb", [this] { halt_conversation(root().scene()); });
  on_click("nextb", [this] {
    need("txtcon").next_frame();
    pause_reset(root().scene());
  });
  on_click("prevb", [this] {
    need("txtcon").prev_frame();
    pause_reset(root().scene());
  });
  on_click("clock", [this] { toggle_pause_selector(); });
  on_click("pervl", [this] { need("lessonmovie").prev_frame(); });
  on_click("nextl", [this] { need("lessonmovie").next_frame(); });
  on_click("exitb", [this] { m_platform.exit(0); });
  on_click("orangecolor", [this] { tint_text(kOrangeTint); });
  on_click("bluecolor", [this] { tint_text(kBlueTint); });
  on_click("witecolor", [this] { tint_text(kWhiteTint); });
}

void MainScreen::wire_pause_selector_steps() {
  on_click("movieClip_5", [this] { need("timerr").next_frame(); });
  on_click("movieClip_6", [this] { need("timerr").prev_frame(); });
}

// The play button goes on with the speech of the line shown, on whichever track carries it.
void MainScreen::resume_speech() {
  conversation::play_shown_line(root().scene());
}

void MainScreen::tint_text(const scene::Tint& tint) {
  need("txtcon").set_tint(tint);
}

void MainScreen::toggle_swatches() {
  const bool show = !need("orangecolor").visible();
  for (const char* swatch : {"orangecolor", "witecolor", "bluecolor"})
    need(swatch).set_visible(show);
}

void MainScreen::toggle_pause_selector() {
  const bool show = !need("movieClip_5").visible();
  for (const char* part : {"movieClip_5", "movieClip_6", "timerr"}) need(part).set_visible(show);
}

void MainScreen::ask_for_microphone() {
  platform::Microphone& mic = m_platform.microphone();
  if (mic.permission() != platform::MicPermission::Granted) mic.request_permission();
}

}  // namespace shell
