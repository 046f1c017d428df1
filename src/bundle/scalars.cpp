/*
 * Parses the text of single scalars into colours, numbers, frame spans and names, and finds the
 * likely intended word for a misspelt one. The parsers return nothing on bad input and report no
 * problem themselves, so wording the message is left to the caller.
 */
#include "bundle/scalars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/float_chars.h"
#include "bundle/limits.h"

namespace bundle {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Optimal string alignment distance: a swap of two neighbours counts as one edit.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the distance table are enough: `row` is being filled, `last` is the one above it
  // and `before` the one above that, which the swap case needs.
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      // Turns "ab" into "ba" for 1 instead of the 2 that separate changes would cost.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // Rotates the rows: `last` becomes `before`, `row` becomes `last`, and the oldest is reused
    // for the next round. The finished row is therefore in `last` when the loop ends.
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

}  // namespace

std::optional<scene::Color> parse_color(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  std::uint8_t channels[4] = {0, 0, 0, 255};
  // Runs three times for #rrggbb, leaving alpha at 255, and four times for #rrggbbaa. "#ff8800"
  // gives 255, 136, 0, 255.
  for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
    const int high = hex_digit(text[1 + 2 * i]);
    const int low = hex_digit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return scene::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<double> parse_number(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = base::from_chars(text.data(), end, value);
  // The whole text must be used up, so "12px" is refused. Infinity and NaN are refused too, so
  // callers can rely on plain range comparisons.
  if (ec != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> parse_integer(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // "7.0" stops at the point and is refused; a value too large for long long sets `ec`.
  if (ec != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::optional<std::pair<long long, long long>> parse_frame_span(std::string_view text) {
  // The search starts at 1 so that a leading minus stays a sign: "-5-10" gives -5 and 10. The
  // order is left to the caller: "9-3" gives 9 and 3.
  const std::size_t dash = text.find('-', 1);
  if (dash == std::string_view::npos) return std::nullopt;
  const auto first = parse_integer(trim(text.substr(0, dash)));
  const auto last = parse_integer(trim(text.substr(dash + 1)));
  if (!first || !last) return std::nullopt;
  return std::pair{*first, *last};
}

bool is_identifier(std::string_view text) {
  if (text.empty() || text.size() > limits::kMaxNameLength) return false;
  const auto word = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
  };
  // The empty check above makes text[0] valid here.
  if (text[0] >= '0' && text[0] <= '9') return false;
  return std::all_of(text.begin(), text.end(), word);
}

std::string closest_match(std::string_view word, std::span<const std::string_view> candidates) {
  // The distance costs time in proportion to both lengths, so a very long word is turned away
  // first.
  if (word.size() > 2 * limits::kMaxNameLength) return "";
  std::string_view best;
  std::size_t best_distance = 0;
  for (const auto candidate : candidates) {
    const std::size_t d = edit_distance(word, candidate);
    // On a tie the earlier candidate stays.
    if (best.empty() || d < best_distance) {
      best = candidate;
      best_distance = d;
    }
  }
  // One typo: a letter wrong, missing, extra or swapped with its neighbour. Further than that
  // the closest name is as likely another name altogether ("page1" for "panel").
  if (best.empty() || best_distance != 1) return "";
  return std::string(best);
}

}  // namespace bundle
