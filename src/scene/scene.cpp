/*
 * Owns the clip tree and moves it on by frames. A tick first walks the tree, building, advancing
 * and removing clips while it queues the frame actions due, and only then runs them. A jump does
 * the same at once for one clip and the children it builds. Each move to another frame raises the
 * clip's entry count, by which a queued action can tell that its clip has moved on. Actions and
 * handlers run through `guarded`, so missing content ends just the one that met it.
 */
#include "scene/scene.h"

#include <algorithm>

#include "scene/clip_script.h"
#include "scene/missing_content.h"
#include "scene/script_registry.h"

namespace scene {

Scene::Scene(const Library& library, const ScriptRegistry& registry)
    : m_library(library),
      m_registry(registry),
      m_stage([this](const std::string& message) { report_problem(message); }) {
  // Each list holds item indices in ascending order, which sync_children needs to match children
  // to items in one pass.
  m_clip_items.resize(library.symbols.size());
  for (std::size_t s = 0; s < library.symbols.size(); ++s) {
    const auto& items = library.symbols[s].items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].symbol >= 0) m_clip_items[s].push_back(static_cast<int>(i));
  }
}

Scene::~Scene() {
  // Scripts may hold handlers that refer to other clips; tear the tree down leaves first.
  if (m_root) remove(*m_root);
}

void Scene::start() {
  ActionQueue queue;
  m_root = build(m_library.symbols.at(m_library.root), m_library.root, -1, nullptr, queue);
  run_queue(queue);
}

void Scene::tick() {
  ++m_ticks;
  ActionQueue queue;
  advance(*m_root, queue);
  run_queue(queue);
  std::erase_if(m_sounding, [](const std::weak_ptr<Clip>& weak) {
    auto clip = weak.lock();
    return !clip || !clip->m_in_scene;
  });
  m_stage.dispatch_tick_end();
}

// Children are synced before the clip's own entry is queued, which puts their actions ahead of its
// own. A class without a script is reported once, however many clips use it.
std::shared_ptr<Clip> Scene::build(const SymbolDef& symbol, int symbol_index, int placement,
                                   Clip* parent, ActionQueue& queue) {
  auto clip = std::make_shared<Clip>(*this, symbol, symbol_index, placement, parent);
  if (!symbol.class_name.empty()) {
    clip->m_script = m_registry.create(symbol.class_name, *clip);
    if (!clip->m_script && std::find(m_reported_classes.begin(), m_reported_classes.end(),
                                     symbol.class_name) == m_reported_classes.end()) {
      m_reported_classes.push_back(symbol.class_name);
      report_problem("class '" + symbol.class_name + "' of symbol '" + symbol.name +
                     "' has no implementation; its clips run without actions");
    }
  }
  if (symbol.sound) m_sounding.push_back(clip);
  sync_children(*clip, queue, false);
  queue_entry(*clip, queue);
  return clip;
}

// Frame and entry count are stored together so that run_queue can tell whether the clip is still
// on the same visit to that frame.
void Scene::queue_entry(Clip& clip, ActionQueue& queue) {
  if (clip.m_script && clip.m_script->has_action(clip.m_frame))
    queue.push_back({clip.weak_from_this(), clip.m_frame, clip.m_entry});
}

void Scene::advance(Clip& clip, ActionQueue& queue) {
  if (clip.m_playing && clip.total_frames() > 1) {
    // In a clip of 10 frames, 9 moves to 10 and 10 wraps to 1.
    clip.m_frame = clip.m_frame >= clip.total_frames() ? 1 : clip.m_frame + 1;
    ++clip.m_entry;
    sync_children(clip, queue, true);
    queue_entry(clip, queue);
    // sync_children has already advanced the kept children; the loop below would advance them a
    // second time.
    return;
  }
  // The clip holds its frame; its children still run. Iterate over a copy: nothing removes
  // children in this phase, but the copy keeps the walk independent of that.
  const auto children = clip.m_children;
  for (const auto& child : children) advance(*child, queue);
}

// Merges two lists ordered by item index: the present children and the symbol's clip items. With
// children from items 0 and 4 and a frame that shows 2 and 4, the child of 0 is removed, 2 is
// built, and the child of 4 is kept with its state.
void Scene::sync_children(Clip& clip, ActionQueue& queue, bool advance_kept) {
  const SymbolDef& symbol = clip.symbol();
  const auto& clip_items = m_clip_items[clip.m_symbol_index];
  std::vector<std::shared_ptr<Clip>> next;
  next.reserve(clip_items.size());
  std::size_t old = 0;
  auto& children = clip.m_children;
  for (int item : clip_items) {
    while (old < children.size() && children[old]->m_placement < item) remove(*children[old++]);
    const Placement& placement = symbol.items[item];
    const bool here = placement.frames.contains(clip.m_frame);
    if (old < children.size() && children[old]->m_placement == item) {
      auto& existing = children[old++];
      if (here) {
        if (advance_kept) advance(*existing, queue);
        next.push_back(std::move(existing));
      } else {
        remove(*existing);
      }
    } else if (here) {
      next.push_back(
          build(m_library.symbols[placement.symbol], placement.symbol, item, &clip, queue));
    }
  }
  while (old < children.size()) remove(*children[old++]);
  // Removal above cleared the removed clips' own children only; the parent's list is replaced
  // as a whole here, so that nothing iterates over a half-updated vector.
  children = std::move(next);
}

// Marks the clip and everything below it as out of the scene. Queued actions, event delivery and
// sounding_clips() test that mark, so a clip that someone still holds is passed over.
void Scene::remove(Clip& clip) {
  clip.m_in_scene = false;
  // The script may still be running (an exit handler that removes its own panel), so it is
  // not destroyed here; its handlers on other clips and devices go silent at once.
  if (clip.m_script) clip.m_script->retire();
  for (auto& list : clip.m_handlers) list.clear();
  auto children = std::move(clip.m_children);
  clip.m_children.clear();
  for (auto& child : children) remove(*child);
  // A clip that is still held can outlive its parent, and this raw pointer would then dangle.
  clip.m_parent = nullptr;
}

void Scene::run_queue(const ActionQueue& queue) {
  for (const auto& entry : queue) {
    auto clip = entry.clip.lock();  // keeps the clip and its script alive while it runs
    // If an earlier action sends the clip from frame 5 to 8 and back to 5, the frame matches but
    // the entry count is two higher, so the stale action is dropped.
    if (!clip || !clip->m_in_scene || clip->m_frame != entry.frame || clip->m_entry != entry.entry)
      continue;
    guarded([&] { clip->m_script->run_action(entry.frame); });
  }
}

int Scene::resolve(const Clip& clip, const FrameRef& frame) const {
  if (frame.is_label()) {
    const int f = clip.symbol().frame_of(frame.label());
    if (f == 0)
      throw MissingContent("clip '" + path_of(clip) + "' has no label " + frame.describe());
    return f;
  }
  if (frame.number() < 1 || frame.number() > clip.total_frames())
    throw MissingContent("clip '" + path_of(clip) + "' has no frame " + frame.describe());
  return frame.number();
}

void Scene::jump(Clip& clip, const FrameRef& frame, bool play) {
  if (clip.is_button() || !clip.m_in_scene) return;
  // Resolved first, so a missing label or an out-of-range number throws before the clip has
  // changed.
  const int target = resolve(clip, frame);
  // Set before the same-frame check: a jump to the frame already shown still changes whether the
  // clip plays.
  clip.m_playing = play;
  if (target == clip.m_frame) return;
  // An action run below may remove the clip; this reference keeps it alive for the checks that
  // follow.
  auto keep = clip.shared_from_this();
  clip.m_frame = target;
  const std::uint64_t entry = ++clip.m_entry;
  ActionQueue queue;
  sync_children(clip, queue, false);
  run_queue(queue);
  // A child's action may have removed this clip or moved it, even back to `target`. The nested
  // jump has then seen to the action itself, so it must not run again here.
  if (clip.m_in_scene && clip.m_frame == target && clip.m_entry == entry && clip.m_script &&
      clip.m_script->has_action(target)) {
    guarded([&] { clip.m_script->run_action(target); });
  }
}

// The chain is collected before any handler runs, so a click still reaches the ancestors when a
// handler removes the target and so cuts its parent link.
void Scene::dispatch(Clip& target, Event event) {
  std::vector<std::shared_ptr<Clip>> chain;
  for (Clip* c = &target; c; c = c->m_parent) {
    chain.push_back(c->shared_from_this());
    if (event != Event::Click) break;
  }
  const int index = static_cast<int>(event);
  for (const auto& clip : chain) {
    if (!clip->m_in_scene) continue;
    clip->m_handlers[index].each([&](const std::function<void()>& handler) {
      if (!clip->m_in_scene) return false;  // an earlier handler removed the clip with its handlers
      guarded(handler);
      return true;
    });
  }
}

void Scene::guarded(const std::function<void()>& body) {
  guard_missing_content(body, m_reporter);
}

void Scene::set_problem_reporter(std::function<void(const std::string&)> reporter) {
  m_reporter = std::move(reporter);
}

void Scene::report_problem(const std::string& message) {
  if (m_reporter) m_reporter(message);
}

Clip* Scene::find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return m_root ? m_root->descendant(path) : nullptr;
}

Clip& Scene::need(std::string_view path) const {
  if (Clip* c = find(path)) return *c;
  throw MissingContent("no clip at '" + std::string(path) + "'");
}

namespace {
// Goes on below a match, so nested clips of the same name are found too; the starting clip itself
// is not tested.
void collect(Clip& clip, std::string_view name, std::vector<Clip*>& out) {
  for (const auto& child : clip.children()) {
    if (child->name() == name) out.push_back(child.get());
    collect(*child, name, out);
  }
}
void count(const Clip& clip, std::size_t& n) {
  ++n;
  for (const auto& child : clip.children()) count(*child, n);
}
}  // namespace

std::vector<Clip*> Scene::find_all(std::string_view name) const {
  std::vector<Clip*> out;
  if (m_root) collect(*m_root, name, out);
  return out;
}

std::size_t Scene::clip_count() const {
  std::size_t n = 0;
  if (m_root) count(*m_root, n);
  return n;
}

// An unnamed clip from item index 2 inside `menu` gives `menu/[3]`, as steps count from 1. A
// removed clip has no parent link, so only its own step is left.
std::string Scene::path_of(const Clip& clip) const {
  if (&clip == m_root.get()) return "/";
  std::string path;
  for (const Clip* c = &clip; c && c != m_root.get(); c = c->parent()) {
    std::string step =
        c->name().empty() ? "[" + std::to_string(c->placement() + 1) + "]" : c->name();
    path = path.empty() ? step : step + "/" + path;
  }
  return path;
}

std::vector<Clip*> Scene::sounding_clips() const {
  std::vector<Clip*> out;
  for (const auto& weak : m_sounding)
    if (auto clip = weak.lock(); clip && clip->m_in_scene) out.push_back(clip.get());
  return out;
}

}  // namespace scene
