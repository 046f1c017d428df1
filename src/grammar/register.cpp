#include "grammar/register.h"

#include "grammar/grammar_menu.h"
#include "grammar/grammar_plan.h"
#include "grammar/menu_entry.h"
#include "grammar/narration_track.h"
#include "grammar/topic_stage.h"

namespace grammar {

void register_classes(scene::ScriptRegistry& registry) {
  registry.add<GrammarMenu>(kMenuClass);
  registry.add<GrammarExitHolder>(kExitHolderClass);
  for (int k = 1; k <= kEntryCount; ++k) {
    const EntryPlan& entry = kEntries[k - 1];
    registry.add(entry.class_name,
                 [k](scene::Clip& clip) { return std::make_unique<MenuEntry>(clip, k); });
    registry.add(entry.hover_class,
                 [&entry](scene::Clip& clip) { return std::make_unique<HoverClip>(clip, entry); });
  }
  for (int topic = 1; topic <= kTopicCount; ++topic) {
    const TopicPlan& plan = kTopics[topic - 1];
    registry.add(plan.stage_class,
                 [topic](scene::Clip& clip) { return std::make_unique<TopicStage>(clip, topic); });
    registry.add(plan.slides_class,
                 [topic](scene::Clip& clip) { return std::make_unique<SlideSet>(clip, topic); });
  }
  for (const TrackPlan& track : kTracks)
    registry.add(
        track.class_name,
        [&track](scene::Clip& clip) { return std::make_unique<NarrationTrack>(clip, track); },
        [&track](const scene::SymbolDef& symbol, const scene::Library& library) {
          return NarrationTrack::contract(symbol, library, track);
        });
}

}  // namespace grammar
