#pragma once

// What the script parser promises for any script, checked by its fuzzer and by the replay of
// the inputs that once broke it (tests/unit/app/script_commands_test.cpp): every line either
// parses into a command whose arguments lie in the ranges its usage gives, or fails with a
// message; and a comment added to a line that is not `type` changes nothing.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_commands.h"

namespace app::script::fuzz {

// The outcome of parsing one line, comparable as a whole.
struct Outcome {
  const Command* command = nullptr;
  Args args;
  std::optional<std::string> error;

  bool operator==(const Outcome& o) const {
    return command == o.command && error == o.error && args.path == o.args.path &&
           args.text == o.args.text && args.count == o.args.count && args.most == o.args.most &&
           args.x == o.args.x && args.y == o.args.y && args.value == o.args.value;
  }
};

inline Outcome parse_outcome(std::string_view line) {
  ParsedLine parsed = parse_line(line);
  if (!parsed.error.empty()) return {nullptr, {}, parsed.error};
  return {parsed.command, std::move(parsed.args), std::nullopt};
}

// Collects the broken promises of each command's arguments, as a handler sees them.
class ArgsChecker : public Handlers {
 public:
  std::vector<std::string> broken;

  void tick(const Args& a) override { expect(a.count >= 0, "tick count < 0"); }
  void until(const Args& a) override {
    word(a.path);
    const bool by_frame = a.text.rfind("frame=", 0) == 0;
    expect(by_frame || a.text.rfind("label=", 0) == 0, "until without frame= or label=");
    expect(by_frame == (a.count >= 1), "until's frame does not match its condition");
    expect(a.most >= 0, "until's MAX < 0");
  }
  void ticks(const Args&) override {}
  void click(const Args& a) override { word(a.path); }
  void over(const Args& a) override { word(a.path); }
  void out(const Args& a) override { word(a.path); }
  void tap(const Args& a) override {
    expect(std::isfinite(a.x) && std::isfinite(a.y), "tap at a point that is not finite");
  }
  void key(const Args& a) override { word(a.text); }
  void activate(const Args&) override {}
  void deactivate(const Args&) override {}
  void type(const Args& a) override {
    expect(!a.path.empty() && a.path.find(' ') == std::string::npos, "type's PATH");
  }
  void drag(const Args& a) override { slider(a); }
  void set(const Args& a) override { slider(a); }
  void mic_permission(const Args& a) override {
    expect(a.text == "granted" || a.text == "denied" || a.text == "undetermined",
           "mic permission answer");
  }
  void mic_device(const Args& a) override {
    expect(a.text == "present" || a.text == "absent", "mic device presence");
  }
  void mic_feed(const Args& a) override {
    expect(a.count >= 0 && a.count <= 100'000'000, "mic feed count out of range");
    expect(std::isfinite(a.value) && a.value > 0, "mic feed frequency not positive");
  }
  void mic_feed_file(const Args& a) override { word(a.path); }
  void screenshot(const Args& a) override { word(a.path); }
  void audio(const Args& a) override { word(a.path); }
  void audio_stop(const Args&) override {}
  void state(const Args& a) override { word(a.path); }
  void text(const Args& a) override { word(a.path); }
  void tint(const Args& a) override { word(a.path); }
  void volume(const Args&) override {}
  void display(const Args&) override {}
  void find(const Args& a) override { word(a.path); }
  void info(const Args& a) override { word(a.path); }
  void content_hold(const Args& a) override { word(a.path); }
  void content_arrive(const Args& a) override { word(a.path); }
  void content_fail(const Args& a) override { word(a.path); }
  void content_progress(const Args&) override {}
  void feedback(const Args&) override {}

 private:
  void expect(bool ok, const char* what) {
    if (!ok) broken.emplace_back(what);
  }
  // One word of the line outside a comment: not empty, no blank, no comment mark.
  void word(const std::string& w) {
    expect(!w.empty() && w.find_first_of(" \t\n\v\f\r#") == std::string::npos,
           "an argument that is not one word");
  }
  void slider(const Args& a) {
    word(a.path);
    expect(std::isfinite(a.value), "slider value not finite");
  }
};

// The broken promises for every line of `script`, split as the driver splits it.
inline std::vector<std::string> check_script(std::string_view script) {
  ArgsChecker checker;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const Outcome outcome = parse_outcome(line);
    const std::string_view words = line.substr(0, line.find('#'));
    if (!outcome.command && !outcome.error &&
        words.find_first_not_of(" \t\n\v\f\r") != std::string_view::npos)
      checker.broken.emplace_back("a line with words parsed as blank");
    if (outcome.command) {
      if (!outcome.command->run)
        checker.broken.emplace_back("a group's row parsed as a command");
      else
        (static_cast<Handlers&>(checker).*outcome.command->run)(outcome.args);
    }
    const bool typed = line.rfind("type ", 0) == 0 || line == "type";
    if (!typed && !(parse_outcome(std::string(line) + " # a comment") == outcome))
      checker.broken.emplace_back("a comment changed what the line does");
  }
  return checker.broken;
}

}  // namespace app::script::fuzz
