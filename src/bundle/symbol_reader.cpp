/*
 * Turns one symbol's YAML map into a scene::SymbolDef. read_symbol settles the kind first, since
 * it decides which other keys are allowed, and then the frame count, since labels, sound and items
 * are checked against it. The helpers each read one key into the definition and report through the
 * Context, whose scopes say where in the symbol a problem lies. A bad value is usually reported
 * and left out while reading goes on, so a definition is returned even after errors.
 */
#include "bundle/symbol_reader.h"

#include <algorithm>
#include <optional>

#include "bundle/control_reader.h"
#include "bundle/item_reader.h"
#include "bundle/limits.h"
#include "bundle/node_reader.h"

namespace bundle {

namespace {

using Kind = YamlNode::Kind;
using scene::SymbolKind;

// The table serves both directions, from text to kind and from kind to text. The message in
// read_kind spells the names out again, so a new kind must be added there too.
struct KindName {
  std::string_view name;
  SymbolKind kind;
};
constexpr KindName kKinds[] = {{"clip", SymbolKind::Clip},
                               {"button", SymbolKind::Button},
                               {"text", SymbolKind::Text},
                               {"input", SymbolKind::Input},
                               {"slider", SymbolKind::Slider}};

// "a clip", "an input".
std::string kind_with_article(SymbolKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return (k.kind == SymbolKind::Input ? "an " : "a ") + std::string(k.name);
  // Reached only for a kind that the table lacks.
  return "?";
}

// Which keys make sense for which kind: class, labels, sound, autoplay and crop belong to a
// timeline, items to anything with looks, field and slider to their own kinds.
bool applies(std::string_view key, SymbolKind kind) {
  if (key == "class" || key == "labels" || key == "sound" || key == "autoplay" || key == "crop")
    return kind == SymbolKind::Clip;
  if (key == "frames" || key == "items")
    return kind == SymbolKind::Clip || kind == SymbolKind::Button;
  if (key == "field") return kind == SymbolKind::Text || kind == SymbolKind::Input;
  if (key == "slider") return kind == SymbolKind::Slider;
  // The remaining keys, such as "kind", "data", "hand_cursor" and "mouse_enabled", suit all kinds.
  return true;
}

std::optional<SymbolKind> read_kind(Context& cx, const YamlNode* node) {
  // A missing key means a clip, while a key whose value is not one of the names is an error.
  if (!node) return SymbolKind::Clip;
  if (node->kind == Kind::Scalar)
    for (const auto& k : kKinds)
      if (node->text == k.name) return k.kind;
  cx.error(*node, "kind: expected clip, button, text, input or slider, got " + describe(*node));
  return std::nullopt;
}

// Works in two passes: it collects the readable labels, then sorts them by frame and checks them.
// `def.frame_count` must be set before the call.
void read_labels(Context& cx, const YamlNode& node, scene::SymbolDef& def) {
  // The value's node is kept beside each label, so that an error found after sorting still points
  // at its own line.
  std::vector<std::pair<scene::Label, const YamlNode*>> labels;
  {
    Context::Scope scope(cx, "labels");
    const auto entries = read_entries(cx, node);
    if (!entries) return;
    for (const auto& [key, value] : *entries) {
      const auto name = read_name(cx, *key);
      const auto frame = read_int(cx, *value, 1, limits::kMaxFrames);
      if (name && frame) labels.push_back({{*name, *frame}, value});
    }
  }
  // Puts labels of one frame next to each other, so comparing with the last accepted label is
  // enough. The sort is stable, so the label listed first is kept: of three on frame 5, the second
  // and third are each reported against the first.
  std::stable_sort(labels.begin(), labels.end(),
                   [](const auto& a, const auto& b) { return a.first.frame < b.first.frame; });
  for (const auto& [label, at] : labels) {
    const std::string what = "label '" + label.name + "' on frame " + std::to_string(label.frame);
    if (label.frame > def.frame_count) {
      cx.error(*at, what + " is outside frames 1.." + std::to_string(def.frame_count));
    } else if (!def.labels.empty() && def.labels.back().frame == label.frame) {
      cx.error(*at, "labels '" + def.labels.back().name + "' and '" + label.name +
                        "' are both on frame " + std::to_string(label.frame) +
                        "; a frame has one label at most");
    } else {
      def.labels.push_back(label);
    }
  }
}

// `frames_known`: false after the symbol's frame count was refused; the sound's length is then
// not measured against a guess.
void read_sound(Context& cx, ReadState& state, const YamlNode& node, scene::SymbolDef& def,
                bool frames_known) {
  Context::Scope scope(cx, "sound");
  MapReader map(cx, node, {"file", "from"});
  scene::SoundDef sound;
  // The sound must start on one of the symbol's frames, so the frame count has to be settled by
  // now.
  const auto from = map.integer("from", 1, def.frame_count);
  if (from) sound.from = *from;
  // A start that was given but refused also prevents measuring, because `sound.from` would then
  // hold its default and not the wanted frame. A missing start is fine.
  const bool placed = frames_known && (from || !map.has("from"));
  if (const YamlNode* file = map.require("file")) {
    Context::Scope file_scope(cx, "file");
    if (auto path = read_path(cx, *file)) {
      sound.asset = *path;
      std::optional<SoundPlacement> placement;
      if (placed) placement = SoundPlacement{sound.from, def.frame_count, state.library.stage.fps};
      sound.file = state.assets.sound(cx, *file, *path, placement);
    }
  }
  // The sound is stored even when its file or start was refused; only a node that is not a map
  // leaves it unset.
  if (map.is_map()) def.sound = sound;
}

// A single text is stored as a list of one, so readers of `def.data` see the same shape for both
// forms. An empty list is accepted and stays empty.
void read_data(Context& cx, const YamlNode& node, scene::SymbolDef& def) {
  Context::Scope scope(cx, "data");
  const auto entries = read_entries(cx, node);
  if (!entries) return;
  for (const auto& [key, value] : *entries) {
    const auto name = read_name(cx, *key);
    if (!name) continue;
    std::vector<std::string> texts;
    bool ok = value->kind == Kind::Scalar || value->kind == Kind::Sequence;
    if (value->kind == Kind::Scalar) texts.push_back(value->text);
    if (value->kind == Kind::Sequence) {
      for (const YamlNode* item : value->items) {
        if (item->kind != Kind::Scalar) ok = false;
        // One item that is not a text refuses the whole key, so no partly filled list is stored.
        if (!ok) break;
        texts.push_back(item->text);
      }
    }
    if (!ok)
      cx.error(*value, *name + ": expected a text or a list of texts, got " + describe(*value));
    else
      def.data[*name] = std::move(texts);
  }
}

// A placement that read_item refuses is left out of `def.items`, so later positions there can
// differ from the item numbers in messages.
void read_items(Context& cx, ReadState& state, const YamlNode& node, scene::SymbolDef& def) {
  if (node.kind != Kind::Sequence) {
    cx.error(node, "items: expected a list of items, got " + describe(node));
    return;
  }
  for (std::size_t i = 0; i < node.items.size(); ++i) {
    // Counted from 1 over the YAML list, refused items included, so the number matches what is in
    // the file.
    const int number = static_cast<int>(i) + 1;
    const YamlNode& item = *node.items[i];
    std::string step = "item " + std::to_string(number);
    // Named items are easier to find by their name.
    if (item.kind == Kind::Map)
      for (const auto& [key, value] : item.entries)
        if (key->text == "name" && value->kind == Kind::Scalar)
          step = "item " + std::to_string(number) + " '" + value->text + "'";
    Context::Scope scope(cx, step);
    if (auto placement = read_item(cx, state, def, number, item))
      def.items.push_back(std::move(*placement));
  }
}

}  // namespace

// `key` supplies the line stored in `def.where`; `node` is the value that is read.
scene::SymbolDef read_symbol(Context& cx, ReadState& state, const std::string& name,
                             const YamlNode& key, const YamlNode& node) {
  scene::SymbolDef def;
  def.name = name;
  def.where = {cx.file(), key.line};
  Context::Scope scope(cx, "symbol '" + name + "'");
  MapReader map(cx, node,
                {"kind", "class", "frames", "labels", "hand_cursor", "mouse_enabled", "autoplay",
                 "crop", "sound", "data", "field", "slider", "items"});
  if (!map.is_map()) return def;

  // Every other key's meaning hangs on the kind; without one they would all be reported again.
  const auto kind = read_kind(cx, map.find("kind"));
  if (!kind) return def;
  def.kind = *kind;
  // Buttons show the hand cursor by default. This must come before the "hand_cursor" key is read,
  // which may override it.
  def.hand_cursor = def.kind == SymbolKind::Button;
  for (const auto& [k, value] : node.entries) {
    // A key that is not a scalar has no text to look up, so it is passed over here.
    if (k->kind != Kind::Scalar || !map.has(k->text) || applies(k->text, def.kind)) continue;
    cx.error(*k, "'" + k->text + "' does not apply to " + kind_with_article(def.kind) + " symbol");
  }
  // Gives null for a key that does not suit the kind. Such a key was reported just above, and its
  // value is then not read, which avoids further errors about it.
  const auto applicable = [&](std::string_view k) {
    return applies(k, def.kind) ? map.find(k) : nullptr;
  };

  bool frames_known = true;
  if (applicable("frames")) {
    const auto n = map.integer("frames", 1, limits::kMaxFrames);
    const std::string most = "frames: a button has 3 frames at most (up, over, down), not ";
    if (n && def.kind == SymbolKind::Button && *n > 3)
      cx.error(*map.find("frames"), most + std::to_string(*n));
    else if (n)
      def.frame_count = *n;
    // Also false for a button's count above 3, which was read but not stored: with 5, `n` holds 5
    // while `frame_count` keeps its default.
    frames_known = n && def.frame_count == *n;
  }
  // After a refused frame count any frame is taken as possible, so that the labels, items and
  // keys are not all reported again as outside the default single frame.
  if (!frames_known) def.frame_count = limits::kMaxFrames;
  if (applicable("class")) def.class_name = map.name("class").value_or("");
  if (auto v = map.boolean("hand_cursor")) def.hand_cursor = *v;
  if (auto v = map.boolean("mouse_enabled")) def.mouse_enabled = *v;
  if (applicable("autoplay"))
    if (auto v = map.boolean("autoplay")) def.autoplay = *v;
  if (const YamlNode* crop = applicable("crop")) {
    Context::Scope crop_scope(cx, "crop");
    MapReader box(cx, *crop, {"at", "width", "height"});
    // Width and height are asked for by name because a crop needs both; "at" may be left out and
    // then counts as 0, 0.
    box.require("width");
    box.require("height");
    const auto at = box.point("at");
    const auto width = box.number("width", 0, limits::kMaxCoordinate, true);
    const auto height = box.number("height", 0, limits::kMaxCoordinate, true);
    if (width && height) def.crop = scene::Box{at ? at->x : 0, at ? at->y : 0, *width, *height};
  }
  if (const YamlNode* labels = applicable("labels")) read_labels(cx, *labels, def);
  if (const YamlNode* sound = applicable("sound")) read_sound(cx, state, *sound, def, frames_known);
  if (const YamlNode* data = map.find("data")) read_data(cx, *data, def);

  const bool is_field = def.kind == SymbolKind::Text || def.kind == SymbolKind::Input;
  // The kind is tested first, so a missing "field" is an error only for text and input symbols.
  // The successful require also makes the dereference of find below valid.
  if (is_field && map.require("field")) {
    Context::Scope field_scope(cx, "field");
    def.field = read_field(cx, *map.find("field"), def.kind == SymbolKind::Input);
  }
  if (def.kind == SymbolKind::Slider && map.require("slider")) {
    Context::Scope slider_scope(cx, "slider");
    def.slider = read_slider(cx, *map.find("slider"));
  }
  // Comes after the frame count and the other keys, because read_item is given the definition as
  // read so far.
  if (const YamlNode* items = applicable("items")) read_items(cx, state, *items, def);
  return def;
}

}  // namespace bundle
