/*
 * Ties the symbol class names of the grammar section to the scripts that run them, together with
 * the child clips each needs. The plan tables drive the loops, so a new table row is registered
 * without a change here. Narration tracks carry a data check in place of a child list.
 */
#include "grammar/register.h"

#include <functional>
#include <string>
#include <vector>

#include "grammar/grammar_menu.h"
#include "grammar/grammar_plan.h"
#include "grammar/menu_entry.h"
#include "grammar/narration_track.h"
#include "grammar/topic_stage.h"

namespace grammar {

void register_classes(scene::ScriptRegistry& registry, section::SoundArrival& arrival) {
  std::vector<std::string> entries;
  for (const EntryPlan& entry : kEntries) entries.push_back(entry.name);
  registry.add(kMenuClass, scene::make_script<GrammarMenu>(), {.children = entries});
  registry.add(kExitHolderClass, scene::make_script<GrammarExitHolder>(),
               {.children = {GrammarExitHolder::kExit}});
  for (int k = 1; k <= kEntryCount; ++k) {
    const EntryPlan& entry = kEntries[k - 1];
    registry.add(entry.class_name, scene::make_script<MenuEntry>(k),
                 {.children = {entry.inner_button}});
    // HoverClip's handlers go on referring to the plan after construction, so std::cref hands over
    // the table's own element.
    registry.add(entry.hover_class, scene::make_script<HoverClip>(std::cref(entry)),
                 {.children = {entry.plain_button, entry.highlight}});
  }
  for (int topic = 1; topic <= kTopicCount; ++topic) {
    const TopicPlan& plan = kTopics[topic - 1];
    registry.add(plan.stage_class, scene::make_script<TopicStage>(topic),
                 {.children = {plan.slides}});
    registry.add(plan.slides_class, scene::make_script<SlideSet>(topic, std::ref(arrival)),
                 {.children = {SlideSet::kStartButton}});
  }
  for (const TrackPlan& track : kTracks)
    registry.add(track.class_name, scene::make_script<NarrationTrack>(std::cref(track)),
                 {.data = [&track](const scene::SymbolDef& symbol, const scene::Library& library) {
                   // The captured reference names an element of kTracks, not a loop-local copy, so
                   // it still holds when the check runs after this function has returned.
                   return NarrationTrack::contract(symbol, library, track);
                 }});
}

}  // namespace grammar
