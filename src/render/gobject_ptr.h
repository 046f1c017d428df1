#pragma once

#include <glib-object.h>

#include <memory>

namespace render {

// Owns one reference to a GObject (pango layouts, contexts and font maps).
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace render
