#include "bundle/load_plan.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "bundle/context.h"
#include "bundle/limits.h"
#include "bundle/node_reader.h"
#include "bundle/scalars.h"
#include "bundle/yaml_tree.h"

namespace bundle {

namespace {

// A JSON string: paths and names are printable, but a quote or a backslash must not end it.
std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::optional<std::int64_t> read_bytes(Context& cx, const YamlNode& node) {
  // JSON's number: a bare scalar ("5" in quotes is text).
  const auto value =
      node.kind == YamlNode::Kind::Scalar && node.plain ? parse_integer(node.text) : std::nullopt;
  if (!value || *value < 0) {
    cx.error(node, "needs a number of bytes, not " + describe(node));
    return std::nullopt;
  }
  return *value;
}

// JSON's text, which is quoted: YAML reads a bare 5 or true as text too.
std::optional<std::string> read_text(Context& cx, const YamlNode* node, const char* what) {
  if (node && node->kind == YamlNode::Kind::Scalar && !node->plain) return node->text;
  if (node) cx.error(*node, std::string("needs ") + what + " in quotes, not " + describe(*node));
  return std::nullopt;
}

std::optional<PlanStage> read_stage(Context& cx, const YamlNode& node,
                                    std::set<std::string>& seen) {
  MapReader map(cx, node, {"name", "files", "needs"});
  if (!map.is_map()) return std::nullopt;
  PlanStage stage;
  stage.name = read_text(cx, map.require("name"), "a name").value_or("");
  Context::Scope scope(cx, "stage '" + stage.name + "'");
  bool ok = !stage.name.empty();
  if (map.find("name") && !ok) cx.error(node, "a stage needs a name");
  if (const YamlNode* files = map.require("files")) {
    for (const YamlNode* item : files->items) {
      MapReader file(cx, *item, {"path", "bytes"});
      const YamlNode* path_node = file.require("path");
      const auto path =
          read_text(cx, path_node, "a path") ? read_path(cx, *path_node) : std::nullopt;
      const YamlNode* bytes_node = file.require("bytes");
      const auto bytes = bytes_node ? read_bytes(cx, *bytes_node) : std::nullopt;
      if (!path || !bytes) {
        ok = false;
        continue;
      }
      if (!seen.insert(*path).second) {
        cx.error(*item, "'" + *path + "' is listed twice");
        ok = false;
      }
      stage.files.push_back({*path, *bytes});
    }
  } else {
    ok = false;
  }
  if (const YamlNode* needs = map.find("needs"))
    for (const YamlNode* item : needs->items)
      if (auto path = read_path(cx, *item)) stage.needs.push_back(std::move(*path));
  return ok ? std::optional(std::move(stage)) : std::nullopt;
}

}  // namespace

const PlanStage* LoadPlan::stage(std::string_view name) const {
  for (const PlanStage& s : stages)
    if (s.name == name) return &s;
  return nullptr;
}

const PlannedFile* LoadPlan::file(std::string_view path) const {
  for (const PlanStage& s : stages)
    for (const PlannedFile& f : s.files)
      if (f.path == path) return &f;
  return nullptr;
}

std::string write_load_plan(const LoadPlan& plan) {
  std::string out = "{\"version\": " + json_string(plan.version) + ", \"stages\": [\n";
  for (std::size_t i = 0; i < plan.stages.size(); ++i) {
    const PlanStage& stage = plan.stages[i];
    out += "  {\"name\": " + json_string(stage.name) + ", \"files\": [";
    for (std::size_t j = 0; j < stage.files.size(); ++j)
      out += (j ? ", " : "") + std::string("{\"path\": ") + json_string(stage.files[j].path) +
             ", \"bytes\": " + std::to_string(stage.files[j].bytes) + "}";
    out += "], \"needs\": [";
    for (std::size_t j = 0; j < stage.needs.size(); ++j)
      out += (j ? ", " : "") + json_string(stage.needs[j]);
    out += i + 1 < plan.stages.size() ? "]},\n" : "]}\n";
  }
  return out + "]}\n";
}

std::optional<LoadPlan> read_load_plan(std::string_view text, ProblemList& problems) {
  const std::string file(kLoadPlanFile);
  // JSON is YAML, so the bundle's own reader, with its bounds, reads the plan too.
  std::size_t budget = limits::kMaxValues;
  const auto doc = parse_yaml(text, file, budget, problems);
  if (!doc) return std::nullopt;
  Context cx(file, problems);
  if (!doc->root()) {
    cx.error(1, "the file is empty; it needs version and stages");
    return std::nullopt;
  }
  MapReader map(cx, *doc->root(), {"version", "stages"});
  if (!map.is_map()) return std::nullopt;
  LoadPlan plan;
  plan.version = map.string("version").value_or("");
  bool ok = true;
  std::set<std::string> seen;
  if (const YamlNode* stages = map.require("stages")) {
    for (const YamlNode* item : stages->items) {
      auto stage = read_stage(cx, *item, seen);
      if (stage)
        plan.stages.push_back(std::move(*stage));
      else
        ok = false;
    }
    if (stages->items.empty()) {
      cx.error(*stages, "the plan has no stages");
      ok = false;
    }
  } else {
    ok = false;
  }
  return ok ? std::optional(std::move(plan)) : std::nullopt;
}

void check_load_plan(const std::filesystem::path& folder, ProblemList& problems) {
  const std::string name(kLoadPlanFile);
  std::error_code error;
  const auto plan_bytes = std::filesystem::file_size(folder / name, error);
  if (error) return;  // no plan
  if (plan_bytes > limits::kMaxFileBytes) {
    problems.add(name, 0, "is larger than the most a file of the bundle may have");
    return;
  }
  std::ifstream in(folder / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    problems.add(name, 0, "the file cannot be read");
    return;
  }
  const auto plan = read_load_plan(text.str(), problems);
  if (!plan) return;
  for (const PlanStage& stage : plan->stages) {
    for (const PlannedFile& file : stage.files) {
      const auto bytes = std::filesystem::file_size(folder / file.path, error);
      if (error) {
        problems.add(
            name, 0,
            "stage '" + stage.name + "' lists '" + file.path + "', which is not in the bundle");
      } else if (static_cast<std::int64_t>(bytes) != file.bytes) {
        problems.add(name, 0,
                     "stage '" + stage.name + "' gives '" + file.path + "' " +
                         std::to_string(file.bytes) + " bytes; the file has " +
                         std::to_string(bytes));
      }
    }
  }
}

}  // namespace bundle
