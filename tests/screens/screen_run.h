#pragma once

// One screen of the screen check: its headless script run on a fresh course, then the screen it
// leaves measured (screen_check.h).

#include <filesystem>
#include <vector>

#include "bundle/load_plan.h"
#include "scene/library.h"
#include "screen_check.h"

namespace screens {

// What was measured on the screen that `script` reaches on a fresh course of `library`, after
// the faults of the script itself: each line it printed
// (a clip it names is absent, an `until` that does not arrive), what it wrote to standard error,
// an exit code other than 0 and each content warning. A screen script prints nothing, so any of
// these means that it no longer reaches its screen. With the bundle's load plan (and the
// `folder` it is in), a script can hold its files back.
std::vector<Measure> run_screen(const std::filesystem::path& script, const scene::Library& library,
                                const std::filesystem::path& folder = {},
                                const bundle::LoadPlan& plan = {});

}  // namespace screens
