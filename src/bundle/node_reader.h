#pragma once

// Typed reading of YAML values. Each reader reports what is wrong under the context's current
// scope and returns nothing, so the caller keeps its default and reading goes on.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bundle/context.h"
#include "bundle/yaml_tree.h"
#include "scene/library.h"

namespace bundle {

// For messages: "'abc'", "a list", "a map" or "nothing".
std::string describe(const YamlNode& node);
// Shortest text that reads back as `value`.
std::string format_number(double value);

std::optional<std::string> read_string(Context& cx, const YamlNode& node);
std::optional<std::string> read_name(Context& cx, const YamlNode& node);  // an identifier
std::optional<bool> read_bool(Context& cx, const YamlNode& node);
std::optional<int> read_int(Context& cx, const YamlNode& node, int lo, int hi);
// A number in lo..hi; above lo, not at it, when `above_lo`.
std::optional<double> read_number(Context& cx, const YamlNode& node, double lo, double hi,
                                  bool above_lo = false);
std::optional<scene::Color> read_color(Context& cx, const YamlNode& node);
std::optional<scene::Point> read_point(Context& cx, const YamlNode& node);
// A factor for both axes, or [sx, sy].
std::optional<std::pair<double, double>> read_scale(Context& cx, const YamlNode& node);
std::optional<std::vector<scene::Point>> read_points(Context& cx, const YamlNode& node,
                                                     std::size_t at_least);
std::optional<scene::TextAlign> read_align(Context& cx, const YamlNode& node);
std::optional<std::string> read_path(Context& cx, const YamlNode& node);  // inside the bundle
// The entries of a map of free keys (symbols, labels, data). Keys must be plain text; a key
// given twice is reported and its later entries dropped. Nothing when `node` is not a map.
std::optional<std::vector<std::pair<const YamlNode*, const YamlNode*>>> read_entries(
    Context& cx, const YamlNode& node);

// A map of known keys: unknown keys are reported (with the likely intended key), then values
// are fetched by key. The typed getters read the key's value under a scope named after the
// key and return nothing when the key is absent or its value is wrong.
class MapReader {
 public:
  MapReader(Context& cx, const YamlNode& node, std::initializer_list<std::string_view> keys);

  bool is_map() const { return m_is_map; }
  Context& context() { return m_cx; }
  const YamlNode& node() const { return m_node; }
  const YamlNode* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }
  // The key's node, or a "needs 'key'" problem on the map.
  const YamlNode* require(std::string_view key);

  std::optional<std::string> string(std::string_view key);
  std::optional<std::string> name(std::string_view key);
  std::optional<bool> boolean(std::string_view key);
  std::optional<int> integer(std::string_view key, int lo, int hi);
  std::optional<double> number(std::string_view key, double lo, double hi, bool above_lo = false);
  std::optional<scene::Color> color(std::string_view key);
  std::optional<scene::Point> point(std::string_view key);
  std::optional<std::pair<double, double>> scale(std::string_view key);
  std::optional<scene::TextAlign> align(std::string_view key);
  std::optional<std::string> path(std::string_view key);

 private:
  template <typename Read>
  auto get(std::string_view key, Read read);

  Context& m_cx;
  const YamlNode& m_node;
  bool m_is_map = false;
  std::vector<std::pair<std::string_view, const YamlNode*>> m_values;
};

}  // namespace bundle
