#pragma once

// The headless script's commands as one table, a row per command: its name, its usage, the
// parser that reads its arguments from the line, and its handler. Parsing needs nothing but
// the line, so that the parser can be tested and fuzzed on its own; the script driver
// (script_driver.h) implements the handlers. docs/headless-script.md lists the commands.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app::script {

// What a command's parser read from its line; each command fills the fields its usage names.
struct Args {
  std::string path;     // PATH, FILE or NAME, as written
  std::string text;     // `type`: the text, exactly; `until`: the condition as written
                        // (frame=N, label=L); `key`: the key; `mic permission`: the answer; `mic
                        // device`: present or absent
  long long count = 1;  // `tick`, `mic feed`: N; `until`: the frame, 0 when awaiting a label
  long long most = 0;   // `until`: the most ticks to wait
  double x = 0, y = 0;  // `tap`: the stage point
  double value = 0;     // `drag`, `set`: the slider's value; `mic feed`: the frequency
  int width = 0, height = 0;  // `screenshot`: the picture's size, 0 for the stage's own
};

// What each command does. The script driver implements them; a handler may throw WriteFailed
// or ReadFailed.
class Handlers {
 public:
  virtual ~Handlers() = default;
  virtual void tick(const Args&) = 0;
  virtual void until(const Args&) = 0;
  virtual void ticks(const Args&) = 0;
  virtual void click(const Args&) = 0;
  virtual void over(const Args&) = 0;
  virtual void out(const Args&) = 0;
  virtual void tap(const Args&) = 0;
  virtual void key(const Args&) = 0;
  virtual void activate(const Args&) = 0;
  virtual void deactivate(const Args&) = 0;
  virtual void type(const Args&) = 0;
  virtual void drag(const Args&) = 0;
  virtual void set(const Args&) = 0;
  virtual void mic_permission(const Args&) = 0;
  virtual void mic_device(const Args&) = 0;
  virtual void mic_feed(const Args&) = 0;
  virtual void mic_feed_file(const Args&) = 0;
  virtual void screenshot(const Args&) = 0;
  virtual void audio(const Args&) = 0;
  virtual void audio_stop(const Args&) = 0;
  virtual void state(const Args&) = 0;
  virtual void text(const Args&) = 0;
  virtual void tint(const Args&) = 0;
  virtual void volume(const Args&) = 0;
  virtual void display(const Args&) = 0;
  virtual void find(const Args&) = 0;
  virtual void info(const Args&) = 0;
  virtual void content_hold(const Args&) = 0;
  virtual void content_arrive(const Args&) = 0;
  virtual void content_fail(const Args&) = 0;
  virtual void content_progress(const Args&) = 0;
  virtual void feedback(const Args&) = 0;
};

using Words = std::vector<std::string>;

struct Command {
  std::string_view name;  // one word, or two for a subcommand (`mic feed`)
  std::string_view usage;
  int min_words, max_words;  // after the name
  // Reads the words after the name into `args`; returns what is wrong with them, or nothing
  // (an empty text). For `type`, `rest` is the line after "type ", exactly.
  std::string (*parse)(const Words& words, std::string_view rest, Args& args);
  // Null for a group's row (`mic`), whose usage names its subcommands.
  void (Handlers::*run)(const Args&);
};

// A file a command was to write could not be written.
struct WriteFailed {
  std::string message;
};

// A file a command was to read could not be read, or does not hold what it should.
struct ReadFailed {
  std::string message;
};

std::span<const Command> commands();

struct ParsedLine {
  const Command* command = nullptr;  // null for a blank or comment-only line, or an error
  Args args;
  std::string error;  // why the line is malformed; empty when it is not
};

// One script line (without its line end): `#` starts a comment, except in the text of a line
// that starts with "type".
ParsedLine parse_line(std::string_view line);

}  // namespace app::script
