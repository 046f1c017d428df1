// Every test of the compiler measures its layouts as the compiler does once it has written the
// bundle's fonts: in DejaVu Sans.

#include <gtest/gtest.h>

#include "bundle_fonts.h"
#include "test_assets.h"

namespace {

class MeasuringFonts : public ::testing::Environment {
 public:
  void SetUp() override { coursec::measure_with(course_testing::test_fonts()); }
};

[[maybe_unused]] ::testing::Environment* const kMeasuringFonts =
    ::testing::AddGlobalTestEnvironment(new MeasuringFonts);

}  // namespace
