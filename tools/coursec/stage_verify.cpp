/*
 * Reads the finished bundle back from disk through the same loader the app uses, with the real
 * sound, image and font checks plugged in. It has to run after the bundle's files are written, and
 * it leaves the loaded library in the `Build`.
 */
#include <iostream>

#include "audio/decoder.h"
#include "bundle/loader.h"
#include "bundle_fonts.h"
#include "render/font_set.h"
#include "render/png_image.h"
#include "stages.h"

namespace coursec {

bool verify_stage(Build& build) {
  auto loaded = bundle::load_bundle(build.options.out, {.check_sound = audio::check_sound,
                                                        .check_image = render::check_png,
                                                        .check_font = render::check_font,
                                                        .pending = {}});
  if (!loaded.ok()) {
    std::cerr << "coursec: the bundle written to " << build.options.out.string()
              << " does not load:\n"
              << bundle::format_problems(loaded.problems);
    return false;
  }
  // Dereferencing the library relies on the `ok` test above.
  if (const auto missing = missing_glyphs(*loaded.library); !missing.empty()) {
    for (const auto& p : missing) std::cerr << "content/" << p << '\n';
    return false;
  }
  build.library = std::move(loaded.library);
  return true;
}

}  // namespace coursec
