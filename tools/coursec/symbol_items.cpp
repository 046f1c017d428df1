/*
 * Turns plain structs and numbers into yaml-cpp nodes for bundle items. Each item builder fills an
 * outer map with the frames and, where it takes one, the position, then puts a flow-style map
 * under the key that names the item's kind. Optional keys are left out when they hold their
 * default, which keeps the generated files short. `measure` stands apart: it builds no node but
 * asks the course's text layout for a size.
 */
#include "symbol_items.h"

#include "bundle_fonts.h"

namespace coursec {

YAML::Node flow_seq(std::initializer_list<double> values) {
  YAML::Node n(YAML::NodeType::Sequence);
  for (double v : values) n.push_back(v);
  n.SetStyle(YAML::EmitterStyle::Flow);
  return n;
}

YAML::Node seq(std::initializer_list<YAML::Node> nodes) {
  YAML::Node s(YAML::NodeType::Sequence);
  for (const auto& n : nodes) s.push_back(n);
  return s;
}

namespace {

// Expects both ends set: {5, 5} gives `frames: 5`, {5, 9} gives `frames: [5, 9]`, and a default
// `Frames` adds no key.
void set_frames(YAML::Node& item, Frames f) {
  if (f.first <= 0) return;
  item["frames"] =
      f.first == f.last ? YAML::Node(f.first) : flow_seq({double(f.first), double(f.last)});
}

// Both levels are flow style, so a two-point list comes out as [[0, 0], [10, 5]] on one line.
YAML::Node points_of(const std::vector<std::pair<double, double>>& points) {
  YAML::Node pts(YAML::NodeType::Sequence);
  for (auto [x, y] : points) pts.push_back(flow_seq({x, y}));
  pts.SetStyle(YAML::EmitterStyle::Flow);
  return pts;
}

}  // namespace

YAML::Node keys_of(const std::vector<Key>& keys) {
  YAML::Node list(YAML::NodeType::Sequence);
  for (const Key& k : keys) {
    YAML::Node key;
    key["frame"] = k.frame;
    // 0 is a real alpha, fully transparent, so absence is marked by a negative value.
    if (k.alpha >= 0) key["alpha"] = k.alpha;
    // The flag is needed because (0, 0) is a valid position and can't stand for "no move".
    if (k.move) key["at"] = flow_seq({k.x, k.y});
    key.SetStyle(YAML::EmitterStyle::Flow);
    list.push_back(key);
  }
  return list;
}

YAML::Node text_item(Frames frames, double x, double y, const Text& t) {
  YAML::Node item;
  set_frames(item, frames);
  item["at"] = flow_seq({x, y});
  YAML::Node text;
  text["string"] = t.string;
  text["size"] = t.size;
  text["color"] = t.color;
  if (t.bold) text["bold"] = true;
  if (t.italic) text["italic"] = true;
  if (t.width > 0) text["width"] = t.width;
  // Wrapped in a string so that the characters are compared, not the pointers.
  if (std::string(t.align) != "left") text["align"] = t.align;
  if (t.highlight) text["highlight"] = t.highlight;
  text.SetStyle(YAML::EmitterStyle::Flow);
  item["text"] = text;
  return item;
}

render::TextLayouts::Size measure(const Text& t) {
  scene::TextStyle style;
  style.size = t.size;
  style.bold = t.bold;
  style.italic = t.italic;
  // Measuring needs to know whether highlighting is on, not its colour, so a fixed one will do.
  // `align` is not passed on at all.
  if (t.highlight) style.highlight = scene::Color{0, 0, 0, 255};
  return course_text().measure(style, t.string, t.width);
}

YAML::Node shape_item(const char* kind, Frames frames, double x, double y, const Box& b) {
  YAML::Node item;
  set_frames(item, frames);
  item["at"] = flow_seq({x, y});
  YAML::Node s;
  s["width"] = b.width;
  s["height"] = b.height;
  if (b.radius > 0) s["radius"] = b.radius;
  if (!b.fill.empty()) s["fill"] = b.fill;
  // A stroke width without a stroke colour is dropped.
  if (!b.stroke.empty()) {
    s["stroke"] = b.stroke;
    s["stroke_width"] = b.stroke_width;
  }
  s.SetStyle(YAML::EmitterStyle::Flow);
  item[kind] = s;
  return item;
}

YAML::Node polygon_item(Frames frames, const std::vector<std::pair<double, double>>& points,
                        const char* fill, const char* stroke, double stroke_width) {
  YAML::Node item;
  set_frames(item, frames);
  YAML::Node poly;
  poly["points"] = points_of(points);
  // Written unconditionally, so `fill` must not be null; only `stroke` may be.
  poly["fill"] = fill;
  if (stroke) {
    poly["stroke"] = stroke;
    poly["stroke_width"] = stroke_width;
  }
  poly.SetStyle(YAML::EmitterStyle::Flow);
  item["polygon"] = poly;
  return item;
}

YAML::Node line_item(const std::vector<std::pair<double, double>>& points, const char* stroke,
                     double width, Frames frames) {
  YAML::Node l;
  l["points"] = points_of(points);
  l["stroke"] = stroke;
  l["stroke_width"] = width;
  l.SetStyle(YAML::EmitterStyle::Flow);
  YAML::Node item;
  set_frames(item, frames);
  item["line"] = l;
  return item;
}

YAML::Node image_item(Frames frames, double x, double y, const std::string& file, double width,
                      double height) {
  YAML::Node item;
  set_frames(item, frames);
  item["at"] = flow_seq({x, y});
  YAML::Node image;
  image["file"] = file;
  image["width"] = width;
  image["height"] = height;
  image.SetStyle(YAML::EmitterStyle::Flow);
  item["image"] = image;
  return item;
}

YAML::Node clip_item(const std::string& name, const std::string& symbol, Frames frames, double x,
                     double y) {
  YAML::Node item;
  if (!name.empty()) item["name"] = name;
  item["clip"] = symbol;
  set_frames(item, frames);
  item["at"] = flow_seq({x, y});
  return item;
}

}  // namespace coursec
