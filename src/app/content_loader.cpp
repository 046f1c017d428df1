/*
 * Loads a bundle with the app's own sound, image and font checks, and turns whatever makes it
 * unusable into one message. Both forms of load_content go through load_checked, which works in
 * steps: the bundle loader, then the class contracts, then, for a whole check, the speech model. A
 * later step runs only when the earlier ones found nothing, so one run may not show the problems
 * of every step.
 */
#include "app/content_loader.h"

#include "app/register_scripts.h"
#include "audio/decoder.h"
#include "bundle/loader.h"
#include "platform/headless/headless_platform.h"
#include "render/font_set.h"
#include "render/png_image.h"
#include "speech/sphinx_hearer.h"

namespace app {

namespace {

// The classes as the app registers them, asked only for their contracts: no script is
// created, so the platform they are given is never used.
std::vector<bundle::Problem> check_contracts(const scene::Library& library) {
  platform::headless::HeadlessPlatform unused([](const std::string&) {});
  // Declared before the registry, like the platform, so that both outlive the classes registered
  // with references to them.
  section::NothingToCome nothing_arriving;
  scene::ScriptRegistry classes;
  register_scripts(classes, unused, nothing_arriving);
  return contract_problems(library, classes);
}

// The recogniser's model read whole by the recogniser, as the recorder will read it.
std::vector<bundle::Problem> check_speech_model(const scene::SpeechModelDef& model) {
  bundle::ProblemList problems;
  if (model.model_folder.empty()) return problems.take();
  std::string error;
  // The hearer is dropped as soon as it has opened; only the error text matters here, and it is
  // reported against the bundle file.
  if (!speech::SphinxHearer::open({model.model_folder, model.dictionary}, error))
    problems.add(std::string(bundle::kBundleFile), 0, "speech: " + error);
  return problems.take();
}

}  // namespace

std::string content_problems_text(const std::filesystem::path& folder,
                                  const std::vector<bundle::Problem>& problems) {
  return "course: the content in '" + folder.string() + "' has problems:\n" +
         bundle::format_problems(problems);
}

std::vector<bundle::Problem> contract_problems(const scene::Library& library,
                                               const scene::ScriptRegistry& classes) {
  bundle::ProblemList problems;
  // The check gives an index into library.symbols, which leads back to the file and line where the
  // symbol was written.
  for (const auto& [index, message] : classes.check(library)) {
    const scene::SymbolDef& symbol = library.symbols[index];
    problems.add(symbol.where.file, symbol.where.line, "symbol '" + symbol.name + "': " + message);
  }
  return problems.take();
}

namespace {

std::optional<LoadedContent> load_checked(const std::filesystem::path& folder, std::ostream& err,
                                          SoundCheck sounds,
                                          std::map<std::string, std::int64_t> pending) {
  // A quick check looks at each sound's format and trusts the compiled form; a whole check does
  // neither, and so costs far more on a large bundle.
  auto result = bundle::load_bundle(
      folder,
      {.check_sound = sounds == SoundCheck::Whole ? audio::check_sound : audio::check_sound_format,
       .check_image = render::check_png,
       .check_font = render::check_font,
       .pending = std::move(pending),
       .trust_compiled = sounds == SoundCheck::Quick});
  // The contracts need a library to look at, so ok() is asked before it is dereferenced.
  if (result.ok()) result.problems = check_contracts(*result.library);
  // The quick start skips this, leaving the model unread until the recorder first asks to hear.
  if (result.ok() && result.problems.empty() && sounds == SoundCheck::Whole &&
      result.library->speech)
    result.problems = check_speech_model(*result.library->speech);
  if (!result.problems.empty()) {
    err << content_problems_text(folder, result.problems);
    return std::nullopt;
  }
  return LoadedContent{std::move(*result.library), std::move(result.pending)};
}

}  // namespace

std::optional<scene::Library> load_content(const std::filesystem::path& folder, std::ostream& err,
                                           SoundCheck sounds) {
  // Nothing is passed as pending, so only the library needs to be handed on.
  auto loaded = load_checked(folder, err, sounds, {});
  if (!loaded) return std::nullopt;
  return std::move(loaded->library);
}

std::optional<LoadedContent> load_content(const std::filesystem::path& folder, std::ostream& err,
                                          const std::map<std::string, std::int64_t>& pending) {
  // The map is copied on the way in, so the caller's own stays as it was.
  return load_checked(folder, err, SoundCheck::Quick, pending);
}

}  // namespace app
