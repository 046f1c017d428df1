/*
 * Fills one script registry from each subsystem's own register_classes, handing the platform to
 * the shell and the recorder, and the sound arrival to the conversation and the grammar.
 */
#include "app/register_scripts.h"

#include "conversation/register.h"
#include "grammar/register.h"
#include "quiz/register.h"
#include "recorder/register.h"
#include "section/arrival_look.h"
#include "shell/register.h"
#include "vocabulary/register.h"

namespace app {

void register_scripts(scene::ScriptRegistry& registry, platform::Platform& platform,
                      section::SoundArrival& arrival) {
  shell::register_classes(registry, platform);
  conversation::register_classes(registry, arrival);
  grammar::register_classes(registry, arrival);
  vocabulary::register_classes(registry);
  quiz::register_classes(registry);
  recorder::register_classes(registry, platform);
  // Added directly, with the names of its three children.
  registry.add(section::ArrivalLook::kClassName, scene::make_script<section::ArrivalLook>(),
               {.children = {"title", "amount", "bar"}});
}

}  // namespace app
