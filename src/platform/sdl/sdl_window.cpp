#include "platform/sdl/sdl_window.h"

#include <cmath>

#include "platform/sdl/window_renderer.h"

namespace platform::sdl {

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, bool windowed,
                                             std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  // Shown only once it can be drawn in: making the renderer may replace the system's window.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Full screen, the window is made the display's size too: without a window manager (a
  // kiosk session) the request to fill the screen goes unanswered, and SDL would take the
  // window for the size of the screen all the same.
  const SDL_Rect windowed_place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720};
  SDL_Rect place = windowed_place;
  if (!windowed && SDL_GetDisplayBounds(0, &place) != 0) place = windowed_place;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
  if (!window) return fail("cannot open a window");
  SDL_Renderer* renderer = create_window_renderer(window);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return fail("cannot draw in the window");
  }
  // Smooth stretching of the stage to the window.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_ShowWindow(window);
  auto shown = std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
  shown->present();  // black until the first picture
  return shown;
}

std::optional<std::string> SdlWindow::set_stage_size(int width, int height) {
  m_view = windowed::StageView(width, height);
  const windowed::StageView::Output out = output();
  if (!make_texture(out.width, out.height))
    return std::string("cannot make the stage's texture: ") + SDL_GetError();
  m_has_picture = false;
  return std::nullopt;
}

bool SdlWindow::make_texture(int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture) return false;
  // The picture is opaque; its alpha must not blend with whatever the window held.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  if (m_texture) SDL_DestroyTexture(m_texture);
  m_texture = texture;
  m_texture_width = width;
  m_texture_height = height;
  return true;
}

windowed::StageView::Output SdlWindow::output() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(m_renderer, &width, &height);
  return m_view.output(width, height, windowed::kMaxOutputPixels);
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : m_window(window),
      m_renderer(renderer),
      m_arrow(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
      m_hand(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}

SdlWindow::~SdlWindow() {
  if (m_hand) SDL_FreeCursor(m_hand);
  if (m_arrow) SDL_FreeCursor(m_arrow);
  if (m_texture) SDL_DestroyTexture(m_texture);
  SDL_DestroyRenderer(m_renderer);
  SDL_DestroyWindow(m_window);
}

void SdlWindow::set_full_screen(bool on) {
  SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::upload(const render::Framebuffer& frame) {
  if (!m_texture) return;
  if ((frame.width() != m_texture_width || frame.height() != m_texture_height) &&
      !make_texture(frame.width(), frame.height()))
    return;
  // Cairo's ARGB32 and SDL's ARGB8888 are the same native-endian 32-bit words; the stage's
  // pixels are opaque, so premultiplied or not makes no difference.
  SDL_UpdateTexture(m_texture, nullptr, frame.data(), frame.stride());
  m_has_picture = true;
}

std::optional<std::string> SdlWindow::present(const std::filesystem::path* screenshot) {
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  // The picture is the window's own size: copied pixel for pixel (stretched only while a
  // picture drawn before the window changed is still the last).
  if (m_has_picture && m_texture) SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
  std::optional<std::string> error;
  if (screenshot) error = save_pixels(*screenshot);
  SDL_RenderPresent(m_renderer);
  return error;
}

std::optional<std::string> SdlWindow::save_pixels(const std::filesystem::path& file) const {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0)
    return std::string(SDL_GetError());
  render::Framebuffer pixels(width, height);
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           pixels.stride()) != 0)
    return std::string(SDL_GetError());
  // Some renderers read back an undefined alpha: the window is opaque.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels.data() + y * pixels.stride());
    for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
  }
  pixels.mark_dirty();
  // Written aside and renamed, so that whoever waits for the file never reads half of it.
  std::filesystem::path partial = file;
  partial += ".partial";
  if (auto failed = pixels.save_png(partial)) return failed;
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) return ec.message();
  return std::nullopt;
}

void SdlWindow::to_stage(double& x, double& y) const {
  int width = 0, height = 0;
  SDL_GetWindowSize(m_window, &width, &height);
  m_view.to_stage(width, height, x, y);
}

void SdlWindow::set_hand_cursor(bool on) {
  if (on == m_hand_shown) return;
  m_hand_shown = on;
  if (SDL_Cursor* cursor = on ? m_hand : m_arrow) SDL_SetCursor(cursor);
}

}  // namespace platform::sdl
