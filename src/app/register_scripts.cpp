#include "app/register_scripts.h"

#include "conversation/register.h"
#include "grammar/register.h"
#include "quiz/register.h"
#include "recorder/register.h"
#include "shell/register.h"
#include "vocabulary/register.h"

namespace app {

void register_scripts(scene::ScriptRegistry& registry, platform::Platform& platform,
                      recorder::PracticeHearing* hearing) {
  shell::register_classes(registry, platform);
  conversation::register_classes(registry);
  grammar::register_classes(registry);
  vocabulary::register_classes(registry);
  quiz::register_classes(registry);
  recorder::register_classes(registry, platform, hearing);
}

}  // namespace app
