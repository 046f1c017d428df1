#pragma once

#include <cairo.h>

#include <string>

#include "base/asset.h"

namespace render {

// Decodes a PNG image whole into a new image surface (the caller destroys it), or nullptr with
// `error` telling why. The image's size has been checked by the bundle loader.
cairo_surface_t* decode_png(const base::AssetRef& asset, std::string& error);

// For the bundle loader: whether `asset` decodes as decode_png() will decode it when drawn.
base::DecodeCheck check_png(const base::AssetRef& asset);

}  // namespace render
