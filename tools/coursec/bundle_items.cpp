/*
 * Builds YAML nodes for single drawn items. The public builders start from a shared placement node
 * that holds frames and position, then hang one keyed child on it that describes what is drawn.
 * Many values that equal a default are left out, which keeps the generated text short, and flow
 * style puts small maps and number lists on one line.
 */
#include "bundle_items.h"

namespace coursec {

namespace {

YAML::Node flow_pair(double a, double b) {
  YAML::Node n(YAML::NodeType::Sequence);
  n.push_back(a);
  n.push_back(b);
  n.SetStyle(YAML::EmitterStyle::Flow);
  return n;
}

// A first frame of 0 means all frames and writes no "frames" key. Frames 3 to 3 give `frames: 3`,
// and 2 to 5 give `frames: [2, 5]`. The position is left out only when both x and y are 0.
YAML::Node placed(FrameSpan frames, double x, double y) {
  YAML::Node item;
  if (frames.first > 0) {
    if (frames.first == frames.last)
      item["frames"] = frames.first;
    else
      item["frames"] = flow_pair(frames.first, frames.last);
  }
  if (x != 0 || y != 0) item["at"] = flow_pair(x, y);
  return item;
}

YAML::Node shape_of(const ShapeSpec& s) {
  YAML::Node n;
  n["width"] = s.width;
  n["height"] = s.height;
  if (s.radius > 0) n["radius"] = s.radius;
  if (!s.fill.empty()) n["fill"] = s.fill;
  // A stroke width without a stroke colour is dropped, since the two are written together or not
  // at all.
  if (!s.stroke.empty()) {
    n["stroke"] = s.stroke;
    n["stroke_width"] = s.stroke_width;
  }
  n.SetStyle(YAML::EmitterStyle::Flow);
  return n;
}

YAML::Node points_of(const Points& points) {
  YAML::Node n(YAML::NodeType::Sequence);
  for (const auto& [x, y] : points) n.push_back(flow_pair(x, y));
  n.SetStyle(YAML::EmitterStyle::Flow);
  return n;
}

}  // namespace

YAML::Node text_item(FrameSpan frames, double x, double y, const std::string& string,
                     const TextStyleSpec& style) {
  YAML::Node item = placed(frames, x, y);
  YAML::Node text;
  text["string"] = string;
  text["size"] = style.size;
  text["color"] = style.color;
  if (style.bold) text["bold"] = true;
  // A width of 0 means no wrapping and is expressed by the key's absence.
  if (style.width > 0) text["width"] = style.width;
  if (style.align != "left") text["align"] = style.align;
  text.SetStyle(YAML::EmitterStyle::Flow);
  item["text"] = text;
  return item;
}

YAML::Node rect_item(FrameSpan frames, double x, double y, const ShapeSpec& shape) {
  YAML::Node item = placed(frames, x, y);
  item["rect"] = shape_of(shape);
  return item;
}

YAML::Node ellipse_item(FrameSpan frames, double x, double y, const ShapeSpec& shape) {
  YAML::Node item = placed(frames, x, y);
  item["ellipse"] = shape_of(shape);
  return item;
}

YAML::Node polygon_item(FrameSpan frames, const Points& points, const std::string& fill,
                        const std::string& stroke, double stroke_width) {
  // Polygons have no position of their own: the points carry the whole placement, so no "at" is
  // written.
  YAML::Node item = placed(frames, 0, 0);
  YAML::Node polygon;
  polygon["points"] = points_of(points);
  if (!fill.empty()) polygon["fill"] = fill;
  if (!stroke.empty()) {
    polygon["stroke"] = stroke;
    polygon["stroke_width"] = stroke_width;
  }
  item["polygon"] = polygon;
  return item;
}

YAML::Node line_item(FrameSpan frames, const Points& points, const std::string& stroke,
                     double stroke_width) {
  YAML::Node item = placed(frames, 0, 0);
  YAML::Node line;
  line["points"] = points_of(points);
  // Unlike a polygon's outline, the stroke is written even when empty, as a line has no fill to
  // show instead.
  line["stroke"] = stroke;
  line["stroke_width"] = stroke_width;
  item["line"] = line;
  return item;
}

YAML::Node image_item(FrameSpan frames, double x, double y, const std::string& file, double width,
                      double height) {
  YAML::Node item = placed(frames, x, y);
  YAML::Node image;
  image["file"] = file;
  // Both sizes are written as given, without reading the image file.
  image["width"] = width;
  image["height"] = height;
  image.SetStyle(YAML::EmitterStyle::Flow);
  item["image"] = image;
  return item;
}

}  // namespace coursec
