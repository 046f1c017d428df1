/*
 * Builds a small scene library in memory, registers the grammar classes and starts a scene that
 * tests drive by clip path. The constructor works from the innermost symbols outwards, because a
 * placement looks its symbol up by name at once and so needs it in the library already. Ticks then
 * move time on, and events go straight to the clip a path names. The menu's children are placed
 * from its second frame on, so a test opens the menu before reaching for them.
 */
#pragma once

// The grammar section with its real classes on a timeline of the real frame counts, without
// pictures or sound: the menu, its six entries with their hover clips, the six stages with
// their slide sets, the exit holder and the eight narration tracks with their cues and labels.

#include <memory>
#include <string>

#include "grammar/grammar_plan.h"
#include "grammar/register.h"
#include "scene/library.h"
#include "scene/scene.h"
#include "scene/script_registry.h"
#include "section/sound_arrival.h"

namespace grammar::testing {

inline constexpr int kStageFrames = 20;

// Frames of a slide set: the start screen and its slides.
inline int slide_frames(int topic) {
  // Counting out the start screen, topic 4 has 23 slides, topic 6 has two and the others have
  // three.
  return topic == 4 ? 24 : topic == 6 ? 3 : 4;
}

class MiniGrammar {
 public:
  // `gsound1`: whether gramar1 holds a clip named Gsound1.
  explicit MiniGrammar(bool gsound1 = true) {
    // With eight tracks, six topics and six entries the list grows to 48 symbols. Past 128 it
    // would move, and references held across later calls, such as holder, stages and menu, would
    // dangle.
    m_library.symbols.reserve(128);  // add() hands out references into the list
    add("button", 1).kind = scene::SymbolKind::Button;
    add("plain", 3).kind = scene::SymbolKind::Button;
    add("still", 10, false);

    scene::SymbolDef& holder = add("Gsoundg", 1);
    for (const TrackPlan& t : kTracks) {
      // The ten frames after the stop mean that a track resting there has not simply run out of
      // timeline.
      scene::SymbolDef& track =
          add(std::string("track_") + t.name, t.stop + 10, true, t.class_name);
      for (std::size_t c = 0; c < t.cues.size(); ++c) {
        track.data["cues"].push_back(std::to_string(t.cues[c]));
        // The label of the following segment sits one frame after the cue: a first cue at frame 50
        // puts the label of segment 2 on frame 51. Segment 1 gets no label.
        track.labels.push_back({segment_label(t, static_cast<int>(c) + 2), t.cues[c] + 1});
      }
      track.data["stop"].push_back(std::to_string(t.stop));
      holder.items.push_back(place(track.name, t.name));
    }

    scene::SymbolDef& stages = add("stageg", 1);
    for (int topic = 1; topic <= kTopicCount; ++topic) {
      const TopicPlan& plan = kTopics[topic - 1];
      const int frames = slide_frames(topic);
      scene::SymbolDef& slides = add(plan.slides, frames, true, plan.slides_class);
      // The button ranges follow the slides: start on frame 1 alone, next from frame 2, and back
      // from frame 3, since frame 2 is the first slide.
      slides.items.push_back(place("button", "startg", 1, 1));
      slides.items.push_back(place("button", "nextgarmar6", 2, frames));
      slides.items.push_back(place("button", "Prevgarmar6", 3, frames));
      if (topic == 4) {
        slides.items.push_back(place("button", "goon", 4, 4));
        slides.items.push_back(place("button", "goon", 11, 11));
      }
      if (topic == 1 && gsound1) slides.items.push_back(place("still", "Gsound1"));
      scene::SymbolDef& stage = add(plan.stage, kStageFrames, true, plan.stage_class);
      stage.labels = {{"g1", 2}, {"g2", 12}};
      stage.items.push_back(place(plan.slides, plan.slides));
      stages.items.push_back(place(plan.stage, plan.stage));
    }

    scene::SymbolDef& exitg = add("exitg", 10, false);
    (void)exitg;
    scene::SymbolDef& exit_holder = add("exit_holder", 52, true, kExitHolderClass);
    exit_holder.items.push_back(place("exitg", "exitg"));

    scene::SymbolDef& menu = add("grammer", kMenuOpenFrame, true, kMenuClass);
    for (int k = 1; k <= kEntryCount; ++k) {
      const EntryPlan& e = kEntries[k - 1];
      const std::string tag = std::to_string(k);
      scene::SymbolDef& highlight = add("highlight" + tag, 20);
      highlight.labels = {{e.over_label, 1}, {e.out_label, 11}};
      scene::SymbolDef& hover = add("hover" + tag, e.hover_rest_frame + 4, true, e.hover_class);
      hover.items.push_back(place(highlight.name, e.highlight));
      hover.items.push_back(place("plain", e.plain_button));
      scene::SymbolDef& entry = add("entry" + tag, e.collapse_end, true, e.class_name);
      entry.labels = {{"g1", kEntryCollapsed}, {"g2", kEntryExpanded}, {"g3", kEntryClosesStage}};
      entry.items.push_back(place("button", e.inner_button));
      entry.items.push_back(place(hover.name, e.hover));
      // Starting at frame 2 leaves frame 1 as the closed menu, without entries.
      menu.items.push_back(place(entry.name, e.name, 2, kMenuOpenFrame));
    }
    menu.items.push_back(place("stageg", "stageg", 2, kMenuOpenFrame));
    menu.items.push_back(place("exit_holder", "", 2, kMenuOpenFrame));

    scene::SymbolDef& section = add("grammar", 1);
    section.items.push_back(place("still", "grammarbackground"));
    section.items.push_back(place("grammer", "grammer"));
    section.items.push_back(place("Gsoundg", "Gsoundg"));
    scene::SymbolDef& root = add("main", 1, false);
    root.items.push_back(place("grammar", "grammar"));
    // The root is taken to be the last symbol added, so nothing may be added after main.
    m_library.root = static_cast<int>(m_library.symbols.size()) - 1;

    register_classes(m_registry, m_arrival);
    m_scene = std::make_unique<scene::Scene>(m_library, m_registry);
    // Set before start() so that problems on the first frame are collected too. The callback keeps
    // this, so the object must stay at the address where it was built.
    m_scene->set_problem_reporter([this](const std::string& p) { m_problems.push_back(p); });
    m_scene->start();
  }

  scene::Scene& scene() { return *m_scene; }
  scene::Clip& at(const std::string& path) { return m_scene->need(path); }
  scene::Clip* find(const std::string& path) { return m_scene->find(path); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) m_scene->tick();
  }
  void click(const std::string& path) { m_scene->dispatch(at(path), scene::Event::Click); }
  void event(const std::string& path, scene::Event e) { m_scene->dispatch(at(path), e); }
  const std::vector<std::string>& problems() const { return m_problems; }

  // Opens the menu and lets the entries' intros run to their collapsed rest.
  void open_menu() {
    at(kMenuPath).goto_and_play(2);
    ticks(kEntryCollapsed);
  }
  scene::Clip& entry(int k) { return at(std::string(kMenuPath) + "/" + kEntries[k - 1].name); }
  scene::Clip& stage(int topic) { return at(stage_path(topic)); }
  scene::Clip& slides(int topic) { return at(slides_path(topic)); }
  scene::Clip& track(const std::string& name) { return at(track_path(name)); }
  void click_inner(int k) {
    click(std::string(kMenuPath) + "/" + kEntries[k - 1].name + "/" + kEntries[k - 1].inner_button);
  }

 private:
  scene::SymbolDef& add(const std::string& name, int frames, bool autoplay = true,
                        const std::string& cls = {}) {
    scene::SymbolDef def;
    def.name = name;
    def.frame_count = frames;
    def.autoplay = autoplay;
    def.class_name = cls;
    m_library.symbols.push_back(std::move(def));
    return m_library.symbols.back();
  }
  // A clip placed without a frame range stays as long as its parent's timeline runs, up to frame
  // 100000.
  scene::Placement place(const std::string& symbol, const std::string& name, int first = 1,
                         int last = 100000) {
    scene::Placement p;
    p.symbol = m_library.find(symbol);
    p.instance_name = name;
    p.frames = {first, last};
    return p;
  }

  scene::Library m_library;
  section::NothingToCome m_arrival;
  scene::ScriptRegistry m_registry;
  // Declared after the library, the arrival and the registry, so it is destroyed before the things
  // it was built from.
  std::unique_ptr<scene::Scene> m_scene;
  std::vector<std::string> m_problems;
};

}  // namespace grammar::testing
