#include <algorithm>
#include <iostream>

#include "build_files.h"
#include "bundle/compiled_form.h"
#include "bundle/limits.h"
#include "bundle/png_header.h"
#include "render/png_image.h"
#include "stages.h"

namespace coursec {

namespace {

namespace fs = std::filesystem;

// The bundle's files that end in `extension`, '/'-separated and sorted; the build's own
// (names starting with a dot) are left out.
std::vector<std::string> files_ending(const fs::path& out, std::string_view extension) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(out); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->path().filename().string().starts_with(".")) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    const std::string path = fs::relative(it->path(), out).generic_string();
    if (it->is_regular_file() && path.ends_with(extension)) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool compiled_stage(Build& build) {
  const fs::path& out = build.options.out;
  std::vector<bundle::CompiledSource> sources;
  for (const std::string& path : files_ending(out, ".yaml")) {
    const std::string text = read_file(out / path);
    std::size_t budget = bundle::limits::kMaxValues;
    bundle::ProblemList problems;
    auto doc = bundle::parse_yaml(text, path, budget, problems);
    if (!doc) {
      std::cerr << "coursec: " << bundle::format_problems(problems.take());
      return false;
    }
    sources.push_back({path, bundle::FileStamp::of(text), std::move(doc)});
  }
  // Each image decoded whole here, as `course --check` decodes it, so the app need not.
  bundle::CheckedImages images;
  for (const std::string& path : files_ending(out, ".png")) {
    const std::string bytes = read_file(out / path);
    const auto image = std::make_shared<base::MemoryAsset>(path, bytes);
    if (const auto problem = render::check_png(image).problem) {
      std::cerr << "coursec: the bundle's image '" << path << "' " << *problem << '\n';
      return false;
    }
    const bundle::PngHeader header = bundle::read_png_header(bytes);
    images.emplace(path,
                   bundle::CheckedImage{bundle::FileStamp::of(bytes), header.width, header.height});
  }
  write_if_changed(out / std::string(bundle::kCompiledFile),
                   bundle::write_compiled(sources, images));
  return true;
}

}  // namespace coursec
