#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/windowed/stage_view.h"
#include "render/framebuffer.h"

namespace platform::sdl {

// The app's one window: the frames are drawn at the window's own pixels (the stage where the
// StageView puts it), uploaded to a streaming texture of their size and copied into the window.
// Full screen on the desktop's own mode, or a resizable window for desktop use.
class SdlWindow {
 public:
  // Creates the window and shows it, black; nullptr with the reason in `error` when SDL
  // cannot. The video subsystem must be initialised. The window opens before the stage's size
  // is known (the content may still be loading): set_stage_size() must come before the first
  // upload().
  static std::unique_ptr<SdlWindow> create(const std::string& title, bool windowed,
                                           std::string* error);
  // The stage's design size; returns why the stage's texture cannot be made, or nothing.
  std::optional<std::string> set_stage_size(int width, int height);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void set_full_screen(bool on);
  windowed::StageView& view() { return m_view; }

  // The window's pixels, and where the stage lies in them.
  windowed::StageView::Output output() const;
  // Takes `frame` as the picture to show: it fills the window.
  void upload(const render::Framebuffer& frame);
  // Draws the picture into the window and shows it. With `screenshot`, the window's pixels
  // are also written there as a PNG first; returns why that failed, or nothing.
  std::optional<std::string> present(const std::filesystem::path* screenshot = nullptr);

  // The stage point under window point (x, y), in window coordinates as events give them.
  void to_stage(double& x, double& y) const;
  void set_hand_cursor(bool on);

  SDL_Window* handle() const { return m_window; }

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
  std::optional<std::string> save_pixels(const std::filesystem::path& file) const;
  // A texture of `width` x `height`; false (with SDL's error) when none can be made.
  bool make_texture(int width, int height);

  SDL_Window* m_window;
  SDL_Renderer* m_renderer;
  SDL_Texture* m_texture = nullptr;
  int m_texture_width = 0, m_texture_height = 0;
  windowed::StageView m_view{1, 1};
  SDL_Cursor* m_arrow;
  SDL_Cursor* m_hand;
  bool m_hand_shown = false;
  bool m_has_picture = false;
};

}  // namespace platform::sdl
