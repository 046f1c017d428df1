#pragma once

// The About panel's content (content/about.yaml) as bundle symbols: `about_content`, the
// introduction, the controls beside the course's own buttons, the voices and the libraries and
// font the course is made with, laid out in three columns as the app draws them; and
// `about_ribbon`, the version badge, whose field `version` shows the course's version.

#include <filesystem>
#include <string>
#include <vector>

#include "voices.h"

namespace coursec {

// An engine voice that speaks in the course ("flite/kal16") and for whom ("the narrator").
struct VoiceUse {
  std::string voice;
  std::vector<std::string> roles;
};

// The voices of the cast and the grammar teacher, in the order they are first cast.
std::vector<VoiceUse> voices_in_use(const VoiceCast& cast);

// The YAML text of the symbols for `version` (the course's version, as `course --version`
// tells it). `problems` gets "about.yaml:line: what" when a voice in `voices` has no credit,
// a column holds more than the panel shows, or the file is malformed.
std::string about_symbols(const std::filesystem::path& content, const std::string& version,
                          const std::vector<VoiceUse>& voices, std::vector<std::string>& problems);

}  // namespace coursec
