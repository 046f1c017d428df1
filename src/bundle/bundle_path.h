#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bundle {

// Why `path` is not a file name inside the bundle, or nothing when it is one: a relative,
// '/'-separated path that cannot leave the bundle folder (no '..', no '.', no empty steps).
std::optional<std::string> bundle_path_problem(std::string_view path);

}  // namespace bundle
