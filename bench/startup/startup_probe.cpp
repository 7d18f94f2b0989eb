// Starts a program on the current X display and measures, from just before the fork, the time
// until its first top-level window is mapped and painted all over, then its peak resident memory.
// Painting is seen through the DAMAGE extension: a damage object is put on every top-level window
// as soon as it is created, so no paint between the map and our notice of it is missed.
//
//   startup_probe [--settle MS] PROGRAM [ARGS...]
//
// prints "<milliseconds to painted> <peak resident KiB> <CPU milliseconds>". After the paint the
// program runs --settle milliseconds more (default 500) before it is ended, so work it puts off
// until just after showing its window still counts in its memory and CPU time. The CPU time
// (user and system, whole run) says the same as the start-up time on a machine busy with other
// work, where waiting for a core inflates the latter.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty = true;
  void Add(int x, int y, int w, int h) {
    if (empty) {
      *this = {x, y, x + w, y + h, false};
      return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + w);
    bottom = std::max(bottom, y + h);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  int settleMs = 500;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
    settleMs = std::atoi(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: startup_probe [--settle MS] PROGRAM [ARGS...]\n");
    return 2;
  }

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x) != 0) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 2;
  }
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (damage == nullptr || damage->present == 0) {
    std::fprintf(stderr, "startup_probe: the display has no DAMAGE extension\n");
    return 2;
  }
  free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[first], argv + first);
    std::perror(argv[first]);
    _exit(127);
  }

  xcb_window_t shown = XCB_NONE;
  int width = 0;
  int height = 0;
  Box painted;
  double paintedMs = -1;
  const Clock::time_point deadline = start + std::chrono::seconds(20);
  while (paintedMs < 0 && Clock::now() < deadline) {
    xcb_generic_event_t* event = xcb_poll_for_event(x);
    if (event == nullptr) {
      if (xcb_connection_has_error(x) != 0) break;
      pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
      poll(&fd, 1, 50);
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        std::fprintf(stderr, "startup_probe: %s ended before painting\n", argv[first]);
        return 1;
      }
      continue;
    }
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (created->override_redirect == 0) {
        xcb_damage_create(x, xcb_generate_id(x), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(x);
      }
    } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
      const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (mapped->override_redirect == 0) {
        shown = mapped->window;
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(x, xcb_get_geometry(x, shown), nullptr);
        if (g != nullptr) {
          width = g->width;
          height = g->height;
          free(g);
        }
      }
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
      const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(event);
      if (shown != XCB_NONE && d->drawable == shown) {
        painted.Add(d->area.x, d->area.y, d->area.width, d->area.height);
        if (painted.left <= 0 && painted.top <= 0 && painted.right >= width &&
            painted.bottom >= height) {
          paintedMs = Milliseconds(Clock::now() - start);
        }
      }
    }
    free(event);
  }

  if (paintedMs >= 0) usleep(static_cast<useconds_t>(settleMs) * 1000);
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  xcb_disconnect(x);
  if (paintedMs < 0) {
    std::fprintf(stderr, "startup_probe: no window of %s was painted\n", argv[first]);
    return 1;
  }
  const double cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  std::printf("%.1f %ld %.1f\n", paintedMs, usage.ru_maxrss, cpuMs);
  return 0;
}
