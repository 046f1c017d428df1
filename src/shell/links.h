#pragma once

// The two web addresses, set when the course is built (CMake cache variables
// COURSE_WEBSITE_URL and COURSE_SOCIAL_URL).

namespace shell {

#ifndef COURSE_WEBSITE_URL
#define COURSE_WEBSITE_URL "https://example.org/"
#endif
#ifndef COURSE_SOCIAL_URL
#define COURSE_SOCIAL_URL "https://example.org/social"
#endif

inline constexpr const char* kWebsiteUrl = COURSE_WEBSITE_URL;
inline constexpr const char* kSocialPageUrl = COURSE_SOCIAL_URL;

}  // namespace shell
