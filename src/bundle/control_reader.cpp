/*
 * Reads text styles, text and input fields and sliders from YAML maps into scene definitions. A
 * value that is missing or unusable leaves the definition's default in place, and reading goes on,
 * so one pass can report several problems. A definition comes back even after an error; the
 * problem list tells whether it can be used.
 */
#include "bundle/control_reader.h"

#include "bundle/limits.h"

namespace bundle {

namespace {

constexpr double kMax = limits::kMaxCoordinate;

}  // namespace

void read_text_style(MapReader& map, scene::TextStyle& style) {
  // An empty name is reported at its own node, and the style keeps the font it had.
  if (auto font = map.string("font")) {
    if (font->empty())
      map.context().error(*map.find("font"), "font: the font name is empty");
    else
      style.font = *font;
  }
  if (auto size = map.number("size", 0, limits::kMaxFontSize, true)) style.size = *size;
  if (auto color = map.color("color")) style.color = *color;
  if (auto bold = map.boolean("bold")) style.bold = *bold;
  if (auto italic = map.boolean("italic")) style.italic = *italic;
  if (auto align = map.align("align")) style.align = *align;
}

scene::TextFieldDef read_field(Context& cx, const YamlNode& node, bool input) {
  scene::TextFieldDef field;
  // Both kinds of field allow the same keys, so that highlight or max_chars on the wrong kind gets
  // the more exact messages below.
  MapReader map(cx, node,
                {"font", "size", "color", "bold", "italic", "align", "width", "height", "text",
                 "background", "border", "max_chars", "highlight"});
  read_text_style(map, field.style);
  if (auto width = map.number("width", 0, kMax)) field.width = *width;
  if (auto height = map.number("height", 0, kMax)) field.height = *height;
  if (auto text = map.string("text")) field.initial_text = *text;
  field.background = map.color("background");
  field.border = map.color("border");
  if (const YamlNode* highlight = map.find("highlight"); highlight && input)
    cx.error(*highlight, "highlight applies to text fields only");
  else
    field.style.highlight = map.color("highlight");
  // On a text field the value is reported but not read, so its range is not checked as well.
  if (const YamlNode* max_chars = map.find("max_chars"); max_chars && !input) {
    cx.error(*max_chars, "max_chars applies to input fields only");
  } else if (auto n = map.integer("max_chars", 0, limits::kMaxMaxChars)) {
    field.max_chars = *n;
  }
  return field;
}

scene::SliderDef read_slider(Context& cx, const YamlNode& node) {
  scene::SliderDef slider;
  MapReader map(
      cx, node,
      {"min", "max", "step", "value", "length", "thickness", "vertical", "track", "thumb"});
  if (auto v = map.number("min", -kMax, kMax)) slider.minimum = *v;
  if (auto v = map.number("max", -kMax, kMax)) slider.maximum = *v;
  // Starts at the minimum rather than the struct's default: a slider from 5 to 10 without a value
  // gets 5 and passes the check below.
  slider.value = slider.minimum;
  if (auto v = map.number("value", -kMax, kMax)) slider.value = *v;
  // The widest range runs from -kMax to kMax, which is 2 * kMax long.
  if (auto v = map.number("step", 0, 2 * kMax)) slider.step = *v;
  if (auto v = map.number("length", 0, kMax, true)) slider.length = *v;
  if (auto v = map.number("thickness", 0, kMax, true)) slider.thickness = *v;
  if (auto v = map.boolean("vertical")) slider.vertical = *v;
  if (auto v = map.color("track")) slider.track = *v;
  if (auto v = map.color("thumb")) slider.thumb = *v;
  // A node that is not a map gave no numbers, and the checks below would only judge the defaults.
  if (!map.is_map()) return slider;
  const std::string range = format_number(slider.minimum) + ".." + format_number(slider.maximum);
  // Reports one problem at most. The order matters, as value and step are only compared with a
  // range that is not empty: with min 0 and max 10, a step of 12 is larger than 10 - 0 and is
  // refused.
  if (slider.minimum >= slider.maximum)
    cx.error(node, "min " + format_number(slider.minimum) + " is not below max " +
                       format_number(slider.maximum));
  else if (slider.value < slider.minimum || slider.value > slider.maximum)
    cx.error(node, "value " + format_number(slider.value) + " is outside min..max " + range);
  else if (slider.step > slider.maximum - slider.minimum)
    cx.error(node, "step " + format_number(slider.step) + " is larger than the range " + range);
  return slider;
}

}  // namespace bundle
