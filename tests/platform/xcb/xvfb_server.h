#pragma once

#include <sys/types.h>

#include <string>

namespace stampix::testing {

// A private Xvfb with two screens on a display number it picks itself;
// stopped by PID when the object goes away.
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return pid_ > 0 && !display_.empty(); }
  // ":N", or empty when the server did not come up.
  const std::string& display() const { return display_; }
  // Ends the server now (to test a connection that breaks).
  void Stop();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace stampix::testing
