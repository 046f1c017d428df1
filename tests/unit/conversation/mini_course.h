/*
 * Builds a whole conversation course in memory and runs it, so that tests drive the real scripts
 * through clips, events and ticks. The constructor fills a symbol library, registers the script
 * classes, then creates and starts the scene, so a new object already stands on a line with its
 * speech under way. A symbol must be added before anything places it, because a placement looks
 * its symbol up by name, and the root symbol goes in last. After that, tests reach clips by path
 * and move time on with ticks.
 */
#pragma once

// The conversation clips with their real classes on a small timeline: every segment is 9
// frames of "speech" ending on a cue, so that tests can count ticks exactly.

#include <memory>
#include <string>

#include "conversation/lesson_map.h"
#include "conversation/pause_labels.h"
#include "conversation/register.h"
#include "scene/library.h"
#include "scene/scene.h"
#include "scene/script_registry.h"
#include "section/sound_arrival.h"
#include "vocabulary/vocabulary_panel.h"

namespace conversation::testing {

inline constexpr int kSegmentFrames = 10;  // label frame + 8 frames, then the cue

class MiniCourse {
 public:
  // `selector_frames` beyond 4 carry no pause label.
  explicit MiniCourse(int selector_frames = 4) {
    m_library.symbols.reserve(64);  // add() hands out references into the list
    add(kPortraits, 2, false, {{"nophoto", 1}, {"speaker", 2}});
    scene::SymbolDef& lines = add(kLines, kLineCount, true, {}, kLineScriptClass);
    for (int l = 2; l <= kLessonCount; ++l)
      lines.labels.push_back({lesson_line_label(l), kLessonFirstLines[l - 1]});
    auto& speakers = lines.data[kSpeakerData];
    // One entry per line in line order, so line n reads index n - 1; skipping a line would shift
    // the portrait of each later one.
    for (int line = 1; line <= kLineCount; ++line) {
      bool first = false;
      for (int f : kLessonFirstLines) first = first || f == line;
      speakers.push_back(first ? "nophoto" : "speaker");
    }
    add(kLessonTitle, kLessonCount, true, {}, kLessonTitleClass);
    std::vector<scene::Label> lesson_labels;
    for (int l = 1; l <= kLessonCount; ++l) lesson_labels.push_back({lesson_scene_label(l), l});
    add(kLessonScene, kLessonCount, false, lesson_labels);
    for (std::size_t t = 0; t < kTracks.size(); ++t) {
      const auto& range = kTracks[t];
      const int n = range.last_line - range.first_line + 1;
      // Frame 1 is the rest frame, then come n + 1 segments, the last with a cue but no label.
      // With n = 2 the track has 31 frames, labels on 2 and 12, and cues on 11, 21 and 31.
      scene::SymbolDef& track =
          add(range.name, 1 + (n + 1) * kSegmentFrames, true, {}, range.class_name);
      for (int i = 0; i < n; ++i) {
        track.labels.push_back({segment_label(range.first_line + i), 2 + i * kSegmentFrames});
        track.data[kCuesData].push_back(std::to_string(1 + (i + 1) * kSegmentFrames));
      }
      track.data[kCuesData].push_back(std::to_string(track.frame_count));
    }
    std::vector<scene::Label> clock_labels;
    for (const PauseLabel& pause : kPauseLabels) clock_labels.push_back({pause.name, pause.frame});
    add("delaytime", kPauseLabels.back().end, true, clock_labels, kPauseClockClass);
    // The selector and the clock share their label names: the clock carries a name where that run
    // begins, the selector carries the names on consecutive frames from 1, so selector frame 1
    // stands for t1.
    std::vector<scene::Label> pauses;
    for (std::size_t k = 0; k < kPauseLabels.size(); ++k)
      pauses.push_back({kPauseLabels[k].name, static_cast<int>(k) + 1});
    scene::SymbolDef& selector = add(kPauseSelector, selector_frames, false, pauses);
    selector.items.push_back(place("delaytime"));
    std::vector<scene::Label> pages;
    // Pages stand ten frames apart: lesson 4's is on frame 40 and lesson 10's on 100, within the
    // panel's 110 frames.
    for (int k = 1; k <= kLessonCount; ++k) pages.push_back({vocabulary::page_label(k), k * 10});
    add(vocabulary::kPanelPath, 110, false, pages);
    add("button", 1, true);
    scene::SymbolDef& chooser = add("chooser", 1, true, {}, kLessonChooserClass);
    for (int k = 1; k <= kLessonCount; ++k)
      chooser.items.push_back(place("button", lesson_button(k)));
    scene::SymbolDef& root = add("main", 1, true);
    for (const char* name : {kPortraits, kLessonTitle, kLessonScene})
      root.items.push_back(place(name));
    for (const TrackRange& track : kTracks) root.items.push_back(place(track.name));
    for (const char* name : {kPauseSelector, vocabulary::kPanelPath, kLines})
      root.items.push_back(place(name));
    root.items.push_back(place("chooser", "lessons"));
    // The root is taken to be the symbol added last, so a new add() belongs above the one for
    // "main".
    m_library.root = static_cast<int>(m_library.symbols.size()) - 1;

    register_classes(m_registry, m_arrival);
    m_scene = std::make_unique<scene::Scene>(m_library, m_registry);
    m_scene->start();
  }

  scene::Scene& scene() { return *m_scene; }
  scene::Clip& at(const std::string& path) { return m_scene->need(path); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) m_scene->tick();
  }
  int line() { return at(kLines).current_frame(); }

 private:
  scene::SymbolDef& add(const std::string& name, int frames, bool autoplay,
                        std::vector<scene::Label> labels = {}, const std::string& cls = {}) {
    scene::SymbolDef def;
    def.name = name;
    def.frame_count = frames;
    def.autoplay = autoplay;
    def.labels = std::move(labels);
    def.class_name = cls;
    m_library.symbols.push_back(std::move(def));
    return m_library.symbols.back();
  }
  // Without a name the instance takes its symbol's name. The lesson buttons share one symbol and
  // so need names of their own to be told apart by path.
  scene::Placement place(const std::string& symbol, const std::string& name = {}) {
    scene::Placement p;
    p.symbol = m_library.find(symbol);
    p.instance_name = name.empty() ? symbol : name;
    p.frames = {1, 100000};  // on every frame of the parent
    return p;
  }

  // Members are destroyed in reverse order, so the scene goes before the registry, the arrival and
  // the library it was built from. Keep it declared last.
  scene::Library m_library;
  section::NothingToCome m_arrival;
  scene::ScriptRegistry m_registry;
  std::unique_ptr<scene::Scene> m_scene;
};

}  // namespace conversation::testing
