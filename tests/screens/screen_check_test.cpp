/*
 * Pins down the contrast formula, the screen check and the scripted screen run by comparing whole
 * lists of fault lines, so wording, rounding and order all count. Most cases draw a small library
 * with a builder and pass it to faults_of, which starts a scene, lets the case alter it, and
 * returns the failing lines. Cases that expect an empty list prove something only next to a faulty
 * twin, which is why good and bad screens are paired or a precondition is asserted first. The last
 * test instead loads a bundle from the fixtures and drives it with scripts written to a temporary
 * file.
 */
#include "screen_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/content_loader.h"
#include "contrast.h"
#include "library_builder.h"
#include "scene/script_registry.h"
#include "screen_run.h"

namespace screens {
namespace {

using render::testing::at;
using render::testing::LibraryBuilder;

// The greys are picked by their ratio to white: kInk passes at any size, kGrey fails even the 3:1
// limit, and kMid lies between 3 and 4.5, so its verdict depends on the text size alone.
constexpr scene::Color kWhite{255, 255, 255, 255};
constexpr scene::Color kInk{0x33, 0x33, 0x33, 255};   // 12.6:1 on white
constexpr scene::Color kGrey{0x99, 0x99, 0x99, 255};  // 2.85:1 on white
constexpr scene::Color kMid{0x88, 0x88, 0x88, 255};   // 3.54:1 on white

// No highlight is set here; a case that needs marked spans sets style.highlight on the result.
scene::Visual text(const std::string& string, double size, scene::Color color, bool bold = false) {
  scene::Visual v;
  v.kind = scene::Visual::Kind::Text;
  v.text = string;
  v.style.size = size;
  v.style.color = color;
  v.style.bold = bold;
  return v;
}

scene::Visual rect(double w, double h, scene::Color fill) {
  scene::Visual v = render::testing::rect(w, h);
  v.shape.fill = fill;
  return v;
}

// A plain button `name` of `size` pixels on the root at (x, y), drawn as a blue square.
int add_button(LibraryBuilder& b, const std::string& name, double size, double x, double y) {
  // The symbol gets a suffix so that it differs from the placed clip; reports show the placed
  // name, as in /small.
  const int button = b.add(name + "_symbol", scene::SymbolKind::Button);
  b.symbol(button).frame_count = 3;
  b.draw(button, rect(size, size, {0x2d, 0x6f, 0x9a, 255}), {});
  b.place(b.root(), button, name, at(x, y));
  return button;
}

// The library is built anew on every call, so a case can change its builder and measure again.
// prepare runs after start and before anything is measured, for state that is set on live clips
// and not in the library.
std::vector<std::string> faults_of(LibraryBuilder& builder,
                                   const std::function<void(scene::Scene&)>& prepare = {}) {
  const scene::Library library = builder.build();
  scene::ScriptRegistry registry;
  scene::Scene scene(library, registry);
  scene.start();
  if (prepare) prepare(scene);
  render::Renderer renderer(library);
  return check_screen(scene, renderer);
}

TEST(Contrast, WcagRatios) {
  // White has luminance 1 and black 0, so the ratio is 1.05 / 0.05 = 21.
  EXPECT_DOUBLE_EQ(contrast_ratio({0, 0, 0, 255}, kWhite), 21);
  EXPECT_DOUBLE_EQ(contrast_ratio(kWhite, kWhite), 1);
  EXPECT_NEAR(contrast_ratio(kGrey, kWhite), 2.85, 0.005);
  // The same pair swapped: the lighter colour goes on top of the fraction whichever argument it
  // is.
  EXPECT_NEAR(contrast_ratio(kWhite, kGrey), 2.85, 0.005);
  EXPECT_NEAR(contrast_ratio({0x76, 0x76, 0x76, 255}, kWhite), 4.54, 0.005);
}

// One fault of each kind on one screen, and the same screen made good.
TEST(ScreenCheck, FindsALowContrastTextAndASmallButtonAndPassesAGoodScreen) {
  LibraryBuilder bad;
  bad.draw(bad.root(), text("Pause 0.9 s", 20, kGrey), at(10, 10));
  add_button(bad, "small", 30, 10, 100);
  // Texts come before targets. The grey's ratio is about 2.849 and the report rounds down, hence
  // 2.84 here although it rounds to 2.85.
  EXPECT_EQ(faults_of(bad), (std::vector<std::string>{
                                "/[1] text \"Pause 0.9 s\": contrast 2.84 < 4.5",
                                "/small button: target 30x30 < 48x48",
                            }));

  LibraryBuilder good;
  good.draw(good.root(), text("Pause 0.9 s", 20, kInk), at(10, 10));
  // Exactly the minimum size: the limit itself passes.
  add_button(good, "big", 48, 10, 100);
  EXPECT_EQ(faults_of(good), std::vector<std::string>{});
}

// Large text needs 3:1, at the size it has on the stage.
TEST(ScreenCheck, LargeTextAtTheStagesSize) {
  // The colour is kMid throughout, so only the choice between the 3 and 4.5 limits decides. Scaled
  // sizes are 16 * 1.5 = 24, large, and 32 * 0.5 = 16, not large; for bold the boundary of 18.66
  // falls between 18 and 19.
  struct Case {
    const char* name;
    double size;
    bool bold;
    double scale;
    bool fails;
  } cases[] = {
      {"24 px regular is large", 24, false, 1, false},
      {"22 px regular is not", 22, false, 1, true},
      {"19 px bold is large", 19, true, 1, false},
      {"18 px bold is not", 18, true, 1, true},
      {"16 px scaled 1.5 times is large", 16, false, 1.5, false},
      {"32 px scaled by half is not", 32, false, 0.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryBuilder b;
    const int holder = b.add("holder");
    b.draw(holder, text("Topic", c.size, kMid, c.bold), {});
    scene::Transform t = at(10, 10);
    // The scale sits on the holder's placement and not in the text style, so the check can find
    // the stage size only through the clip's matrix.
    t.scale_x = t.scale_y = c.scale;
    b.place(b.root(), holder, "heading", t);
    const auto faults = faults_of(b);
    if (c.fails)
      EXPECT_EQ(faults,
                std::vector<std::string>{"/heading/[1] text \"Topic\": contrast 3.54 < 4.5"});
    else
      EXPECT_EQ(faults, std::vector<std::string>{});
  }
}

// The colour is the one seen: after the tints and fades of the clips around the text, over
// what is drawn behind it.
TEST(ScreenCheck, MeasuresTheColourAsSeenOverWhatIsBehind) {
  {
    SCOPED_TRACE("dark grey on a dark card");
    LibraryBuilder b;
    // The card is opaque and holds both texts, but it is drawn before them, so it is their
    // background and not a cover that hides them. It is item 1, which makes the first text [2].
    b.draw(b.root(), rect(200, 60, {0x26, 0x38, 0x45, 255}), {});
    b.draw(b.root(), text("Good morning!", 20, {0x55, 0x55, 0x55, 255}), at(10, 10));
    b.draw(b.root(), text("Good evening!", 20, kWhite), at(10, 30));
    EXPECT_EQ(faults_of(b),
              std::vector<std::string>{"/[2] text \"Good morning!\": contrast 1.62 < 4.5"});
  }
  {
    SCOPED_TRACE("a tint that turns dark text white");
    LibraryBuilder b;
    const int line = b.add("line");
    b.draw(line, text("Lesson one", 20, kInk), {});
    b.place(b.root(), line, "txtcon", at(10, 10));
    const auto faults = faults_of(b, [](scene::Scene& s) {
      scene::Tint white;
      // Ten times 0x33 is 510, beyond a channel's 255. Untinted, this text would pass at 12.6:1,
      // so the fault appears only if the tint is taken into account.
      white.red_multiplier = white.green_multiplier = white.blue_multiplier = 10;
      s.find("txtcon")->set_tint(white);
    });
    EXPECT_EQ(faults,
              std::vector<std::string>{"/txtcon/[1] text \"Lesson one\": contrast 1.00 < 4.5"});
  }
  {
    SCOPED_TRACE("a faded clip");
    LibraryBuilder b;
    const int line = b.add("line");
    b.draw(line, text("Lesson one", 20, kInk), {});
    scene::Transform faded = at(10, 10);
    // Each channel is seen as 0.3 * 51 + 0.7 * 255, about 194, which gives 1.78 on white.
    faded.alpha = 0.3;
    b.place(b.root(), line, "txtcon", faded);
    EXPECT_EQ(faults_of(b),
              std::vector<std::string>{"/txtcon/[1] text \"Lesson one\": contrast 1.78 < 4.5"});
  }
  {
    SCOPED_TRACE("marked spans in their own colour");
    LibraryBuilder b;
    scene::Visual rule = text("We use **these** for near things.", 20, kInk);
    // Marked spans count as bold, so at 20 px they are large text with a limit of 3. The unmarked
    // ink passes on its own and adds no line; the label drops the asterisks.
    rule.style.highlight = scene::Color{0xff, 0xb0, 0xb0, 255};
    b.draw(b.root(), rule, at(10, 10));
    EXPECT_EQ(faults_of(b), std::vector<std::string>{
                                "/[1] text \"We use these for near things.\" marked: contrast "
                                "1.73 < 3"});
  }
}

// What cannot be seen or tapped is passed over: a hidden clip, an item faded to nothing, a
// screen under an open panel's dim, a switched-off button and its caption.
TEST(ScreenCheck, PassesOverWhatCannotBeSeenOrTapped) {
  // build edits the library and gets the button's symbol index; prepare edits the running scene. A
  // case uses one of them and leaves the other empty.
  struct Case {
    const char* name;
    std::function<void(LibraryBuilder&, int faulty)> build;
    std::function<void(scene::Scene&)> prepare;
  } cases[] = {
      {"a hidden clip", [](LibraryBuilder&, int) {},
       [](scene::Scene& s) { s.find("panel")->set_visible(false); }},
      {"faded to nothing",
       [](LibraryBuilder& b, int) { b.symbol(b.root()).items.back().transform.alpha = 0; },
       {}},
      {"under a dim",
       [](LibraryBuilder& b, int) {
         const int dim = b.add("dim");
         // The fill is translucent, yet any alpha above 0 makes an upright rectangle a cover. It
         // is drawn after the panel and spans the caption and the button, so the text is skipped
         // and no probing tap reaches the button.
         b.draw(dim, rect(200, 200, {0x10, 0x20, 0x2a, 0x70}), {});
         b.place(b.root(), dim, "aboutt", {});
       },
       {}},
      {"a switched-off button",
       [](LibraryBuilder& b, int faulty) { b.symbol(faulty).mouse_enabled = false; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryBuilder b;
    // A button of 30 pixels with a caption of too little contrast, in a panel.
    const int button = b.add("button", scene::SymbolKind::Button);
    b.symbol(button).frame_count = 3;
    b.draw(button, rect(30, 30, {0x2d, 0x6f, 0x9a, 255}), {});
    b.draw(button, text("Go", 12, {0x3f, 0x88, 0xb8, 255}), at(4, 6));
    const int panel = b.add("panel_symbol");
    b.place(panel, button, "go", at(10, 10));
    b.place(b.root(), panel, "panel", {});
    // Shows that the caption and the button are both faults before the change, so the empty list
    // below is due to the change alone.
    ASSERT_EQ(faults_of(b).size(), 2u);
    c.build(b, button);
    EXPECT_EQ(faults_of(b, c.prepare), std::vector<std::string>{});
  }
}

// Input fields and clips with the hand cursor are targets too; a field's text is measured
// against its own background.
TEST(ScreenCheck, FieldsAndClickableClips) {
  LibraryBuilder b;
  const int field = b.add("answer_field", scene::SymbolKind::Input);
  scene::TextFieldDef def;
  def.width = 200;
  def.height = 30;
  def.background = scene::Color{0x26, 0x38, 0x45, 255};
  def.style.color = {0x55, 0x55, 0x55, 255};
  def.style.size = 18;
  // A field with empty text would be measured only as a target.
  def.initial_text = "this";
  b.symbol(field).field = def;
  b.place(b.root(), field, "answer", at(0, 10));
  const int tile = b.add("tile_symbol");
  // The tile has no click handler and is not a button; the hand cursor alone makes it a target.
  b.symbol(tile).hand_cursor = true;
  b.draw(tile, rect(40, 60, {0x7b, 0x5e, 0xa7, 255}), {});
  b.place(b.root(), tile, "tile", at(10, 100));
  // Both sides must reach 48: the field is wide enough but too low, the tile high enough but too
  // narrow.
  EXPECT_EQ(faults_of(b), (std::vector<std::string>{
                              "/answer text \"this\": contrast 1.62 < 4.5",
                              "/answer input field: target 200x30 < 48x48",
                              "/tile clip: target 40x60 < 48x48",
                          }));
}

// A screen reached by its script on a bundle: the faults of the screen, and a script that no
// longer reaches its screen is a fault too.
TEST(RunScreen, ReportsTheScreensFaultsAndAScriptThatMissesItsScreen) {
  const std::filesystem::path bundle =
      std::filesystem::path(COURSE_FIXTURES_DIR) / "bundles" / "screen_check";
  std::ostringstream problems;
  const auto library = app::load_content(bundle, problems, app::SoundCheck::Quick);
  ASSERT_TRUE(library) << problems.str();
  // The process id keeps test processes that run at the same time from overwriting each other's
  // script.
  const std::filesystem::path script = std::filesystem::path(::testing::TempDir()) /
                                       ("screen_" + std::to_string(::getpid()) + ".txt");
  // Expected in all the cases below: the screen is still measured after its script has failed.
  const std::vector<std::string> screen_faults = {
      "/[1] text \"Pause 0.9 s\": contrast 2.32 < 4.5",
      "/go button: target 30x30 < 48x48",
  };
  struct Case {
    const char* script;
    std::vector<std::string> script_faults;
  } cases[] = {
      {"tick 2\n", {}},
      {"click nosuch\n", {"the script printed: nosuch absent"}},
      {"until / frame=2 3\n", {"the script printed: / not at frame=2 after 3 ticks"}},
      {"tick 1\ntick x\n",
       {"the script: line 2: tick count must be a whole number >= 0, not 'x'",
        "the script ended with exit code 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // run_screen reads it.
    std::ofstream(script) << c.script;
    std::vector<std::string> faults;
    for (const Measure& m : run_screen(script, *library))
      if (!m.passes) faults.push_back(m.line);
    std::vector<std::string> expected = c.script_faults;
    // The script's own faults come first, then those of the screen.
    expected.insert(expected.end(), screen_faults.begin(), screen_faults.end());
    EXPECT_EQ(faults, expected);
  }
  std::filesystem::remove(script);
  const auto missing = run_screen(script, *library);
  // An unreadable script yields its one line and no measures; the assertion also guards the index
  // below.
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].line, "cannot read the script " + script.string());
}

}  // namespace
}  // namespace screens
