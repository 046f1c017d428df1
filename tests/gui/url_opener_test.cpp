// Opening a link: the opener's own output goes nowhere, and a failure is told in one line.

#include "platform/sdl/url_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace platform::sdl {
namespace {

// What the opener reported, waited for as long as a child process may take to end.
std::optional<std::string> report_of(const char* opener) {
  std::mutex mutex;
  std::condition_variable done;
  bool ended = false;
  std::optional<std::string> line;
  open_in_browser(
      "https://example.org/a b; rm -rf /",
      [&](std::optional<std::string> problem) {
        std::lock_guard lock(mutex);
        line = std::move(problem);
        ended = true;
        done.notify_one();
      },
      opener);
  std::unique_lock lock(mutex);
  EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return ended; }));
  return line;
}

TEST(UrlOpener, ReportsAFailedOrMissingOpenerInOneLine) {
  EXPECT_EQ(report_of("true"), std::nullopt);
  EXPECT_EQ(report_of("false"),
            "course: cannot open the link https://example.org/a b; rm -rf /: no web browser "
            "opened it");
  EXPECT_EQ(report_of("no-such-opener-anywhere"),
            "course: cannot open the link https://example.org/a b; rm -rf /: "
            "no-such-opener-anywhere is missing");
}

}  // namespace
}  // namespace platform::sdl
