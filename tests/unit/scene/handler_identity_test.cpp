// Handlers wired by a script that leaves the scene, and by the new script that the same clip
// gets when it comes back: the allocator is free to put the new script where the old one was.

#include <gtest/gtest.h>

#include <new>

#include "scene_fixture.h"

namespace scene::testing {
namespace {

// Wires a click on the root's `btn` and the back key, each counted under the generation of
// the script that wired them. Every instance lives in the same storage, so the second
// generation sits at exactly the address of the first, as a reusing allocator would place it.
class SameAddressEntry : public ClipScript {
 public:
  static inline std::vector<int> clicks;
  static inline std::vector<int> keys;
  static inline std::vector<const void*> addresses;

  explicit SameAddressEntry(Clip& clip) : ClipScript(clip), m_generation(next_generation++) {
    addresses.push_back(this);
    on_frame(1, [this] {
      const int generation = m_generation;
      wire(need("btn"), Event::Click, "onClick", [generation] { clicks.push_back(generation); });
      this->clip().scene().stage().on_key_down(
          key("onKey"), [generation](KeyEvent&) { keys.push_back(generation); });
    });
  }

  static void* operator new(std::size_t size) {
    if (size > sizeof(s_slot) || s_slot_used) return ::operator new(size);
    s_slot_used = true;
    return s_slot;
  }
  static void operator delete(void* p) {
    if (p == s_slot)
      s_slot_used = false;
    else
      ::operator delete(p);
  }

  static inline int next_generation = 1;

 private:
  alignas(std::max_align_t) static inline unsigned char s_slot[512];
  static inline bool s_slot_used = false;
  int m_generation;
};

// `main` shows `entry` on frame 1 only and `btn` on both frames.
Library entry_library() {
  Library library = LibraryBuilder()
                        .symbol("btn", 1, false)
                        .symbol("entry", 1)
                        .symbol("main", 2)
                        .child("btn", "btn", 1, 2)
                        .child("entry", "entry", 1, 1)
                        .build("main");
  library.symbols[static_cast<std::size_t>(library.find("entry"))].class_name = "SameAddressEntry";
  return library;
}

TEST(HandlerIdentity, ANewScriptAtTheOldScriptsAddressWiresAfresh) {
  SameAddressEntry::clicks.clear();
  SameAddressEntry::keys.clear();
  SameAddressEntry::addresses.clear();
  SameAddressEntry::next_generation = 1;

  Library library = entry_library();
  ScriptRegistry registry;
  registry.add("SameAddressEntry", make_script<SameAddressEntry>());
  Scene scene(library, registry);
  scene.start();
  Clip& root = scene.root();
  root.stop();

  scene.dispatch(*scene.find("btn"), Event::Click);
  scene.stage().dispatch_key_down("a");
  EXPECT_EQ(SameAddressEntry::clicks, (std::vector<int>{1}));
  EXPECT_EQ(SameAddressEntry::keys, (std::vector<int>{1}));

  root.goto_and_stop(2);  // the entry leaves with its script: its handlers go silent
  scene.dispatch(*scene.find("btn"), Event::Click);
  scene.stage().dispatch_key_down("a");
  EXPECT_EQ(SameAddressEntry::clicks, (std::vector<int>{1}));
  EXPECT_EQ(SameAddressEntry::keys, (std::vector<int>{1}));

  root.goto_and_stop(1);  // a fresh entry, its script where the old one was
  ASSERT_EQ(SameAddressEntry::addresses.size(), 2u);
  ASSERT_EQ(SameAddressEntry::addresses[0], SameAddressEntry::addresses[1]);
  scene.dispatch(*scene.find("btn"), Event::Click);
  scene.stage().dispatch_key_down("a");
  EXPECT_EQ(SameAddressEntry::clicks, (std::vector<int>{1, 2}));
  EXPECT_EQ(SameAddressEntry::keys, (std::vector<int>{1, 2}));
  EXPECT_EQ(scene.find("btn")->handler_count(Event::Click), 1u);
}

}  // namespace
}  // namespace scene::testing
