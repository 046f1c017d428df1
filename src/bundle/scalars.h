#pragma once

// Parsing of the bundle's scalar values from their text, independent of YAML.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "scene/library.h"

namespace bundle {

// "#rrggbb" or "#rrggbbaa", hex digits of either case.
std::optional<scene::Color> parse_color(std::string_view text);

// A finite decimal number ("12", "-0.5", "1e3").
std::optional<double> parse_number(std::string_view text);

// A decimal whole number that fits a long long.
std::optional<long long> parse_integer(std::string_view text);

// "A-B", blanks allowed around the dash; the numbers are not range-checked.
std::optional<std::pair<long long, long long>> parse_frame_span(std::string_view text);

// [A-Za-z_][A-Za-z0-9_]*, at most limits::kMaxNameLength characters.
bool is_identifier(std::string_view text);

// The candidate closest to `word` by edit distance when it is a likely typo of it, else "".
std::string closest_match(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace bundle
