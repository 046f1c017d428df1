#include "learner.h"

#include <array>
#include <charconv>
#include <string_view>

#include "render/clip_items.h"

namespace monkey {

namespace {

std::string number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

void walk(scene::Clip& clip, const cairo_matrix_t& matrix, std::vector<Reachable>& out) {
  if (!clip.visible() || !clip.mouse_enabled()) return;
  out.push_back({&clip, matrix.x0, matrix.y0});
  if (clip.is_button()) return;
  for (const render::PresentItem& item : render::present_items(clip)) {
    if (!item.child || !(item.transform.alpha > 0)) continue;
    cairo_matrix_t placed;
    if (render::placed_matrix(matrix, item.transform, placed)) walk(*item.child, placed, out);
  }
}

// What looks like it takes the pointer: buttons, clips that show the hand cursor, and clips
// with an instance name, which are the ones the course's logic names.
bool looks_pointable(const scene::Clip& clip) {
  return clip.is_button() || clip.hand_cursor() || !clip.name().empty();
}

// Pieces of typed text: plain words, marks the script treats specially elsewhere, and letters
// well outside ASCII (accents, CJK, right-to-left, emoji, combining marks).
constexpr std::array<std::string_view, 16> kTextPieces{
    "a", "went",  " ",       "  ", "#",      "Über",  "façade", "日本語",
    "😀", "עברית", "e\u0301", "\t", "ANSWER", "don't", "?!",     "ﬁ",
};

}  // namespace

std::vector<Reachable> reachable_clips(const scene::Scene& scene) {
  std::vector<Reachable> out;
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  walk(scene.root(), identity, out);
  return out;
}

std::string Learner::next(const scene::Scene& scene) {
  const std::vector<Reachable> clips = reachable_clips(scene);
  const std::uint64_t roll = below(100);
  if (roll < 30) return ticks();
  if (roll < 55) return pointer(clips, scene);
  if (roll < 67) return tap(clips, scene.library().stage);
  if (roll < 72) return typing(clips, scene);
  if (roll < 77) return slider(clips, scene);
  if (roll < 86) return microphone();
  if (roll < 92) return chance(80) ? "key back" : "key a";
  return chance(50) ? "activate" : "deactivate";
}

std::string Learner::ticks() {
  // Mostly a frame or two between actions, now and then long enough for a line and its pause.
  std::uint64_t n;
  if (chance(55))
    n = 1 + below(2);
  else if (chance(78))
    n = 3 + below(28);
  else
    n = 31 + below(220);
  return "tick " + std::to_string(n);
}

std::string Learner::pointer(const std::vector<Reachable>& clips, const scene::Scene& scene) {
  if (clips.empty()) return ticks();
  // Mostly what looks pointable, now and then anything shown (a click then bubbles).
  std::vector<const Reachable*> answering;
  for (const Reachable& r : clips)
    if (looks_pointable(*r.clip)) answering.push_back(&r);
  const Reachable& target = !answering.empty() && chance(85) ? *answering[below(answering.size())]
                                                             : clips[below(clips.size())];
  const std::string path = scene.path_of(*target.clip);
  const std::uint64_t what = below(10);
  if (what < 6) return "click " + path;
  return (what < 8 ? "over " : "out ") + path;
}

std::string Learner::tap(const std::vector<Reachable>& clips, const scene::StageDef& stage) {
  double x, y;
  if (!clips.empty() && chance(70)) {
    // Near a clip's origin: most drawings lie below and to the right of it.
    const Reachable& r = clips[below(clips.size())];
    x = r.x - 10 + unit() * 80;
    y = r.y - 10 + unit() * 60;
  } else {
    // Anywhere, a little off the stage at times.
    x = -20 + unit() * (stage.width + 40);
    y = -20 + unit() * (stage.height + 40);
  }
  return "tap " + number(x) + " " + number(y);
}

std::string Learner::typing(const std::vector<Reachable>& clips, const scene::Scene& scene) {
  std::vector<const Reachable*> fields;
  for (const Reachable& r : clips)
    if (r.clip->symbol().kind == scene::SymbolKind::Input) fields.push_back(&r);
  if (fields.empty()) return pointer(clips, scene);
  return "type " + scene.path_of(*fields[below(fields.size())]->clip) + " " + text();
}

std::string Learner::text() {
  std::size_t length;
  if (chance(70))
    length = below(8);
  else if (chance(85))
    length = 8 + below(60);
  else
    length = 300 + below(1500);
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += kTextPieces[below(kTextPieces.size())];
  return out;
}

std::string Learner::slider(const std::vector<Reachable>& clips, const scene::Scene& scene) {
  std::vector<const Reachable*> sliders;
  for (const Reachable& r : clips)
    if (r.clip->is_slider()) sliders.push_back(&r);
  if (sliders.empty()) return pointer(clips, scene);
  return (chance(80) ? "drag " : "set ") + scene.path_of(*sliders[below(sliders.size())]->clip) +
         " " + slider_value();
}

std::string Learner::slider_value() {
  static constexpr std::array<double, 10> kExtremes{0,      1,      -1,   2,      1e308,
                                                    -1e308, 5e-324, -0.0, 1e-300, 65536};
  return number(chance(50) ? unit() : kExtremes[below(kExtremes.size())]);
}

std::string Learner::microphone() {
  if (chance(20)) {
    static constexpr std::array<std::string_view, 3> kAnswers{"granted", "denied", "undetermined"};
    return "mic permission " + std::string(kAnswers[below(kAnswers.size())]);
  }
  std::uint64_t n;
  if (chance(60))
    n = below(2000);
  else if (chance(80))
    n = 2000 + below(6821);
  else
    n = 44100;
  return "mic feed " + std::to_string(n) + " " + number(20 + unit() * 8000);
}

}  // namespace monkey
