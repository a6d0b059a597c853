#pragma once
// A virtual X server (Xvfb, no window manager) for tests of what reaches a real screen: the
// tests otherwise run offscreen. It takes a free display, admits only the holder of a fresh
// cookie, and points this process (and the programs it starts) at itself through DISPLAY,
// XAUTHORITY and QT_QPA_PLATFORM=xcb.

#include <sys/types.h>

#include <string>

#include "support/temp_folder.h"

namespace zk::testing {

class VirtualXServer {
 public:
  VirtualXServer() = default;
  ~VirtualXServer();  // stops the server
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  // Starts Xvfb with one 1600x1000 screen; false (with error()) when it cannot.
  bool Start();
  const std::string& display() const { return display_; }  // ":N"
  const std::string& error() const { return error_; }

  // Starts a minimal window manager on the server (call after Start): every window mapped gets
  // a frame with a title bar of titleBar pixels above it, the frame's corner where the window
  // asked to be, as a real manager places a window that gives its outer position. False when it
  // cannot take the screen.
  bool StartWindowManager(int titleBar);

  // Asks every window shown on the screen to close, as its close button would (WM_DELETE_WINDOW);
  // returns how many were asked.
  int CloseShownWindows();

 private:
  bool Launch(const std::string& auth);
  void Stop();

  TempFolder folder_;
  std::string display_;
  std::string error_;
  pid_t pid_ = -1;
  pid_t managerPid_ = -1;
};

}  // namespace zk::testing
