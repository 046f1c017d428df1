#include "bundle/load_plan.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "bundle/context.h"
#include "bundle/json_tree.h"
#include "bundle/limits.h"
#include "bundle/node_reader.h"
#include "bundle/scalars.h"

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

// The largest whole number a browser's JSON reads exactly (2^53 - 1): the page reads the plan
// too, and must find the same sizes in it.
constexpr std::int64_t kMaxPlannedBytes = (std::int64_t{1} << 53) - 1;

std::optional<std::int64_t> read_bytes(Context& cx, const YamlNode& node) {
  // JSON's number: a bare scalar ("5" in quotes is text).
  const auto value =
      node.kind == YamlNode::Kind::Scalar && node.plain ? parse_integer(node.text) : std::nullopt;
  if (!value || *value < 0 || *value > kMaxPlannedBytes) {
    cx.error(node, "needs a number of bytes, not " + describe(node));
    return std::nullopt;
  }
  return *value;
}

// JSON's text, which is quoted (a bare 5 or true is a number or a truth value).
std::optional<std::string> read_text(Context& cx, const YamlNode* node, const char* what) {
  if (node && node->kind == YamlNode::Kind::Scalar && !node->plain) return node->text;
  if (node) cx.error(*node, std::string("needs ") + what + " in quotes, not " + describe(*node));
  return std::nullopt;
}

// A path inside the bundle, in quotes.
std::optional<std::string> read_planned_path(Context& cx, const YamlNode& node) {
  return read_text(cx, &node, "a path") ? read_path(cx, node) : std::nullopt;
}

// The items of a list under `key`; none, and a problem said, when it is something else.
const std::vector<const YamlNode*>& read_list(Context& cx, const YamlNode& node, const char* key) {
  static const std::vector<const YamlNode*> none;
  if (node.kind == YamlNode::Kind::Sequence) return node.items;
  cx.error(node, std::string(key) + ": expected a list, got " + describe(node));
  return none;
}

// Nothing reads the version but to tell one plan from another: text or a number will do.
std::string read_version(Context& cx, const YamlNode* node) {
  if (!node) return "";
  if (node->kind == YamlNode::Kind::Scalar && (!node->plain || parse_number(node->text)))
    return node->text;
  cx.error(*node, "needs a version in quotes or a number, not " + describe(*node));
  return "";
}

std::optional<PlanStage> read_stage(Context& cx, const YamlNode& node,
                                    std::set<std::string>& seen) {
  MapReader map(cx, node, {"name", "files", "needs"});
  if (!map.is_map()) return std::nullopt;
  PlanStage stage;
  stage.name = read_text(cx, map.require("name"), "a name").value_or("");
  Context::Scope scope(cx, "stage '" + stage.name + "'");
  if (map.find("name") && stage.name.empty()) cx.error(node, "a stage needs a name");
  if (const YamlNode* files = map.require("files")) {
    for (const YamlNode* item : read_list(cx, *files, "files")) {
      MapReader file(cx, *item, {"path", "bytes"});
      const YamlNode* path_node = file.require("path");
      const auto path = path_node ? read_planned_path(cx, *path_node) : std::nullopt;
      const YamlNode* bytes_node = file.require("bytes");
      const auto bytes = bytes_node ? read_bytes(cx, *bytes_node) : std::nullopt;
      if (!path || !bytes) continue;
      if (!seen.insert(*path).second) cx.error(*item, "'" + *path + "' is listed twice");
      stage.files.push_back({*path, *bytes});
    }
  }
  if (const YamlNode* needs = map.find("needs"))
    for (const YamlNode* item : read_list(cx, *needs, "needs"))
      if (auto path = read_planned_path(cx, *item)) stage.needs.push_back(std::move(*path));
  return stage;
}

LoadPlan read_plan(Context& cx, const YamlDocument& doc) {
  LoadPlan plan;
  if (!doc.root()) {
    cx.error(1, "the file is empty; it needs version and stages");
    return plan;
  }
  MapReader map(cx, *doc.root(), {"version", "stages"});
  if (!map.is_map()) return plan;
  plan.version = read_version(cx, map.find("version"));
  std::set<std::string> seen;
  if (const YamlNode* stages = map.require("stages")) {
    for (const YamlNode* item : stages->items)
      if (auto stage = read_stage(cx, *item, seen)) plan.stages.push_back(std::move(*stage));
    if (stages->items.empty()) cx.error(*stages, "the plan has no stages");
  }
  return plan;
}

}  // namespace

// The pointer leads into `stages` and holds only while that vector is left unchanged.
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

// Commas stand between entries only, since JSON allows none after the last: with two stages the
// first line ends in "]}," and the second in "]}".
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

// Every problem refuses the plan: it is the content compiler's own output, so anything else in
// it (an unknown key, a path leaving the bundle) means it is not what the compiler wrote, and
// the page, which reads it too, refuses the same plans (web/site/course_shared.js).
std::optional<LoadPlan> read_load_plan(std::string_view text, ProblemList& problems) {
  const std::string file(kLoadPlanFile);
  ProblemList found;
  std::size_t budget = limits::kMaxValues;
  const auto doc = parse_json(text, file, budget, found);
  std::optional<LoadPlan> plan;
  Context cx(file, found);
  if (doc) plan = read_plan(cx, *doc);
  if (found.empty()) return plan;
  for (Problem& problem : found.take())
    problems.add(std::move(problem.file), problem.line, std::move(problem.message));
  return std::nullopt;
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
