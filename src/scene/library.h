#pragma once

// The symbol library: the authored content in memory, as the bundle loader builds it and the
// scene instantiates it. Pure data, no behaviour; everything here is validated by the loader,
// so the scene may rely on it (frame ranges inside the symbol, labels unique, symbol indices
// valid, no symbol that contains itself).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/asset.h"

namespace scene {

struct SourceLocation {
  std::string file;
  int line = 0;
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Point {
  double x = 0, y = 0;
};

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
};

// An inclusive range of a parent's frames.
struct FrameRange {
  int first = 1;
  int last = 1;
  bool contains(int frame) const { return frame >= first && frame <= last; }
};

// Placement of an item relative to its parent, at one frame.
struct Transform {
  double x = 0, y = 0;
  double scale_x = 1, scale_y = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
};

// A keyframe of simple animation: the values it sets hold from its frame on and are
// interpolated linearly towards the next keyframe that sets the same value.
struct KeyFrame {
  int frame = 1;  // parent frame
  std::optional<Point> at;
  std::optional<double> scale_x, scale_y;
  std::optional<double> rotation;
  std::optional<double> alpha;
};

enum class ShapeKind { Rect, Ellipse, Polygon, Line };

struct Shape {
  ShapeKind kind = ShapeKind::Rect;
  double width = 0, height = 0;  // rect and ellipse, from the item's origin
  double corner_radius = 0;      // rect
  std::vector<Point> points;     // polygon (closed) and line (open)
  std::optional<Color> fill;
  std::optional<Color> stroke;
  double stroke_width = 1;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string font = "Sans";
  double size = 20;
  Color color{0, 0, 0, 255};
  bool bold = false;
  bool italic = false;
  TextAlign align = TextAlign::Left;
  double width = 0;  // wrap width; 0 means no wrapping
  // Static texts and text fields: spans written between ** and ** are drawn bold in this
  // colour.
  std::optional<Color> highlight;
};

// A drawing that is not a clip: it has no name, no frames and no events of its own.
struct Visual {
  enum class Kind { Shape, Image, Text };
  Kind kind = Kind::Shape;
  Shape shape;
  std::string image;                         // asset path, relative to the bundle
  base::AssetRef image_file;                 // the PNG file, bound by the loader
  double image_width = 0, image_height = 0;  // 0: the image's own size
  std::string text;
  TextStyle style;
};

// A timeline child or a drawing placed on a range of a symbol's frames.
struct Placement {
  SourceLocation where;
  std::string instance_name;  // empty for unnamed children and drawings
  FrameRange frames;
  Transform transform;
  std::vector<KeyFrame> keys;  // sorted by frame
  int symbol = -1;             // index into Library::symbols; -1 for a drawing
  std::optional<Visual> visual;
};

enum class SymbolKind {
  Clip,    // a timeline clip
  Button,  // a plain button: frames 1, 2, 3 are its up, over and down looks; it never plays
  Text,    // a text field that the logic sets whole
  Input,   // an input text field whose typed text the logic reads whole
  Slider,  // a slider control with a value and a thumb-drag notice
};

struct TextFieldDef {
  TextStyle style;
  double width = 200, height = 30;
  std::string initial_text;
  std::optional<Color> background;
  std::optional<Color> border;
  int max_chars = 0;  // 0: no limit
};

struct SliderDef {
  double minimum = 0, maximum = 1, step = 0, value = 1;
  double length = 200;
  double thickness = 40;
  bool vertical = false;
  Color track{200, 200, 200, 255};
  Color thumb{80, 80, 80, 255};
};

// Sound laid on a symbol's frames: frame `from` of the clip sounds the recording's first
// sample; frame F sounds it from sample (F - from) * rate / fps.
struct SoundDef {
  std::string asset;  // path relative to the bundle
  int from = 1;
  base::AssetRef file;  // the sound file, bound by the loader
};

struct Label {
  std::string name;
  int frame = 1;
};

struct SymbolDef {
  std::string name;
  SourceLocation where;
  SymbolKind kind = SymbolKind::Clip;
  std::string class_name;  // empty when the clip has no actions
  int frame_count = 1;
  std::vector<Label> labels;     // sorted by frame; at most one label per frame
  std::vector<Placement> items;  // in paint order, first at the bottom
  std::optional<SoundDef> sound;
  bool hand_cursor = false;
  bool mouse_enabled = true;
  // False for a clip that enters the scene stopped on frame 1, such as a selector that holds
  // the learner's choice with no action of its own.
  bool autoplay = true;
  // When set, the clip's content is drawn and hit only inside this box of its own coordinates
  // (a strip that pages through a longer row, say).
  std::optional<Box> crop;
  std::optional<TextFieldDef> field;  // kinds Text and Input
  std::optional<SliderDef> slider;    // kind Slider
  // Free-form data for the clip's class (a line's speaker, a quiz item's answer...).
  std::map<std::string, std::vector<std::string>> data;

  // The frame that carries `label`, or 0.
  int frame_of(std::string_view label) const {
    for (const auto& l : labels)
      if (l.name == label) return l.frame;
    return 0;
  }
  // The label on exactly `frame`, or nullptr.
  const std::string* label_at(int frame) const {
    for (const auto& l : labels)
      if (l.frame == frame) return &l.name;
    return nullptr;
  }
};

struct StageDef {
  int width = 1280, height = 720;
  int fps = 25;
  Color background{255, 255, 255, 255};
};

// One face of a font family, from a font file of the bundle. Texts name a family; the face of
// that family nearest their weight and slant draws them.
struct FontDef {
  std::string family;
  bool bold = false;
  bool italic = false;
  std::string file;          // asset path, relative to the bundle
  base::AssetRef font_file;  // the font file, bound by the loader
};

// The speech recogniser's files. The recogniser opens its model by folder path, not through
// bound assets, so the loader keeps where it found them: absolute paths inside the bundle
// folder, empty for a bundle read from memory.
struct SpeechModelDef {
  std::string model_folder;
  std::string dictionary;
};

struct Library {
  StageDef stage;
  std::optional<SpeechModelDef> speech;  // when the bundle has one
  std::vector<FontDef> fonts;  // the first one's family serves texts whose family is not here
  std::vector<SymbolDef> symbols;
  int root = -1;  // index of the root symbol

  int find(std::string_view name) const {
    for (std::size_t i = 0; i < symbols.size(); ++i)
      if (symbols[i].name == name) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace scene
