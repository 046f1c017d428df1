/*
 * Turns one map of the bundle's YAML into a scene placement. read_item finds the one content key,
 * reads the settings that all items share, and passes the content key's value to the reader for
 * its kind. Clips, fields, inputs and sliders end as an index into the library's symbols, while
 * drawings are stored in the placement as a Visual. Problems are reported through the Context and
 * reading goes on with defaults, so one pass can report several mistakes in an item.
 */
#include "bundle/item_reader.h"

#include <array>

#include "bundle/control_reader.h"
#include "bundle/limits.h"
#include "bundle/node_reader.h"
#include "bundle/scalars.h"

namespace bundle {

namespace {

using Kind = YamlNode::Kind;
// The upper bound for sizes and stroke widths, and the bound on either side for rotations.
constexpr double kMax = limits::kMaxCoordinate;

// What an item places; exactly one of these keys.
constexpr auto kContentKeys = std::to_array<std::string_view>(
    {"clip", "rect", "ellipse", "polygon", "line", "image", "text", "field", "input", "slider"});

std::string range_of_parent(const scene::SymbolDef& parent) {
  return "1.." + std::to_string(parent.frame_count);
}

// N, "A-B" or [A, B]; checked against the parent's frames.
std::optional<scene::FrameRange> read_frames(Context& cx, const YamlNode& node,
                                             const scene::SymbolDef& parent) {
  // Kept as long long until the checks below have passed, so a huge number is reported instead of
  // being cut down to an int.
  std::optional<std::pair<long long, long long>> span;
  if (node.kind == Kind::Scalar) {
    // A quoted scalar is not tried as a single integer; it goes to parse_frame_span, as does bare
    // text that is no integer.
    const auto single = node.plain ? parse_integer(node.text) : std::nullopt;
    if (single)
      span = std::pair{*single, *single};
    else
      span = parse_frame_span(node.text);
  } else if (node.kind == Kind::Sequence && node.items.size() == 2) {
    Context::Scope scope(cx, "frames");
    const auto first = read_int(cx, *node.items[0], 1, limits::kMaxFrames);
    const auto last = read_int(cx, *node.items[1], 1, limits::kMaxFrames);
    // Returning here keeps the general message below from being added for a list whose ends could
    // not be read.
    if (!first || !last) return std::nullopt;
    span = std::pair{*first, *last};
  }
  // Still empty for a map, for a list without exactly two items, and for text that neither parser
  // took.
  if (!span) {
    cx.error(node, "frames: expected a frame N, \"A-B\" or [A, B], got " + describe(node));
    return std::nullopt;
  }
  const auto [first, last] = *span;
  const std::string text =
      first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
  // With the order settled first, the next check needs only the lower bound of the first frame and
  // the upper bound of the last. In a symbol of 10 frames, 3-12 passes here and is then reported
  // as outside 1..10.
  if (first > last) {
    cx.error(node, "frames " + text + " run backwards");
    return std::nullopt;
  }
  if (first < 1 || last > parent.frame_count) {
    cx.error(node,
             "frames " + text + " are outside the symbol's frames " + range_of_parent(parent));
    return std::nullopt;
  }
  return scene::FrameRange{static_cast<int>(first), static_cast<int>(last)};
}

// Keeps only the keys without a frame problem, in strictly rising frame order. A refused key is
// not remembered: in an item on frames 5-9 with keys on 5, 12 and 7, the 12 is reported, and 7 is
// then compared with 5 and kept.
std::vector<scene::KeyFrame> read_keys(Context& cx, const YamlNode& node,
                                       const scene::FrameRange& range) {
  std::vector<scene::KeyFrame> keys;
  if (node.kind != Kind::Sequence) {
    cx.error(node, "keys: expected a list of keys, got " + describe(node));
    return keys;
  }
  for (const YamlNode* entry : node.items) {
    Context::Scope scope(cx, "keys");
    MapReader map(cx, *entry, {"frame", "at", "scale", "rotation", "alpha"});
    if (!map.is_map()) continue;
    const YamlNode* frame_node = map.require("frame");
    // This bound is the general one for frames; the item's own range is checked below, where the
    // message can name it.
    const auto frame = map.integer("frame", 1, limits::kMaxFrames);
    if (!frame_node || !frame) continue;
    scene::KeyFrame key;
    key.frame = *frame;
    key.at = map.point("at");
    if (auto scale = map.scale("scale")) {
      key.scale_x = scale->first;
      key.scale_y = scale->second;
    }
    key.rotation = map.number("rotation", -kMax, kMax);
    key.alpha = map.number("alpha", 0, 1);
    const std::string on = "key on frame " + std::to_string(key.frame);
    // One message at most comes from this chain, and a key reaches the list only when every test
    // has passed. A second key on the same frame is refused as out of order.
    if (!range.contains(key.frame))
      cx.error(*frame_node, on + " is outside the item's frames " + frame_range_text(range));
    else if (!keys.empty() && key.frame <= keys.back().frame)
      cx.error(*frame_node, on + " comes after the key on frame " +
                                std::to_string(keys.back().frame) + "; keys go in frame order");
    else if (map.find("at") == nullptr && !map.has("scale") && !map.has("rotation") &&
             !map.has("alpha"))
      cx.error(*entry, on + " sets nothing (at, scale, rotation or alpha)");
    else
      keys.push_back(key);
  }
  return keys;
}

void read_stroke(MapReader& map, scene::Shape& shape) {
  shape.stroke = map.color("stroke");
  // Without a stroke_width the shape keeps the width it was built with.
  if (auto width = map.number("stroke_width", 0, kMax)) shape.stroke_width = *width;
}

// Leaves visual.kind at its default, unlike read_image and read_text, which set theirs. The last
// branch takes every kind not named before it, so a new kind of shape needs its own branch; today
// read_item sends only line there.
scene::Visual read_shape(Context& cx, std::string_view kind, const YamlNode& node) {
  scene::Visual visual;
  scene::Shape& shape = visual.shape;
  Context::Scope scope(cx, std::string(kind));
  if (kind == "rect" || kind == "ellipse") {
    // Only a rect's list of keys has radius, as an ellipse has no corners to round.
    MapReader map(cx, node,
                  kind == "rect"
                      ? std::initializer_list<std::string_view>{"width", "height", "radius", "fill",
                                                                "stroke", "stroke_width"}
                      : std::initializer_list<std::string_view>{"width", "height", "fill", "stroke",
                                                                "stroke_width"});
    shape.kind = kind == "rect" ? scene::ShapeKind::Rect : scene::ShapeKind::Ellipse;
    map.require("width");
    map.require("height");
    if (auto w = map.number("width", 0, kMax)) shape.width = *w;
    if (auto h = map.number("height", 0, kMax)) shape.height = *h;
    if (auto r = map.number("radius", 0, kMax)) shape.corner_radius = *r;
    shape.fill = map.color("fill");
    read_stroke(map, shape);
  } else if (kind == "polygon") {
    MapReader map(cx, node, {"points", "fill", "stroke", "stroke_width"});
    shape.kind = scene::ShapeKind::Polygon;
    if (const YamlNode* points = map.require("points")) {
      Context::Scope points_scope(cx, "points");
      if (auto p = read_points(cx, *points, 3)) shape.points = std::move(*p);
    }
    shape.fill = map.color("fill");
    read_stroke(map, shape);
  } else {
    MapReader map(cx, node, {"points", "stroke", "stroke_width"});
    shape.kind = scene::ShapeKind::Line;
    if (const YamlNode* points = map.require("points")) {
      Context::Scope points_scope(cx, "points");
      if (auto p = read_points(cx, *points, 2)) shape.points = std::move(*p);
    }
    // A line has no fill, so without a stroke there would be nothing to draw.
    map.require("stroke");
    read_stroke(map, shape);
  }
  return visual;
}

scene::Visual read_image(Context& cx, ReadState& state, const YamlNode& node) {
  scene::Visual visual;
  visual.kind = scene::Visual::Kind::Image;
  Context::Scope scope(cx, "image");
  MapReader map(cx, node, {"file", "width", "height"});
  // Read before the file but applied after it, since the image's own size is filled in first and a
  // given size must win.
  const auto width = map.number("width", 0, kMax);
  const auto height = map.number("height", 0, kMax);
  if (const YamlNode* file = map.require("file")) {
    Context::Scope file_scope(cx, "file");
    if (auto path = read_path(cx, *file)) {
      // The path is kept even when the image itself cannot be had, in which case only a given
      // width or height sets the size.
      visual.image = *path;
      if (auto image = state.assets.image(cx, *file, *path)) {
        visual.image_file = image->file;
        visual.image_width = image->size.x;
        visual.image_height = image->size.y;
      }
    }
  }
  // Each side is replaced on its own and the proportions are not kept: a 200 by 100 image with
  // width 50 and no height is placed at 50 by 100.
  if (width) visual.image_width = *width;
  if (height) visual.image_height = *height;
  return visual;
}

scene::Visual read_text(Context& cx, const YamlNode& node) {
  scene::Visual visual;
  visual.kind = scene::Visual::Kind::Text;
  Context::Scope scope(cx, "text");
  MapReader map(
      cx, node,
      {"string", "font", "size", "color", "bold", "italic", "align", "width", "highlight"});
  map.require("string");
  if (auto text = map.string("string")) visual.text = *text;
  read_text_style(map, visual.style);
  visual.style.highlight = map.color("highlight");
  if (auto width = map.number("width", 0, kMax)) visual.style.width = *width;
  return visual;
}

// An inline field, input or slider: a symbol of its own, named so that no authored name can
// take it.
int add_inline_symbol(Context& cx, ReadState& state, const scene::SymbolDef& parent, int number,
                      std::string_view kind, const YamlNode& node) {
  scene::SymbolDef def;
  // Item 3 of the symbol menu becomes @menu/item3. The item's number keeps the names apart within
  // one parent, and the parent's name keeps them apart between parents.
  def.name = "@" + parent.name + "/item" + std::to_string(number);
  def.where = {cx.file(), node.line};
  Context::Scope scope(cx, std::string(kind));
  if (kind == "slider") {
    def.kind = scene::SymbolKind::Slider;
    def.slider = read_slider(cx, node);
  } else {
    const bool input = kind == "input";
    def.kind = input ? scene::SymbolKind::Input : scene::SymbolKind::Text;
    def.field = read_field(cx, node, input);
  }
  // Growing the vector may move its elements, so no reference to a symbol in it may be used after
  // this call; parent is last read above, for the name. The symbol is added even if its body had
  // problems, so the index returned is valid.
  state.library.symbols.push_back(std::move(def));
  return static_cast<int>(state.library.symbols.size()) - 1;
}

// Gives the symbol's index, or -1 when the name is malformed or unknown, and that -1 is what the
// placement then holds.
int find_symbol(Context& cx, ReadState& state, const YamlNode& node) {
  Context::Scope scope(cx, "clip");
  const auto name = read_name(cx, node);
  if (!name) return -1;
  const int index = state.find(*name);
  if (index >= 0) return index;
  std::string message = "no symbol '" + *name + "'";
  // A guess costs a look at every name; a few guesses in a bundle of normal size are cheap.
  if (!cx.problems().full() && state.symbol_names.size() <= 20000) {
    const std::string guess = closest_match(*name, state.symbol_names);
    if (!guess.empty()) message += " (did you mean '" + guess + "'?)";
  }
  cx.error(node, message);
  return -1;
}

}  // namespace

std::string frame_range_text(const scene::FrameRange& range) {
  if (range.first == range.last) return std::to_string(range.first);
  return std::to_string(range.first) + "-" + std::to_string(range.last);
}

std::optional<scene::Placement> read_item(Context& cx, ReadState& state,
                                          const scene::SymbolDef& parent, int number,
                                          const YamlNode& node) {
  MapReader map(cx, node,
                {"name", "frames", "at", "scale", "rotation", "alpha", "keys", "clip", "rect",
                 "ellipse", "polygon", "line", "image", "text", "field", "input", "slider"});
  if (!map.is_map()) return std::nullopt;
  scene::Placement item;
  item.where = {cx.file(), node.line};
  // The default is the parent's whole length, which also stands when frames is given but cannot be
  // used.
  item.frames = {1, parent.frame_count};

  // Filled in the order of kContentKeys, not that of the file: an item with text written before
  // clip is reported as having both 'clip' and 'text', and is read on as a clip.
  std::vector<std::string_view> contents;
  for (const auto key : kContentKeys)
    if (map.has(key)) contents.push_back(key);
  if (contents.empty()) {
    cx.error(node,
             "needs one of clip, rect, ellipse, polygon, line, image, text, field, input "
             "or slider");
  } else if (contents.size() > 1) {
    cx.error(node, "has both '" + std::string(contents[0]) + "' and '" + std::string(contents[1]) +
                       "'; an item places exactly one thing");
  }
  const std::string_view content = contents.empty() ? "" : contents[0];
  // True for the contents that become a symbol in the library; only these can carry an instance
  // name.
  const bool is_clip =
      content == "clip" || content == "field" || content == "input" || content == "slider";

  if (const YamlNode* name = map.find("name")) {
    if (auto n = map.name("name")) item.instance_name = *n;
    // An item without content has already been reported, so its name draws no second message.
    if (!content.empty() && !is_clip)
      cx.error(*name, "a " + std::string(content) +
                          " is a drawing and has no instance name; only clips, fields and "
                          "sliders do");
  }
  if (const YamlNode* frames = map.find("frames"))
    if (auto range = read_frames(cx, *frames, parent)) item.frames = *range;
  // Each setting below is written only when it was read, so a missing or bad one leaves the
  // placement's default.
  if (auto at = map.point("at")) {
    item.transform.x = at->x;
    item.transform.y = at->y;
  }
  if (auto scale = map.scale("scale")) {
    item.transform.scale_x = scale->first;
    item.transform.scale_y = scale->second;
  }
  if (auto rotation = map.number("rotation", -kMax, kMax)) item.transform.rotation = *rotation;
  if (auto alpha = map.number("alpha", 0, 1)) item.transform.alpha = *alpha;
  // Must come after frames, because each key is checked against the item's final range.
  if (const YamlNode* keys = map.find("keys")) item.keys = read_keys(cx, *keys, item.frames);

  // The problem is already reported, and the placement goes back with its shared settings but no
  // content.
  if (content.empty()) return item;
  // The content key was found in the map above, so there is a node to refer to here.
  const YamlNode& body = *map.find(content);
  if (content == "clip")
    item.symbol = find_symbol(cx, state, body);
  else if (content == "field" || content == "input" || content == "slider")
    item.symbol = add_inline_symbol(cx, state, parent, number, content, body);
  else if (content == "image")
    item.visual = read_image(cx, state, body);
  else if (content == "text")
    item.visual = read_text(cx, body);
  else
    item.visual = read_shape(cx, content, body);
  return item;
}

}  // namespace bundle
