/*
 * Judges a path by its text alone, without touching the disk. Tests on the whole string come
 * first, then a walk over the steps between slashes, and the first problem found is returned.
 */
#include "bundle/bundle_path.h"

namespace bundle {

std::optional<std::string> bundle_path_problem(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.size() > 1000) return "the path is longer than 1000 characters";
  if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
  if (path.find('\\') != std::string_view::npos) return "use '/' to separate folders, not '\\'";
  if (path.front() == '/') return "the path must be relative to the bundle folder";
  if (path.size() >= 2 && path[1] == ':') return "the path must be relative to the bundle folder";
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    // At the last step `end` is npos, so the length exceeds what is left and substr takes the
    // rest.
    const std::string_view step = path.substr(start, end - start);
    if (step.empty()) return "the path has an empty step ('//' or a trailing '/')";
    if (step == "..") return "the path may not leave the bundle folder ('..')";
    if (step == ".") return "the path may not contain '.' steps";
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
}

}  // namespace bundle
