/*
 * Turns one line of a driver script into a command and its checked arguments. The table kCommands
 * drives it: a row holds the name, the usage text, the number of words allowed, the parser that
 * fills Args and the handler to run. parse_line finds the row, checks the word count and only then
 * calls the row's parser, which is why the parsers index their words without asking how many there
 * are. A parser returns an empty string for success and otherwise the message to show.
 */
#include "app/script_commands.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/float_chars.h"

namespace app::script {

namespace {

// The blanks that separate words (those of the "C" locale).
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Runs of blanks count as one separator, and blanks at either end add no empty word.
Words split_words(std::string_view text) {
  Words out;
  out.reserve(4);
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    // False only when the text ended in blanks, with no word after them.
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

// The whole string must be the number: an empty string, "12x", "+5" and a value too large for long
// long are all refused.
bool parse_int(const std::string& s, long long& value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc{} && end == s.data() + s.size();
}

bool parse_double(const std::string& s, double& value) {
  auto [end, ec] = base::from_chars(s.data(), s.data() + s.size(), value);
  // Infinity and NaN are refused as well, so handlers get only finite numbers.
  return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(value);
}

std::string no_args(const Words&, std::string_view, Args&) {
  return {};
}

std::string first_word(const Words& w, std::string_view, Args& a) {
  a.path = w[0];
  return {};
}

std::string optional_word(const Words& w, std::string_view, Args& a) {
  if (!w.empty()) a.path = w[0];
  return {};
}

std::string key_name(const Words& w, std::string_view, Args& a) {
  a.text = w[0];
  return {};
}

std::string tick_count(const Words& w, std::string_view, Args& a) {
  // Without a word, a.count keeps the default that Args gives it.
  if (!w.empty() && (!parse_int(w[0], a.count) || a.count < 0))
    return "tick count must be a whole number >= 0, not '" + w[0] + "'";
  return {};
}

std::string until_condition(const Words& w, std::string_view, Args& a) {
  a.path = w[0];
  a.text = w[1];
  // rfind from position 0 matches only at the very start, so this is a test for a prefix.
  const bool by_frame = a.text.rfind("frame=", 0) == 0;
  if (!by_frame && a.text.rfind("label=", 0) != 0)
    return "until waits for frame=N or label=L, not '" + a.text + "'";
  // Stays 0 for a label, while a frame is at least 1, so the count tells the two conditions apart.
  // a.text keeps the whole condition, prefix included.
  a.count = 0;
  // Both prefixes are six characters long, so one cut serves either: "frame=12" leaves "12".
  const std::string want = a.text.substr(6);
  if (by_frame && (!parse_int(want, a.count) || a.count < 1))
    return "frame must be a whole number >= 1, not '" + want + "'";
  // The limit when no MAX is given; a MAX of 0 is accepted.
  a.most = 100000;
  if (w.size() == 3 && (!parse_int(w[2], a.most) || a.most < 0))
    return "the most ticks to wait must be a whole number >= 0, not '" + w[2] + "'";
  return {};
}

std::string stage_point(const Words& w, std::string_view, Args& a) {
  // Only the form of the numbers is checked: fractions and negative values pass.
  if (!parse_double(w[0], a.x) || !parse_double(w[1], a.y))
    return "tap needs a stage point, not '" + w[0] + " " + w[1] + "'";
  return {};
}

// `type` keeps the rest of its line exactly, comment marks and spaces included.
std::string typed_text(const Words&, std::string_view rest, Args& a) {
  // Only the first space separates. "box  hi" gives the path "box" and the text " hi", while a
  // rest that begins with a space has an empty path and is refused below.
  const auto space = rest.find(' ');
  a.path = std::string(rest.substr(0, space));
  if (space != std::string_view::npos) a.text = std::string(rest.substr(space + 1));
  if (a.path.empty()) return "type needs a PATH";
  return {};
}

std::string slider_value(const Words& w, std::string_view, Args& a) {
  a.path = w[0];
  // Serves both drag and set, and sets no range of its own: any finite number passes.
  if (!parse_double(w[1], a.value)) return "'" + w[1] + "' is not a number";
  return {};
}

std::string permission_answer(const Words& w, std::string_view, Args& a) {
  if (w[0] != "granted" && w[0] != "denied" && w[0] != "undetermined")
    return "usage: mic permission granted|denied|undetermined";
  a.text = w[0];
  return {};
}

std::string mic_presence(const Words& w, std::string_view, Args& a) {
  if (w[0] != "present" && w[0] != "absent") return "usage: mic device present|absent";
  a.text = w[0];
  return {};
}

std::string sine_feed(const Words& w, std::string_view, Args& a) {
  // The upper bound also keeps the count well within an int.
  if (!parse_int(w[0], a.count) || a.count < 0 || a.count > 100'000'000)
    return "sample count must be a whole number from 0 to 100000000";
  // The frequency when HZ is left out.
  a.value = 440;
  if (w.size() == 2 && (!parse_double(w[1], a.value) || a.value <= 0))
    return "frequency must be a positive number";
  return {};
}

// The largest side a screenshot may be asked for: past any screen's, below cairo's limit.
constexpr int kMaxShotSide = 16384;

std::string screenshot_file(const Words& w, std::string_view, Args& a) {
  a.path = w[0];
  // Without a size, width and height keep the defaults of Args.
  if (w.size() < 2) return {};
  const std::string& size = w[1];
  // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2", which
  // parse_int refuses.
  const auto by = size.find('x');
  long long width = 0, height = 0;
  if (by == std::string::npos || !parse_int(size.substr(0, by), width) ||
      !parse_int(size.substr(by + 1), height) || width < 1 || height < 1 || width > kMaxShotSide ||
      height > kMaxShotSide)
    return "screenshot size must be WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxShotSide) +
           ", not '" + size + "'";
  // The range check above has to come first, as it makes the narrowing to int lossless.
  a.width = static_cast<int>(width);
  a.height = static_cast<int>(height);
  return {};
}

// 1,048,576 words, in effect no upper limit.
constexpr int kAny = 1 << 20;

using H = Handlers;
// Bare `mic` and `content` have neither parser nor handler: they are there for their usage text
// when no two-word name fits. Any row with a handler needs a parser too, since parse_line calls it
// unasked. The word limits count what follows the name, so `mic feed N [HZ]` has 1 to 2. Names are
// matched whole, so the order of the rows does not affect which one is found.
const std::array kCommands{
    Command{"tick", "tick [N]", 0, 1, tick_count, &H::tick},
    Command{"until", "until PATH frame=N|label=L [MAX]", 2, 3, until_condition, &H::until},
    Command{"ticks", "ticks", 0, 0, no_args, &H::ticks},
    Command{"click", "click PATH", 1, 1, first_word, &H::click},
    Command{"over", "over PATH", 1, 1, first_word, &H::over},
    Command{"out", "out PATH", 1, 1, first_word, &H::out},
    Command{"tap", "tap X Y", 2, 2, stage_point, &H::tap},
    Command{"key", "key NAME", 1, 1, key_name, &H::key},
    Command{"activate", "activate", 0, 0, no_args, &H::activate},
    Command{"deactivate", "deactivate", 0, 0, no_args, &H::deactivate},
    Command{"type", "type PATH TEXT", 0, kAny, typed_text, &H::type},
    Command{"drag", "drag PATH VALUE", 2, 2, slider_value, &H::drag},
    Command{"set", "set PATH VALUE", 2, 2, slider_value, &H::set},
    Command{"mic", "mic permission ... | mic device ... | mic feed N [HZ] | mic feed-file FILE", 0,
            kAny, nullptr, nullptr},
    Command{"mic permission", "mic permission granted|denied|undetermined", 1, 1, permission_answer,
            &H::mic_permission},
    Command{"mic device", "mic device present|absent", 1, 1, mic_presence, &H::mic_device},
    Command{"mic feed", "mic feed N [HZ]", 1, 2, sine_feed, &H::mic_feed},
    Command{"mic feed-file", "mic feed-file FILE", 1, 1, first_word, &H::mic_feed_file},
    Command{"screenshot", "screenshot FILE [WxH]", 1, 2, screenshot_file, &H::screenshot},
    Command{"audio", "audio FILE | audio stop", 1, 1, first_word, &H::audio},
    Command{"audio stop", "audio FILE | audio stop", 0, 0, no_args, &H::audio_stop},
    Command{"state", "state PATH", 1, 1, first_word, &H::state},
    Command{"text", "text PATH", 1, 1, first_word, &H::text},
    Command{"tint", "tint PATH", 1, 1, first_word, &H::tint},
    Command{"volume", "volume", 0, 0, no_args, &H::volume},
    Command{"display", "display", 0, 0, no_args, &H::display},
    Command{"find", "find NAME", 1, 1, first_word, &H::find},
    Command{"info", "info PATH", 1, 1, first_word, &H::info},
    Command{
        "content",
        "content hold WHAT | content arrive WHAT | content fail FILE | content progress [STAGE]", 0,
        kAny, nullptr, nullptr},
    Command{"content hold", "content hold STAGE|FILE", 1, 1, first_word, &H::content_hold},
    Command{"content arrive", "content arrive STAGE|FILE", 1, 1, first_word, &H::content_arrive},
    Command{"content fail", "content fail FILE", 1, 1, first_word, &H::content_fail},
    Command{"content progress", "content progress [STAGE]", 0, 1, optional_word,
            &H::content_progress},
    Command{"feedback", "feedback", 0, 0, no_args, &H::feedback},
};

const Command* row(std::string_view name) {
  // The pointer stays good for the whole run, because the table is a constant with static
  // lifetime.
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

// The row of a two-word name (`mic feed`), or null.
const Command* row(std::string_view first, std::string_view second) {
  // The length is compared first, which keeps the index of the blank in range and the two words
  // from overlapping. "mic" and "feed" need 3 + 1 + 4 = 8 characters, so "mic feed-file" does not
  // match.
  for (const Command& c : kCommands)
    if (c.name.size() == first.size() + 1 + second.size() && c.name.starts_with(first) &&
        c.name[first.size()] == ' ' && c.name.ends_with(second))
      return &c;
  return nullptr;
}

const Command& type_row() {
  // Looked up once and then kept. The table must keep its `type` row, as the pointer is
  // dereferenced without a test.
  static const Command* const type = row("type");
  return *type;
}

}  // namespace

std::span<const Command> commands() {
  return kCommands;
}

ParsedLine parse_line(std::string_view line) {
  auto parsed = [](const Command& command, const Words& words, std::string_view rest) {
    ParsedLine out;
    // The command is set only when its parser had no complaint, so a result never carries both an
    // error and a command.
    out.error = command.parse(words, rest, out.args);
    if (out.error.empty()) out.command = &command;
    return out;
  };
  auto malformed = [](std::string message) {
    ParsedLine out;
    out.error = std::move(message);
    return out;
  };
  // Taken before comments are cut and words split, since either would damage the text. "type " is
  // five characters; a line no longer than that passes an empty rest, which typed_text refuses for
  // want of a path.
  if (line.rfind("type ", 0) == 0 || line == "type")
    return parsed(type_row(), {}, line.size() > 5 ? line.substr(5) : "");
  // A # starts a comment wherever it stands, even inside a word: "click a#b" is read as "click a".
  // Without one, find gives npos and the whole line is kept.
  Words w = split_words(line.substr(0, line.find('#')));
  // A blank line or one with only a comment is no error: the result has no message.
  if (w.empty()) return {};
  // Two-word names are tried first. "mic feed 100" finds `mic feed` and leaves one argument, and
  // "audio stop" stops the sound rather than naming a file called stop; "audio a.wav" falls back
  // to the one-word row.
  const Command* command = w.size() >= 2 ? row(w[0], w[1]) : nullptr;
  std::size_t named = 2;
  if (!command) {
    command = row(w[0]);
    named = 1;
  }
  // `type` is only read from the start of its line, where its text is kept exactly.
  if (!command || command == &type_row()) return malformed("unknown command '" + w[0] + "'");
  // Must come before the parser is called, as the rows without a handler have no parser either.
  // "mic foo" ends here with the usage of `mic`.
  if (!command->run) return malformed("usage: " + std::string(command->usage));
  // Drops the one or two words of the name, so that w[0] is the first argument for the parser.
  w.erase(w.begin(), w.begin() + static_cast<long>(named));
  const auto given = static_cast<long long>(w.size());
  // The parsers rely on this check: until_condition, for one, reads w[0] and w[1] straight away.
  if (given < command->min_words || given > command->max_words)
    return malformed("usage: " + std::string(command->usage));
  // The rest of the line is left empty because only typed_text reads it, and `type` has been dealt
  // with above.
  return parsed(*command, w, {});
}

}  // namespace app::script
