#pragma once

// The load plan: the order in which a bundle's files are fetched where they arrive one by one
// (a browser), in stages, each with the size of every file. The content compiler writes it as
// `load-plan.json` beside bundle.yaml (docs/bundle-format.md).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bundle/problems.h"

namespace bundle {

inline constexpr std::string_view kLoadPlanFile = "load-plan.json";

struct PlannedFile {
  std::string path;  // relative to the bundle
  std::int64_t bytes = 0;
  friend bool operator==(const PlannedFile&, const PlannedFile&) = default;
};

struct PlanStage {
  std::string name;
  std::vector<PlannedFile> files;  // the files this stage brings, each listed in one stage only
  // Every file that what the stage is named after plays, some of them brought by earlier
  // stages: a lesson waits for all of them.
  std::vector<std::string> needs;
  friend bool operator==(const PlanStage&, const PlanStage&) = default;
};

struct LoadPlan {
  std::string version;  // changes whenever any file's content does
  std::vector<PlanStage> stages;

  const PlanStage* stage(std::string_view name) const;
  const PlannedFile* file(std::string_view path) const;
  friend bool operator==(const LoadPlan&, const LoadPlan&) = default;
};

// The plan as JSON, one stage a line.
std::string write_load_plan(const LoadPlan& plan);
// The plan in `text`, the content of the bundle's load-plan.json; nothing after adding to
// `problems` what is wrong with it.
std::optional<LoadPlan> read_load_plan(std::string_view text, ProblemList& problems);

// Adds to `problems` what is wrong with the load plan of the bundle in `folder`, as `course
// --check` tells it: a plan that cannot be read, or a file it lists that the folder lacks or
// holds at another size. A bundle without a plan (one made for the desktop) has none.
void check_load_plan(const std::filesystem::path& folder, ProblemList& problems);

}  // namespace bundle
