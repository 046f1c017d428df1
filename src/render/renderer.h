#pragma once

#include <cairo.h>

#include <memory>

#include "render/control_painter.h"
#include "render/framebuffer.h"
#include "render/image_cache.h"
#include "render/text_layouts.h"
#include "render/visual_painter.h"
#include "scene/scene.h"

namespace render {

class InkBounds;

// Where a picture shows the stage, in the picture's pixels.
struct StagePlace {
  double x = 0, y = 0, width = 0, height = 0;
};

// Draws the scene as it stands into a framebuffer at the stage's design size: the stage's
// background, then every clip's drawings and children in paint order, each where its placement
// (with its keyframes) puts it on its parent's current frame. A hidden clip is left out with
// everything inside it; a faded or tinted clip is drawn into a group of its own first, so that
// its alpha and tint apply to it as a whole.
//
// The pixels depend only on the scene, the bundle's files and the fonts: the headless driver's
// screenshots are what the window shows.
class Renderer {
 public:
  // `library` must outlive the renderer; images are read from the files it has bound.
  explicit Renderer(const scene::Library& library);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A framebuffer of the stage's size.
  Framebuffer make_framebuffer() const;

  // Draws the whole stage. A framebuffer of another size gets the stage stretched to it.
  void draw(const scene::Scene& scene, Framebuffer& target);
  // Draws the stage at `place` in `target`, the rest of the target in the stage's background
  // colour. The design is drawn through the stretch: texts are laid out and rasterised at the
  // target's own pixels, pictures resampled once.
  void draw(const scene::Scene& scene, Framebuffer& target, const StagePlace& place);

  // Decodes one of the library's pictures that has arrived and is not decoded yet, so that
  // the frame that first shows it need not; false once none is left to decode now. For a
  // window with time to spare: a picture takes a slow phone milliseconds.
  bool decode_ahead();

  // The input field that shows a caret; nullptr for none. The renderer does not keep the clip
  // alive: once it has left the scene no caret shows.
  void set_focus(const scene::Clip* field);
  const scene::Clip* focus() const;

  // Whether draw() draws the texts (static texts and the text of fields); on by default. With
  // them off it draws what each text sits on, everything else alike: the screen check measures
  // a text's contrast against those pixels.
  void set_text_shown(bool shown) { m_text_shown = shown; }

  const scene::Library& library() const { return m_library; }
  const VisualPainter& visuals() const { return m_visuals; }
  const ControlPainter& controls() const { return m_controls; }
  const TextLayouts& text_layouts() const { return m_text; }

 private:
  // Draws `clip` with `transform` applied to the current user space.
  void draw_clip(cairo_t* cr, const scene::Clip& clip, const scene::Transform& transform);
  void draw_content(cairo_t* cr, const scene::Clip& clip);
  // Adds what `clip` inks on its current frame, placed in the current user space.
  void ink_bounds(cairo_t* cr, const scene::Clip& clip, InkBounds& ink) const;

  const scene::Library& m_library;
  ImageCache m_images;
  TextLayouts m_text;
  VisualPainter m_visuals;
  ControlPainter m_controls;
  std::weak_ptr<const scene::Clip> m_focus;
  bool m_text_shown = true;
  // Where decode_ahead() goes on looking: a symbol and an item of it.
  std::size_t m_ahead_symbol = 0, m_ahead_item = 0;
  bool m_ahead_waiting = false;  // a picture passed over is still to come
};

}  // namespace render
