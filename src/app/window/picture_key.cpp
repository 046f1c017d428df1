#include "app/window/picture_key.h"

#include <cstring>
#include <type_traits>

#include "render/clip_items.h"

namespace app::window {

namespace {

template <typename T>
void put(std::string& key, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

// A visible clip, as the renderer draws it.
void put_clip(const scene::Clip& clip, const scene::Clip* focus, std::string& key) {
  put(key, clip.symbol_index());
  const auto& tint = clip.tint();
  put(key, tint.has_value());
  if (tint) put(key, *tint);
  switch (clip.symbol().kind) {
    case scene::SymbolKind::Text:
    case scene::SymbolKind::Input:
      put(key, &clip == focus);
      put(key, clip.text().size());
      key += clip.text();
      return;
    case scene::SymbolKind::Slider:
      put(key, clip.value());
      return;
    case scene::SymbolKind::Clip:
    case scene::SymbolKind::Button:
      break;
  }
  // What the current frame shows, and where: a clip whose frames only carry sound, or hold
  // the same drawings, looks the same on each of them.
  const scene::Placement* first = clip.symbol().items.data();
  for (const render::PresentItem& item : render::present_items(clip)) {
    put(key, item.placement - first);
    put(key, item.transform);
    if (!item.child) continue;
    put(key, item.child->visible());
    if (item.child->visible()) put_clip(*item.child, focus, key);
  }
}

}  // namespace

void write_picture_key(const scene::Scene& scene, const scene::Clip* focus, std::string& key) {
  key.clear();
  put(key, scene.root().visible());
  if (scene.root().visible()) put_clip(scene.root(), focus, key);
}

}  // namespace app::window
