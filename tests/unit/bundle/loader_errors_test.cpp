// Broken bundles: each mistake is reported with its file, its line and what is wrong, and no
// library comes out.

#include <gtest/gtest.h>

#include <fstream>

#include "bundle_test_support.h"
#include "temp_path.h"

namespace bundle {
namespace {

using testing::kHead;

// One broken bundle and the problem it must cause. `files` maps paths inside the bundle folder to
// their contents, and `line` counts from 1 within `file`; 0 is used when there is no file to point
// into.
struct ErrorCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string file;  // where the problem is expected
  int line;
  std::string fragment;
};

// gtest calls this to show the parameter. The short name is enough, since the test body prints the
// expected and the actual problems itself.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) {
  return out << c.name;
}

// A bundle.yaml of kHead (lines 1 to 3) and `symbols`, from line 4.
std::map<std::string, std::string> main_file(const std::string& symbols) {
  // The text continues an open `symbols` map, so each symbol in it has to be indented by two
  // spaces.
  return {{"bundle.yaml", kHead + symbols}};
}

ErrorCase in_main(const char* name, const std::string& symbols, int line, std::string fragment) {
  return {name, main_file(symbols), "bundle.yaml", line, std::move(fragment)};
}

// Makes a case from the complete text of bundle.yaml, for mistakes in the keys beside or above the
// symbols. Here `line` is simply the line within the given text, unless that text itself starts
// with kHead.
ErrorCase whole(const char* name, const std::string& bundle_yaml, int line, std::string fragment) {
  return {name, {{"bundle.yaml", bundle_yaml}}, "bundle.yaml", line, std::move(fragment)};
}

// One test body serves five groups of cases below. The group name is part of the full test name,
// so a case name such as not_a_map may appear in two groups but not twice in one.
class LoaderError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LoaderError, IsReportedAtItsLine) {
  const ErrorCase& c = GetParam();
  const LoadResult result = testing::load_files(c.files);
  // Stops here if the bundle loaded, since there would be no problem to look for.
  ASSERT_FALSE(result.ok());
  bool found = false;
  // File, line and fragment must match on the same problem; a right message at a wrong line does
  // not count. Further problems are tolerated, because one mistake may lead to others, so these
  // cases do not prove that nothing else was reported.
  for (const auto& p : result.problems)
    found = found || (p.file == c.file && p.line == c.line &&
                      p.message.find(c.fragment) != std::string::npos);
  // Lists the expected position next to the problems that did come out, so a shifted line number
  // or a reworded message can be seen without a debugger.
  EXPECT_TRUE(found) << "expected " << c.file << ":" << c.line << ": ..." << c.fragment
                     << "...\ngot:\n"
                     << format_problems(result.problems);
}

const std::string kStageTail = "root: main\nsymbols: {main: {}}\n";

INSTANTIATE_TEST_SUITE_P(
    Top, LoaderError,
    ::testing::Values(
        whole("empty_file", "", 1, "the file is empty"),
        whole("not_a_map", "- a\n", 1, "expected a map, got a list"),
        whole("no_stage", kStageTail, 1, "needs 'stage'"),
        whole("no_root", "stage: {width: 1, height: 1, fps: 1}\n", 1, "needs 'root'"),
        whole("stage_fps", "stage: {width: 320, height: 240, fps: 500}\n" + kStageTail, 1,
              "stage: fps: 500 is outside 1..120"),
        whole("stage_width_type", "stage:\n  width: wide\n  height: 1\n  fps: 1\n" + kStageTail, 2,
              "stage: width: expected a whole number, got 'wide'"),
        whole("stage_height_zero", "stage: {width: 320, height: 0, fps: 25}\n" + kStageTail, 1,
              "stage: height: 0 is outside 1..8192"),
        whole("stage_quoted_number", "stage: {width: 320, height: 240, fps: \"25\"}\n" + kStageTail,
              1, "written without quotes"),
        whole("background_short",
              "stage: {width: 1, height: 1, fps: 1, background: \"#12345\"}\n" + kStageTail, 1,
              "background: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got '#12345'"),
        whole("background_unquoted",
              "stage:\n  width: 1\n  height: 1\n  fps: 1\n  background: #fff\n" + kStageTail, 5,
              "an unquoted '#' starts a comment"),
        whole("unknown_top_key", "stage: {width: 1, height: 1, fps: 1}\nroot: main\nsymbol: {}\n",
              3, "unknown key 'symbol' (did you mean 'symbols'?)"),
        whole("yaml_syntax", kHead + "  main: {items: [}\n", 4, "YAML: "),
        whole("two_documents", kHead + "  main: {}\n---\na: 1\n", 5, "one YAML document"),
        whole("tag", "stage: {width: !!int 1, height: 1, fps: 1}\n" + kStageTail, 1,
              "the YAML tag 'tag:yaml.org,2002:int' is not supported"),
        whole("root_missing",
              "stage: {width: 1, height: 1, fps: 1}\nroot: mian\nsymbols: {main: {}}\n", 2,
              "root: no symbol 'mian'"),
        whole("fonts_not_a_list", kHead + "  main: {}\nfonts: {file: a.ttf}\n", 5,
              "fonts: expected a list of font files"),
        whole("font_without_file", kHead + "  main: {}\nfonts:\n  - {family: Sans}\n", 6,
              "needs 'file'"),
        whole("font_file_missing",
              kHead + "  main: {}\nfonts:\n  - {family: Sans, file: fonts/none.ttf}\n", 6,
              "'fonts/none.ttf' is missing"),
        whole("font_family_empty",
              kHead + "  main: {}\nfonts:\n  - {family: \"\", file: fonts/sans.ttf}\n", 6,
              "the family name is empty"),
        whole("texts_without_fonts", kHead + "  main: {items: [{text: {string: Hello}}]}\n", 1,
              "symbol 'main' shows one) but names no fonts"),
        whole("root_button",
              "stage: {width: 1, height: 1, fps: 1}\nroot: b\nsymbols: {b: {kind: button}}\n", 2,
              "root: 'b' is not a clip; the root must be a clip")),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Symbols, LoaderError,
    ::testing::Values(
        in_main("bad_name", "  main: {}\n  3d: {}\n", 5, "symbols: '3d' is not a name"),
        in_main("twice_in_file", "  main: {}\n  main: {}\n", 5,
                "'main' is given twice (first on line 4)"),
        in_main("not_a_map", "  main: 5\n", 4, "symbol 'main': expected a map, got '5'"),
        in_main("frames_zero", "  main: {frames: 0}\n", 4,
                "symbol 'main': frames: 0 is outside 1..100000"),
        in_main("frames_many", "  main: {frames: 100001}\n", 4,
                "frames: 100001 is outside 1..100000"),
        in_main("frames_fraction", "  main: {frames: 2.5}\n", 4,
                "frames: expected a whole number, got '2.5'"),
        in_main("kind", "  main: {kind: movie}\n", 4,
                "kind: expected clip, button, text, input or slider, got 'movie'"),
        in_main("class_name", "  main: {class: \"my class\"}\n", 4,
                "class: 'my class' is not a name"),
        in_main("typo_key", "  main: {lables: {a: 1}}\n", 4,
                "unknown key 'lables' (did you mean 'labels'?)"),
        in_main("label_outside",
                "  main: {}\n  txtcon:\n    frames: 384\n    labels:\n      l1: 1\n      l2: 400\n",
                9, "symbol 'txtcon': label 'l2' on frame 400 is outside frames 1..384"),
        in_main("labels_share_frame", "  main:\n    frames: 9\n    labels: {a: 5, b: 5}\n", 6,
                "labels 'a' and 'b' are both on frame 5"),
        in_main("label_twice", "  main:\n    labels:\n      a: 1\n      a: 1\n", 7,
                "labels: 'a' is given twice"),
        in_main("label_name", "  main:\n    labels: {\"s 1\": 1}\n", 5,
                "labels: 's 1' is not a name"),
        in_main("sound_missing", "  main: {sound: {file: audio/x.ogg}}\n", 4,
                "sound: file: 'audio/x.ogg' is missing"),
        in_main("sound_unplayable", "  main: {sound: {file: audio/bad.ogg}}\n", 4,
                "'audio/bad.ogg' cannot be played: the rate is 22050 Hz, not 44100 Hz"),
        in_main("sound_from", "  main: {frames: 5, sound: {file: audio/ok.ogg, from: 9}}\n", 4,
                "sound: from: 9 is outside 1..5"),
        in_main("sound_needs_file", "  main: {sound: {from: 1}}\n", 4, "sound: needs 'file'"),
        in_main("sound_on_button",
                "  main: {}\n  b:\n    kind: button\n    sound: {file: audio/ok.ogg}\n", 7,
                "symbol 'b': 'sound' does not apply to a button symbol"),
        in_main("labels_on_input", "  main: {}\n  i: {kind: input, field: {}, labels: {a: 1}}\n", 5,
                "'labels' does not apply to an input symbol"),
        in_main("button_frames", "  main: {}\n  b: {kind: button, frames: 4}\n", 5,
                "a button has 3 frames at most (up, over, down), not 4"),
        in_main("text_needs_field", "  main: {}\n  t: {kind: text}\n", 5,
                "symbol 't': needs 'field'"),
        in_main("slider_needs_slider", "  main: {}\n  s: {kind: slider}\n", 5,
                "symbol 's': needs 'slider'"),
        in_main("max_chars_on_text", "  main: {}\n  t: {kind: text, field: {max_chars: 3}}\n", 5,
                "field: max_chars applies to input fields only"),
        in_main("highlight_on_input",
                "  main: {}\n  i: {kind: input, field: {highlight: '#ff0000'}}\n", 5,
                "field: highlight applies to text fields only"),
        in_main("field_font_empty", "  main: {}\n  t: {kind: text, field: {font: \"\"}}\n", 5,
                "field: font: the font name is empty"),
        in_main("slider_min_max", "  main: {}\n  s: {kind: slider, slider: {min: 5, max: 5}}\n", 5,
                "slider: min 5 is not below max 5"),
        in_main("slider_value", "  main: {}\n  s: {kind: slider, slider: {max: 5, value: 7}}\n", 5,
                "slider: value 7 is outside min..max 0..5"),
        in_main("slider_step", "  main: {}\n  s: {kind: slider, slider: {max: 5, step: 10}}\n", 5,
                "slider: step 10 is larger than the range 0..5"),
        in_main("slider_length", "  main: {}\n  s: {kind: slider, slider: {length: 0}}\n", 5,
                "slider: length: 0 is not above 0"),
        in_main("data_value", "  main:\n    data:\n      k: {a: 1}\n", 6,
                "data: k: expected a text or a list of texts, got a map"),
        in_main("data_list_of_lists", "  main:\n    data:\n      k: [a, [b]]\n", 6,
                "expected a text or a list of texts, got a list"),
        in_main("autoplay_on_button", "  main: {}\n  b: {kind: button, autoplay: false}\n", 5,
                "'autoplay' does not apply to a button symbol"),
        in_main("crop_size", "  main: {crop: {width: 0, height: 5}}\n", 4,
                "crop: width: 0 is not above 0"),
        in_main("crop_needs_height", "  main: {crop: {at: [1, 1], width: 5}}\n", 4,
                "crop: needs 'height'"),
        in_main("bool", "  main: {hand_cursor: yes}\n", 4,
                "hand_cursor: expected true or false, got 'yes'")),
    [](const auto& info) { return std::string(info.param.name); });

// Items of `main` start at line 6.
std::string items(const std::string& list, const std::string& more = "") {
  return "  main:\n    frames: 10\n    items:\n" + list + more;
}

INSTANTIATE_TEST_SUITE_P(
    Items, LoaderError,
    ::testing::Values(
        in_main("not_a_list", "  main: {items: {a: 1}}\n", 4,
                "items: expected a list of items, got a map"),
        in_main("no_content", items("      - {at: [1, 2]}\n"), 7,
                "item 1: needs one of clip, rect, ellipse"),
        in_main("two_contents", items("      - {clip: main, rect: {width: 1, height: 1}}\n"), 7,
                "has both 'clip' and 'rect'; an item places exactly one thing"),
        in_main("frames_outside", items("      - {frames: 5-12, clip: b}\n", "  b: {}\n"), 7,
                "item 1: frames 5-12 are outside the symbol's frames 1..10"),
        in_main("frames_backwards", items("      - {frames: [9, 5], clip: b}\n", "  b: {}\n"), 7,
                "frames 9-5 run backwards"),
        in_main("frames_text", items("      - {frames: a-b, clip: b}\n", "  b: {}\n"), 7,
                "frames: expected a frame N, \"A-B\" or [A, B], got 'a-b'"),
        in_main("frames_zero", items("      - {frames: 0, clip: b}\n", "  b: {}\n"), 7,
                "frames 0 are outside the symbol's frames 1..10"),
        in_main("unknown_symbol", items("      - {clip: bnt}\n", "  btn: {}\n"), 7,
                "item 1: clip: no symbol 'bnt' (did you mean 'btn'?)"),
        in_main("named_drawing", items("      - {name: box, rect: {width: 1, height: 1}}\n"), 7,
                "item 1 'box': a rect is a drawing and has no instance name"),
        in_main("instance_overlap",
                items("      - {name: a, clip: b, frames: 1-6}\n"
                      "      - {name: c, clip: b}\n"
                      "      - {name: a, clip: b, frames: [5, 10]}\n",
                      "  b: {}\n"),
                9,
                "symbol 'main': instance name 'a' is placed on frames 5-10 here and on frames "
                "1-6 at line 7"),
        in_main(
            "key_outside",
            items("      - clip: b\n        frames: 3-8\n        keys: [{frame: 9, alpha: 1}]\n",
                  "  b: {}\n"),
            9, "keys: key on frame 9 is outside the item's frames 3-8"),
        in_main("keys_order",
                items("      - clip: b\n        keys:\n          - {frame: 5, alpha: 1}\n"
                      "          - {frame: 2, alpha: 0}\n",
                      "  b: {}\n"),
                10, "key on frame 2 comes after the key on frame 5"),
        in_main("key_empty", items("      - clip: b\n        keys: [{frame: 2}]\n", "  b: {}\n"), 8,
                "key on frame 2 sets nothing"),
        in_main("key_without_frame",
                items("      - clip: b\n        keys: [{alpha: 1}]\n", "  b: {}\n"), 8,
                "keys: needs 'frame'"),
        in_main("alpha", items("      - {clip: b, alpha: 1.5}\n", "  b: {}\n"), 7,
                "alpha: 1.5 is outside 0..1"),
        in_main("point", items("      - {clip: b, at: [1]}\n", "  b: {}\n"), 7,
                "at: expected a point [x, y], got a list"),
        in_main("nan", items("      - {clip: b, rotation: nan}\n", "  b: {}\n"), 7,
                "rotation: expected a number, got 'nan'"),
        in_main("huge", items("      - {clip: b, at: [1e300, 0]}\n", "  b: {}\n"), 7,
                "at: 1e300 is outside -1000000..1000000"),
        in_main("scale_list", items("      - {clip: b, scale: [1, 2, 3]}\n", "  b: {}\n"), 7,
                "scale: expected a scale factor or [sx, sy], got a list"),
        in_main("rect_width", items("      - rect: {height: 1}\n"), 7,
                "item 1: rect: needs 'width'"),
        in_main("rect_negative", items("      - rect: {width: -5, height: 1}\n"), 7,
                "rect: width: -5 is outside 0..1000000"),
        in_main("rect_typo", items("      - rect: {width: 1, height: 1, radious: 2}\n"), 7,
                "rect: unknown key 'radious' (did you mean 'radius'?)"),
        in_main("ellipse_radius", items("      - ellipse: {width: 1, height: 1, radius: 2}\n"), 7,
                "ellipse: unknown key 'radius'"),
        in_main("polygon_points", items("      - polygon: {points: [[0, 0], [1, 1]]}\n"), 7,
                "polygon: points: has 2 points; expected 3 to 10000"),
        in_main("polygon_point", items("      - polygon: {points: [[0, 0], [1, 1], [2]]}\n"), 7,
                "polygon: points: point 3: expected a point [x, y]"),
        in_main("line_stroke", items("      - line: {points: [[0, 0], [1, 1]]}\n"), 7,
                "line: needs 'stroke'"),
        in_main("image_missing", items("      - image: {file: img/none.png}\n"), 7,
                "image: file: 'img/none.png' is missing"),
        in_main("image_not_png", items("      - image: {file: audio/ok.ogg}\n"), 7,
                "'audio/ok.ogg' is not a PNG file"),
        in_main("image_folder", items("      - image: {file: img}\n"), 7,
                "'img' is a folder, not a file"),
        in_main("image_up", items("      - image: {file: ../x.png}\n"), 7,
                "'../x.png': the path may not leave the bundle folder"),
        in_main("image_absolute", items("      - image: {file: /etc/x.png}\n"), 7,
                "the path must be relative to the bundle folder"),
        in_main("image_backslash", items("      - image: {file: 'img\\ok.png'}\n"), 7,
                "use '/' to separate folders"),
        in_main("text_string", items("      - text: {size: 3}\n"), 7, "text: needs 'string'"),
        in_main("text_size", items("      - text: {string: a, size: 0}\n"), 7,
                "text: size: 0 is not above 0"),
        in_main("text_align", items("      - text: {string: a, align: middle}\n"), 7,
                "align: expected left, center or right, got 'middle'"),
        in_main("inline_field", items("      - {name: f, field: {size: -1}}\n"), 7,
                "item 1 'f': field: size: -1 is not above 0"),
        in_main("inline_slider", items("      - {slider: {min: 1, max: 0}}\n"), 7,
                "item 1: slider: min 1 is not below max 0")),
    [](const auto& info) { return std::string(info.param.name); });

// Builds main -> s1 -> ... -> s`length`, which is `length` + 1 levels, so chain(40) gives the 41
// levels expected below. `length` must be at least 1; with 0, main would point to an s1 that is
// not defined.
std::string chain(int length) {
  std::string text = "  main: {items: [{clip: s1}]}\n";
  // Stops one short of `length`, because the last symbol has no successor. chain(3) writes s1 ->
  // s2 and s2 -> s3 here.
  for (int i = 1; i < length; ++i)
    text += "  s" + std::to_string(i) + ": {items: [{clip: s" + std::to_string(i + 1) + "}]}\n";
  // The empty last symbol ends the chain. Without it the final reference would name an unknown
  // symbol, which is a different mistake from nesting too deep.
  return text + "  s" + std::to_string(length) + ": {}\n";
}

// Ten of each on every level: 10^7 clips in the root's tree.
std::string wide_tree() {
  // The text stays tiny, eight symbols in all, while the tree it describes is huge: 10 + 100 + ...
  // + 10^7 makes 11111110 clips below the root. It is only eight levels deep, well under the limit
  // of 32, so the depth check cannot be what stops it.
  std::string text;
  for (int level = 0; level < 7; ++level) {
    // Level 0 is the root symbol main; the levels after it are w1 to w6, and each one places ten
    // copies of the next.
    text += level == 0 ? "  main: {items: [" : "  w" + std::to_string(level) + ": {items: [";
    // The comma goes before every entry but the first, which keeps the list well formed.
    for (int i = 0; i < 10; ++i)
      text += (i ? ", " : "") + std::string("{clip: w") + std::to_string(level + 1) + "}";
    text += "]}\n";
  }
  // w7 is the leaf the sixth level refers to, and it places nothing.
  return text + "  w7: {}\n";
}

INSTANTIATE_TEST_SUITE_P(
    Structure, LoaderError,
    ::testing::Values(
        in_main("contains_itself", "  main: {items: [{clip: main}]}\n", 4,
                "symbol 'main' contains itself: main -> main"),
        in_main("cycle",
                "  main: {items: [{clip: a}]}\n  a: {items: [{clip: b}]}\n"
                "  b: {items: [{rect: {width: 1, height: 1}}, {clip: c}]}\n"
                "  c: {items: [{clip: a}]}\n",
                7, "symbol 'a' contains itself: a -> b -> c -> a"),
        in_main("too_deep", chain(40), 4,
                "symbol 'main': clips nest 41 levels deep (main -> s1 -> s2 -> s3 -> ... -> s38 "
                "-> s39 -> s40); at most 32 are allowed"),
        in_main("tree_too_large", wide_tree(), 4,
                "the root's clip tree holds more than 1000000 clips")),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kIncludeHead = "stage: {width: 1, height: 1, fps: 1}\nroot: main\n";

INSTANTIATE_TEST_SUITE_P(
    Includes, LoaderError,
    ::testing::Values(
        ErrorCase{"missing",
                  {{"bundle.yaml", kIncludeHead + "include: [parts/x.yaml]\n"}},
                  "bundle.yaml",
                  3,
                  "include: 'parts/x.yaml' is missing"},
        ErrorCase{"twice",
                  {{"bundle.yaml", kIncludeHead + "include: [a.yaml, a.yaml]\n"},
                   {"a.yaml", "symbols: {main: {}}\n"}},
                  "bundle.yaml",
                  3,
                  "include: 'a.yaml' is included twice"},
        ErrorCase{"itself",
                  {{"bundle.yaml", kIncludeHead + "include: [bundle.yaml]\nsymbols: {main: {}}\n"}},
                  "bundle.yaml",
                  3,
                  "'bundle.yaml' is the bundle file itself"},
        ErrorCase{"leaves_folder",
                  {{"bundle.yaml", kIncludeHead + "include: [parts/../../x.yaml]\n"}},
                  "bundle.yaml",
                  3,
                  "include: 'parts/../../x.yaml': the path may not leave the bundle folder"},
        ErrorCase{"folder",
                  {{"bundle.yaml", kIncludeHead + "include: [parts]\n"}, {"parts/a.yaml", ""}},
                  "bundle.yaml",
                  3,
                  "'parts' is a folder, not a file"},
        ErrorCase{"not_a_list",
                  {{"bundle.yaml", kIncludeHead + "include: a.yaml\n"}},
                  "bundle.yaml",
                  3,
                  "include: expected a list of files, got 'a.yaml'"},
        ErrorCase{"nested",
                  {{"bundle.yaml", kIncludeHead + "include: [a.yaml]\n"},
                   {"a.yaml", "include: [b.yaml]\nsymbols: {main: {}}\n"},
                   {"b.yaml", "symbols: {}\n"}},
                  "a.yaml",
                  1,
                  "'include' belongs in bundle.yaml; includes do not nest"},
        ErrorCase{"stage_in_include",
                  {{"bundle.yaml", kIncludeHead + "include: [a.yaml]\n"},
                   {"a.yaml", "stage: {}\nsymbols: {main: {}}\n"}},
                  "a.yaml",
                  1,
                  "'stage' belongs in bundle.yaml; an included file holds symbols only"},
        ErrorCase{"defined_twice",
                  {{"bundle.yaml", kIncludeHead + "include: [a.yaml]\nsymbols:\n  main: {}\n"},
                   {"a.yaml", "symbols:\n  b: {}\n  main: {}\n"}},
                  "a.yaml",
                  3,
                  "symbol 'main' is defined twice (first at bundle.yaml:5)"},
        ErrorCase{
            "error_inside",
            {{"bundle.yaml",
              kIncludeHead + "include: [parts/a.yaml]\nsymbols: {main: {items: [{clip: b}]}}\n"},
             {"parts/a.yaml", "symbols:\n  b:\n    frames: -1\n"}},
            "parts/a.yaml",
            3,
            "symbol 'b': frames: -1 is outside 1..100000"},
        ErrorCase{"yaml_error_inside",
                  {{"bundle.yaml", kIncludeHead + "include: [a.yaml]\nsymbols: {main: {}}\n"},
                   {"a.yaml", "symbols:\n  b: [\n"}},
                  "a.yaml",
                  3,
                  "YAML: "},
        ErrorCase{"no_bundle_file", {{"other.yaml", ""}}, "bundle.yaml", 0, "the file is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading goes on after a mistake, so an author sees several at once. The four here come from
// different areas, namely the stage, a label, a reference and a colour, and must still come out by
// line number.
TEST(LoaderErrors, AllProblemsAreReportedInOrder) {
  const auto result = testing::load_text(
      "stage: {width: 320, height: 240, fps: 0}\n"
      "root: main\n"
      "symbols:\n"
      "  main:\n"
      "    frames: 4\n"
      "    labels: {go: 7}\n"
      "    items:\n"
      "      - {clip: nothing}\n"
      "      - rect: {width: 1, height: 1, fill: red}\n");
  ASSERT_FALSE(result.ok());
  std::vector<std::string> lines;
  // to_string() puts file and line before the message, so one comparison covers all three.
  for (const auto& p : result.problems) lines.push_back(p.to_string());
  // Compares the complete list, unlike the table cases above: an extra, missing or misplaced
  // problem fails the test.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "bundle.yaml:1: stage: fps: 0 is outside 1..120",
                       "bundle.yaml:6: symbol 'main': label 'go' on frame 7 is outside frames 1..4",
                       "bundle.yaml:8: symbol 'main': item 1: clip: no symbol 'nothing'",
                       "bundle.yaml:9: symbol 'main': item 2: rect: fill: expected a colour "
                       "\"#rrggbb\" or \"#rrggbbaa\", got 'red'",
                   }));
}

// Guards the cap on reported problems, which keeps a badly broken bundle from flooding the output.
TEST(LoaderErrors, ManyProblemsAreCutShort) {
  std::string text = kHead + "  main: {}\n";
  // `frames: 0` is out of range, so each of the 300 symbols contributes one problem, far more than
  // the cap lets through.
  for (int i = 0; i < 300; ++i) text += "  s" + std::to_string(i) + ": {frames: 0}\n";
  const auto result = testing::load_text(text);
  // 100 real problems and one closing notice. This has to be an ASSERT, because calling back() on
  // an empty list is undefined.
  ASSERT_EQ(result.problems.size(), 101u);
  // The notice belongs to no place in the bundle, so its text comes without a file and line in
  // front.
  EXPECT_EQ(result.problems.back().to_string(), "more problems follow; fix the ones above first");
}

// A missing file is one mistake even when many items use it. Repeating it for each use would bury
// other problems and use up the cap.
TEST(LoaderErrors, ABrokenImageIsReportedOnceHoweverOftenUsed) {
  std::string text = kHead + "  main:\n    items:\n";
  for (int i = 0; i < 5; ++i) text += "      - image: {file: img/none.png}\n";
  const auto result = testing::load_text(text);
  ASSERT_EQ(result.problems.size(), 1u);
  // The single report points at the first use.
  EXPECT_EQ(result.problems[0].line, 6);
}

// Calls load_bundle() directly, because the text helpers supply a bundle and here the folder
// itself must be absent.
TEST(LoaderErrors, MissingFolder) {
  const auto result = load_bundle(testing::fixture("bundles/no_such_bundle"));
  ASSERT_EQ(result.problems.size(), 1u);
  // Searches from the last part of the path onwards, since the folders in front of it depend on
  // where the tests run.
  EXPECT_NE(result.problems[0].message.find("no_such_bundle' does not exist"), std::string::npos);
}

// A link inside the bundle that leads out of it is refused like a '..' path.
TEST(LoaderErrors, LinkOutOfTheBundle) {
  namespace fs = std::filesystem;
  // The test needs a real folder on disk, as only there can a symbolic link exist.
  const fs::path root = course_testing::private_temp_path("bundle_link_test");
  // Clears what an aborted earlier run may have left; create_symlink() throws if the link is
  // already there. Removing a folder that does not exist is no error.
  fs::remove_all(root);
  // The bundle is a subfolder of `root`, which leaves room beside it for a file that is outside
  // the bundle but still inside the test's own folder.
  fs::create_directories(root / "bundle");
  // The link's target exists and starts like a PNG, so the refusal can only come from where it is,
  // not from a missing or unreadable image. The unnamed stream is closed at the end of the
  // statement, so the content is on disk before loading starts.
  std::ofstream(root / "outside.png") << testing::png_header();
  std::ofstream(root / "bundle" / "bundle.yaml")
      << kHead << "  main: {items: [{image: {file: out.png}}]}\n";
  // `out.png` contains no '..' and looks like an ordinary file of the bundle; a check of the
  // written path alone would accept it. The link has to be followed to see where it ends.
  fs::create_symlink(root / "outside.png", root / "bundle" / "out.png");
  const auto result = load_bundle(root / "bundle");
  // Cleans up before the assertions, because a failing ASSERT returns at once and would leave the
  // folder behind.
  fs::remove_all(root);
  ASSERT_EQ(result.problems.size(), 1u);
  // Pins the whole text, including the name as written in the bundle and not the target's path.
  EXPECT_EQ(result.problems[0].to_string(),
            "bundle.yaml:4: symbol 'main': item 1: image: file: 'out.png' leads out of the "
            "bundle folder");
}

}  // namespace
}  // namespace bundle
