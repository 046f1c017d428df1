#pragma once

#include <SDL.h>

#include <string_view>

namespace platform::sdl {

// The renderer that draws the stage into the window. The stage is drawn on the processor
// anyway (cairo); all the window does is copy, and stretch, one picture when it changes. A GL
// renderer does that cheaply on a GPU, but where GL itself runs on the processor (Mesa's
// llvmpipe on a machine without a GPU) it costs about 80 MiB and 100 ms at start-up to load,
// and more work per picture than SDL's software renderer, which draws straight into the
// window's own pixels. So:
//   - SDL_RENDER_DRIVER, when set, names the renderer;
//   - without a GPU (no DRM render node) the software renderer is used, GL never loaded;
//   - otherwise the first accelerated renderer, unless it turns out to be GL on the
//     processor, which is then replaced by the software renderer.
// Returns nullptr, with SDL's error, when no renderer can be made.
SDL_Renderer* create_window_renderer(SDL_Window* window);

// Whether a GL_RENDERER string names a rasteriser that runs on the processor.
bool is_software_rasteriser(std::string_view gl_renderer);

}  // namespace platform::sdl
