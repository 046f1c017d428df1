/*
 * Builds the speech recogniser's folder in the bundle from an installed US English model and the
 * course's own lines. The installed dictionary is read first, the course's own words are laid over
 * it, and eSpeak NG's British readings are corrected by hand before all three become one
 * dictionary. Problems with the content gather in one list, and nothing is written to the bundle
 * until that list proves empty.
 */
#include <filesystem>
#include <iostream>

#include "british_readings.h"
#include "build_files.h"
#include "bundle/speech_model.h"
#include "speech_dictionary.h"
#include "stages.h"

namespace coursec {

namespace {

constexpr const char* kSourceModel = "/usr/share/pocketsphinx/model/en-us";
constexpr const char* kOwnWords = "pronunciations.yaml";
constexpr const char* kBritish = "british";

// The course's own words for what the dictionary lacks, and under `british` the British
// readings given by hand where eSpeak NG's are wrong ("same" for none but the dictionary's).
void read_own_words(const Build& build, Pronunciations& known,
                    std::map<std::string, std::string>& british,
                    std::vector<std::string>& problems) {
  if (!std::filesystem::exists(build.options.content / kOwnWords)) return;
  const auto own = read_content_yaml(build.options.content, kOwnWords, problems);
  if (!own) return;
  if (!own->IsMap()) {
    problems.push_back(std::string(kOwnWords) + ":1: expected words, each with its phones");
    return;
  }
  for (const auto& entry : *own) {
    const auto word = entry.first.as<std::string>();
    // Only a map under this key holds British readings; a plain value there is taken as the phones
    // of the word "british" itself.
    if (word == kBritish && entry.second.IsMap()) {
      for (const auto& gb : entry.second) {
        const auto phones = gb.second.as<std::string>();
        // "same" is stored as an empty reading, which still replaces eSpeak NG's when the stage
        // merges the two.
        british[gb.first.as<std::string>()] = phones == "same" ? "" : phones;
      }
    } else if (entry.second.IsScalar()) {
      // Assigning replaces whatever readings the dictionary gave the word, so one entry here
      // leaves it a single reading.
      known[word] = {entry.second.as<std::string>()};
    } else {
      problems.push_back(std::string(kOwnWords) + ":" +
                         std::to_string(entry.first.Mark().line + 1) +
                         ": expected the phones of '" + word + "'");
    }
  }
}

}  // namespace

bool speech_model_stage(Build& build) {
  const std::filesystem::path source = kSourceModel;
  const std::filesystem::path out = build.options.out / kSpeechFolder;
  const std::string cmu = read_file(source / "cmudict-en-us.dict");
  if (cmu.empty()) {
    std::cerr << "coursec: " << (source / "cmudict-en-us.dict").string()
              << " cannot be read: install the Debian package pocketsphinx-en-us\n";
    return false;
  }
  std::vector<std::string> problems;
  Pronunciations known = read_pronunciations(cmu);
  std::map<std::string, std::string> british_by_hand;
  read_own_words(build, known, british_by_hand, problems);
  const auto lines = build.text.lines();
  std::string error;
  auto british = british_readings(course_words(lines), build.options.cache, error, problems);
  if (!british) {
    std::cerr << "coursec: the British readings: " << error
              << " (install the Debian package espeak-ng)\n";
    return false;
  }
  // Merged after eSpeak NG's readings so that those given by hand win.
  for (const auto& [word, phones] : british_by_hand) (*british)[word] = phones;
  const std::string dictionary = course_dictionary(lines, known, *british, problems);
  for (const auto& p : problems) std::cerr << "content/" << p << '\n';
  if (!problems.empty()) return false;
  // Also creates the parent folder, which course.dict needs.
  std::filesystem::create_directories(out / "en-us");
  write_if_changed(out / "course.dict", dictionary);
  for (const char* name : bundle::kSpeechModelFiles) {
    const std::string bytes = read_file(source / "en-us" / name);
    // An empty file counts as unreadable; course.dict and earlier model files stay written when
    // this fails.
    if (bytes.empty()) {
      std::cerr << "coursec: " << (source / "en-us" / name).string()
                << " cannot be read: install the Debian package pocketsphinx-en-us\n";
      return false;
    }
    write_if_changed(out / "en-us" / name, bytes);
  }
  return true;
}

}  // namespace coursec
