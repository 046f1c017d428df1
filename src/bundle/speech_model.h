#pragma once

// The bundle's speech recogniser files (bundle.yaml `speech`): the acoustic model's folder and
// the course's pronouncing dictionary. They are checked here without being loaded: each model
// file is present and as long as its own header says, each dictionary line is a word and its
// phones. The recorder loads them when it first opens.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "bundle/context.h"
#include "bundle/file_source.h"
#include "bundle/speech_model_files.h"
#include "scene/library.h"

namespace bundle {

// A file in `pending` is still on its way: it is not looked at now, and the recorder cannot
// hear until the whole model has arrived.
std::optional<scene::SpeechModelDef> read_speech_model(
    Context& cx, const YamlNode& node, FileOpener& files,
    const std::map<std::string, std::int64_t>& pending = {});

// Why a model file's bytes cannot be the file `name` of the model (empty when they can): the
// binary ones say in their header how long they are.
std::string speech_model_file_problem(const std::string& name, const base::Asset& file);

// Why the text of a pronouncing dictionary is not one (empty when it is), with the line.
struct DictionaryProblem {
  int line = 0;
  std::string message;
};
std::optional<DictionaryProblem> dictionary_problem(std::string_view text);

}  // namespace bundle
