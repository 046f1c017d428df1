// The script driver's outward actions and inputs, on a scene whose root class reaches every
// platform service.

#include "app/script_driver.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "audio/mixer.h"
#include "scene/clip_script.h"
#include "temp_path.h"

namespace app {
namespace {

scene::Placement place(int symbol, const std::string& name) {
  scene::Placement p;
  p.symbol = symbol;
  p.instance_name = name;
  return p;
}

// Symbols are referred to by their place in lib.symbols: the button is 0, the slider 1 and the
// root 2. The push_back order therefore fixes the numbers given to place() and lib.root, and a
// symbol inserted in front would shift them all.
scene::Library probe_library() {
  scene::Library lib;
  scene::SymbolDef button;
  button.name = "button";
  lib.symbols.push_back(button);
  scene::SymbolDef slider;
  slider.name = "slider";
  slider.kind = scene::SymbolKind::Slider;
  slider.slider = scene::SliderDef{};
  lib.symbols.push_back(slider);
  scene::SymbolDef root;
  root.name = "main";
  // run() registers the Probe factory under this same name; the two strings must stay equal for
  // the root clip to get its Probe.
  root.class_name = "probe";
  for (const char* name : {"link", "quit", "ask", "listen", "playback"})
    root.items.push_back(place(0, name));
  root.items.push_back(place(1, "vol"));
  lib.symbols.push_back(root);
  lib.root = 2;
  return lib;
}

// Wires one button per outward action.
class Probe : public scene::ClipScript {
 public:
  Probe(scene::Clip& clip, platform::Platform& platform) : ClipScript(clip), m_platform(platform) {
    on_frame(1, [this] { wire_all(); });
  }

 private:
  void wire_all() {
    // Capturing p by reference binds the lambdas to the platform itself, not to this local name,
    // so they stay valid after wire_all() returns.
    auto& p = m_platform;
    wire(need("link"), scene::Event::Click, "link",
         [&p] { p.open_url("https://example.org/a b"); });
    wire(need("quit"), scene::Event::Click, "quit", [&p] {
      p.trace("quitting");
      p.exit(3);
    });
    wire(need("ask"), scene::Event::Click, "ask", [&p] { p.microphone().request_permission(); });
    wire(need("listen"), scene::Event::Click, "listen", [this, &p] {
      p.microphone().set_rate(44);
      p.microphone().set_silence_level(0);
      p.microphone().subscribe(key("mic"), [&p](std::span<const float> samples) {
        p.trace("mic " + std::to_string(samples.size()));
      });
    });
    // to_string gives six decimals and substr applies to that number alone, so 0.25 becomes
    // "0.250000" and is traced as "drag 0.25"; 0.5 comes out as "0.50".
    wire(need("vol"), scene::Event::ThumbDrag, "drag",
         [this, &p] { p.trace("drag " + std::to_string(need("vol").value()).substr(0, 4)); });
    wire(need("playback"), scene::Event::Click, "play", [this, &p] {
      // The sound and its channel are held in members, so they outlive this click handler; m_left
      // is a member too because the samples are handed out over several requests.
      m_sound = p.mixer().create_sample_fed_sound();
      m_left = 10000;
      m_sound->on_sample_request(key("samples"), [this](audio::SampleRequest& r) {
        // The loop ends at the request's limit or at the last of the 10000 frames, whichever comes
        // first. What is left waits in m_left for the next request, and at 0 a request gets
        // nothing, which is how the sound runs out.
        for (; m_left > 0 && r.written_frames() < r.max_frames(); --m_left) r.write(0.1f, 0.1f);
      });
      m_channel = m_sound->play();
      m_channel->on_sound_complete(key("done"), [&p] { p.trace("SOUND_COMPLETE"); });
    });
    clip().scene().stage().on_key_down(key("keys"), [](scene::KeyEvent& e) {
      if (e.key() == scene::kBackKey) e.prevent_default();
    });
  }

  platform::Platform& m_platform;
  std::shared_ptr<audio::SampleFedSound> m_sound;
  std::shared_ptr<audio::SoundChannel> m_channel;
  int m_left = 0;
};

struct Outcome {
  std::string out, err;
  int code;
};

// Each call builds its own platform, app and driver. Platform lines and the driver's answers go to
// one stream, which lets a test check their order. The streams are declared first because the
// platform's callback writes to out and must not outlive it.
Outcome run(const std::string& script) {
  std::ostringstream out, err;
  platform::headless::HeadlessPlatform platform(
      [&out](const std::string& line) { out << line << '\n'; });
  CourseApp app(probe_library(), platform, [&platform](scene::ScriptRegistry& r) {
    r.add("probe", [&platform](scene::Clip& c) { return std::make_unique<Probe>(c, platform); });
  });
  app.start();
  ScriptDriver driver(app, platform, out, err);
  std::istringstream in(script);
  const int code = driver.run(in);
  return {out.str(), err.str(), code};
}

// "key back" adds no line because Probe cancels the key's default action. The second volume goes
// unanswered because the run ends at exit, and the code passed to exit, 3, becomes the result of
// driver.run().
TEST(ScriptDriver, PrintsOutwardActionsInOrderWithQueriesAndStopsAtExit) {
  const Outcome r =
      run("click link\n"
          "key back          # cancelled: the app stays\n"
          "click ask\n"
          "volume\n"
          "click quit\n"
          "volume\n");
  EXPECT_EQ(r.out,
            "open-url https://example.org/a b\n"
            "mic-permission-request\n"
            "volume=1\n"
            "quitting\n"
            "exit 3\n");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "");
}

TEST(ScriptDriver, DragNotifiesAndSetDoesNot) {
  const Outcome r = run("set vol 0.75\ndrag vol 0.25\ndrag vol 0.5\n");
  EXPECT_EQ(r.out, "drag 0.25\ndrag 0.50\n");
}

// The first feed has no subscriber and the third meets a denied permission, so both are lost
// instead of being queued for later. The last feed, 4410 samples, arrives in one piece, unlike a
// fed file, which is handed out tick by tick.
TEST(ScriptDriver, MicrophoneDeliversOnlyWhileSubscribedAndPermitted) {
  const Outcome r =
      run("mic feed 10\n"
          "click listen\n"
          "mic feed 10\n"
          "mic permission denied\n"
          "mic feed 10\n"
          "mic permission granted\n"
          "mic feed 4410 220\n");
  EXPECT_EQ(r.out, "mic 10\nmic 4410\n");
}

TEST(ScriptDriver, SampleFedSoundEndsWithItsNoticeAfterItsLastSample) {
  // 10,000 frames take six periods of 1764; the notice comes between frames, after the one
  // that sounded the last sample.
  const Outcome r = run("click playback\ntick 5\nvolume\ntick 1\nvolume\ntick 3\n");
  // The volume answers serve as time marks: after five ticks 8820 frames have sounded and 1180 are
  // left, so the notice falls in the sixth tick, between the two answers. The last three ticks
  // show that it comes once.
  EXPECT_EQ(r.out, "volume=1\nSOUND_COMPLETE\nvolume=1\n");
}

struct MalformedCase {
  const char* script;
  const char* error;
};

TEST(ScriptDriver, MalformedCommandsNameTheirLineAndExitTwo) {
  for (const MalformedCase& c : {
           MalformedCase{"tick -1\n", "line 1: tick count must be a whole number >= 0, not '-1'\n"},
           MalformedCase{"\n# only a comment\nfly away\n", "line 3: unknown command 'fly'\n"},
           MalformedCase{"state\n", "line 1: usage: state PATH\n"},
           MalformedCase{"drag vol loud\n", "line 1: 'loud' is not a number\n"},
           MalformedCase{"mic permission maybe\n",
                         "line 1: usage: mic permission granted|denied|undetermined\n"},
           MalformedCase{"mic feed 10 -5\n", "line 1: frequency must be a positive number\n"},
           MalformedCase{"audio\n", "line 1: usage: audio FILE | audio stop\n"},
           MalformedCase{"audio stop now\n", "line 1: usage: audio FILE | audio stop\n"},
           MalformedCase{"mic\n",
                         "line 1: usage: mic permission ... | mic device ... | mic feed N [HZ] | "
                         "mic feed-file FILE\n"},
           MalformedCase{"mic feed\n", "line 1: usage: mic feed N [HZ]\n"},
           MalformedCase{"mic feed-file\n", "line 1: usage: mic feed-file FILE\n"},
           MalformedCase{"feedback now\n", "line 1: usage: feedback\n"},
           MalformedCase{"until / frame=0\n",
                         "line 1: frame must be a whole number >= 1, not '0'\n"},
           MalformedCase{"  type x y\n", "line 1: unknown command 'type'\n"},
           MalformedCase{"type\n", "line 1: type needs a PATH\n"},
           MalformedCase{"screenshot a.png 0x720\n",
                         "line 1: screenshot size must be WIDTHxHEIGHT, each from 1 to 16384, "
                         "not '0x720'\n"},
           MalformedCase{"screenshot a.png 1280\n",
                         "line 1: screenshot size must be WIDTHxHEIGHT, each from 1 to 16384, "
                         "not '1280'\n"},
           MalformedCase{"screenshot a.png 16385x2\n",
                         "line 1: screenshot size must be WIDTHxHEIGHT, each from 1 to 16384, "
                         "not '16385x2'\n"},
           MalformedCase{"screenshot a.png 2x3 more\n", "line 1: usage: screenshot FILE [WxH]\n"},
       }) {
    const Outcome r = run(c.script);
    EXPECT_EQ(r.code, ScriptDriver::kMalformed) << c.script;
    EXPECT_EQ(r.err, c.error) << c.script;
  }
}

// A screenshot at a window's size: the picture of that size, the stage stretched over it as a
// window of that size shows it.
TEST(ScriptDriver, ScreenshotTakesTheSizeAsked) {
  const std::filesystem::path dir = course_testing::private_temp_path("shot_size");
  std::filesystem::create_directories(dir);
  const struct {
    const char* asked;
    int width, height;
  } cases[] = {{"", 1280, 720}, {" 2532x1170", 2532, 1170}, {" 1x1", 1, 1}};
  for (const auto& c : cases) {
    const std::string file = (dir / "shot.png").string();
    const Outcome r = run("screenshot " + file + c.asked + "\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto shot = render::Framebuffer::load_png(file);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width(), c.width) << c.asked;
    EXPECT_EQ(shot->height(), c.height) << c.asked;
  }
}

// A file that cannot be written ends the run with its own code, after what came before it.
TEST(ScriptDriver, FilesThatCannotBeWrittenExitThree) {
  for (const char* command : {"audio", "screenshot"}) {
    const std::string file = "/nonexistent/dir/out";
    const Outcome r = run("volume\n" + std::string(command) + " " + file + "\nvolume\n");
    EXPECT_EQ(r.code, ScriptDriver::kCannotWrite) << command;
    EXPECT_EQ(r.out, "volume=1\n") << command;
    EXPECT_EQ(r.err.rfind("line 2: cannot write '" + file + "': ", 0), 0u) << r.err;
  }
}

// A WAV file of `frames` sample frames of a 300 Hz tone on every channel.
void write_tone(const std::string& path, int channels, int rate, int frames) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // ASSERT leaves this function only, so after a failed open the calling test still goes on.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
  // i / channels is a whole division that gives the frame, so all channels of a frame get one
  // value: with two channels, samples 6 and 7 both belong to frame 3.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        0.5f * static_cast<float>(std::sin(2 * M_PI * 300.0 * double(i / channels) / rate));
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

struct FeedCase {
  int channels, rate, frames;
  std::string deliveries;  // what the subscriber was handed, tick by tick
};

// A fed file reaches the microphone at its rate, one frame's worth (44100 / 25 = 1764) a tick.
TEST(ScriptDriver, FedFileIsDeliveredAFrameAtATickAtTheMicrophonesRate) {
  const std::filesystem::path dir = course_testing::private_temp_path("feed_file");
  std::filesystem::create_directories(dir);
  std::string twenty_five;
  for (int i = 0; i < 25; ++i) twenty_five += "mic 1764\n";
  // Deliveries are counted in frames after conversion to 44100 Hz, whatever the channels. 800
  // frames at 8000 Hz are a tenth of a second, hence 4410 = 1764 + 1764 + 882; 2000 frames at
  // 44100 Hz split into 1764 + 236.
  for (const FeedCase& c : {
           FeedCase{1, 44100, 2000, "mic 1764\nmic 236\n"},
           FeedCase{2, 44100, 1764, "mic 1764\n"},
           FeedCase{1, 22050, 22050, twenty_five},  // one second, doubled
           FeedCase{2, 8000, 800, "mic 1764\nmic 1764\nmic 882\n"},
       }) {
    const std::string file = (dir / "in.wav").string();
    write_tone(file, c.channels, c.rate, c.frames);
    const Outcome r = run("click listen\nmic feed-file " + file + "\ntick 30\n");
    EXPECT_EQ(r.out, c.deliveries) << c.channels << " channels at " << c.rate;
    EXPECT_EQ(r.code, 0);
  }
  // Without permission nothing is delivered, and the file is used up all the same.
  const std::string file = (dir / "in.wav").string();
  // The tick under denied permission uses up 1764 of the 3000 frames, leaving 1236 for the first
  // permitted tick.
  write_tone(file, 1, 44100, 3000);
  const Outcome r = run("click listen\nmic feed-file " + file +
                        "\nmic permission denied\ntick 1\nmic permission granted\ntick 3\n");
  EXPECT_EQ(r.out, "mic 1236\n");
  std::filesystem::remove_all(dir);
}

TEST(ScriptDriver, FilesThatCannotBeFedExitFour) {
  const std::filesystem::path dir = course_testing::private_temp_path("feed_bad");
  std::filesystem::create_directories(dir);
  const std::string text = (dir / "notes.wav").string();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the script reads it.
  std::ofstream(text) << "not a sound at all\n";
  const std::string missing = (dir / "missing.wav").string();
  Outcome r = run("volume\nmic feed-file " + missing + "\nvolume\n");
  EXPECT_EQ(r.code, ScriptDriver::kCannotRead);
  EXPECT_EQ(r.out, "volume=1\n");
  EXPECT_EQ(r.err, "line 2: cannot read '" + missing + "'\n");
  r = run("mic feed-file " + text + "\n");
  EXPECT_EQ(r.code, ScriptDriver::kCannotRead);
  EXPECT_EQ(r.err.rfind("line 1: '" + text + "' is not a sound file: ", 0), 0u) << r.err;
  std::filesystem::remove_all(dir);
}

// Without a recorder in the scene there is nothing to report.
TEST(ScriptDriver, FeedbackWithoutRecorderIsNone) {
  EXPECT_EQ(run("feedback\n").out, "feedback none\n");
}

}  // namespace
}  // namespace app
