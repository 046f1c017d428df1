#include "app/script_driver.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>
#include <vector>

#include "render/hit_test.h"
#include "scene/clip_script.h"

namespace app {

namespace {

std::string strip_comment(std::string_view line) {
  return std::string(line.substr(0, line.find('#')));
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool parse_int(const std::string& s, long long& value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc{} && end == s.data() + s.size();
}

bool parse_double(const std::string& s, double& value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(value);
}

std::string number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

}  // namespace

ScriptDriver::ScriptDriver(CourseApp& app, platform::headless::HeadlessPlatform& platform,
                           std::ostream& out, std::ostream& err)
    : m_app(app), m_platform(platform), m_out(out), m_err(err), m_pointer(app.scene()) {}

ScriptDriver::~ScriptDriver() = default;

render::Renderer& ScriptDriver::renderer() {
  if (!m_renderer) m_renderer = std::make_unique<render::Renderer>(m_app.library());
  return *m_renderer;
}

void ScriptDriver::step() {
  const auto requests = m_app.stream_requests();
  m_platform.mix_period(requests, m_app.period_frames());
  m_platform.mixer().dispatch_notices();
  if (!m_platform.exit_code()) m_app.tick();
}

int ScriptDriver::run(std::istream& script) {
  int number = 0;
  for (std::string raw; !m_platform.exit_code() && std::getline(script, raw);) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    try {
      execute(raw);
    } catch (const Malformed& e) {
      m_out.flush();
      m_err << "line " << number << ": " << e.message << '\n';
      return 2;
    }
  }
  m_out.flush();
  return m_platform.exit_code().value_or(0);
}

scene::Clip* ScriptDriver::clip_or_absent(const std::string& path) {
  scene::Clip* clip = m_app.scene().find(path);
  if (!clip) print(path + " absent");
  return clip;
}

void ScriptDriver::execute(const std::string& raw) {
  // `type` keeps the rest of its line exactly, comment marks and spaces included.
  if (raw.rfind("type ", 0) == 0 || raw == "type") {
    const std::string rest = raw.size() > 5 ? raw.substr(5) : "";
    const auto space = rest.find(' ');
    const std::string path = rest.substr(0, space);
    const std::string text = space == std::string::npos ? "" : rest.substr(space + 1);
    if (path.empty()) throw Malformed{"type needs a PATH"};
    if (scene::Clip* clip = clip_or_absent(path)) {
      if (clip->symbol().kind != scene::SymbolKind::Input)
        print(path + " is not an input field");
      else
        clip->set_text(text);
    }
    return;
  }

  const auto w = words(strip_comment(raw));
  if (w.empty()) return;
  const std::string& cmd = w[0];
  auto need_args = [&](std::size_t min, std::size_t max, const char* usage) {
    if (w.size() - 1 < min || w.size() - 1 > max) throw Malformed{std::string("usage: ") + usage};
  };
  scene::Scene& scene = m_app.scene();

  if (cmd == "tick") {
    need_args(0, 1, "tick [N]");
    long long n = 1;
    if (w.size() == 2 && (!parse_int(w[1], n) || n < 0))
      throw Malformed{"tick count must be a whole number >= 0, not '" + w[1] + "'"};
    for (long long i = 0; i < n && !m_platform.exit_code(); ++i) step();
  } else if (cmd == "until") {
    need_args(2, 3, "until PATH frame=N|label=L [MAX]");
    const std::string& path = w[1];
    const bool by_frame = w[2].rfind("frame=", 0) == 0;
    if (!by_frame && w[2].rfind("label=", 0) != 0)
      throw Malformed{"until waits for frame=N or label=L, not '" + w[2] + "'"};
    const std::string want = w[2].substr(6);
    long long frame = 0, max = 100000;
    if (by_frame && (!parse_int(want, frame) || frame < 1))
      throw Malformed{"frame must be a whole number >= 1, not '" + want + "'"};
    if (w.size() == 4 && (!parse_int(w[3], max) || max < 0))
      throw Malformed{"the most ticks to wait must be a whole number >= 0, not '" + w[3] + "'"};
    auto reached = [&] {
      const scene::Clip* c = scene.find(path);
      if (!c) return false;
      if (by_frame) return c->current_frame() == frame;
      const std::string* label = c->current_label();
      return label && *label == want;
    };
    long long waited = 0;
    for (; !reached() && waited < max && !m_platform.exit_code(); ++waited) step();
    if (!reached() && !m_platform.exit_code())
      print(path + " not at " + w[2] + " after " + std::to_string(waited) + " ticks");
  } else if (cmd == "ticks") {
    need_args(0, 0, "ticks");
    print("ticks=" + std::to_string(scene.ticks()));
  } else if (cmd == "click" || cmd == "over" || cmd == "out") {
    need_args(1, 1, (cmd + " PATH").c_str());
    scene::Clip* clip = clip_or_absent(w[1]);
    if (!clip) return;
    using scene::Event;
    if (cmd == "click") {
      scene.dispatch(*clip, Event::Click);
    } else if (cmd == "over") {
      clip->set_pointer_state(scene::Clip::PointerState::Over);
      scene.dispatch(*clip, Event::MouseOver);
      scene.dispatch(*clip, Event::RollOver);
    } else {
      clip->set_pointer_state(scene::Clip::PointerState::Up);
      scene.dispatch(*clip, Event::MouseOut);
      scene.dispatch(*clip, Event::RollOut);
    }
  } else if (cmd == "tap") {
    need_args(2, 2, "tap X Y");
    double x = 0, y = 0;
    if (!parse_double(w[1], x) || !parse_double(w[2], y))
      throw Malformed{"tap needs a stage point, not '" + w[1] + " " + w[2] + "'"};
    // The pointer moves there (outs and overs), then a click if anything takes it.
    scene::Clip* hit = render::hit_test(scene, renderer(), x, y);
    m_pointer.move_to(hit);
    if (hit) m_pointer.click();
  } else if (cmd == "screenshot") {
    need_args(1, 1, "screenshot FILE");
    render::Framebuffer frame = renderer().make_framebuffer();
    renderer().draw(scene, frame);
    if (auto error = frame.save_png(w[1]))
      throw Malformed{"cannot write '" + w[1] + "': " + *error};
  } else if (cmd == "key") {
    need_args(1, 1, "key NAME");
    const bool cancelled = scene.stage().dispatch_key_down(w[1]);
    // The back key's default action closes the app.
    if (w[1] == scene::kBackKey && !cancelled) m_platform.exit(0);
  } else if (cmd == "activate" || cmd == "deactivate") {
    need_args(0, 0, cmd.c_str());
    if (cmd == "activate")
      scene.stage().dispatch_activate();
    else
      scene.stage().dispatch_deactivate();
  } else if (cmd == "drag" || cmd == "set") {
    need_args(2, 2, (cmd + " PATH VALUE").c_str());
    double value = 0;
    if (!parse_double(w[2], value)) throw Malformed{"'" + w[2] + "' is not a number"};
    scene::Clip* clip = clip_or_absent(w[1]);
    if (!clip) return;
    if (!clip->is_slider()) {
      print(w[1] + " is not a slider");
      return;
    }
    clip->set_value(value);
    if (cmd == "drag") scene.dispatch(*clip, scene::Event::ThumbDrag);
  } else if (cmd == "mic") {
    if (w.size() >= 2 && w[1] == "permission") {
      need_args(2, 2, "mic permission granted|denied|undetermined");
      using platform::MicPermission;
      if (w[2] == "granted")
        m_platform.microphone().set_permission(MicPermission::Granted);
      else if (w[2] == "denied")
        m_platform.microphone().set_permission(MicPermission::Denied);
      else if (w[2] == "undetermined")
        m_platform.microphone().set_permission(MicPermission::Undetermined);
      else
        throw Malformed{"usage: mic permission granted|denied|undetermined"};
    } else if (w.size() >= 2 && w[1] == "feed") {
      need_args(2, 3, "mic feed N [HZ]");
      long long n = 0;
      double hz = 440;
      if (!parse_int(w[2], n) || n < 0 || n > 100'000'000)
        throw Malformed{"sample count must be a whole number from 0 to 100000000"};
      if (w.size() == 4 && (!parse_double(w[3], hz) || hz <= 0))
        throw Malformed{"frequency must be a positive number"};
      m_platform.microphone().feed(static_cast<int>(n), hz);
    } else {
      throw Malformed{"usage: mic permission ... | mic feed N [HZ]"};
    }
  } else if (cmd == "state") {
    need_args(1, 1, "state PATH");
    if (scene::Clip* c = clip_or_absent(w[1])) {
      const std::string* label = c->current_label();
      print(w[1] + " frame=" + std::to_string(c->current_frame()) +
            " label=" + (label ? *label : "-") + " playing=" + (c->playing() ? "1" : "0") +
            " visible=" + (c->visible() ? "1" : "0"));
    }
  } else if (cmd == "text") {
    need_args(1, 1, "text PATH");
    if (scene::Clip* c = clip_or_absent(w[1]))
      print(c->is_text_field() ? w[1] + " text=" + c->text() : w[1] + " is not a text field");
  } else if (cmd == "tint") {
    need_args(1, 1, "tint PATH");
    if (scene::Clip* c = clip_or_absent(w[1]))
      print(w[1] + " tint=" + (c->tint() ? c->tint()->describe() : "none"));
  } else if (cmd == "volume") {
    need_args(0, 0, "volume");
    print("volume=" + number(m_platform.mixer().global_volume()));
  } else if (cmd == "display") {
    need_args(0, 0, "display");
    print(m_platform.describe_display());
  } else if (cmd == "find") {
    need_args(1, 1, "find NAME");
    const auto found = scene.find_all(w[1]);
    if (found.empty()) print(w[1] + " absent");
    for (const scene::Clip* c : found) print(scene.path_of(*c));
  } else if (cmd == "info") {
    need_args(1, 1, "info PATH");
    scene::Clip* c = clip_or_absent(w[1]);
    if (!c) return;
    std::string labels, actions;
    for (const auto& l : c->symbol().labels)
      labels += (labels.empty() ? "" : ",") + l.name + "@" + std::to_string(l.frame);
    if (c->script())
      for (int f : c->script()->action_frames())
        actions += (actions.empty() ? "" : ",") + std::to_string(f);
    const std::string& cls = c->symbol().class_name;
    print(w[1] + " class=" + (cls.empty() ? "-" : cls) + " frames=" +
          std::to_string(c->total_frames()) + " labels=" + labels + " actions=" + actions);
  } else if (cmd == "audio") {
    need_args(1, 1, "audio FILE | audio stop");
    if (w[1] == "stop") {
      m_platform.stop_wav();
    } else if (auto error = m_platform.start_wav(w[1])) {
      throw Malformed{"cannot write '" + w[1] + "': " + *error};
    }
  } else {
    throw Malformed{"unknown command '" + cmd + "'"};
  }
}

}  // namespace app
