#pragma once

#include <cairo.h>

#include "render/image_cache.h"
#include "render/text_layouts.h"
#include "scene/library.h"

namespace render {

// Draws the drawings that are not clips (shapes, images, static text) at the origin of the
// current user space, and tells whether a point falls on one.
class VisualPainter {
 public:
  VisualPainter(const ImageCache& images, const TextLayouts& text)
      : m_images(images), m_text(text) {}

  // Draws `visual` faded by `alpha` (0..1) as a whole: where its stroke overlaps its fill, the
  // fill does not show through.
  void paint(cairo_t* cr, const scene::Visual& visual, double alpha) const;

  // Whether the device point (x, y) falls on what paint() draws: a shape's filled area or its
  // stroke, an image's rectangle, a text's box (the extent of its lines).
  bool contains(cairo_t* cr, const scene::Visual& visual, double x, double y) const;
  // The box in the current user space that holds everything contains() hits; false when
  // `visual` hits nothing (an image that cannot be read, a shape without area or stroke).
  bool extent(cairo_t* cr, const scene::Visual& visual, scene::Box& box) const;

  // An image's drawn size: the size the content gives, or else the file's own.
  bool image_size(const scene::Visual& visual, double& width, double& height) const;

 private:
  void paint_shape(cairo_t* cr, const scene::Shape& shape) const;
  void paint_image(cairo_t* cr, const scene::Visual& visual, double alpha) const;
  void paint_text(cairo_t* cr, const scene::Visual& visual) const;

  const ImageCache& m_images;
  const TextLayouts& m_text;
};

}  // namespace render
