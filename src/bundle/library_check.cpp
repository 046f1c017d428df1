/*
 * Walks a finished library and collects a line of text for each broken promise, going on after a
 * finding so that one run shows as much as it can. The stage and the root come first, then the
 * symbols with their items, and last the graph of which symbol contains which. The checks only
 * read the library and share one output list. None may assume that an earlier one passed, so an
 * item's symbol index is compared with the library's size again before it is used.
 */
#include "bundle/library_check.h"

#include <cmath>
#include <set>

#include "bundle/limits.h"

namespace bundle {

namespace {

using scene::SymbolKind;

// Needed beside the range tests: a NaN compares false with everything, so `width < 0` alone would
// let it through.
bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

void check_item(const scene::Library& library, const scene::SymbolDef& def,
                const scene::Placement& item, std::vector<std::string>& out) {
  const std::string where = def.name + " item at line " + std::to_string(item.where.line) + ": ";
  const int n = static_cast<int>(library.symbols.size());
  if (item.frames.first < 1 || item.frames.first > item.frames.last ||
      item.frames.last > def.frame_count)
    out.push_back(where + "frames outside the symbol");
  // Equal sides mean both or neither: symbol 3 without a visual gives true == false and passes,
  // symbol -1 without a visual gives false == false and is reported. -1 is the one negative index
  // allowed.
  if ((item.symbol >= 0) == item.visual.has_value() || item.symbol >= n || item.symbol < -1)
    out.push_back(where + "needs one valid symbol or one drawing");
  const auto& t = item.transform;
  // The alpha range is written as a negation so that NaN, which fails both comparisons, is
  // reported too.
  if (!finite({t.x, t.y, t.scale_x, t.scale_y, t.rotation}) || !(t.alpha >= 0 && t.alpha <= 1))
    out.push_back(where + "bad transform");
  for (std::size_t k = 0; k < item.keys.size(); ++k) {
    const auto& key = item.keys[k];
    // Key frames must rise strictly: 3, 7 passes and 3, 3 is reported.
    if (!item.frames.contains(key.frame) || (k > 0 && key.frame <= item.keys[k - 1].frame))
      out.push_back(where + "key frames out of range or order");
    if (key.alpha && !(*key.alpha >= 0 && *key.alpha <= 1)) out.push_back(where + "key alpha");
  }
  if (item.visual) {
    const auto& s = item.visual->shape;
    if (!finite({s.width, s.height, s.corner_radius, s.stroke_width}) || s.width < 0 ||
        s.height < 0 || s.stroke_width < 0 || item.visual->image_width < 0 ||
        item.visual->image_height < 0 || !(item.visual->style.size > 0))
      out.push_back(where + "bad drawing sizes");
    if (item.visual->kind == scene::Visual::Kind::Image && !item.visual->image_file)
      out.push_back(where + "image without its file");
  }
}

void check_symbol(const scene::Library& library, const scene::SymbolDef& def,
                  std::vector<std::string>& out) {
  const std::string where = def.name + ": ";
  if (def.name.empty()) out.push_back("a symbol without a name");
  if (def.frame_count < 1 || def.frame_count > limits::kMaxFrames ||
      (def.kind == SymbolKind::Button && def.frame_count > 3))
    out.push_back(where + "frame count");
  std::set<std::string> names;
  for (std::size_t i = 0; i < def.labels.size(); ++i) {
    const auto& label = def.labels[i];
    if (!names.insert(label.name).second) out.push_back(where + "label name twice");
    if (label.frame < 1 || label.frame > def.frame_count) out.push_back(where + "label frame");
    if (i > 0 && label.frame <= def.labels[i - 1].frame) out.push_back(where + "label order");
  }
  if (def.crop && !(finite({def.crop->x, def.crop->y, def.crop->width, def.crop->height}) &&
                    def.crop->width > 0 && def.crop->height > 0))
    out.push_back(where + "crop");
  if (def.sound && (def.sound->from < 1 || def.sound->from > def.frame_count ||
                    def.sound->asset.empty() || !def.sound->file))
    out.push_back(where + "sound");
  const bool field_kind = def.kind == SymbolKind::Text || def.kind == SymbolKind::Input;
  // Checked both ways: a text or input symbol must have a field, and no other kind may.
  if (field_kind != def.field.has_value()) out.push_back(where + "field");
  if ((def.kind == SymbolKind::Slider) != def.slider.has_value()) out.push_back(where + "slider");
  if (def.slider &&
      !(def.slider->minimum < def.slider->maximum && def.slider->value >= def.slider->minimum &&
        def.slider->value <= def.slider->maximum))
    out.push_back(where + "slider range");
  for (const auto& item : def.items) check_item(library, def, item, out);
  // Ranges include both ends, so two overlap when each starts no later than the other ends: 1-5
  // and 5-9 share frame 5, while items on 1-4 and 5-9 may use the same name. Unnamed items are
  // exempt.
  for (std::size_t a = 0; a < def.items.size(); ++a)
    for (std::size_t b = a + 1; b < def.items.size(); ++b) {
      const auto& x = def.items[a];
      const auto& y = def.items[b];
      if (!x.instance_name.empty() && x.instance_name == y.instance_name &&
          x.frames.first <= y.frames.last && y.frames.first <= x.frames.last)
        out.push_back(where + "instance name '" + x.instance_name + "' overlaps");
    }
}

// Kahn's order over the containment graph: every symbol comes out unless some contain
// themselves; the depth of each follows from its children's.
void check_graph(const scene::Library& library, std::vector<std::string>& out) {
  const std::size_t n = library.symbols.size();
  // Counts placements, not distinct parents: a symbol placed twice by one parent counts 2, and the
  // loop below takes both off again.
  std::vector<int> parents(n, 0);
  for (const auto& def : library.symbols)
    for (const auto& item : def.items)
      if (item.symbol >= 0 && static_cast<std::size_t>(item.symbol) < n)
        ++parents[static_cast<std::size_t>(item.symbol)];
  std::vector<std::size_t> order;
  for (std::size_t s = 0; s < n; ++s)
    if (parents[s] == 0) order.push_back(s);
  // `order` grows while it is walked, so the loop goes by index; push_back could invalidate an
  // iterator.
  for (std::size_t i = 0; i < order.size(); ++i)
    for (const auto& item : library.symbols[order[i]].items)
      if (item.symbol >= 0 && static_cast<std::size_t>(item.symbol) < n &&
          --parents[static_cast<std::size_t>(item.symbol)] == 0)
        order.push_back(static_cast<std::size_t>(item.symbol));
  // Symbols on a cycle never drop to 0, nor do those below them, so they are missing from `order`
  // and depths can't be worked out.
  if (order.size() != n) {
    out.push_back("a symbol contains itself");
    return;
  }
  std::vector<int> depth(n, 1);
  // Backwards, children come before their parents, so a child's depth is final when it is read:
  // for A holding B holding C the depths are C 1, B 2, A 3.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    for (const auto& item : library.symbols[*it].items)
      if (item.symbol >= 0 && static_cast<std::size_t>(item.symbol) < n)
        depth[*it] = std::max(depth[*it], depth[static_cast<std::size_t>(item.symbol)] + 1);
  for (std::size_t s = 0; s < n; ++s)
    if (depth[s] > limits::kMaxNesting) out.push_back(library.symbols[s].name + ": nests deep");
}

}  // namespace

std::vector<std::string> library_violations(const scene::Library& library) {
  std::vector<std::string> out;
  const auto& stage = library.stage;
  if (stage.width < 1 || stage.width > limits::kMaxStageSide || stage.height < 1 ||
      stage.height > limits::kMaxStageSide || stage.fps < 1 || stage.fps > limits::kMaxFps)
    out.push_back("stage");
  // The bounds are tested first, as the last test indexes with the root.
  if (library.root < 0 || static_cast<std::size_t>(library.root) >= library.symbols.size() ||
      library.symbols[static_cast<std::size_t>(library.root)].kind != SymbolKind::Clip)
    out.push_back("root");
  std::set<std::string> names;
  for (const auto& def : library.symbols) {
    if (!names.insert(def.name).second) out.push_back(def.name + ": name twice");
    check_symbol(library, def, out);
  }
  check_graph(library, out);
  return out;
}

}  // namespace bundle
