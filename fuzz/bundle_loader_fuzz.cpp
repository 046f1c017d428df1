// libFuzzer target: the input is bundle.yaml of a small in-memory bundle. A load must end in
// either a library that keeps every promise of library.h or a non-empty list of problems, and
// the start's load from the bundle's compiled form must say the same as the load from YAML.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "bundle/compiled_form.h"
#include "bundle/library_check.h"
#include "bundle/limits.h"
#include "bundle/loader.h"
#include "bundle_fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto source = bundle::fuzz::fuzz_source(input);
  const auto result = bundle::load_bundle(source, bundle::fuzz::fuzz_options());
  if (result.ok() == !result.problems.empty()) __builtin_trap();
  if (result.ok()) {
    const auto violations = bundle::library_violations(*result.library);
    for (const auto& v : violations) std::fprintf(stderr, "library violation: %s\n", v.c_str());
    if (!violations.empty()) __builtin_trap();
  }
  for (const auto& problem : result.problems)
    if (problem.message.empty()) __builtin_trap();

  std::size_t budget = bundle::limits::kMaxValues;
  bundle::ProblemList unused;
  if (auto doc = bundle::parse_yaml(input, "bundle.yaml", budget, unused)) {
    std::vector<bundle::CompiledSource> sources;
    sources.push_back({"bundle.yaml", bundle::FileStamp::of(input), std::move(doc)});
    auto compiled = bundle::fuzz::fuzz_source(input);
    compiled.add(std::string(bundle::kCompiledFile), bundle::write_compiled(sources, {}));
    auto options = bundle::fuzz::fuzz_options();
    options.trust_compiled = true;
    const auto again = bundle::load_bundle(compiled, options);
    if (again.ok() != result.ok() ||
        bundle::format_problems(again.problems) != bundle::format_problems(result.problems))
      __builtin_trap();
  }
  return 0;
}
