// Bundles that load: every field arrives in the library where the scene looks for it.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "bundle/library_check.h"
#include "bundle_test_support.h"

namespace bundle {
namespace {

using testing::fixture;
using testing::kHead;

// Returns a reference into `library`, so the library must outlive it; do not pass a temporary. A
// missing name is recorded as a failure but does not stop the test, since gtest's ASSERT macros
// cannot be used in a function that returns a value.
const scene::SymbolDef& symbol(const scene::Library& library, std::string_view name) {
  const int index = library.find(name);
  EXPECT_GE(index, 0) << name;
  // After a failed lookup this falls back to symbol 0 to avoid a wild index. With no symbols at
  // all, at() throws, which also fails the test.
  return library.symbols.at(static_cast<std::size_t>(index < 0 ? 0 : index));
}

// Turns a load result into a library, or fails the test with the problems listed. On failure an
// empty library is returned and the missing one is not dereferenced. The result is a copy, so it
// may outlive `result`.
scene::Library load_ok(const LoadResult& result) {
  EXPECT_TRUE(result.ok()) << format_problems(result.problems);
  if (!result.ok()) return {};
  // Loading without problems is not enough: the finished library must also pass the consistency
  // check.
  EXPECT_TRUE(library_violations(*result.library).empty());
  return *result.library;
}

// The bundle is loaded once and shared by the tests of this fixture, which only read it. A test
// that changed the library would affect those that run after it.
class FullBundle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadOptions options;
    // Records the name and content of each sound file handed to the probe, with "?" for one that
    // cannot be read. The default DecodeCheck it returns raises no objection, so loading
    // continues.
    options.check_sound = [](const base::AssetRef& file) -> base::DecodeCheck {
      bool too_large = false;
      probed().push_back(file->name() + ": " + read_whole(*file, 1000, too_large).value_or("?"));
      return {};
    };
    library() = load_ok(load_bundle(fixture("bundles/full"), options));
  }
  // A static inside a function is created on first use and lives until the program ends, so
  // references into the library stay valid through the suite.
  static scene::Library& library() {
    static scene::Library lib;
    return lib;
  }
  static std::vector<std::string>& probed() {
    static std::vector<std::string> paths;
    return paths;
  }
  const scene::SymbolDef& main() { return symbol(library(), "main"); }
  // Counts from 0, while the loader's own names and messages count items from 1: item(8) is
  // "item9". at() throws when the list is too short.
  const scene::Placement& item(std::size_t i) { return main().items.at(i); }
};

TEST_F(FullBundle, StageAndRoot) {
  const auto& stage = library().stage;
  EXPECT_EQ(stage.width, 1024);
  EXPECT_EQ(stage.height, 600);
  EXPECT_EQ(stage.fps, 30);
  EXPECT_EQ(stage.background, (scene::Color{0x10, 0x20, 0x30, 255}));
  // The root is stored as an index into `symbols`, the same number that find() returns.
  EXPECT_EQ(library().root, library().find("main"));
}

TEST_F(FullBundle, ClipSymbol) {
  const auto& def = main();
  EXPECT_EQ(def.kind, scene::SymbolKind::Clip);
  EXPECT_EQ(def.class_name, "Main_1");
  EXPECT_EQ(def.frame_count, 10);
  EXPECT_EQ(def.where.file, "bundle.yaml");
  EXPECT_EQ(def.where.line, 7);
  ASSERT_EQ(def.labels.size(), 3u);  // sorted by frame, whatever the written order
  EXPECT_EQ(def.labels[0].name, "start");
  EXPECT_EQ(def.labels[1].name, "middle");
  EXPECT_EQ(def.labels[2].name, "end");
  EXPECT_EQ(def.frame_of("end"), 10);
  ASSERT_TRUE(def.sound);
  EXPECT_EQ(def.sound->asset, "audio/line.wav");
  EXPECT_EQ(def.sound->from, 2);
  EXPECT_TRUE(def.hand_cursor);
  EXPECT_FALSE(def.mouse_enabled);
  EXPECT_EQ(def.data.at("speaker"), std::vector<std::string>{"ann"});
  EXPECT_EQ(def.data.at("answers"), (std::vector<std::string>{"went", "has gone"}));
  EXPECT_EQ(def.items.size(), 16u);
}

// Reads the file from disk on its own and compares it with what the probe saw. This shows that the
// file handed over is the one the bundle names.
TEST_F(FullBundle, SoundProbeReadsTheBoundFile) {
  std::ifstream in(fixture("bundles/full") / "audio/line.wav", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // One entry means the probe ran exactly once for this sound.
  ASSERT_EQ(probed().size(), 1u);
  EXPECT_EQ(probed()[0], "audio/line.wav: " + bytes);
  EXPECT_EQ(main().sound->file->name(), "audio/line.wav");
}

TEST_F(FullBundle, ClipItemWithTransformAndKeys) {
  const auto& p = item(0);
  EXPECT_EQ(p.instance_name, "photo");
  EXPECT_EQ(p.symbol, library().find("picture"));
  // A placement of a symbol has no visual; a drawing is the reverse, with a visual and -1 as its
  // symbol.
  EXPECT_FALSE(p.visual);
  EXPECT_EQ(p.frames.first, 2);
  EXPECT_EQ(p.frames.last, 8);
  EXPECT_EQ(p.where.line, 18);
  const auto& picture = symbol(library(), "picture");
  EXPECT_FALSE(picture.autoplay);
  ASSERT_TRUE(picture.crop);
  EXPECT_DOUBLE_EQ(picture.crop->x, 1);
  EXPECT_DOUBLE_EQ(picture.crop->y, 2);
  EXPECT_DOUBLE_EQ(picture.crop->width, 30);
  EXPECT_DOUBLE_EQ(picture.crop->height, 40);
  EXPECT_DOUBLE_EQ(p.transform.x, 10.5);
  EXPECT_DOUBLE_EQ(p.transform.y, -20);
  EXPECT_DOUBLE_EQ(p.transform.scale_x, 2);
  EXPECT_DOUBLE_EQ(p.transform.scale_y, 0.5);
  EXPECT_DOUBLE_EQ(p.transform.rotation, 45);
  EXPECT_DOUBLE_EQ(p.transform.alpha, 0.25);
  ASSERT_EQ(p.keys.size(), 2u);
  EXPECT_EQ(p.keys[0].frame, 2);
  // A key's values are optional and dereferenced here without a check, so these lines rely on the
  // key setting each of them.
  EXPECT_DOUBLE_EQ(p.keys[0].at->x, 0);
  EXPECT_DOUBLE_EQ(*p.keys[0].scale_x, 3);
  EXPECT_DOUBLE_EQ(*p.keys[0].scale_y, 3);
  EXPECT_DOUBLE_EQ(*p.keys[0].rotation, 10);
  EXPECT_DOUBLE_EQ(*p.keys[0].alpha, 0);
  EXPECT_EQ(p.keys[1].frame, 8);
  // What a key leaves out stays unset and is not filled with a default, so a key that sets nothing
  // for the position or alpha can be told from one that sets 0.
  EXPECT_FALSE(p.keys[1].at);
  EXPECT_FALSE(p.keys[1].alpha);
  EXPECT_DOUBLE_EQ(*p.keys[1].scale_x, 1);
  EXPECT_DOUBLE_EQ(*p.keys[1].scale_y, 2);
}

TEST_F(FullBundle, Shapes) {
  const auto& rect = item(1);
  EXPECT_EQ(rect.symbol, -1);
  EXPECT_EQ(rect.frames.first, 1);
  EXPECT_EQ(rect.frames.last, 10);  // all of the parent's frames by default
  ASSERT_TRUE(rect.visual);
  EXPECT_EQ(rect.visual->kind, scene::Visual::Kind::Shape);
  const auto& r = rect.visual->shape;
  EXPECT_EQ(r.kind, scene::ShapeKind::Rect);
  EXPECT_DOUBLE_EQ(r.width, 100);
  EXPECT_DOUBLE_EQ(r.height, 50);
  EXPECT_DOUBLE_EQ(r.corner_radius, 8);
  EXPECT_EQ(r.fill, (scene::Color{255, 0, 0, 0x80}));
  EXPECT_EQ(r.stroke, (scene::Color{0, 255, 0, 255}));
  EXPECT_DOUBLE_EQ(r.stroke_width, 2);

  const auto& ellipse = item(2);
  EXPECT_EQ(ellipse.frames.first, 3);
  // An item on a single frame has equal first and last frames; both ends of a range are included.
  EXPECT_EQ(ellipse.frames.last, 3);
  EXPECT_EQ(ellipse.visual->shape.kind, scene::ShapeKind::Ellipse);
  EXPECT_FALSE(ellipse.visual->shape.stroke);
  // The stroke width is 1 here although no stroke colour is set, so the width alone does not tell
  // whether an outline exists.
  EXPECT_DOUBLE_EQ(ellipse.visual->shape.stroke_width, 1);

  const auto& polygon = item(3);
  EXPECT_EQ(polygon.frames.first, 4);
  EXPECT_EQ(polygon.frames.last, 6);
  const auto& poly = polygon.visual->shape;
  EXPECT_EQ(poly.kind, scene::ShapeKind::Polygon);
  ASSERT_EQ(poly.points.size(), 3u);
  EXPECT_DOUBLE_EQ(poly.points[2].x, 5);
  EXPECT_DOUBLE_EQ(poly.points[2].y, 8);
  EXPECT_FALSE(poly.fill);
  EXPECT_DOUBLE_EQ(poly.stroke_width, 0);

  const auto& line = item(4).visual->shape;
  EXPECT_EQ(line.kind, scene::ShapeKind::Line);
  EXPECT_EQ(line.points.size(), 2u);
  EXPECT_EQ(line.stroke, (scene::Color{0xab, 0xcd, 0xef, 255}));
}

TEST_F(FullBundle, ImagesAndText) {
  const auto& own = *item(5).visual;
  EXPECT_EQ(own.kind, scene::Visual::Kind::Image);
  EXPECT_EQ(own.image, "img/photo.png");
  EXPECT_DOUBLE_EQ(own.image_width, 3);  // from the PNG header
  EXPECT_DOUBLE_EQ(own.image_height, 2);
  const auto& sized = *item(6).visual;
  EXPECT_DOUBLE_EQ(sized.image_width, 30);
  EXPECT_DOUBLE_EQ(sized.image_height, 20);

  const auto& text = *item(7).visual;
  EXPECT_EQ(text.kind, scene::Visual::Kind::Text);
  EXPECT_EQ(text.text, "Level 7");
  EXPECT_EQ(text.style.font, "Serif");
  EXPECT_DOUBLE_EQ(text.style.size, 28);
  EXPECT_EQ(text.style.color, (scene::Color{0x20, 0x30, 0x40, 255}));
  EXPECT_TRUE(text.style.bold);
  EXPECT_TRUE(text.style.italic);
  EXPECT_EQ(text.style.align, scene::TextAlign::Center);
  EXPECT_DOUBLE_EQ(text.style.width, 300);
}

TEST_F(FullBundle, InlineControlsBecomeSymbols) {
  const auto& input = item(8);
  EXPECT_EQ(input.instance_name, "answer");
  ASSERT_GE(input.symbol, 0);
  const auto& input_def = library().symbols[static_cast<std::size_t>(input.symbol)];
  // A control written inside an item gets a symbol of its own. Its name joins the owner and the
  // item's position counted from 1, so item(8) of main gives "@main/item9".
  EXPECT_EQ(input_def.name, "@main/item9");
  EXPECT_EQ(input_def.kind, scene::SymbolKind::Input);
  EXPECT_EQ(input_def.frame_count, 1);
  EXPECT_EQ(input_def.field->max_chars, 12);
  EXPECT_DOUBLE_EQ(input_def.field->width, 300);
  EXPECT_DOUBLE_EQ(input_def.field->height, 36);

  const auto& field_def = library().symbols[static_cast<std::size_t>(item(9).symbol)];
  EXPECT_EQ(field_def.kind, scene::SymbolKind::Text);
  EXPECT_EQ(field_def.field->initial_text, "Hello!");
  EXPECT_EQ(field_def.field->style.align, scene::TextAlign::Right);

  const auto& slider_def = library().symbols[static_cast<std::size_t>(item(10).symbol)];
  EXPECT_EQ(slider_def.kind, scene::SymbolKind::Slider);
  EXPECT_DOUBLE_EQ(slider_def.slider->minimum, -1);
  EXPECT_DOUBLE_EQ(slider_def.slider->value, 0);
}

// Two items may share an instance name as long as their frames do not overlap.
TEST_F(FullBundle, OneNameOnSeparateFrames) {
  EXPECT_EQ(item(11).instance_name, "playb");
  EXPECT_EQ(item(12).instance_name, "playb");
  EXPECT_EQ(item(12).frames.first, 9);  // written "9-10", in quotes
  EXPECT_EQ(item(12).frames.last, 10);
}

TEST_F(FullBundle, IncludedSymbols) {
  const auto& button = symbol(library(), "play_button");
  EXPECT_EQ(button.kind, scene::SymbolKind::Button);
  EXPECT_EQ(button.frame_count, 3);
  EXPECT_FALSE(button.hand_cursor);  // a button's default is true
  // Symbols from an included file keep that file's path, so later messages can point to it.
  EXPECT_EQ(button.where.file, "parts/controls.yaml");
  EXPECT_EQ(button.items.size(), 2u);

  const auto& title = symbol(library(), "title_text");
  EXPECT_EQ(title.kind, scene::SymbolKind::Text);
  const auto& f = *title.field;
  EXPECT_EQ(f.style.font, "Serif");
  EXPECT_DOUBLE_EQ(f.style.size, 30);
  EXPECT_EQ(f.style.color, (scene::Color{255, 255, 255, 255}));
  EXPECT_TRUE(f.style.bold);
  EXPECT_TRUE(f.style.italic);
  EXPECT_EQ(f.style.align, scene::TextAlign::Center);
  EXPECT_DOUBLE_EQ(f.width, 640);
  EXPECT_DOUBLE_EQ(f.height, 48);
  EXPECT_EQ(f.initial_text, "Lesson 1");
  EXPECT_EQ(f.background, (scene::Color{0, 0, 0, 255}));
  EXPECT_EQ(f.border, (scene::Color{255, 0, 0, 255}));
  EXPECT_EQ(f.max_chars, 0);
  EXPECT_EQ(f.style.highlight, (scene::Color{0, 255, 0, 255}));

  const auto& typed = symbol(library(), "typed_text");
  EXPECT_EQ(typed.kind, scene::SymbolKind::Input);
  EXPECT_FALSE(typed.mouse_enabled);
  EXPECT_EQ(typed.field->max_chars, 20);

  const auto& volume = symbol(library(), "volume_slider");
  const auto& s = *volume.slider;
  EXPECT_DOUBLE_EQ(s.minimum, 0);
  EXPECT_DOUBLE_EQ(s.maximum, 100);
  EXPECT_DOUBLE_EQ(s.step, 5);
  EXPECT_DOUBLE_EQ(s.value, 80);
  EXPECT_DOUBLE_EQ(s.length, 150);
  EXPECT_DOUBLE_EQ(s.thickness, 12);
  EXPECT_TRUE(s.vertical);
  EXPECT_EQ(s.track, (scene::Color{0x11, 0x11, 0x11, 255}));
  EXPECT_EQ(s.thumb, (scene::Color{0xee, 0xee, 0xee, 255}));
  EXPECT_EQ(volume.data.at("target"), std::vector<std::string>{"master"});
}

// Gives as little as the format allows and checks what the loader fills in.
TEST(MinimalBundle, DefaultsFillTheRest) {
  const auto library = load_ok(load_bundle(fixture("bundles/minimal")));
  EXPECT_EQ(library.stage.background, (scene::Color{255, 255, 255, 255}));
  ASSERT_EQ(library.symbols.size(), 1u);
  const auto& main = library.symbols[0];
  EXPECT_EQ(main.frame_count, 1);
  EXPECT_TRUE(main.class_name.empty());
  // The hand cursor defaults to off for a clip and to on for a button, as the next test shows.
  EXPECT_FALSE(main.hand_cursor);
  EXPECT_TRUE(main.mouse_enabled);
  EXPECT_FALSE(main.sound);
  EXPECT_TRUE(main.autoplay);
  EXPECT_FALSE(main.crop);
}

TEST(ValidBundle, DefaultsOfControlsAndButtons) {
  // The fonts come last because they are a top-level key and must follow the open `symbols` map.
  // The text symbol needs them.
  const auto result = testing::load_text(kHead +
                                         "  main: {items: [{slider: {min: 2, max: 4}}]}\n"
                                         "  b: {kind: button}\n"
                                         "  t: {kind: text, field: {}}\n" +
                                         testing::kFonts);
  const auto library = load_ok(result);
  EXPECT_TRUE(symbol(library, "b").hand_cursor);
  // Symbol 0 is main. The inline slider is reached through the index in main's first item, which
  // avoids relying on its generated name.
  const auto& slider =
      *library.symbols[static_cast<std::size_t>(library.symbols[0].items[0].symbol)].slider;
  EXPECT_DOUBLE_EQ(slider.value, 2);  // the value starts at min
  const auto& field = *symbol(library, "t").field;
  EXPECT_EQ(field.style.font, "Sans");
  EXPECT_DOUBLE_EQ(field.width, 200);
  EXPECT_FALSE(field.background);
}

// An alias is expanded into a full second item, so the scene needs no notion of sharing.
TEST(ValidBundle, AliasesRepeatValues) {
  const auto library =
      load_ok(testing::load_text(kHead + "  main:\n"
                                         "    items:\n"
                                         "      - &dot {rect: {width: 2, height: 2}}\n"
                                         "      - *dot\n"));
  ASSERT_EQ(library.symbols[0].items.size(), 2u);
  EXPECT_DOUBLE_EQ(library.symbols[0].items[1].visual->shape.width, 2);
}

// The example in docs/bundle-format.md loads as printed: each ```yaml block there that starts
// with "# PATH" is file PATH of the bundle.
TEST(DocumentedExample, Loads) {
  std::ifstream in(fixture("../../docs/bundle-format.md"));
  ASSERT_TRUE(in) << "docs/bundle-format.md";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  // If the heading is missing, find() returns npos and substr() throws, so the test fails instead
  // of searching the whole document.
  const std::string example = doc.substr(doc.find("## Example"));
  std::map<std::string, std::string> files;
  // Group 1 is the path and group 2 the content after that line. The content ends at the first
  // backtick, so an example file may not contain one.
  const std::regex block("```yaml\n# ([^\n]+)\n([^`]*)```");
  for (auto it = std::sregex_iterator(example.begin(), example.end(), block);
       it != std::sregex_iterator(); ++it)
    files[(*it)[1]] = (*it)[2];
  ASSERT_EQ(files.count("bundle.yaml"), 1u);
  // The document shows only the YAML, so the image, sound and font it names are added here; a
  // reference to a missing file would be a problem.
  files["img/back.png"] = testing::png_header();
  files["audio/lines.ogg"] = "OggS";
  files["fonts/DejaVuSans.ttf"] = "\0\1\0\0";
  // The returned library is not needed, as load_ok() makes the checks itself.
  load_ok(testing::load_files(files));
}

}  // namespace
}  // namespace bundle
