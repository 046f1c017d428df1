/*
 * Writes the bundle's fonts from the content folder, prints each problem found and succeeds when
 * there is none.
 */
#include <iostream>

#include "bundle_fonts.h"
#include "stages.h"

namespace coursec {

bool fonts_stage(Build& build) {
  std::vector<std::string> problems;
  write_bundle_fonts(build.options.content, build.options.out, build.options.fonts, problems);
  for (const auto& p : problems) std::cerr << "content/" << p << '\n';
  return problems.empty();
}

}  // namespace coursec
