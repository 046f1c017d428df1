/*
 * Answers microphone permission and availability from the page's own calls, while the capture
 * itself stays with SDL.
 */
#include "platform/browser/browser_microphone.h"

#include "platform/browser/page.h"

namespace platform::browser {

MicPermission BrowserMicrophone::permission() const {
  switch (course_page_microphone_permission()) {
    case 1:
      return MicPermission::Granted;
    case 2:
      return MicPermission::Denied;
    default:
      return MicPermission::Undetermined;
  }
}

bool BrowserMicrophone::available() const {
  // The page is asked first, and the capture device is consulted only if the page may have a
  // microphone.
  return course_page_microphone_possible() != 0 && m_capture.available();
}

void BrowserMicrophone::request_permission() {
  course_page_request_microphone();
}

}  // namespace platform::browser
