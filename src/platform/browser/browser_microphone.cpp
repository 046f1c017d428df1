/*
 * Takes the permission from the page and the sound from the SDL capture.
 */
#include "platform/browser/browser_microphone.h"

#include "platform/browser/page.h"
#include "platform/browser/page_codes.h"

namespace platform::browser {

MicPermission BrowserMicrophone::permission() const {
  switch (static_cast<MicrophonePermission>(course_page_microphone_permission())) {
    case MicrophonePermission::Granted:
      return MicPermission::Granted;
    case MicrophonePermission::Denied:
      return MicPermission::Denied;
    // NotAsked lands here, as does a number outside the page's list.
    default:
      return MicPermission::Undetermined;
  }
}

bool BrowserMicrophone::available() const {
  return course_page_microphone_possible() != 0 && m_capture.available();
}

// Returns without an answer; a later permission() call reads the outcome.
void BrowserMicrophone::request_permission() {
  course_page_request_microphone();
}

}  // namespace platform::browser
