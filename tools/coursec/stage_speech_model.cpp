/*
 * Builds the speech recognizer's folder of the bundle: a dictionary cut to the course's lines and
 * a copy of the model files. The dictionary text is read and merged with the course's own words
 * first, and nothing is written until that has passed without a problem. The model files follow
 * one by one, so a failure there leaves the files already copied.
 */
#include <filesystem>
#include <iostream>

#include "build_files.h"
#include "bundle/speech_model.h"
#include "speech_dictionary.h"
#include "stages.h"

namespace coursec {

namespace {

constexpr const char* kSourceModel = "/usr/share/pocketsphinx/model/en-us";
constexpr const char* kOwnWords = "pronunciations.yaml";

}  // namespace

bool speech_model_stage(Build& build) {
  const std::filesystem::path source = kSourceModel;
  const std::filesystem::path out = build.options.out / "speech";
  const std::string cmu = read_file(source / "cmudict-en-us.dict");
  if (cmu.empty()) {
    std::cerr << "coursec: " << (source / "cmudict-en-us.dict").string()
              << " cannot be read: install the Debian package pocketsphinx-en-us\n";
    return false;
  }
  std::vector<std::string> problems;
  Pronunciations known = read_pronunciations(cmu);
  // The course's own words for what the dictionary lacks.
  if (std::filesystem::exists(build.options.content / kOwnWords)) {
    const auto own = read_content_yaml(build.options.content, kOwnWords, problems);
    if (own && own->IsMap())
      for (const auto& entry : *own)
        known[entry.first.as<std::string>()] = {entry.second.as<std::string>()};
    else if (own)
      problems.push_back(std::string(kOwnWords) + ":1: expected words, each with its phones");
  }
  const std::string dictionary = course_dictionary(build.text.lines(), known, problems);
  for (const auto& p : problems) std::cerr << "content/" << p << '\n';
  if (!problems.empty()) return false;
  // Creates `speech` as well as `en-us`, so the dictionary below has its folder.
  std::filesystem::create_directories(out / "en-us");
  write_if_changed(out / "course.dict", dictionary);
  for (const char* name : bundle::kSpeechModelFiles) {
    const std::string bytes = read_file(source / "en-us" / name);
    // An empty result counts as unreadable, so an empty model file also stops the build.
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
