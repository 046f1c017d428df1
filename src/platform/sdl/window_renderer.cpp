#include "platform/sdl/window_renderer.h"

#include <array>
#include <filesystem>
#include <string>

namespace platform::sdl {

namespace {

// A DRM render node is what GL needs to reach a GPU.
bool has_render_node() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

// The GL_RENDERER string of a GL renderer's context; empty for other renderers.
std::string gl_renderer_name(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  if (!std::string_view(info.name).starts_with("opengl")) return {};
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* create_software_renderer(SDL_Window* window) {
  // The window's own pixels (shared memory with the X server), not a GL texture standing in
  // for them; an explicit SDL_FRAMEBUFFER_ACCELERATION still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool is_software_rasteriser(std::string_view gl_renderer) {
  static constexpr auto kNames =
      std::to_array<std::string_view>({"llvmpipe", "softpipe", "swrast", "Software Rasterizer"});
  for (std::string_view name : kNames)
    if (gl_renderer.find(name) != std::string_view::npos) return true;
  return false;
}

SDL_Renderer* create_window_renderer(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return SDL_CreateRenderer(window, -1, 0);
  if (!has_render_node()) return create_software_renderer(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer && !is_software_rasteriser(gl_renderer_name(renderer))) return renderer;
  if (renderer) SDL_DestroyRenderer(renderer);
  return create_software_renderer(window);
}

}  // namespace platform::sdl
