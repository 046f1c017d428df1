#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "portraits/appearance.h"

namespace portraits {

struct SpeakerArg {
  std::string label;
  AgeGroup age = AgeGroup::adult;
};

// Parses "LABEL:AGE", such as "l6woman7:older". Returns nothing, with the reason in `error`,
// for a label that is not a speaker label or an unknown age.
std::optional<SpeakerArg> parse_speaker_arg(std::string_view text, std::string* error);

// Parses a portrait size in pixels; nothing, with the reason in `error`, for anything else.
std::optional<int> parse_size(std::string_view text, std::string* error);

}  // namespace portraits
