#pragma once

// The course's own built bundle, loaded once per test program with every image and sound
// checked as `course --check` checks them; a bundle that does not load fails the test that
// asked for it and gives an empty library.

#include <gtest/gtest.h>

#include "audio/decoder.h"
#include "bundle/loader.h"
#include "render/font_set.h"
#include "render/png_image.h"

namespace course_testing {

inline const scene::Library& course() {
  static const scene::Library library = [] {
    auto result = bundle::load_bundle(COURSE_BUNDLE_DIR, {.check_sound = audio::check_sound,
                                                          .check_image = render::check_png,
                                                          .check_font = render::check_font,
                                                          .pending = {}});
    if (!result.ok()) {
      ADD_FAILURE() << bundle::format_problems(result.problems);
      return scene::Library{};
    }
    return *result.library;
  }();
  return library;
}

}  // namespace course_testing
