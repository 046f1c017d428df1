#pragma once

// Small builders of bundle items for the generated symbols (docs/bundle-format.md, "Items"):
// texts, shapes, images, placed clips and their keys, as yaml-cpp nodes in the bundle's own keys,
// and the size a text takes as the app draws it.

#include <yaml-cpp/yaml.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "render/text_layouts.h"

namespace coursec {

// The ink of body text on the course's white and light cards.
inline constexpr const char* kInk = "#2d3a40";

// The text of a generated bundle file that holds `symbols`, under `comment` (where they come
// from).
std::string symbols_file(const YAML::Node& symbols, const char* comment);

YAML::Node flow_seq(std::initializer_list<double> values);
YAML::Node seq(std::initializer_list<YAML::Node> nodes);

// `frames` of an item: one frame, or a range. A first frame of 0 leaves the key out (all of
// the symbol's frames).
struct Frames {
  int first = 0, last = 0;
};

// A key of an item's simple animation: alpha when at least 0, and a move when `move`.
struct Key {
  int frame;
  double alpha = -1;
  double x = 0, y = 0;
  bool move = false;
};
YAML::Node keys_of(const std::vector<Key>& keys);

struct Text {
  std::string string;
  double size = 20;
  const char* color = kInk;
  bool bold = false;
  double width = 0;  // the wrap width; 0: no wrapping
  const char* align = "left";
  const char* highlight = nullptr;  // the colour of the spans between ** and **, if any
  bool italic = false;
};
YAML::Node text_item(Frames frames, double x, double y, const Text& t);

// The size `t` takes as the app draws it.
render::TextLayouts::Size measure(const Text& t);

struct Box {
  double width, height, radius = 0;
  std::string fill{}, stroke{};
  double stroke_width = 0;
};
// A `kind` ("rect" or "ellipse") item.
YAML::Node shape_item(const char* kind, Frames frames, double x, double y, const Box& b);
YAML::Node polygon_item(Frames frames, const std::vector<std::pair<double, double>>& points,
                        const char* fill, const char* stroke = nullptr, double stroke_width = 0);
YAML::Node line_item(const std::vector<std::pair<double, double>>& points, const char* stroke,
                     double width, Frames frames = {});
// A text field ("field") or an input field ("input") named `name`, `width` x `height`.
struct Field {
  double size = 20;
  const char* color = kInk;
  bool bold = false;
  double width = 0, height = 0;
  const char* align = "left";
  const char* background = nullptr;
  const char* border = nullptr;
  int max_chars = 0;  // input fields only; 0: no limit
};
YAML::Node field_item(const char* kind, const std::string& name, Frames frames, double x, double y,
                      const Field& f);
// An image file of the bundle drawn at `width` x `height`.
YAML::Node image_item(Frames frames, double x, double y, const std::string& file, double width,
                      double height);
// A placement of `symbol`, named `name` unless that is empty.
YAML::Node clip_item(const std::string& name, const std::string& symbol, Frames frames, double x,
                     double y);

}  // namespace coursec
