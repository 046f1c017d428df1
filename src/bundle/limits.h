#pragma once

// The bounds a bundle must keep. They are far above what a course needs and keep hostile or
// broken input from exhausting the stack, the memory or the time of the loader and the scene.

#include <cstddef>
#include <cstdint>

namespace bundle::limits {

inline constexpr int kMaxFrames = 100000;   // frames of one symbol
inline constexpr int kMaxStageSide = 8192;  // stage width and height, pixels
inline constexpr int kMaxFps = 120;
inline constexpr int kMaxNesting = 32;          // clips inside clips, counted from the outer one
inline constexpr long kMaxTreeClips = 1000000;  // clips in the root's tree, all frames together
inline constexpr double kMaxCoordinate = 1e6;   // positions, sizes and slider values, either sign
inline constexpr double kMaxScale = 1000;       // scale factors, either sign
inline constexpr double kMaxFontSize = 1000;
inline constexpr int kMaxMaxChars = 100000;
inline constexpr std::size_t kMaxPoints = 10000;    // points of one polygon or line
inline constexpr std::size_t kMaxNameLength = 100;  // symbol, instance, class, label, data names
inline constexpr int kMaxYamlDepth = 32;            // nested YAML collections in one file
inline constexpr std::size_t kMaxFileBytes = 8u << 20;  // one YAML file
inline constexpr std::size_t kMaxValues = 4000000;      // YAML values, aliases expanded, all files
inline constexpr std::size_t kMaxIncludes = 1000;
inline constexpr std::size_t kMaxCompiledBytes = 64u << 20;  // the compiled form (bundle.compiled)
inline constexpr std::uint32_t kMaxImageSide = 8192;         // pixels, either side of an image
inline constexpr std::uint64_t kMaxImagePixels = 4096 * 4096;  // 64 MiB once decoded
inline constexpr std::size_t kMaxImageFileBytes = 16u << 20;   // one PNG file
inline constexpr std::size_t kMaxFontFileBytes = 16u << 20;    // one font file
inline constexpr std::size_t kMaxFonts = 64;                   // font files in a bundle
inline constexpr std::size_t kMaxProblems = 100;               // reported; the rest are counted

}  // namespace bundle::limits
