#include "app/content_loader.h"

#include "app/register_scripts.h"
#include "audio/decoder.h"
#include "bundle/loader.h"
#include "platform/headless/headless_platform.h"
#include "render/font_set.h"
#include "render/png_image.h"
#ifdef COURSE_SPEECH
#include "speech/sphinx_hearer.h"
#endif

namespace app {

namespace {

// The classes as the app registers them, asked only for their contracts: no script is
// created, so the platform they are given is never used.
std::vector<bundle::Problem> check_contracts(const scene::Library& library) {
  platform::headless::HeadlessPlatform unused([](const std::string&) {});
  scene::ScriptRegistry classes;
  register_scripts(classes, unused);
  return contract_problems(library, classes);
}

// The recogniser's model read whole by the recogniser, as the recorder will read it.
std::vector<bundle::Problem> check_speech_model(const scene::SpeechModelDef& model) {
  bundle::ProblemList problems;
  if (model.model_folder.empty()) return problems.take();
#ifdef COURSE_SPEECH
  std::string error;
  if (!speech::SphinxHearer::open({model.model_folder, model.dictionary}, error))
    problems.add(std::string(bundle::kBundleFile), 0, "speech: " + error);
#endif
  return problems.take();
}

}  // namespace

std::vector<bundle::Problem> contract_problems(const scene::Library& library,
                                               const scene::ScriptRegistry& classes) {
  bundle::ProblemList problems;
  for (const auto& [index, message] : classes.check(library)) {
    const scene::SymbolDef& symbol = library.symbols[index];
    problems.add(symbol.where.file, symbol.where.line, "symbol '" + symbol.name + "': " + message);
  }
  return problems.take();
}

std::optional<scene::Library> load_content(const std::filesystem::path& folder, std::ostream& err,
                                           SoundCheck sounds) {
  auto result = bundle::load_bundle(
      folder,
      {.check_sound = sounds == SoundCheck::Whole ? audio::check_sound : audio::check_sound_format,
       .check_image = render::check_png,
       .check_font = render::check_font});
  if (result.ok()) result.problems = check_contracts(*result.library);
  if (result.ok() && result.problems.empty() && sounds == SoundCheck::Whole &&
      result.library->speech)
    result.problems = check_speech_model(*result.library->speech);
  if (!result.problems.empty()) {
    err << "course: the content in '" << folder.string() << "' has problems:\n"
        << bundle::format_problems(result.problems);
    return std::nullopt;
  }
  return std::move(result.library);
}

}  // namespace app
