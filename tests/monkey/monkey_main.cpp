// monkey: a replayable random learner on the real course. Each step is one thing a learner can
// do (a click, tap or hover on what is shown, the back key, a lifecycle notice, typing, a
// slider drag, a microphone delivery or permission change, or ticks), run by the headless
// script driver; after every step the invariants (invariants.h) must hold and no content
// warning may have come.
//
//   monkey [--seed S] [--steps N] [--episode N] [--check NAME]... [--all-invariants]
//          [--keep-going] [--script FILE] [--content DIR]
//
// The same seed and steps give the same run. The app starts afresh when it exits and every
// --episode steps (default 5000), which bounds what a long run holds in memory. On a failure
// the monkey prints the seed, the step and the command that replays the run up to it; with
// --script it also writes the commands of the failing episode as a headless script for
// `course --headless --script FILE`. Exit code: 0 without failure, 1 after one.

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/bundle_hearing.h"
#include "app/content_loader.h"
#include "app/course_app.h"
#include "app/script_driver.h"
#include "invariants.h"
#include "learner.h"
#include "platform/headless/headless_platform.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#ifndef COURSE_DEFAULT_BUNDLE
#define COURSE_DEFAULT_BUNDLE "bundle"
#endif

namespace {

constexpr unsigned kStepSeconds = 120;  // a step that takes longer has hung
constexpr long long kProgressSteps = 100000;

struct Options {
  std::uint64_t seed = 1;
  long long steps = 10000;
  long long episode = 5000;
  std::vector<const monkey::Invariant*> checked;
  bool keep_going = false;
  std::string script;
  std::string content = COURSE_DEFAULT_BUNDLE;
};

// What a crash or a hang reports: written by a signal handler, so kept ready in plain memory.
struct Progress {
  const char* program = "monkey";
  std::uint64_t seed = 0;
  long long step = 0;
} g_progress;

void write_number(unsigned long long n) {
  char digits[24];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  (void)!::write(2, digits + at, sizeof digits - at);
}

void write_text(const char* text) {
  (void)!::write(2, text, std::strlen(text));
}

// Async-signal-safe: only write(2).
void report_progress(const char* what) {
  write_text("\nmonkey: ");
  write_text(what);
  write_text(" at step ");
  write_number(static_cast<unsigned long long>(g_progress.step));
  write_text(" of seed ");
  write_number(g_progress.seed);
  write_text("\nmonkey: replay: ");
  write_text(g_progress.program);
  write_text(" --seed ");
  write_number(g_progress.seed);
  write_text(" --steps ");
  write_number(static_cast<unsigned long long>(g_progress.step));
  write_text("\n");
}

void on_crash_signal(int sig) {
  report_progress(sig == SIGALRM ? "HANG (a step ran for minutes)" : "CRASH");
  signal(sig, SIG_DFL);
  raise(sig);
}

void watch_for_crashes() {
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM}) signal(sig, on_crash_signal);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback([] { report_progress("CRASH (sanitizer report above)"); });
#endif
}

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (arg == "--keep-going") {
      o.keep_going = true;
    } else if (arg == "--all-invariants") {
      o.checked.clear();
      for (const monkey::Invariant& inv : monkey::invariants()) o.checked.push_back(&inv);
    } else if ((arg == "--seed" || arg == "--steps" || arg == "--episode") && (v = value())) {
      char* end = nullptr;
      const unsigned long long n = std::strtoull(v->c_str(), &end, 10);
      if (v->empty() || *end != '\0' || (arg == "--episode" && n == 0)) {
        std::cerr << "monkey: " << arg << " needs a whole number, not '" << *v << "'\n";
        return std::nullopt;
      }
      if (arg == "--seed")
        o.seed = n;
      else
        (arg == "--steps" ? o.steps : o.episode) = static_cast<long long>(n);
    } else if (arg == "--check" && (v = value())) {
      const monkey::Invariant* inv = monkey::find_invariant(*v);
      if (!inv) {
        std::cerr << "monkey: no invariant '" << *v << "'; there are:";
        for (const monkey::Invariant& i : monkey::invariants()) std::cerr << ' ' << i.name;
        std::cerr << '\n';
        return std::nullopt;
      }
      o.checked.push_back(inv);
    } else if (arg == "--script" && (v = value())) {
      o.script = *v;
    } else if (arg == "--content" && (v = value())) {
      o.content = *v;
    } else {
      std::cerr << "monkey: unknown or incomplete argument '" << arg << "'\n";
      return std::nullopt;
    }
  }
  for (const monkey::Invariant& inv : monkey::invariants()) {
    bool listed = false;
    for (const monkey::Invariant* c : o.checked) listed = listed || c == &inv;
    if (inv.on_by_default && !listed) o.checked.push_back(&inv);
  }
  return o;
}

// One start of the course, from its first frame to its exit or the end of the episode.
class Episode {
 public:
  // `hearing` is shared by every episode: the recogniser's model is read once.
  Episode(const scene::Library& library, recorder::PracticeHearing& hearing)
      : m_platform([](const std::string&) {}), m_app(library, m_platform, {}, &hearing) {
    m_app.scene().set_problem_reporter(
        [this](const std::string& problem) { m_warnings.push_back(problem); });
    m_app.start();
    m_driver = std::make_unique<app::ScriptDriver>(m_app, m_platform, m_out, m_err);
  }

  const scene::Scene& scene() { return m_app.scene(); }
  // Runs one command, line `number` of the episode's script; a malformed one shows as trouble.
  void run(const std::string& command, int number) {
    m_commands.push_back(command);
    m_driver->run_line(command, number);
  }
  bool exited() const { return m_platform.exit_code().has_value(); }

  // What went wrong since the last look: the driver's complaints, then content warnings.
  std::optional<std::string> take_trouble() {
    m_out.str({});
    std::optional<std::string> trouble;
    if (!m_err.str().empty()) trouble = "the driver said: " + m_err.str();
    for (const std::string& w : m_warnings)
      if (!trouble && !monkey::may_be_missing(w)) trouble = "content warning: " + w;
    m_err.str({});
    m_warnings.clear();
    return trouble;
  }

  std::uint64_t ticks() { return m_app.scene().ticks(); }
  const std::vector<std::string>& commands() const { return m_commands; }

 private:
  platform::headless::HeadlessPlatform m_platform;
  app::CourseApp m_app;
  std::ostringstream m_out, m_err;
  std::vector<std::string> m_warnings;
  std::unique_ptr<app::ScriptDriver> m_driver;
  std::vector<std::string> m_commands;
};

void write_script(const std::string& file, const std::vector<std::string>& commands) {
  std::ofstream out(file);
  out << "# The monkey's commands since the course last started.\n";
  for (const std::string& c : commands) out << c << '\n';
  if (!out) std::cerr << "monkey: cannot write '" << file << "'\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const auto options = parse(argc, argv);
  if (!options) return 2;
  g_progress.program = argv[0];
  g_progress.seed = options->seed;
  watch_for_crashes();

  const auto library = app::load_content(options->content, std::cerr);
  if (!library) return 2;

  monkey::Learner learner(options->seed);
  app::BundleHearing hearing(library->speech, speech::HearingPolicy::at_first_poll);
  std::unique_ptr<Episode> episode;
  long long episode_start = 0, failures = 0, starts = 0;
  std::uint64_t ticks = 0;
  auto fail = [&](long long step, const std::string& what) {
    ++failures;
    std::cerr << "monkey: FAILED at step " << step << " of seed " << options->seed << ": " << what
              << "\nmonkey: replay: " << argv[0] << " --seed " << options->seed << " --steps "
              << step;
    for (const monkey::Invariant* inv : options->checked)
      if (!inv->on_by_default) std::cerr << " --check " << inv->name;
    std::cerr << " --script FILE, then course --headless --script FILE\n";
    if (!options->script.empty()) write_script(options->script, episode->commands());
  };

  for (long long step = 1; step <= options->steps; ++step) {
    g_progress.step = step;
    if (step % kProgressSteps == 0)
      std::cout << "monkey: seed " << options->seed << ": step " << step << ", " << failures
                << " failures so far" << std::endl;
    alarm(kStepSeconds);
    if (!episode || episode->exited() || step - episode_start > options->episode) {
      if (episode) ticks += episode->ticks();
      episode = std::make_unique<Episode>(*library, hearing);
      episode_start = step - 1;
      ++starts;
    }
    const std::string command = learner.next(episode->scene());
    episode->run(command, static_cast<int>(step - episode_start));
    std::optional<std::string> trouble = episode->take_trouble();
    for (const monkey::Invariant* inv : options->checked) {
      if (trouble) break;
      if (auto broken = inv->check(episode->scene()))
        trouble = std::string(inv->name) + ": " + *broken;
    }
    if (trouble) {
      fail(step, "after '" + command.substr(0, 200) + "': " + *trouble);
      if (!options->keep_going) break;
      ticks += episode->ticks();
      episode.reset();
    }
  }
  alarm(0);
  if (episode) {
    ticks += episode->ticks();
    if (!options->script.empty() && failures == 0)
      write_script(options->script, episode->commands());
  }
  std::cout << "monkey: seed " << options->seed << ": " << g_progress.step << " steps, " << ticks
            << " ticks, " << starts << " starts, " << failures << " failure"
            << (failures == 1 ? "" : "s") << '\n';
  return failures == 0 ? 0 : 1;
}
