/*
 * Carries out a headless script against the course: each line is parsed, dispatched through the
 * command table to a handler, and the handler acts on the scene, the platform or the content
 * arrival and prints its answer. Time passes for the handlers through step(), which `tick` and
 * `until` call, so the other commands act between frames. A clip that is not there is an answer
 * and the script goes on, while a file that cannot be read, written or used is thrown and becomes
 * an exit code in run_line(). The renderer, the focused field, the pointer and the sound being fed
 * last from one line to the next, so the order of commands matters.
 */
#include "app/script_driver.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <set>

#include "audio/mono_sound.h"
#include "base/float_chars.h"
#include "bundle/stage_names.h"
#include "platform/windowed/stage_view.h"
#include "recorder/practice_feedback.h"
#include "recorder/voice_recorder.h"
#include "render/hit_test.h"
#include "scene/clip_script.h"
#include "scene/text_editing.h"
#include "speech/resample.h"

namespace app {

namespace {

// The string is cut at `end`, where the conversion stopped; the rest of `buf` is uninitialised and
// must not be read.
std::string number(double v) {
  char buf[32];
  auto [end, ec] = base::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// An answer other than the two named becomes Undetermined; a misspelt one is not reported here.
platform::MicPermission permission_named(const std::string& answer) {
  using platform::MicPermission;
  if (answer == "granted") return MicPermission::Granted;
  if (answer == "denied") return MicPermission::Denied;
  return MicPermission::Undetermined;
}

// A file let arrive cannot be used; `message` is what `course --check` would say of it.
struct ContentBroken {
  // run_line() prints this as it stands, adding neither a line number nor a line end.
  std::string message;
};

}  // namespace

// The app, the platform and both streams are held by reference and must outlive the driver. The
// pointer tracker is tied to the app's scene from the start.
ScriptDriver::ScriptDriver(CourseApp& app, platform::headless::HeadlessPlatform& platform,
                           std::ostream& out, std::ostream& err)
    : m_app(app), m_platform(platform), m_out(out), m_err(err), m_pointer(app.scene()) {}

ScriptDriver::~ScriptDriver() = default;

render::Renderer& ScriptDriver::renderer() {
  if (!m_renderer) {
    m_renderer = std::make_unique<render::Renderer>(m_app.library());
    // type() may have run before there was a renderer; the field it remembered is handed over
    // here. If that clip is gone by now, lock() gives null and nothing has the focus.
    m_renderer->set_focus(m_focus.lock().get());
  }
  return *m_renderer;
}

void ScriptDriver::step() {
  // As on a page, the course waits on its first picture until what lesson 1 needs is here.
  if (!m_app.arrival().stage_complete(bundle::start_stage())) return;
  // Placed after the arrival check, so that a fed file loses no samples to ticks on which the
  // course stands still, and before the frame, so that the frame runs with its samples already
  // delivered.
  deliver_fed_file();
  m_app.run_frame([this](std::span<const audio::StreamRequest> streams,
                         int frames) { m_platform.mix_period(streams, frames); },
                  [this] { return exiting(); });
}

int ScriptDriver::run(std::istream& script) {
  int number = 0;
  // The exit is tested before reading, so no further line is taken from the script once the app
  // has closed.
  for (std::string raw; !exiting() && std::getline(script, raw);) {
    // getline removes the '\n' alone. The '\r' of a CRLF script would otherwise become part of the
    // text of a `type` line.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Blank and comment lines are counted too, so the number in an error matches the script as an
    // editor shows it.
    if (auto code = run_line(raw, ++number)) {
      m_out.flush();
      return *code;
    }
  }
  m_out.flush();
  return m_platform.exit_code().value_or(0);
}

// A failure's code is returned before the app's exit is looked at, so it wins if a command both
// closes the app and fails.
std::optional<int> ScriptDriver::run_line(std::string_view line, int number) {
  auto fail = [&](const std::string& message, int code) {
    // Answers printed so far go out ahead of the error, which keeps them in order when both
    // streams end up in one place.
    m_out.flush();
    m_err << "line " << number << ": " << message << '\n';
    return code;
  };
  const script::ParsedLine parsed = script::parse_line(line);
  if (!parsed.error.empty()) return fail(parsed.error, kMalformed);
  try {
    // The table holds pointers to Handlers methods, and the virtual call reaches the override in
    // this class. A blank line has no command and does nothing. A group's row has a null `run`,
    // which must not get this far.
    if (parsed.command) (static_cast<script::Handlers&>(*this).*parsed.command->run)(parsed.args);
  } catch (const script::WriteFailed& e) {
    return fail(e.message, kCannotWrite);
  } catch (const ContentBroken& e) {
    // Said as `course --check` says it, without the line: it is the content's problem.
    m_out.flush();
    m_err << e.message;
    return kContentBroken;
  } catch (const script::ReadFailed& e) {
    return fail(e.message, kCannotRead);
  }
  if (exiting()) return m_platform.exit_code();
  return std::nullopt;
}

// A null result has already been reported, so callers just return. The exit code is not affected.
scene::Clip* ScriptDriver::clip_or_absent(const std::string& path) {
  scene::Clip* clip = m_app.scene().find(path);
  if (!clip) print(path + " absent");
  return clip;
}

void ScriptDriver::tick(const script::Args& a) {
  // A step on which the course still waits for its content counts as well: `tick 5` before then
  // uses up all five without running a frame.
  for (long long i = 0; i < a.count && !exiting(); ++i) step();
}

void ScriptDriver::until(const script::Args& a) {
  // Both prefixes, "frame=" and "label=", are six characters long: "label=intro" leaves "intro".
  // For a frame condition the number is taken from `count` instead.
  const std::string label = a.text.substr(6);
  // The clip is looked up afresh on each test, since frames may add or remove it. While it is
  // absent, the condition is simply not met.
  auto reached = [&] {
    const scene::Clip* c = m_app.scene().find(a.path);
    if (!c) return false;
    if (a.count > 0) return c->current_frame() == a.count;
    const std::string* shown = c->current_label();
    return shown && *shown == label;
  };
  long long waited = 0;
  // Tested before stepping, so a condition that already holds costs no tick. With `most` at 3
  // there are at most three steps, and the condition is looked at once more after the third.
  for (; !reached() && waited < a.most && !exiting(); ++waited) step();
  // Tested again because the last allowed step may have met the condition. Running out of ticks is
  // printed and the script continues; an exit on the way prints nothing.
  if (!reached() && !exiting())
    print(a.path + " not at " + a.text + " after " + std::to_string(waited) + " ticks");
}

void ScriptDriver::ticks(const script::Args&) {
  print("ticks=" + std::to_string(m_app.scene().ticks()));
}

// Goes straight to the named clip: unlike tap(), no hit test asks what lies at a point, and the
// pointer tracker is not involved.
void ScriptDriver::click(const script::Args& a) {
  if (scene::Clip* clip = clip_or_absent(a.path))
    m_app.scene().dispatch(*clip, scene::Event::Click);
}

// The look changes before the events go out, so their handlers find the clip in its new state.
// m_pointer is not told, so a later tap() still starts from where the tracker last was.
void ScriptDriver::pointer_notice(const std::string& path, scene::Clip::PointerState look,
                                  scene::Event mouse, scene::Event roll) {
  scene::Clip* clip = clip_or_absent(path);
  if (!clip) return;
  clip->set_pointer_state(look);
  m_app.scene().dispatch(*clip, mouse);
  m_app.scene().dispatch(*clip, roll);
}

void ScriptDriver::over(const script::Args& a) {
  pointer_notice(a.path, scene::Clip::PointerState::Over, scene::Event::MouseOver,
                 scene::Event::RollOver);
}

void ScriptDriver::out(const script::Args& a) {
  pointer_notice(a.path, scene::Clip::PointerState::Up, scene::Event::MouseOut,
                 scene::Event::RollOut);
}

void ScriptDriver::tap(const script::Args& a) {
  // The pointer moves there (outs and overs), then a click if anything takes it.
  scene::Clip* hit = render::hit_test(m_app.scene(), renderer(), a.x, a.y);
  // `hit` is null where nothing takes the pointer; the tracker is told all the same, so that the
  // clip it was over before can be left.
  m_pointer.move_to(hit);
  if (hit) m_pointer.click();
}

void ScriptDriver::key(const script::Args& a) {
  // The course sees the key first and can cancel it, which for the back key keeps the app open.
  const bool cancelled = m_app.scene().stage().dispatch_key_down(a.text);
  // The back key's default action closes the app.
  if (a.text == scene::kBackKey && !cancelled) m_platform.exit(0);
}

void ScriptDriver::activate(const script::Args&) {
  m_app.scene().stage().dispatch_activate();
}

void ScriptDriver::deactivate(const script::Args&) {
  m_app.scene().stage().dispatch_deactivate();
}

// As a learner's keys would: the field takes the focus, its text goes with backspace, then the
// text is typed, through the same editing as the window's.
void ScriptDriver::type(const script::Args& a) {
  scene::Clip* clip = clip_or_absent(a.path);
  if (!clip) return;
  // Checked before the focus moves, so a wrong path leaves the earlier field focused.
  if (clip->symbol().kind != scene::SymbolKind::Input) {
    print(a.path + " is not an input field");
    return;
  }
  // Held weakly, so the focus does not keep a removed field alive. Without a renderer yet,
  // renderer() passes it on when it makes one.
  m_focus = clip->weak_from_this();
  if (m_renderer) m_renderer->set_focus(clip);
  while (!clip->text().empty()) scene::erase_from(*clip);
  scene::type_into(*clip, a.text);
}

// The value is set before the event, so a ThumbDrag handler reads the new one. Without `notify`,
// as for `set`, the slider moves and no event is sent.
void ScriptDriver::slider(const script::Args& a, bool notify) {
  scene::Clip* clip = clip_or_absent(a.path);
  if (!clip) return;
  if (!clip->is_slider()) {
    print(a.path + " is not a slider");
    return;
  }
  clip->set_value(a.value);
  if (notify) m_app.scene().dispatch(*clip, scene::Event::ThumbDrag);
}

void ScriptDriver::drag(const script::Args& a) {
  slider(a, true);
}

void ScriptDriver::set(const script::Args& a) {
  slider(a, false);
}

void ScriptDriver::mic_permission(const script::Args& a) {
  m_platform.microphone().set_permission(permission_named(a.text));
}

void ScriptDriver::mic_device(const script::Args& a) {
  m_platform.microphone().set_available(a.text == "present");
}

// Reaches the microphone at once, where mic_feed_file() stores its samples for the ticks that
// follow.
void ScriptDriver::mic_feed(const script::Args& a) {
  m_platform.microphone().feed(static_cast<int>(a.count), a.value);
}

// Reads and converts the whole file now, but delivers nothing until the next step. A new file
// replaces what was left of an earlier one; one that fails throws before m_fed is touched.
void ScriptDriver::mic_feed_file(const script::Args& a) {
  std::ifstream file(a.path, std::ios::binary);
  if (!file.is_open()) throw script::ReadFailed{"cannot read '" + a.path + "'"};
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::string error;
  auto sound =
      audio::read_mono(std::make_shared<base::MemoryAsset>(a.path, std::move(bytes)), error);
  if (!sound) throw script::ReadFailed{"'" + a.path + "' is not a sound file: " + error};
  // Deliveries are counted in samples at the microphone's rate, so a file at another rate is
  // resampled once here, or it would play at the wrong speed and pitch.
  const int rate = m_platform.microphone().sample_rate();
  if (sound->rate == rate) {
    m_fed = std::move(sound->samples);
  } else {
    const speech::Resampler resampler(sound->samples, sound->rate, rate);
    m_fed.resize(resampler.output_size());
    resampler.fill(0, m_fed);
  }
  // Both restart together: the delivery number selects the period's length, and the new file
  // begins its own sequence.
  m_fed_at = 0;
  m_deliveries = 0;
}

void ScriptDriver::deliver_fed_file() {
  if (m_fed_at >= m_fed.size()) return;
  const FrameClock clock(m_platform.microphone().sample_rate(), m_app.library().stage.fps);
  // The delivery's number is passed because rate / fps need not be whole: 16000 / 30 is 533 and a
  // third. The last delivery takes what is left, so 1000 samples in periods of 400 go as 400, 400
  // and 200.
  const std::size_t size = std::min(static_cast<std::size_t>(clock.period_frames(m_deliveries++)),
                                    m_fed.size() - m_fed_at);
  m_platform.microphone().deliver(std::span<const float>(m_fed).subspan(m_fed_at, size));
  m_fed_at += size;
  // With m_fed empty, the test at the top holds for whatever m_fed_at is, and later ticks deliver
  // nothing.
  if (m_fed_at >= m_fed.size()) m_fed = {};
}

void ScriptDriver::screenshot(const script::Args& a) {
  if (a.width > 0) {
    // At a window's size: the stage placed in it as a window places it.
    platform::windowed::StageView view(m_app.library().stage.width, m_app.library().stage.height);
    // Both settings come from the platform as they stand now, so the picture follows what the
    // course has set so far.
    view.set_scale_mode(m_platform.scale_mode());
    view.set_align(m_platform.align());
    const auto place = view.place(a.width, a.height);
    render::Framebuffer frame(a.width, a.height);
    renderer().draw(m_app.scene(), frame, {place.x, place.y, place.width, place.height});
    if (auto error = frame.save_png(a.path))
      throw script::WriteFailed{"cannot write '" + a.path + "': " + *error};
    return;
  }
  render::Framebuffer frame = renderer().make_framebuffer();
  renderer().draw(m_app.scene(), frame);
  if (auto error = frame.save_png(a.path))
    throw script::WriteFailed{"cannot write '" + a.path + "': " + *error};
}

void ScriptDriver::audio(const script::Args& a) {
  if (auto error = m_platform.start_wav(a.path))
    throw script::WriteFailed{"cannot write '" + a.path + "': " + *error};
}

void ScriptDriver::audio_stop(const script::Args&) {
  m_platform.stop_wav();
}

// A clip without a current label shows "-", as in "menu frame=3 label=- playing=1 visible=1".
void ScriptDriver::state(const script::Args& a) {
  const scene::Clip* c = clip_or_absent(a.path);
  if (!c) return;
  const std::string* label = c->current_label();
  print(a.path + " frame=" + std::to_string(c->current_frame()) +
        " label=" + (label ? *label : "-") + " playing=" + (c->playing() ? "1" : "0") +
        " visible=" + (c->visible() ? "1" : "0"));
}

void ScriptDriver::text(const script::Args& a) {
  if (const scene::Clip* c = clip_or_absent(a.path))
    print(c->is_text_field() ? a.path + " text=" + c->text() : a.path + " is not a text field");
}

void ScriptDriver::tint(const script::Args& a) {
  if (const scene::Clip* c = clip_or_absent(a.path))
    print(a.path + " tint=" + (c->tint() ? c->tint()->describe() : "none"));
}

void ScriptDriver::volume(const script::Args&) {
  print("volume=" + number(m_platform.mixer().global_volume()));
}

void ScriptDriver::display(const script::Args&) {
  print(m_platform.describe_display());
}

void ScriptDriver::find(const script::Args& a) {
  const auto found = m_app.scene().find_all(a.path);
  // The loop below then has nothing to print, so "absent" stands alone. Otherwise each match gives
  // its path on its own line.
  if (found.empty()) print(a.path + " absent");
  for (const scene::Clip* c : found) print(m_app.scene().path_of(*c));
}

void ScriptDriver::info(const script::Args& a) {
  const scene::Clip* c = clip_or_absent(a.path);
  if (!c) return;
  // Lists grow by appending, never by concatenating onto a literal: GCC 12 at -O3 reports a
  // false -Wrestrict for `"," + std::string`.
  auto append = [](std::string& list, const std::string& item) {
    if (!list.empty()) list += ',';
    list += item;
  };
  // Labels are joined as name@frame, such as "intro@1,end@20". A clip without labels or a script
  // leaves these empty, and nothing follows the "=", whereas a missing class prints "-".
  std::string labels, actions;
  for (const auto& l : c->symbol().labels) append(labels, l.name + "@" + std::to_string(l.frame));
  if (c->script())
    for (int f : c->script()->action_frames()) append(actions, std::to_string(f));
  const std::string& cls = c->symbol().class_name;
  print(a.path + " class=" + (cls.empty() ? "-" : cls) + " frames=" +
        std::to_string(c->total_frames()) + " labels=" + labels + " actions=" + actions);
}

void ScriptDriver::content_hold(const script::Args& a) {
  if (!m_app.arrival().hold(a.path)) print(a.path + " is not in the load plan");
}

// Turns a returned problem into an exception, which ends the script with kContentBroken.
void ScriptDriver::arrive(const std::string& path) {
  if (auto problem = m_app.arrival().file_arrived(path)) throw ContentBroken{*problem};
}

void ScriptDriver::content_arrive(const script::Args& a) {
  ContentArrival& arrival = m_app.arrival();
  // A stage's name is tried before a file's path, so a name that is both means the stage.
  if (const bundle::PlanStage* stage = arrival.plan().stage(a.path)) {
    // Brings the stage's own files, not those it needs from elsewhere. The first that cannot be
    // used throws, and the ones after it do not arrive.
    for (const bundle::PlannedFile& file : stage->files) arrive(file.path);
  } else if (arrival.plan().file(a.path)) {
    arrive(a.path);
  } else {
    print(a.path + " is not in the load plan");
  }
}

void ScriptDriver::content_fail(const script::Args& a) {
  if (!m_app.arrival().file_unavailable(a.path)) print(a.path + " is not still to come");
}

void ScriptDriver::content_progress(const script::Args& a) {
  const ContentArrival& arrival = m_app.arrival();
  const bundle::LoadPlan& plan = arrival.plan();
  // The whole plan's files, or those a stage lists and needs: what its waiting look counts.
  std::set<std::string> files;
  if (a.path.empty()) {
    // The set counts a file once even when several stages list it.
    for (const bundle::PlanStage& stage : plan.stages)
      for (const bundle::PlannedFile& file : stage.files) files.insert(file.path);
  } else if (const bundle::PlanStage* stage = plan.stage(a.path)) {
    for (const bundle::PlannedFile& file : stage->files) files.insert(file.path);
    // A need that is not a file of the plan is left out of the total.
    for (const std::string& path : stage->needs)
      if (plan.file(path)) files.insert(path);
  } else {
    print(a.path + " is not a stage of the load plan");
    return;
  }
  std::vector<std::string> pending = arrival.pending_files();
  // Narrows the whole plan's pending files to the chosen ones: with 7 pending in all, 2 of them
  // among a stage's 5, the answer is "pending=2 of 5 files".
  std::erase_if(pending, [&](const std::string& path) { return !files.contains(path); });
  // Files, not bytes: a file's size changes with what it holds, and a script would with it.
  print("content pending=" + std::to_string(pending.size()) + " of " +
        std::to_string(files.size()) + " files");
  for (const std::string& path : pending) print("pending " + path);
}

// No panel, a panel without a script and a panel with another kind of script all end in a null
// `voice`, since dynamic_cast passes null through, and print "feedback none".
void ScriptDriver::feedback(const script::Args&) {
  const scene::Clip* panel = m_app.scene().find(recorder::kPanelPath);
  const auto* voice =
      panel ? dynamic_cast<const recorder::VoiceRecorder*>(panel->script()) : nullptr;
  print(voice ? recorder::feedback_report(voice->feedback()) : "feedback none");
}

}  // namespace app
