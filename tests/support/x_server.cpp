/*
 * Starts a private Xvfb on a display it chooses, and writes a fresh cookie file for it so that
 * only clients given XAUTHORITY can connect. A minimal window manager can run in a forked child;
 * it puts a title-bar-high frame above each window and tells windows their screen place. Start
 * must succeed before StartWindowManager or CloseShownWindows, since both use display_. The
 * destructor stops the manager and then the server, and each child is also told to end if the test
 * process dies.
 */
#include "support/x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace zk::testing {
namespace {

// An authority file with one cookie for any display (a wildcard entry): the server reads it
// with -auth, clients with XAUTHORITY.
bool WriteAuthority(const std::string& path) {
  // The cookie is 16 random bytes.
  std::random_device random;
  std::string cookie;
  for (int i = 0; i < 16; ++i) cookie += static_cast<char>(random() & 0xff);
  // Each field is prefixed with its length as two big-endian bytes; for example,
  // "MIT-MAGIC-COOKIE-1" is preceded by bytes 0 and 18.
  auto field = [](const std::string& bytes) {
    return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xff)} + bytes;
  };
  std::ofstream out(path, std::ios::binary);
  out << std::string("\xff\xff", 2) << field("") << field("") << field("MIT-MAGIC-COOKIE-1") << field(cookie);
  // False when the file could not be opened or written.
  return static_cast<bool>(out.flush());
}

// An existing atom or a new one is returned; NONE when the server sent no reply.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The window manager's loop: frames mapped windows and follows their requests until the server
// goes.
[[noreturn]] void ManageWindows(xcb_connection_t* c, xcb_window_t root, int titleBar, int ready) {
  const auto title = static_cast<std::uint16_t>(titleBar);
  std::vector<std::pair<xcb_window_t, xcb_window_t>> frames;  // client, frame
  auto frameOf = [&](xcb_window_t client) -> xcb_window_t {
    for (const auto& [w, f] : frames) {
      if (w == client) return f;
    }
    return XCB_NONE;
  };
  (void)!write(ready, "1", 1);
  close(ready);
  // Waiting ends when the connection to the server is lost, and the child then exits without
  // running the parent's cleanup.
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    // The top bit marks events sent by clients, so synthetic events are handled like real ones.
    switch (event->response_type & 0x7f) {
      case XCB_MAP_REQUEST: {
        const xcb_window_t client = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
        xcb_window_t frame = frameOf(client);
        // A new window gets a frame at its own position and title bar heights taller, and sits
        // just under the bar. For example, with a bar of 24, a window 800x600 at (100,50) gives a
        // frame 800x624 at (100,50), with the window at (0,24) inside it.
        if (frame == XCB_NONE) {
          auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr);
          if (!g) break;
          frame = xcb_generate_id(c);
          xcb_create_window(c, XCB_COPY_FROM_PARENT, frame, root, g->x, g->y, g->width,
                            static_cast<std::uint16_t>(g->height + title), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                            XCB_COPY_FROM_PARENT, 0, nullptr);
          const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
          xcb_change_window_attributes(c, frame, XCB_CW_EVENT_MASK, &mask);
          xcb_reparent_window(c, client, frame, 0, static_cast<std::int16_t>(title));
          frames.emplace_back(client, frame);
          free(g);
        }
        // A window already framed has its frame mapped again along with it.
        xcb_map_window(c, frame);
        xcb_map_window(c, client);
        break;
      }
      case XCB_CONFIGURE_REQUEST: {
        auto* r = reinterpret_cast<xcb_configure_request_event_t*>(event);
        const xcb_window_t frame = frameOf(r->window);
        std::vector<std::uint32_t> values;
        std::uint16_t mask = 0;
        auto add = [&](std::uint16_t bit, std::uint32_t value) {
          if (r->value_mask & bit) {
            mask |= bit;
            values.push_back(value);
          }
        };
        // Unframed windows get their requested position and size as asked; other requested values
        // are not applied.
        if (frame == XCB_NONE) {
          add(XCB_CONFIG_WINDOW_X, static_cast<std::uint32_t>(r->x));
          add(XCB_CONFIG_WINDOW_Y, static_cast<std::uint32_t>(r->y));
          add(XCB_CONFIG_WINDOW_WIDTH, r->width);
          add(XCB_CONFIG_WINDOW_HEIGHT, r->height);
          xcb_configure_window(c, r->window, mask, values.data());
          break;
        }
        // The frame takes the place, the window the size.
        add(XCB_CONFIG_WINDOW_X, static_cast<std::uint32_t>(r->x));
        add(XCB_CONFIG_WINDOW_Y, static_cast<std::uint32_t>(r->y));
        add(XCB_CONFIG_WINDOW_WIDTH, r->width);
        // The frame grows by the title bar, so the window keeps the height it asked for.
        add(XCB_CONFIG_WINDOW_HEIGHT, static_cast<std::uint32_t>(r->height + title));
        xcb_configure_window(c, frame, mask, values.data());
        // The window inside receives only the size; its place inside the frame stays fixed.
        const std::uint16_t sizeMask = r->value_mask & (XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
        std::vector<std::uint32_t> size;
        if (sizeMask & XCB_CONFIG_WINDOW_WIDTH) size.push_back(r->width);
        if (sizeMask & XCB_CONFIG_WINDOW_HEIGHT) size.push_back(r->height);
        if (sizeMask) xcb_configure_window(c, r->window, sizeMask, size.data());
        // The window learns its place on the screen from a synthetic notification.
        auto* f = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
        auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, r->window), nullptr);
        if (f && g) {
          xcb_configure_notify_event_t notify{};
          notify.response_type = XCB_CONFIGURE_NOTIFY;
          notify.event = notify.window = r->window;
          notify.x = f->x;
          // The window's screen top is the frame's top plus the bar.
          notify.y = static_cast<std::int16_t>(f->y + title);
          notify.width = g->width;
          notify.height = g->height;
          xcb_send_event(c, 0, r->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notify));
        }
        free(f);
        free(g);
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const xcb_window_t frame = frameOf(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
        // A hidden window's frame is hidden too, leaving no empty frame on the screen.
        if (frame != XCB_NONE) xcb_unmap_window(c, frame);
        break;
      }
      default:
        break;
    }
    free(event);
    xcb_flush(c);
  }
  _exit(0);
}

}  // namespace

// True only once the child has read the display, taken substructure redirect on the root and
// written its ready byte. If the child exits first, for example because another manager holds the
// redirect, the read returns 0 and the result is false.
bool VirtualXServer::StartWindowManager(int titleBar) {
  int fds[2];
  if (display_.empty() || pipe(fds) != 0) return false;
  managerPid_ = fork();
  if (managerPid_ == 0) {
    // The manager ends when the test process does.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(c)) _exit(1);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The checked request waits for the server's answer, so the child knows whether the redirect
    // was granted.
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
      free(error);
      _exit(1);
    }
    ManageWindows(c, root, titleBar, fds[1]);
  }
  close(fds[1]);
  char ok = 0;
  const bool started = managerPid_ > 0 && read(fds[0], &ok, 1) == 1;
  close(fds[0]);
  return started;
}

// The environment points later clients in this process, including Qt through the xcb platform, at
// the new display and its cookie.
bool VirtualXServer::Start() {
  const std::string auth = (folder_.path() / "Xauthority").string();
  if (folder_.path().empty() || !WriteAuthority(auth)) {
    error_ = "cannot write the X authority file";
    return false;
  }
  if (!Launch(auth)) return false;
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("XAUTHORITY", auth.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

// With -displayfd, Xvfb writes its display number and a newline to the pipe once it is ready, so
// reading up to the newline also waits for the server to start.
bool VirtualXServer::Launch(const std::string& auth) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "pipe failed";
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // The server ends with this process, even one that crashes, and keeps none of its output
    // streams open (a test runner waits for those to close).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Standard input and outputs go to /dev/null.
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    // -noreset: the server would otherwise reset whenever its last client leaves, refusing a
    // client that comes in that moment (the program starting while the test looks at the screen).
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-auth", auth.c_str(), "-nolisten", "tcp", "-noreset",
           "-screen", "0", "1600x1000x24", static_cast<char*>(nullptr));
    // When Xvfb cannot be started, the child exits and closes its end of the pipe, so the parent
    // reads nothing and reports the error.
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c = 0;
  while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start (package xvfb)";
    Stop();
    return false;
  }
  display_ = ":" + number;
  return true;
}

void VirtualXServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // Resetting the pid makes a second Stop, from the destructor after a failed Launch, do nothing.
  pid_ = -1;
}

VirtualXServer::~VirtualXServer() {
  // The manager is stopped before the server it is connected to.
  if (managerPid_ > 0) {
    kill(managerPid_, SIGTERM);
    waitpid(managerPid_, nullptr, 0);
  }
  Stop();
}

// Sends WM_DELETE_WINDOW to each viewable child of the root and returns how many were asked; the
// count is 0 when there is no display to connect to. The windows close only if their owners honour
// the request.
int VirtualXServer::CloseShownWindows() {
  xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return 0;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
  std::vector<xcb_window_t> windows;
  if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    windows.assign(children, children + xcb_query_tree_children_length(tree));
    free(tree);
  }
  int asked = 0;
  for (xcb_window_t w : windows) {
    auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!shown) continue;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, the message goes to the client that created the window.
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    ++asked;
  }
  xcb_flush(c);
  xcb_disconnect(c);
  return asked;
}

}  // namespace zk::testing
