/*
 * Translates the platform's display, idle and link requests into calls to the page.
 */
#include "platform/browser/browser_platform.h"

#include <string>

#include "platform/browser/page.h"

namespace platform::browser {

void BrowserPlatform::set_display_mode(DisplayMode mode) {
  course_page_set_full_screen(mode == DisplayMode::Normal ? 0 : 1);
}

void BrowserPlatform::set_idle_mode(IdleMode mode) {
  course_page_keep_awake(mode == IdleMode::KeepAwake ? 1 : 0);
}

void BrowserPlatform::open_url(std::string_view address) {
  // A string_view need not end in a null, so the page gets a terminated copy that lives until the
  // call returns.
  course_page_open_url(std::string(address).c_str());
}

}  // namespace platform::browser
