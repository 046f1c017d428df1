#pragma once

// A JSON file read into the same plain nodes as the bundle's YAML (bundle/yaml_tree.h), each
// with its line, so that the bundle's typed readers and their messages serve JSON files too.
// Strict JSON: what a browser's JSON.parse refuses is refused here too. Text is quoted
// (`plain` false); numbers, true and false are plain; null is a Null node. A number with a
// whole value is written as its integer digits (JSON's 5.0 and 5e0 are 5, as a browser reads
// them).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "bundle/problems.h"
#include "bundle/yaml_tree.h"

namespace bundle {

// Parses `text`, the content of bundle file `file`, which may hold at most `budget` values and
// nest at most limits::kMaxYamlDepth collections; `budget` is lowered by what it holds. A file
// of nothing but white space gives a document without root. On failure the problem is added
// to `problems` and nullptr is returned.
std::unique_ptr<YamlDocument> parse_json(std::string_view text, const std::string& file,
                                         std::size_t& budget, ProblemList& problems);

}  // namespace bundle
