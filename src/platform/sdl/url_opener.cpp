/*
 * Starts the opener as a child process with its standard streams on /dev/null and reports through
 * `done` how it ended. A failed spawn is reported on the caller's thread before open_in_browser()
 * returns; otherwise a detached thread waits for the child.
 */
#include "platform/sdl/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

extern char** environ;

namespace platform::sdl {

void open_in_browser(std::string_view address, OpenDone done, const char* opener) {
  // An owned copy: argv needs a terminated string, and the waiting thread uses the address after
  // the caller's view may be gone.
  const std::string url(address);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = {const_cast<char*>(opener), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, opener, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    done("course: cannot open the link " + url + ": " + opener + " is missing");
    return;
  }
  // waitpid() also reaps the child, which would otherwise stay a zombie.
  std::thread([pid, url, done = std::move(done)] {
    int status = 0;
    const bool opened =
        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (opened)
      done(std::nullopt);
    else
      done("course: cannot open the link " + url + ": no web browser opened it");
  }).detach();
}

}  // namespace platform::sdl
