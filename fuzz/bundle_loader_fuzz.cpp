// libFuzzer target: the input is bundle.yaml of a small in-memory bundle. A load must end in
// either a library that keeps every promise of library.h or a non-empty list of problems.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "bundle/library_check.h"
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
  return 0;
}
