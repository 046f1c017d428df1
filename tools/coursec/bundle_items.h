#pragma once

// Small builders of bundle items (docs/bundle-format.md) for the generated symbols: texts,
// rectangles, ellipses, polygons and lines placed on a range of frames.

#include <yaml-cpp/yaml.h>

#include <string>
#include <utility>
#include <vector>

namespace coursec {

// Frames first..last of the symbol; 0 for all of them.
struct FrameSpan {
  int first = 0, last = 0;
  static FrameSpan all() { return {}; }
  static FrameSpan only(int frame) { return {frame, frame}; }
};

struct TextStyleSpec {
  double size = 20;
  std::string color = "#000000";
  bool bold = false;
  double width = 0;  // wrap width; 0: no wrapping
  std::string align = "left";
};

struct ShapeSpec {
  double width = 0, height = 0, radius = 0;
  std::string fill, stroke;
  double stroke_width = 0;

  // A filled shape without an outline.
  static ShapeSpec filled(double width, double height, double radius, std::string fill) {
    ShapeSpec s;
    s.width = width;
    s.height = height;
    s.radius = radius;
    s.fill = std::move(fill);
    return s;
  }
};

using Points = std::vector<std::pair<double, double>>;

YAML::Node text_item(FrameSpan frames, double x, double y, const std::string& string,
                     const TextStyleSpec& style);
YAML::Node rect_item(FrameSpan frames, double x, double y, const ShapeSpec& shape);
YAML::Node ellipse_item(FrameSpan frames, double x, double y, const ShapeSpec& shape);
YAML::Node polygon_item(FrameSpan frames, const Points& points, const std::string& fill,
                        const std::string& stroke = {}, double stroke_width = 0);
YAML::Node line_item(FrameSpan frames, const Points& points, const std::string& stroke,
                     double stroke_width);
YAML::Node image_item(FrameSpan frames, double x, double y, const std::string& file, double width,
                      double height);

}  // namespace coursec
