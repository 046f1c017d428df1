#pragma once

#include <cairo.h>

#include <vector>

#include "scene/clip.h"

namespace render {

// One thing a clip shows on its current frame: a drawing of its symbol, or a timeline child.
struct PresentItem {
  const scene::Placement* placement = nullptr;
  scene::Clip* child = nullptr;  // the child the item placed; nullptr for a drawing
  scene::Transform transform;    // where the item stands on the clip's current frame
};

// What `clip` shows, bottom first: drawings whose frames hold the current frame, and children
// matched to the items that placed them.
std::vector<PresentItem> present_items(const scene::Clip& clip);

// `matrix` followed by the placement (scale, then rotation, then position): the mapping from
// the item's space to the space `matrix` maps to. False when it maps the item to nothing
// (a scale of 0) or to nonsense; such an item is neither drawn nor hit.
bool placed_matrix(const cairo_matrix_t& matrix, const scene::Transform& transform,
                   cairo_matrix_t& out);

}  // namespace render
