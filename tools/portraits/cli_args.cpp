/*
 * Turns command line text into checked values. Each parser returns the value, or hands back an
 * empty optional through fail, which also stores a message that quotes the input or gives the
 * reason. A caller that does not want the message may pass a null `error`.
 */
#include "portraits/cli_args.h"

#include <charconv>

#include "portraits/portrait.h"

namespace portraits {

namespace {

template <typename T>
std::optional<T> fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

std::optional<SpeakerArg> parse_speaker_arg(std::string_view text, std::string* error) {
  const std::string quoted = "'" + std::string(text) + "'";
  // Splits at the last colon: "a:b:older" gives the label "a:b", which the label check then
  // refuses.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos)
    return fail<SpeakerArg>(error, quoted + ": expected LABEL:AGE, such as l6woman7:older");
  const std::string_view label = text.substr(0, colon), age = text.substr(colon + 1);
  if (!sex_from_label(label))
    return fail<SpeakerArg>(error, quoted + ": '" + std::string(label) +
                                       "' is not a speaker label like l1woman1 or l10man1");
  const std::optional<AgeGroup> group = parse_age_group(age);
  if (!group)
    return fail<SpeakerArg>(
        error, quoted + ": unknown age '" + std::string(age) + "' (child, young, adult or older)");
  return SpeakerArg{std::string(label), *group};
}

std::optional<int> parse_size(std::string_view text, std::string* error) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "256px" gives 256 with `end` at the
  // "p"; comparing `end` with the end of the text refuses it.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    return fail<int>(error, "'" + std::string(text) + "' is not a size in pixels");
  // The range is checked while the value is still a long long, before the cast to int could cut it
  // short.
  if (const std::string problem = check_portrait_size(value); !problem.empty())
    return fail<int>(error, problem);
  return static_cast<int>(value);
}

}  // namespace portraits
