// libFuzzer target: the input is a headless script. Every line must parse into a command whose
// arguments keep their usage's promises, or fail with a message (script_parser_check.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "script_parser_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const auto broken = app::script::fuzz::check_script(script);
  for (const auto& b : broken) std::fprintf(stderr, "script parser: %s\n", b.c_str());
  if (!broken.empty()) __builtin_trap();
  return 0;
}
