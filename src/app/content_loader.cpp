#include "app/content_loader.h"

#include "audio/decoder.h"
#include "bundle/loader.h"
#include "render/png_image.h"

namespace app {

std::optional<scene::Library> load_content(const std::filesystem::path& folder, std::ostream& err) {
  auto result = bundle::load_bundle(
      folder, {.check_sound = audio::check_sound, .check_image = render::check_png});
  if (!result.ok()) {
    err << "course: the content in '" << folder.string() << "' has problems:\n"
        << bundle::format_problems(result.problems);
    return std::nullopt;
  }
  return std::move(result.library);
}

}  // namespace app
