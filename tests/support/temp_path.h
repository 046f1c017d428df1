#pragma once

// A path in the test temporary folder that no other test process uses at the same time: the
// test runners start many processes at once (each case on its own, both builds, several
// checkouts on one machine), so a fixed name would be written by two of them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace course_testing {

inline std::filesystem::path private_temp_path(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
}

}  // namespace course_testing
