// Runs a command and watches the X display for the first picture it shows: the time from the
// exec to the moment most of a grid of patches across the screen are neither black nor what
// the screen showed before the command started. Polls every millisecond with XGetImage of the
// small patches, so the figure is what a viewer sees, within about a millisecond.
//
//   first_picture TIMEOUT_SECONDS COMMAND [ARG]...
//
// Prints "window MS picture MS" (the first change of any patch, even to black, and the first
// picture), or "window MS picture none" after the timeout; then ends the command (SIGTERM).
// Exit status 0 when a picture came, 1 when none did, 2 for a wrong command line or display.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kGrid = 3, kPatch = 16, kPatches = kGrid * kGrid };

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The mean of each patch's pixels (all three channels), 0..255.
static void sample(Display* display, Window root, int width, int height, double mean[kPatches]) {
  for (int i = 0; i < kPatches; ++i) {
    const int x = (2 * (i % kGrid) + 1) * width / (2 * kGrid) - kPatch / 2;
    const int y = (2 * (i / kGrid) + 1) * height / (2 * kGrid) - kPatch / 2;
    XImage* image = XGetImage(display, root, x, y, kPatch, kPatch, AllPlanes, ZPixmap);
    double sum = 0;
    if (image) {
      for (int py = 0; py < kPatch; ++py)
        for (int px = 0; px < kPatch; ++px) {
          const unsigned long p = XGetPixel(image, px, py);
          sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
        }
      XDestroyImage(image);
    }
    mean[i] = sum / (3.0 * kPatch * kPatch);
  }
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: first_picture TIMEOUT_SECONDS COMMAND [ARG]...\n");
    return 2;
  }
  const double timeout_ms = atof(argv[1]) * 1e3;
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "first_picture: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  double before[kPatches], seen[kPatches];
  sample(display, root, attributes.width, attributes.height, before);

  const double start = now_ms();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    perror("first_picture: exec");
    _exit(127);
  }
  double window_at = -1, picture_at = -1;
  while (picture_at < 0 && now_ms() - start < timeout_ms) {
    if (waitpid(child, NULL, WNOHANG) == child) break;
    sample(display, root, attributes.width, attributes.height, seen);
    int changed = 0, lit = 0;
    for (int i = 0; i < kPatches; ++i) {
      if (seen[i] != before[i]) {
        ++changed;
        if (seen[i] > 32) ++lit;
      }
    }
    const double t = now_ms() - start;
    if (changed > 0 && window_at < 0) window_at = t;
    if (lit > kPatches / 2) picture_at = t;
    nanosleep(&(struct timespec){0, 1000000}, NULL);
  }
  if (window_at < 0)
    printf("window none ");
  else
    printf("window %.0f ", window_at);
  if (picture_at < 0)
    printf("picture none\n");
  else
    printf("picture %.0f\n", picture_at);
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  XCloseDisplay(display);
  return picture_at < 0 ? 1 : 0;
}
