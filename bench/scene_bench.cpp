// Frame ticks on a scene of about 2,000 clips: groups of animated leaves, some of them with
// actions, and one panel whose children come and go with its frames.

#include <benchmark/benchmark.h>

#include "scene/clip_script.h"
#include "scene/scene.h"
#include "scene/script_registry.h"

namespace {

scene::Placement place(int symbol, int first, int last, std::string name = {}) {
  scene::Placement p;
  p.symbol = symbol;
  p.frames = {first, last};
  p.instance_name = std::move(name);
  return p;
}

class CountingScript : public scene::ClipScript {
 public:
  explicit CountingScript(scene::Clip& clip) : ClipScript(clip) {
    on_frame(1, [this] { ++m_entries; });
    on_frame(5, [this] { ++m_entries; });
  }

 private:
  int m_entries = 0;
};

// 20 groups x 99 leaves + 20 groups + root = 2,001 clips; a panel of 30 frames holds 10
// children on frames 1-15 only, so they are rebuilt twice per lap.
scene::Library big_library() {
  scene::Library lib;
  auto add = [&](std::string name, int frames, std::string cls = {}) {
    scene::SymbolDef def;
    def.name = std::move(name);
    def.frame_count = frames;
    def.class_name = std::move(cls);
    lib.symbols.push_back(std::move(def));
    return static_cast<int>(lib.symbols.size()) - 1;
  };
  const int leaf = add("leaf", 10);
  const int scripted = add("scripted", 10, "counting");
  const int group = add("group", 1);
  for (int i = 0; i < 99; ++i)
    lib.symbols[group].items.push_back(place(i % 10 == 0 ? scripted : leaf, 1, 1));
  const int panel = add("panel", 30);
  for (int i = 0; i < 10; ++i) lib.symbols[panel].items.push_back(place(leaf, 1, 15));
  const int root = add("root", 1);
  for (int i = 0; i < 20; ++i)
    lib.symbols[root].items.push_back(place(group, 1, 1, "g" + std::to_string(i)));
  lib.symbols[root].items.push_back(place(panel, 1, 1, "panel"));
  lib.root = root;
  return lib;
}

void BM_TickTwoThousandClips(benchmark::State& state) {
  const scene::Library lib = big_library();
  scene::ScriptRegistry registry;
  registry.add("counting", scene::make_script<CountingScript>());
  scene::Scene s(lib, registry);
  s.start();
  for (auto _ : state) s.tick();
  state.counters["clips"] = static_cast<double>(s.clip_count());
  state.counters["ticks_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickTwoThousandClips);

}  // namespace

BENCHMARK_MAIN();
