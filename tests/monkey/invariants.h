#pragma once

// What must hold between any two things a learner does, whatever they were: one row per
// invariant, each with a name to switch it by and whether it is checked unless asked.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scene/scene.h"

namespace monkey {

struct Invariant {
  std::string_view name;
  bool on_by_default;
  // A description of the break, or nothing when the scene keeps the invariant.
  std::optional<std::string> (*check)(const scene::Scene& scene);
};

std::span<const Invariant> invariants();
const Invariant* find_invariant(std::string_view name);

// Whether a content warning names something that the content may lack: the code that names
// it passes over its absence.
bool may_be_missing(std::string_view warning);

}  // namespace monkey
