#pragma once

// Small scenes built in code for the runtime's tests: a library builder and a script whose
// frame actions record a trace and can run a test's own steps.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/clip_script.h"
#include "scene/library.h"
#include "scene/scene.h"
#include "scene/script_registry.h"

namespace scene::testing {

class LibraryBuilder {
 public:
  LibraryBuilder() { m_library.stage.fps = 25; }

  // Adds a clip symbol whose class is its own name, so that TraceScene gives it a script.
  LibraryBuilder& symbol(const std::string& name, int frames, bool scripted = true) {
    SymbolDef def;
    def.name = name;
    def.frame_count = frames;
    if (scripted) def.class_name = name;
    m_library.symbols.push_back(std::move(def));
    return *this;
  }
  LibraryBuilder& kind(SymbolKind kind) {
    current().kind = kind;
    return *this;
  }
  LibraryBuilder& label(const std::string& name, int frame) {
    current().labels.push_back({name, frame});
    return *this;
  }
  // Places `symbol` on frames first..last of the current symbol.
  LibraryBuilder& child(const std::string& instance, const std::string& symbol, int first,
                        int last) {
    Placement p;
    p.instance_name = instance;
    p.frames = {first, last};
    p.symbol = m_library.find(symbol);
    current().items.push_back(std::move(p));
    return *this;
  }
  LibraryBuilder& sound(const std::string& asset, int from = 1) {
    current().sound = SoundDef{asset, from, nullptr};
    return *this;
  }
  Library build(const std::string& root) {
    m_library.root = m_library.find(root);
    return m_library;
  }

 private:
  SymbolDef& current() { return m_library.symbols.back(); }
  Library m_library;
};

// A script whose actions are listed per class and frame by the test.
class StepScript : public ClipScript {
 public:
  StepScript(Clip& clip, const std::map<int, std::function<void(StepScript&)>>& steps)
      : ClipScript(clip) {
    for (const auto& entry : steps) {
      on_frame(entry.first, [this, step = entry.second] { step(*this); });
    }
  }
  using ClipScript::clip;
  using ClipScript::find;
  using ClipScript::key;
  using ClipScript::need;
  using ClipScript::need_child;
  using ClipScript::wire;
};

// A scene whose every scripted clip records "path@frame" on each action it runs, and then
// runs the test's own step for that class and frame, if any.
class TraceScene {
 public:
  using Step = std::function<void(StepScript&)>;

  explicit TraceScene(Library library) : m_library(std::move(library)) {
    for (const auto& def : m_library.symbols) {
      if (def.class_name.empty()) continue;
      const std::string cls = def.class_name;
      m_registry.add(cls, [this, cls, frames = def.frame_count](Clip& clip) {
        std::map<int, Step> steps;
        for (int f = 1; f <= frames; ++f) {
          steps[f] = [this, cls, f](StepScript& s) {
            m_trace.push_back(s.clip().scene().path_of(s.clip()) + "@" + std::to_string(f));
            if (auto it = m_steps.find({cls, f}); it != m_steps.end()) it->second(s);
          };
        }
        return std::make_unique<StepScript>(clip, steps);
      });
    }
  }

  // The step that `cls`'s action on `frame` runs after recording the trace.
  void on(const std::string& cls, int frame, Step step) { m_steps[{cls, frame}] = std::move(step); }
  // Starts the scene and clears the start-up trace unless asked to keep it.
  Scene& start(bool keep_trace = true) {
    m_scene = std::make_unique<Scene>(m_library, m_registry);
    m_scene->set_problem_reporter([this](const std::string& p) { m_problems.push_back(p); });
    m_scene->start();
    if (!keep_trace) m_trace.clear();
    return *m_scene;
  }
  Scene& scene() { return *m_scene; }
  Clip& at(const std::string& path) {
    Clip* c = m_scene->find(path);
    if (!c) throw std::runtime_error("no clip at " + path);
    return *c;
  }
  std::vector<std::string> take_trace() { return std::exchange(m_trace, {}); }
  const std::vector<std::string>& problems() const { return m_problems; }
  // A key for handlers that the test itself wires; its owner lives as long as the fixture.
  base::HandlerKey key(std::string name) const { return base::key_of(m_owner, std::move(name)); }

 private:
  Library m_library;
  ScriptRegistry m_registry;
  std::map<std::pair<std::string, int>, Step> m_steps;
  std::unique_ptr<Scene> m_scene;
  std::vector<std::string> m_trace;
  std::vector<std::string> m_problems;
  base::Owner m_owner;
};

}  // namespace scene::testing
