/*
 * Checks that looking up a clip by path and asking a clip for its path agree, on a small tree
 * whose middle level has no instance name, and that malformed or wrong paths find nothing.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace scene::testing {
namespace {

TEST(Paths, WalkFromTheRootAndNameUnnamedClipsByTheirItem) {
  auto lib = LibraryBuilder()
                 .symbol("leaf", 1)
                 .symbol("holder", 1)
                 .child("exitg", "leaf", 1, 1)
                 .symbol("menu", 1)
                 .child("", "holder", 1, 1)
                 .symbol("main", 1)
                 .child("grammer", "menu", 1, 1)
                 .child("twin", "leaf", 1, 1)
                 .build("main");
  TraceScene ts(lib);
  Scene& scene = ts.start();
  Clip* exitg = scene.find("grammer/[1]/exitg");
  ASSERT_NE(exitg, nullptr);
  EXPECT_EQ(scene.path_of(*exitg), "grammer/[1]/exitg");
  EXPECT_EQ(scene.find("/grammer/[1]/exitg"), exitg);
  EXPECT_EQ(scene.find("/"), &scene.root());
  EXPECT_EQ(scene.find(""), &scene.root());
  EXPECT_EQ(scene.path_of(scene.root()), "/");
  // Each of these gives null, not the nearest match: an unnamed level left out, an unknown name or
  // number, a malformed bracket, a step below a leaf.
  for (const char* missing :
       {"grammer/exitg", "nothing", "grammer/[2]", "grammer/[x]", "grammer/[1", "twin/x"})
    EXPECT_EQ(scene.find(missing), nullptr) << missing;
  auto all = scene.find_all("exitg");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], exitg);
  // The root counts too: root, `grammer`, the unnamed holder, `exitg` and `twin`.
  EXPECT_EQ(scene.clip_count(), 5u);
}

}  // namespace
}  // namespace scene::testing
