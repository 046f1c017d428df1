#pragma once

#include "render/renderer.h"
#include "scene/clip.h"
#include "scene/scene.h"

namespace render {

// The innermost clip under the stage point (x, y), or nullptr: the top-most drawing there,
// by the geometry the renderer draws (a shape's fill or stroke, an image's rectangle, a
// text's box, a field's or slider's box), decides, and the clip it belongs to is the answer.
// Hidden clips and clips that do not take the mouse are passed over with everything inside
// them, so a caption that does not take the mouse lets the click through to what lies
// beneath. A plain button is hit as a whole: the answer is the button, never a clip in it.
// Points outside the stage hit nothing.
scene::Clip* hit_test(const scene::Scene& scene, const Renderer& renderer, double x, double y);

}  // namespace render
