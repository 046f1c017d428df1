/*
 * Runs one program to its end and reports failure with the tail of what it wrote to stderr, which
 * goes to a temporary file while stdin and stdout are tied to /dev/null.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace coursec {

bool run_program(const std::vector<std::string>& argv, std::string& error) {
  // A file, unlike a pipe, cannot fill up and block the child while waitpid waits for it.
  char err_path[] = "/tmp/coursec-stderr-XXXXXX";
  const int err_fd = mkstemp(err_path);
  if (err_fd < 0) {
    error = "cannot create a temporary file";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The spawn call finds the end of the arguments by this null.
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(err_fd);
  int status = 0;
  // The order matters: pid and status mean something only after a successful spawn and wait.
  bool ok = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0;
  if (!ok) {
    std::ifstream in(err_path);
    std::stringstream text;
    text << in.rdbuf();
    std::string tail = text.str();
    if (tail.size() > 400) tail = tail.substr(tail.size() - 400);
    error = argv[0] +
            (spawned != 0 ? ": cannot start" : ": failed (status " + std::to_string(status) + ")") +
            (tail.empty() ? "" : ": " + tail);
  }
  std::remove(err_path);
  return ok;
}

}  // namespace coursec
