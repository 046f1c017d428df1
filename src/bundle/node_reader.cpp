/*
 * Reads typed values out of a parsed YAML tree and reports whatever does not fit. A MapReader
 * first passes its node through read_entries, which drops bad and repeated keys, then sets aside
 * the keys its caller did not name and keeps the rest. Its typed getters look a key up, open a
 * scope named after it and hand the value to the matching free reader, which can also be called on
 * a bare node. MapReader keeps references, pointers and string views into the context and the
 * tree, so both must outlive it.
 */
#include "bundle/node_reader.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "base/float_chars.h"
#include "bundle/bundle_path.h"
#include "bundle/limits.h"
#include "bundle/scalars.h"

namespace bundle {

namespace {

using Kind = YamlNode::Kind;

// Added when a colour came out as nothing: in `fill: #ff8800` YAML takes everything from the '#'
// as a comment, so the value itself is gone and the message has to explain why.
constexpr std::string_view kColorHint =
    " (an unquoted '#' starts a comment: write the colour in quotes, \"#ff8800\")";

std::string range_text(double lo, double hi) {
  return format_number(lo) + ".." + format_number(hi);
}

// Shared wording for a value of the wrong kind; the caller still has to return nothing itself.
void expected(Context& cx, const YamlNode& node, std::string_view what) {
  std::string message = "expected " + std::string(what) + ", got " + describe(node);
  // Without this hint a quoted "12" would be puzzling: describe() puts quotes around plain and
  // quoted scalars alike, so the message would read "expected a number, got '12'".
  if (node.kind == Kind::Scalar && !node.plain && parse_number(node.text))
    message += " (numbers and true/false are written without quotes)";
  cx.error(node, message);
}

}  // namespace

std::string describe(const YamlNode& node) {
  switch (node.kind) {
    case Kind::Null:
      return "nothing";
    case Kind::Sequence:
      return "a list";
    case Kind::Map:
      return "a map";
    case Kind::Scalar:
      break;
  }
  // A text of 40 bytes is shown whole; from 41 on, the first 40 are followed by "..." so that a
  // long value cannot swamp the message.
  constexpr std::size_t kShown = 40;
  if (node.text.size() > kShown) return "'" + node.text.substr(0, kShown) + "...'";
  return "'" + node.text + "'";
}

std::string format_number(double value) {
  // Whole numbers in full ("1000000", not "1e+06"), others as short as they read back.
  if (std::abs(value) < 1e15 && value == std::floor(value))
    return std::to_string(static_cast<long long>(value));
  char buffer[64];
  const auto [end, ec] = base::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

// Accepts a scalar with or without quotes, so a plain 12 is read as the text "12".
std::optional<std::string> read_string(Context& cx, const YamlNode& node) {
  if (node.kind == Kind::Scalar) return node.text;
  // A key with no value is a Null node, not an empty text, so it gets its own message that shows
  // how to write one.
  if (node.kind == Kind::Null) {
    cx.error(node, "expected a text, got nothing (write \"\" for an empty text)");
    return std::nullopt;
  }
  expected(cx, node, "a text");
  return std::nullopt;
}

std::optional<std::string> read_name(Context& cx, const YamlNode& node) {
  if (node.kind != Kind::Scalar) {
    expected(cx, node, "a name");
    return std::nullopt;
  }
  if (!is_identifier(node.text)) {
    cx.error(node, describe(node) +
                       " is not a name (letters, digits and '_', not starting with "
                       "a digit, at most " +
                       std::to_string(limits::kMaxNameLength) + " characters)");
    return std::nullopt;
  }
  return node.text;
}

// Takes exactly the unquoted words true and false; "True", "yes" and a quoted "true" are reported.
std::optional<bool> read_bool(Context& cx, const YamlNode& node) {
  if (node.kind == Kind::Scalar && node.plain) {
    if (node.text == "true") return true;
    if (node.text == "false") return false;
  }
  expected(cx, node, "true or false");
  return std::nullopt;
}

std::optional<int> read_int(Context& cx, const YamlNode& node, int lo, int hi) {
  const auto value =
      node.kind == Kind::Scalar && node.plain ? parse_integer(node.text) : std::nullopt;
  if (!value) {
    expected(cx, node, "a whole number");
    return std::nullopt;
  }
  // Compared as long long, before the cast to int: 3000000000 is reported as outside the range
  // instead of being narrowed to some other int.
  if (*value < lo || *value > hi) {
    cx.error(node, node.text + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

// Both ends of the range count as inside unless `above_lo` is set. The comparisons rely on
// parse_number refusing NaN, which would pass every one of them.
std::optional<double> read_number(Context& cx, const YamlNode& node, double lo, double hi,
                                  bool above_lo) {
  const auto value =
      node.kind == Kind::Scalar && node.plain ? parse_number(node.text) : std::nullopt;
  if (!value) {
    expected(cx, node, "a number");
    return std::nullopt;
  }
  // Tested first so that the message names the open end: with `lo` 0, both 0 and -3 are "not above
  // 0".
  if (above_lo && *value <= lo) {
    cx.error(node, node.text + " is not above " + format_number(lo));
    return std::nullopt;
  }
  if (*value < lo || *value > hi) {
    cx.error(node, node.text + " is outside " + range_text(lo, hi));
    return std::nullopt;
  }
  return *value;
}

std::optional<scene::Color> read_color(Context& cx, const YamlNode& node) {
  if (node.kind == Kind::Scalar)
    if (auto color = parse_color(node.text)) return color;
  std::string message = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + describe(node);
  if (node.kind == Kind::Null) message += kColorHint;
  cx.error(node, message);
  return std::nullopt;
}

std::optional<scene::Point> read_point(Context& cx, const YamlNode& node) {
  if (node.kind != Kind::Sequence || node.items.size() != 2) {
    expected(cx, node, "a point [x, y]");
    return std::nullopt;
  }
  // Both coordinates are read before either is tested, so [a, b] reports two problems in one run.
  // Each is reported on its own node.
  const auto x = read_number(cx, *node.items[0], -limits::kMaxCoordinate, limits::kMaxCoordinate);
  const auto y = read_number(cx, *node.items[1], -limits::kMaxCoordinate, limits::kMaxCoordinate);
  if (!x || !y) return std::nullopt;
  return scene::Point{*x, *y};
}

std::optional<std::pair<double, double>> read_scale(Context& cx, const YamlNode& node) {
  if (node.kind == Kind::Sequence) {
    if (node.items.size() != 2) {
      expected(cx, node, "a scale factor or [sx, sy]");
      return std::nullopt;
    }
    // The range is symmetric, so negative factors are accepted as well as positive ones.
    const auto x = read_number(cx, *node.items[0], -limits::kMaxScale, limits::kMaxScale);
    const auto y = read_number(cx, *node.items[1], -limits::kMaxScale, limits::kMaxScale);
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
  }
  // Anything but a list ends up here, so a map or a missing value is reported by read_number as
  // not being a number.
  const auto both = read_number(cx, node, -limits::kMaxScale, limits::kMaxScale);
  if (!both) return std::nullopt;
  return std::pair{*both, *both};
}

std::optional<std::vector<scene::Point>> read_points(Context& cx, const YamlNode& node,
                                                     std::size_t at_least) {
  if (node.kind != Kind::Sequence) {
    expected(cx, node, "a list of points [[x, y], ...]");
    return std::nullopt;
  }
  // The count is checked before any point is read, so a list of the wrong length yields one
  // problem rather than one for each bad point in it.
  if (node.items.size() < at_least || node.items.size() > limits::kMaxPoints) {
    cx.error(node, "has " + std::to_string(node.items.size()) + " points; expected " +
                       std::to_string(at_least) + " to " + std::to_string(limits::kMaxPoints));
    return std::nullopt;
  }
  std::vector<scene::Point> points;
  points.reserve(node.items.size());
  // A bad point clears `ok` but the loop goes on, so the remaining points are still checked. The
  // shortened list is then discarded, since leaving a point out would change the shape.
  bool ok = true;
  for (std::size_t i = 0; i < node.items.size(); ++i) {
    // Points are counted from 1 in messages; the scope lasts for one turn of the loop.
    Context::Scope scope(cx, "point " + std::to_string(i + 1));
    if (const auto p = read_point(cx, *node.items[i]))
      points.push_back(*p);
    else
      ok = false;
  }
  if (!ok) return std::nullopt;
  return points;
}

std::optional<scene::TextAlign> read_align(Context& cx, const YamlNode& node) {
  if (node.kind == Kind::Scalar) {
    if (node.text == "left") return scene::TextAlign::Left;
    if (node.text == "center") return scene::TextAlign::Center;
    if (node.text == "right") return scene::TextAlign::Right;
  }
  expected(cx, node, "left, center or right");
  return std::nullopt;
}

std::optional<std::string> read_path(Context& cx, const YamlNode& node) {
  auto path = read_string(cx, node);
  // read_string has reported the problem already, so nothing is added here.
  if (!path) return std::nullopt;
  if (const auto problem = bundle_path_problem(*path)) {
    cx.error(node, describe(node) + ": " + *problem);
    return std::nullopt;
  }
  return path;
}

std::optional<std::vector<std::pair<const YamlNode*, const YamlNode*>>> read_entries(
    Context& cx, const YamlNode& node) {
  if (node.kind != Kind::Map) {
    expected(cx, node, "a map");
    return std::nullopt;
  }
  std::vector<std::pair<const YamlNode*, const YamlNode*>> entries;
  entries.reserve(node.entries.size());
  // Maps each key text to the node where it first appeared. The views point into the tree, which
  // outlives this function.
  std::unordered_map<std::string_view, const YamlNode*> seen;
  for (const auto& [key, value] : node.entries) {
    if (key->kind != Kind::Scalar) {
      cx.error(*key, "a key must be plain text, not " + describe(*key));
      continue;
    }
    const auto [first, fresh] = seen.emplace(key->text, key);
    if (!fresh) {
      cx.error(*key, describe(*key) + " is given twice (first on line " +
                         std::to_string(first->second->line) + ")");
      continue;
    }
    entries.emplace_back(key, value);
  }
  return entries;
}

MapReader::MapReader(Context& cx, const YamlNode& node,
                     std::initializer_list<std::string_view> keys)
    : m_cx(cx), m_node(node) {
  auto entries = read_entries(cx, node);
  // read_entries has reported that the node is not a map. With m_is_map false and no values, the
  // getters return nothing and require() stays silent.
  if (!entries) return;
  m_is_map = true;
  const std::vector<std::string_view> known(keys);
  for (const auto& [key, value] : *entries) {
    bool found = false;
    for (const auto k : known) found = found || k == key->text;
    if (found) {
      m_values.emplace_back(key->text, value);
      continue;
    }
    std::string message = "unknown key " + describe(*key);
    // For example, "colour" is one edit from a known "color", so that is suggested. The unknown
    // key is not stored, so a later require("color") still reports it as needed.
    const std::string guess = closest_match(key->text, known);
    if (!guess.empty()) message += " (did you mean '" + guess + "'?)";
    cx.error(*key, message);
  }
}

// Null means that the key is absent. A key written without a value is found, as a node of kind
// Null, and its reader decides what to say. Keys are unique here because read_entries dropped the
// repeats.
const YamlNode* MapReader::find(std::string_view key) const {
  for (const auto& [k, value] : m_values)
    if (k == key) return value;
  return nullptr;
}

const YamlNode* MapReader::require(std::string_view key) {
  const YamlNode* value = find(key);
  // The m_is_map test keeps a node that is not a map from collecting a "needs" problem for each
  // required key on top of the one already reported.
  if (!value && m_is_map) m_cx.error(m_node, "needs '" + std::string(key) + "'");
  return value;
}

// Looks up `key` and runs `read` on its value. An absent key gives an empty result without a
// problem; use require() where it must be there. The call on m_node inside decltype is never run
// and just supplies the type. As the return type is deduced, this definition must come before the
// getters that use it.
template <typename Read>
auto MapReader::get(std::string_view key, Read read) {
  using Result = decltype(read(m_node));
  const YamlNode* value = find(key);
  if (!value) return Result{};
  // Must be a named local that lives until `read` returns, so that problems found during the read
  // fall under the key.
  Context::Scope scope(m_cx, std::string(key));
  return read(*value);
}

// This getter and those below tie a free reader to get(). Capturing by reference is fine because
// get() calls the lambda before it returns.
std::optional<std::string> MapReader::string(std::string_view key) {
  return get(key, [&](const YamlNode& n) { return read_string(m_cx, n); });
}
std::optional<std::string> MapReader::name(std::string_view key) {
  return get(key, [&](const YamlNode& n) { return read_name(m_cx, n); });
}
std::optional<bool> MapReader::boolean(std::string_view key) {
  return get(key, [&](const YamlNode& n) { return read_bool(m_cx, n); });
}
std::optional<int> MapReader::integer(std::string_view key, int lo, int hi) {
  return get(key, [&](const YamlNode& n) { return read_int(m_cx, n, lo, hi); });
}
std::optional<double> MapReader::number(std::string_view key, double lo, double hi, bool above_lo) {
  return get(key, [&](const YamlNode& n) { return read_number(m_cx, n, lo, hi, above_lo); });
}
std::optional<scene::Color> MapReader::color(std::string_view key) {
  return get(key, [&](const YamlNode& n) { return read_color(m_cx, n); });
}
std::optional<scene::Point> MapReader::point(std::string_view key) {
  return get(key, [&](const YamlNode& n) { return read_point(m_cx, n); });
}
std::optional<std::pair<double, double>> MapReader::scale(std::string_view key) {
  return get(key, [&](const YamlNode& n) { return read_scale(m_cx, n); });
}
std::optional<scene::TextAlign> MapReader::align(std::string_view key) {
  return get(key, [&](const YamlNode& n) { return read_align(m_cx, n); });
}
std::optional<std::string> MapReader::path(std::string_view key) {
  return get(key, [&](const YamlNode& n) { return read_path(m_cx, n); });
}

}  // namespace bundle
