#include "platform/browser/browser_platform.h"

#include <iostream>
#include <string>

#include "platform/browser/page.h"

namespace platform::browser {

void BrowserPlatform::set_display_mode(DisplayMode mode) {
  course_page_set_full_screen(mode == DisplayMode::Normal ? 0 : 1);
}

void BrowserPlatform::set_idle_mode(IdleMode mode) {
  course_page_keep_awake(mode == IdleMode::KeepAwake ? 1 : 0);
}

void BrowserPlatform::set_align(Align align) {
  m_view.set_align(align);
}

void BrowserPlatform::set_scale_mode(ScaleMode mode) {
  m_view.set_scale_mode(mode);
}

void BrowserPlatform::open_url(std::string_view address) {
  course_page_open_url(std::string(address).c_str());
}

void BrowserPlatform::exit(int code) {
  if (!m_exit_code) m_exit_code = code;
}

void BrowserPlatform::trace(std::string_view line) {
  std::cout << line << std::endl;
}

}  // namespace platform::browser
