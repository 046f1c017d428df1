#include "app/window/window_loop.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <string>

#include "app/window/picture_key.h"
#include "audio/mixer.h"

namespace app::window {

namespace {

using platform::windowed::WindowKey;

// The most ticks one pass of the loop runs: enough to fill the queue at start-up, few enough
// that input is looked at between them after a stall.
constexpr int kMaxTicksPerPass = 4;
// The longest the loop waits for an event while the sound device paces it.
constexpr int kMaxWaitMs = 8;

}  // namespace

void draw_output(const scene::Scene& scene, render::Renderer& renderer,
                 const platform::windowed::StageView::Output& output, render::Framebuffer& frame) {
  if (frame.width() != output.width || frame.height() != output.height)
    frame = render::Framebuffer(output.width, output.height, render::Framebuffer::Uncleared{});
  const auto& stage = output.stage;
  renderer.draw(scene, frame, {stage.x, stage.y, stage.width, stage.height});
}

WindowLoop::WindowLoop(app::CourseApp& app, platform::Platform& platform,
                       platform::windowed::WindowHost& host, render::Renderer& renderer,
                       std::unique_ptr<platform::windowed::SoundDevice> output,
                       const WindowOptions& options, std::ostream& err)
    : m_app(app),
      m_platform(platform),
      m_host(host),
      m_output(std::move(output)),
      m_options(options),
      m_err(err),
      m_pacing(
          app, platform.mixer(), m_output.get(),
          m_output ? m_output->buffer_frames() : kDeviceBufferFrames, host.output().width,
          host.output().height,
          [&app, &renderer, &host](render::Framebuffer& frame) {
            draw_output(app.scene(), renderer, host.output(), frame);
          },
          [&app, &renderer, &host](std::string& key) {
            write_picture_key(app.scene(), renderer.focus(), key);
            // A window of another size needs the picture drawn anew.
            const auto output = host.output();
            key += ' ';
            key += std::to_string(output.width);
            key += 'x';
            key += std::to_string(output.height);
          },
          [&host] { return host.exit_code().has_value(); }),
      m_wall_clock(host.counter_rate(), app.clock().fps()),
      m_renderer(renderer),
      m_input(app.scene(), renderer, [&host](bool on) { host.set_text_input(on); }),
      m_origin(host.counter()),
      m_had_output(m_output != nullptr) {
  if (m_output) m_output->set_playing(true);
}

void WindowLoop::run_pass() {
  m_host.deliver_microphone();
  if (exiting()) return;
  show_due_frame();
  const int ticks = run_due_ticks();
  if (ticks > 0 && !exiting()) m_input.refresh();  // the scene moved under the pointer
  if (exiting()) return;
  m_host.set_hand_cursor(m_input.wants_hand_cursor());
  show_due_frame();
  // A pass that ran no tick has time to spare: a picture is decoded then, not in the frame
  // that first shows it.
  if (ticks == 0) m_renderer.decode_ahead();
}

int WindowLoop::finish() {
  if (m_output) m_output->set_playing(false);
  if (m_options.sound_report) report_sound();
  return m_host.exit_code().value_or(0);
}

std::optional<std::uint64_t> WindowLoop::shown_tick() const {
  if (!m_pacing.shown()) return std::nullopt;
  return m_pacing.shown_tick();
}

double WindowLoop::sound_seconds() const {
  return static_cast<double>(m_pacing.written()) / audio::kOutputRate;
}

std::int64_t WindowLoop::sound_now() const {
  const std::uint64_t elapsed = m_host.counter() - m_origin;
  const std::uint64_t rate = m_host.counter_rate();
  return static_cast<std::int64_t>(elapsed / rate * audio::kOutputRate +
                                   elapsed % rate * audio::kOutputRate / rate);
}

int WindowLoop::wait_ms() {
  if (!m_pacing.shown()) return 0;  // the first frame is drawn at once
  if (!m_output) {
    const std::uint64_t counts = m_wall_clock.until_next(m_host.counter());
    const std::uint64_t ms = counts * 1000 / m_host.counter_rate();
    return static_cast<int>(std::clamp<std::uint64_t>(ms, 1, 10));
  }
  // Wake for the next frame's moment on screen, and often enough to see each take of the
  // device soon after it (AudioPacer's numbers allow for 10 ms).
  const std::int64_t frames = m_pacing.frames_until_next_show(sound_now());
  if (frames < 0) return kMaxWaitMs;
  return static_cast<int>(
      std::clamp<std::int64_t>(frames * 1000 / audio::kOutputRate, 1, kMaxWaitMs));
}

int WindowLoop::run_due_ticks() {
  if (m_output) {
    if (auto why = m_output->stalled()) use_wall_clock(*why);
    // The first frame goes on screen before the queue is filled further.
    const int most = m_pacing.shown() ? kMaxTicksPerPass : 1;
    if (m_output) return m_pacing.run_due(most, sound_now());
  }
  const int due = m_wall_clock.take_due(m_host.counter());
  m_pacing.run(due);
  return due;
}

void WindowLoop::show_due_frame() {
  // A frame that looks like the one on screen is not uploaded or presented again.
  if (m_pacing.show_due(sound_now()) && m_pacing.shown_looks_new()) {
    m_host.upload(*m_pacing.shown());
    m_dirty = true;
    m_refit.reset();
  }
  refit_if_stale();
  const bool shoot = m_shot_tick && m_pacing.shown() && m_pacing.shown_tick() >= *m_shot_tick;
  if (!m_dirty && !shoot) return;
  m_dirty = false;
  if (shoot) {
    m_shot_tick.reset();
    write_shot_tick();
  }
  if (auto error = m_host.present(shoot ? &*m_options.screenshot : nullptr))
    m_err << "course: cannot write the screenshot '" << m_options.screenshot->string()
          << "': " << *error << '\n';
}

void WindowLoop::refit_if_stale() {
  const render::Framebuffer* shown = m_refit ? &*m_refit : m_pacing.shown();
  const platform::windowed::StageView::Output output = m_host.output();
  if (!shown || (shown->width() == output.width && shown->height() == output.height)) {
    m_stale_since.reset();
    return;
  }
  // Frames drawn for the window's new size follow the sound; when none come (the sound is held
  // back, the page waits for a tap), the scene as it stands is drawn for it.
  const std::uint64_t now = m_host.counter();
  if (!m_stale_since) m_stale_since = now;
  if (now - *m_stale_since < m_host.counter_rate() / 5) return;
  m_stale_since.reset();
  if (!m_refit) m_refit.emplace(output.width, output.height);
  draw_output(m_app.scene(), m_renderer, output, *m_refit);
  m_host.upload(*m_refit);
  m_dirty = true;
}

void WindowLoop::write_shot_tick() const {
  std::filesystem::path file = *m_options.screenshot;
  file += ".tick";
  std::ofstream out(file);
  out << m_pacing.shown_tick() << '\n';
}

void WindowLoop::use_wall_clock(const std::string& why) {
  if (!m_output) return;
  m_err << "course: " << why << "; going on without sound\n";
  m_pacing.drop_queue();
  m_output.reset();
}

void WindowLoop::report_sound() const {
  if (!m_had_output) {
    m_err << "course: sound report: no sound device was used\n";
    return;
  }
  const platform::windowed::QueueWatch& watch = m_pacing.queue_watch();
  const double seconds = sound_seconds();
  const int low = watch.low_water();
  m_err << "course: sound report: " << static_cast<long long>(seconds / 60) << " min " << std::fixed
        << std::setprecision(1) << std::fmod(seconds, 60.0) << " s queued, " << watch.underruns()
        << " underrun" << (watch.underruns() == 1 ? "" : "s") << ", lowest queue " << low
        << " frames (" << (low < 0 ? 0.0 : 1000.0 * low / audio::kOutputRate)
        << " ms), device buffer " << m_pacing.pacer().buffer_frames() << " frames"
        << (m_output ? "" : ", then no sound") << '\n';
}

void WindowLoop::set_active(bool active) {
  if (active == m_active) return;
  m_active = active;
  if (active)
    m_app.scene().stage().dispatch_activate();
  else
    m_app.scene().stage().dispatch_deactivate();
}

void WindowLoop::key_down(WindowKey key, bool repeat) {
  if (m_input.typing()) {
    if (key == WindowKey::Backspace) {
      m_input.erase_char();
      return;
    }
    if (key == WindowKey::Escape || key == WindowKey::Enter) {
      m_input.end_typing();
      return;
    }
  }
  if (repeat) return;
  if (key == WindowKey::Back || key == WindowKey::Escape) {
    // The back key's default action closes the app, unless a handler cancels it.
    if (!m_app.scene().stage().dispatch_key_down(scene::kBackKey)) m_platform.exit(0);
  } else if (key == WindowKey::Screenshot && m_options.screenshot) {
    m_shot_tick = m_app.scene().ticks();
  }
}

}  // namespace app::window
