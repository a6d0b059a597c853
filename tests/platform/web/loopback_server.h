#pragma once
// A web server on the loopback interface for tests of the version check: it answers every
// request with the reply it was given, or never answers. Runs in the test's event loop.

#include <memory>
#include <string>

namespace zk::testing {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  // The reply to every request: a status line and headers built from type and body. Silent:
  // the connection is accepted and never answered.
  void Reply(std::string contentType, std::string body);
  void StaySilent();
  // The address of path on this server ("http://127.0.0.1:port/path").
  std::string Url(const std::string& path) const;
  int Requests() const;

  // An address on which nothing listens (a refused connection).
  static std::string RefusingUrl();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zk::testing
