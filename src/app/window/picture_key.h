#pragma once

#include <string>

#include "scene/scene.h"

namespace app::window {

// What the renderer's pixels depend on, written out as bytes: two scenes with the same key
// draw the same pixels, so a frame whose key is that of the frame drawn before it need not be
// drawn at all. Most frames of a lesson look like the one before them, and drawing the stage is
// most of the window's work.
//
// The renderer draws each visible clip from its symbol (fixed content), its tint, for
// controls the field's text, whether it has the focus (the caret) and the slider's value, and
// for the other clips what its current frame shows (render::present_items): which drawings
// and children, each where its keyframes put it. A hidden clip is left out with all inside
// it. The key holds exactly those, clip by clip in paint order, so the frames of a clip that
// only carries sound, or holds still, share one key. `focus` is the field that shows a caret
// (render::Renderer::focus()).
void write_picture_key(const scene::Scene& scene, const scene::Clip* focus, std::string& key);

}  // namespace app::window
