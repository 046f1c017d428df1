/*
 * Builds a scene::Library step by step in memory. The constructor sets up a white 200x200 stage
 * with an empty root symbol; further symbols are appended and known by their index, and drawings
 * or child symbols are pushed onto a parent's item list. Add a symbol before placing it, as
 * place() needs its index, and call build() last.
 */
#pragma once

// Small libraries built in code for the renderer's tests: symbols with drawings and
// placements of other symbols.

#include <string>

#include "scene/library.h"
#include "test_assets.h"

namespace render::testing {

// A blue-filled rectangle from the origin.
inline scene::Visual rect(double w, double h) {
  scene::Visual v;
  v.shape.kind = scene::ShapeKind::Rect;
  v.shape.width = w;
  v.shape.height = h;
  v.shape.fill = scene::Color{0, 0, 255, 255};
  return v;
}

class LibraryBuilder {
 public:
  LibraryBuilder() {
    m_lib.stage = {200, 200, 25, {255, 255, 255, 255}};  // white, 200x200
    m_lib.fonts = course_testing::test_fonts();
    m_root = add("main");
    m_lib.root = m_root;
  }
  int add(const std::string& name, scene::SymbolKind kind = scene::SymbolKind::Clip) {
    scene::SymbolDef def;
    def.name = name;
    def.kind = kind;
    m_lib.symbols.push_back(std::move(def));
    // Symbols are not removed, so the index stays valid. A reference from symbol() may not outlive
    // the next add(), which can move the vector's contents.
    return static_cast<int>(m_lib.symbols.size()) - 1;
  }
  scene::SymbolDef& symbol(int index) { return m_lib.symbols[index]; }
  // A symbol holding one drawing.
  int add_drawing(const std::string& name, scene::Visual visual) {
    const int s = add(name);
    draw(s, std::move(visual), {});
    return s;
  }
  scene::Placement& draw(int parent, scene::Visual visual, scene::Transform at) {
    scene::Placement p;
    p.transform = at;
    p.visual = std::move(visual);
    return push(parent, std::move(p));
  }
  scene::Placement& place(int parent, int symbol, const std::string& name, scene::Transform at) {
    scene::Placement p;
    p.symbol = symbol;
    p.instance_name = name;
    p.transform = at;
    return push(parent, std::move(p));
  }
  int root() const { return m_root; }
  scene::Library build() { return m_lib; }

 private:
  scene::Placement& push(int parent, scene::Placement p) {
    auto& items = m_lib.symbols[parent].items;
    items.push_back(std::move(p));
    // The reference is for adjusting the new item at once, such as its frames; the next push to
    // this parent may move it.
    return items.back();
  }
  scene::Library m_lib;
  int m_root;
};

inline scene::Transform at(double x, double y) {
  scene::Transform t;
  t.x = x;
  t.y = y;
  return t;
}

}  // namespace render::testing
