/*
 * Gathers the bundle's parsed YAML documents and the sizes of its PNG images into one compiled
 * file, pairing each with a stamp of the bytes it came from. It works from what is already in the
 * output folder, so the YAML and images must be written before it runs. The first file that fails
 * to parse or decode ends the stage.
 */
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

// The bundle's files that end in `extension`.
std::vector<std::string> files_ending(const fs::path& out, std::string_view extension) {
  std::vector<std::string> files = bundle_files(out);
  std::erase_if(files, [&](const std::string& path) { return !path.ends_with(extension); });
  return files;
}

}  // namespace

bool compiled_stage(Build& build) {
  const fs::path& out = build.options.out;
  std::vector<bundle::CompiledSource> sources;
  for (const std::string& path : files_ending(out, ".yaml")) {
    const std::string text = read_file(out / path);
    // Set anew for each file, so a large document leaves the next one its full allowance.
    std::size_t budget = bundle::limits::kMaxValues;
    bundle::ProblemList problems;
    auto doc = bundle::parse_yaml(text, path, budget, problems);
    if (!doc) {
      std::cerr << "coursec: " << bundle::format_problems(problems.take());
      return false;
    }
    // Stamp and document come from the same read, so they cannot describe different contents.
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
  // Reached only when every file passed; a failure above leaves an earlier compiled file as it
  // was.
  write_if_changed(out / std::string(bundle::kCompiledFile),
                   bundle::write_compiled(sources, images));
  return true;
}

}  // namespace coursec
