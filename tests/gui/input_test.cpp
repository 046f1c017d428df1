// The window's input as the scene sees it: window points mapped to the stage, the pointer over
// buttons, sliders dragged, input fields typed into.

#include <gtest/gtest.h>

#include <string>

#include "app/window/input_router.h"
#include "platform/windowed/stage_view.h"
#include "scene/script_registry.h"
#include "scene/text_editing.h"

namespace app::window {
namespace {

using platform::Align;
using platform::ScaleMode;
using platform::windowed::kMaxOutputPixels;
using platform::windowed::StageView;

TEST(StageView, MapsWindowPointsToTheStageByScaleModeAndAlignment) {
  struct Case {
    ScaleMode mode;
    Align align;
    double window_w, window_h, x, y;  // a window point
    double stage_x, stage_y;          // the stage point under it
  };
  // A 1280x720 stage.
  const Case cases[] = {
      {ScaleMode::ExactFit, Align::TopLeft, 640, 480, 320, 240, 640, 360},  // each axis alone
      {ScaleMode::ExactFit, Align::Center, 2560, 720, 2560, 0, 1280, 0},
      {ScaleMode::ShowAll, Align::Center, 1280, 1440, 640, 360, 640, 0},  // bars above, below
      {ScaleMode::ShowAll, Align::TopLeft, 1280, 1440, 640, 360, 640, 360},
      {ScaleMode::NoBorder, Align::Center, 1280, 1440, 640, 720, 640, 360},  // sides cropped
      {ScaleMode::NoScale, Align::Center, 1920, 1080, 960, 540, 640, 360},
      {ScaleMode::NoScale, Align::TopLeft, 1920, 1080, 10, 20, 10, 20},
  };
  for (const Case& c : cases) {
    StageView view(1280, 720);
    view.set_scale_mode(c.mode);
    view.set_align(c.align);
    double x = c.x, y = c.y;
    view.to_stage(c.window_w, c.window_h, x, y);
    EXPECT_DOUBLE_EQ(x, c.stage_x) << to_string(c.mode) << " " << c.window_w << "x" << c.window_h;
    EXPECT_DOUBLE_EQ(y, c.stage_y) << to_string(c.mode) << " " << c.window_w << "x" << c.window_h;
  }
  // A window of no size (minimised) maps nothing and draws nothing.
  StageView view(1280, 720);
  double x = 5, y = 6;
  view.to_stage(0, 0, x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(view.place(0, 0).width, 0);
}

TEST(StageView, DrawsAtTheOutputsPixelsUpToTheMost) {
  struct Case {
    ScaleMode mode;
    int width, height;
    long long most;
    StageView::Output output;
  };
  const Case cases[] = {
      {ScaleMode::ExactFit, 2532, 1170, kMaxOutputPixels, {2532, 1170, {0, 0, 2532, 1170}}},
      {ScaleMode::ShowAll, 2560, 1600, kMaxOutputPixels, {2560, 1600, {0, 80, 2560, 1440}}},
      // Past the most, the picture is scaled down alike in each direction.
      {ScaleMode::ExactFit, 7680, 4320, kMaxOutputPixels, {3840, 2160, {0, 0, 3840, 2160}}},
      {ScaleMode::ExactFit, 400, 100, 10'000, {200, 50, {0, 0, 200, 50}}},
      {ScaleMode::ExactFit, 0, -3, kMaxOutputPixels, {1, 1, {0, 0, 1, 1}}},  // never empty
  };
  for (const Case& c : cases) {
    StageView view(1280, 720);
    view.set_scale_mode(c.mode);
    view.set_align(Align::Center);
    EXPECT_EQ(view.output(c.width, c.height, c.most), c.output) << c.width << "x" << c.height;
  }
}

TEST(TextEditing, TypesAndErasesWholeCharacters) {
  struct Case {
    std::string text, typed;
    int max_chars;
    std::string typed_result, erased_result;
  };
  const Case cases[] = {
      {"", "abc", 0, "abc", "ab"},
      {"ab", "cdef", 4, "abcd", "abc"},
      {"h\xC3\xA9", "llo w", 4, "h\xC3\xA9ll", "h\xC3\xA9l"},              // é is one character
      {"a", "\xE2\x82\xAC", 0, "a\xE2\x82\xAC", "a"},                      // € goes whole
      {"full", "x", 4, "full", "ful"},                                     // at the limit
      {"", "", 3, "", ""},                                                 // nothing to erase
      {"a\x80\x80\x80\x80\x80", "", 0, "a\x80\x80\x80\x80\x80", "a\x80"},  // broken tail
      {"ab", "\x01\x02\x7f" + std::string("cd"), 3, "abc", "ab"},          // controls take no room
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    scene::append_typed(text, c.typed, c.max_chars);
    EXPECT_EQ(text, c.typed_result) << c.text << " + " << c.typed;
    scene::erase_last_char(text);
    EXPECT_EQ(text, c.erased_result) << c.text << " + " << c.typed;
  }
  EXPECT_EQ(scene::utf8_length("h\xC3\xA9\xE2\x82\xAC"), 3u);
}

// What is typed in the window or by a script: printable text only. Control characters (C0, DEL
// and C1) are dropped; what is not UTF-8 becomes U+FFFD, one for each broken sequence.
TEST(TextEditing, TakesPrintableTextOnly) {
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    std::string typed, printable;
  };
  const Case cases[] = {
      {{'a', '\b', 'b', '\x01', 'c', '\0', 'd', '\x1b', 'e', '\x7f', 'f', '\t', 'g', '\r', '\n',
        '\xC2', '\x85', 'h'},
       "abcdefgh"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\xFF" + std::string("b"), "a" + bad + "b"},
      {"\xC0\xAF", bad + bad},                      // an overlong '/'
      {"\xED\xA0\x80", bad + bad + bad},            // a surrogate
      {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // past U+10FFFF
      {"x\xE2\x82", "x" + bad},                     // cut short at the end
      {"\xE2\x82" + std::string("y"), bad + "y"},   // cut short before the next character
  };
  for (const Case& c : cases) {
    std::string text;
    scene::append_typed(text, c.typed, 0);
    EXPECT_EQ(text, c.printable) << ::testing::PrintToString(c.typed);
  }
}

TEST(SliderValue, FollowsTheThumbAlongTheTrack) {
  scene::SliderDef horizontal;
  horizontal.minimum = 0;
  horizontal.maximum = 10;
  horizontal.length = 200;
  horizontal.thickness = 40;  // the thumb's centre runs from x = 20 to x = 180
  scene::SliderDef vertical = horizontal;
  vertical.vertical = true;  // from y = 180 (minimum) up to y = 20
  scene::SliderDef stepped = horizontal;
  stepped.step = 2.5;
  struct Case {
    const scene::SliderDef* def;
    double x, y, value;
  };
  const Case cases[] = {
      {&horizontal, 20, 20, 0},  {&horizontal, 180, 0, 10},  {&horizontal, 100, 35, 5},
      {&horizontal, -50, 20, 0}, {&horizontal, 900, 20, 10},  // clamped to the range
      {&vertical, 20, 180, 0},   {&vertical, 0, 20, 10},     {&vertical, 20, 60, 7.5},
      {&stepped, 60, 20, 2.5},   {&stepped, 75, 20, 2.5},    {&stepped, 85, 20, 5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(slider_value_at(*c.def, c.x, c.y), c.value)
        << (c.def->vertical ? "vertical " : "") << c.x << "," << c.y;
  scene::SliderDef empty = horizontal;
  empty.maximum = empty.minimum;
  EXPECT_EQ(slider_value_at(empty, 100, 20), 0);
}

scene::Placement place(int symbol, const std::string& name, double x, double y, double scale = 1) {
  scene::Placement p;
  p.symbol = symbol;
  p.instance_name = name;
  p.transform.x = x;
  p.transform.y = y;
  p.transform.scale_x = p.transform.scale_y = scale;
  return p;
}

// A stage with a button (hand cursor), inside a panel, a slider drawn at twice its size and
// an input field.
class Router : public ::testing::Test {
 protected:
  void SetUp() override {
    scene::SymbolDef button;
    button.name = "button";
    button.kind = scene::SymbolKind::Button;
    button.frame_count = 3;
    button.hand_cursor = true;
    scene::Placement face;
    face.frames = {1, 3};
    face.visual = scene::Visual{};
    face.visual->shape.width = 100;
    face.visual->shape.height = 50;
    face.visual->shape.fill = scene::Color{200, 0, 0, 255};
    button.items.push_back(face);
    m_lib.symbols.push_back(button);  // 0

    scene::SymbolDef slider;
    slider.name = "slider";
    slider.kind = scene::SymbolKind::Slider;
    slider.slider = scene::SliderDef{};
    slider.slider->minimum = 0;
    slider.slider->maximum = 1;
    slider.slider->value = 1;
    slider.slider->length = 200;
    slider.slider->thickness = 40;
    m_lib.symbols.push_back(slider);  // 1

    scene::SymbolDef field;
    field.name = "field";
    field.kind = scene::SymbolKind::Input;
    field.field = scene::TextFieldDef{};
    field.field->width = 200;
    field.field->height = 30;
    field.field->max_chars = 5;
    m_lib.symbols.push_back(field);  // 2

    scene::SymbolDef panel;
    panel.name = "panel";
    panel.items.push_back(place(0, "go", 10, 10));
    m_lib.symbols.push_back(panel);  // 3

    scene::SymbolDef root;
    root.name = "main";
    root.items.push_back(place(3, "panel", 100, 100));
    root.items.push_back(place(1, "vol", 100, 300, 2));  // 400 x 80 on the stage
    root.items.push_back(place(2, "name", 600, 100));
    m_lib.symbols.push_back(root);
    m_lib.root = 4;

    m_scene = std::make_unique<scene::Scene>(m_lib, m_registry);
    m_scene->start();
    m_renderer = std::make_unique<render::Renderer>(m_lib);
    m_router = std::make_unique<InputRouter>(*m_scene, *m_renderer,
                                             [this](bool on) { m_text_input.push_back(on); });
  }

  int count(const char* path, scene::Event event) {
    scene::Clip& clip = *m_scene->find(path);
    auto counter = std::make_shared<int>(0);
    clip.add_handler(
        event, base::key_of(m_owner, std::string(path) + std::to_string(static_cast<int>(event))),
        [counter] { ++*counter; });
    m_counters.push_back(counter);
    return static_cast<int>(m_counters.size()) - 1;
  }
  int counted(int counter) const { return *m_counters[static_cast<std::size_t>(counter)]; }

  scene::Library m_lib;
  scene::ScriptRegistry m_registry;
  std::unique_ptr<scene::Scene> m_scene;
  std::unique_ptr<render::Renderer> m_renderer;
  std::unique_ptr<InputRouter> m_router;
  std::vector<std::shared_ptr<int>> m_counters;
  base::Owner m_owner;
  std::vector<bool> m_text_input;
};

TEST_F(Router, PointerOverAButtonShowsTheHandAndAPressAndReleaseClickIt) {
  const int clicks = count("panel/go", scene::Event::Click);
  const int overs = count("panel/go", scene::Event::RollOver);
  scene::Clip& go = *m_scene->find("panel/go");
  m_router->pointer_moved(50, 50);  // the bare stage
  EXPECT_FALSE(m_router->wants_hand_cursor());
  m_router->pointer_moved(150, 130);
  EXPECT_TRUE(m_router->wants_hand_cursor());
  EXPECT_EQ(go.pointer_state(), scene::Clip::PointerState::Over);
  m_router->pointer_pressed(150, 130);
  EXPECT_EQ(go.pointer_state(), scene::Clip::PointerState::Down);
  m_router->pointer_released(151, 131);
  EXPECT_EQ(counted(clicks), 1);
  EXPECT_EQ(counted(overs), 1);
  // Pressed on the button, released off it: no click.
  m_router->pointer_pressed(150, 130);
  m_router->pointer_released(50, 50);
  EXPECT_EQ(counted(clicks), 1);
  EXPECT_FALSE(m_router->wants_hand_cursor());
  // The button goes away under a pointer that rests on it: the next look finds nothing there.
  m_router->pointer_moved(150, 130);
  m_scene->find("panel")->set_visible(false);
  m_router->refresh();
  EXPECT_FALSE(m_router->wants_hand_cursor());
  m_router->pointer_left();
}

TEST_F(Router, AFingerLiftedFromAButtonClicksItAndLeavesNothingHovered) {
  const int clicks = count("panel/go", scene::Event::Click);
  const int outs = count("panel/go", scene::Event::RollOut);
  scene::Clip& go = *m_scene->find("panel/go");
  m_router->pointer_pressed(150, 130);
  m_router->pointer_lifted(150, 130);
  EXPECT_EQ(counted(clicks), 1);
  EXPECT_EQ(counted(outs), 1);
  EXPECT_EQ(go.pointer_state(), scene::Clip::PointerState::Up);
  EXPECT_FALSE(m_router->wants_hand_cursor());
  // Nothing rests on the screen: a change under the lifted finger hovers nothing either.
  m_router->refresh();
  EXPECT_FALSE(m_router->wants_hand_cursor());
}

TEST_F(Router, DraggingASliderMovesItsValueAlongTheTrack) {
  const int drags = count("vol", scene::Event::ThumbDrag);
  scene::Clip& vol = *m_scene->find("vol");
  // Drawn at twice its size: the thumb's centre runs from x = 140 to 460 on the stage, and
  // sits at the maximum's end.
  m_router->pointer_pressed(455, 340);  // on the thumb, 5 to the left of its centre
  EXPECT_EQ(counted(drags), 0);
  EXPECT_DOUBLE_EQ(vol.value(), 1);
  m_router->pointer_moved(295, 360);  // the thumb keeps its place under the pointer: at 300
  EXPECT_DOUBLE_EQ(vol.value(), 0.5);
  m_router->pointer_moved(0, 340);
  EXPECT_DOUBLE_EQ(vol.value(), 0);
  EXPECT_EQ(counted(drags), 2);
  m_router->pointer_released(0, 340);
  m_router->pointer_moved(460, 340);  // no longer dragging
  EXPECT_DOUBLE_EQ(vol.value(), 0);
  // A press on the track away from the thumb moves it there at once.
  m_router->pointer_pressed(220, 320);
  EXPECT_DOUBLE_EQ(vol.value(), 0.25);
  EXPECT_EQ(counted(drags), 3);
}

TEST_F(Router, APressOnAnInputFieldTypesIntoItUntilInputEnds) {
  scene::Clip& name = *m_scene->find("name");
  m_router->type_text("lost");  // no field has the focus
  EXPECT_EQ(name.text(), "");
  m_router->pointer_pressed(610, 110);
  m_router->pointer_released(610, 110);
  EXPECT_TRUE(m_router->typing());
  EXPECT_EQ(m_renderer->focus(), &name);
  m_router->type_text("h\xC3\xA9");
  m_router->type_text("\t\x1b");     // text input's controls are dropped
  m_router->type_text("llo world");  // five characters at most
  EXPECT_EQ(name.text(), "h\xC3\xA9llo");
  m_router->erase_char();
  EXPECT_EQ(name.text(), "h\xC3\xA9ll");
  m_router->pointer_pressed(610, 110);  // pressing again keeps the focus
  m_router->pointer_pressed(50, 50);    // a press elsewhere ends it
  EXPECT_FALSE(m_router->typing());
  EXPECT_EQ(m_renderer->focus(), nullptr);
  m_router->pointer_pressed(610, 110);
  m_router->end_typing();  // Return or Escape
  EXPECT_EQ(m_text_input, (std::vector<bool>{true, false, true, false}));
  // A field that goes away while typing ends the input.
  m_router->pointer_pressed(610, 110);
  name.set_visible(false);
  m_router->refresh();
  EXPECT_FALSE(m_router->typing());
  EXPECT_EQ(m_text_input.back(), false);
}

}  // namespace
}  // namespace app::window
