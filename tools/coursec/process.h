#pragma once

#include <string>
#include <vector>

namespace coursec {

// Runs a program with these arguments, without a shell, so that no text of the course can
// change what runs. Standard output is discarded; on failure `error` holds the exit status and
// the end of the program's standard error.
bool run_program(const std::vector<std::string>& argv, std::string& error);

}  // namespace coursec
