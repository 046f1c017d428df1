#include <iostream>

#include "portraits/portrait.h"
#include "stages.h"

namespace coursec {

// Speaker photos, drawn by the portrait generator: quick, so they are simply drawn again.
bool portraits_stage(Build& build) {
  std::filesystem::create_directories(build.options.out / "images" / "portraits");
  for (const auto& lesson : build.text.lessons) {
    for (const auto& s : lesson.speakers) {
      const std::string file = "images/portraits/" + s.label + ".png";
      std::string error;
      if (!portraits::write_portrait_png((build.options.out / file).string(),
                                         portraits::spec_for(s.label, s.age), kPortraitSize,
                                         &error)) {
        std::cerr << "coursec: " << error << '\n';
        return false;
      }
      build.art.portraits[s.label] = file;
    }
  }
  return true;
}

}  // namespace coursec
