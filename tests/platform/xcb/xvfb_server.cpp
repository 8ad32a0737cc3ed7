/*
 * Launches an Xvfb child and learns its display number through a pipe: the child writes to the
 * descriptor named by -displayfd, and the constructor reads until a newline. On failure or timeout
 * display_ stays empty, so callers check running() first. Stop() ends and reaps the child, and the
 * destructor repeats it harmlessly.
 */
#include "tests/platform/xcb/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace stampix::testing {

XvfbServer::XvfbServer() {
  int fds[2];
  if (pipe(fds) != 0) {
    return;
  }
  std::string fd = std::to_string(fds[1]);
  // A second screen: the focus can be put on its root.
  std::vector<std::string> args = {"Xvfb",    "-displayfd", fd,          "-nolisten",
                                   "tcp",     "-screen",    "0",         "640x480x24",
                                   "-screen", "1",          "320x240x24"};
  // These pointers refer into args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a server that dies early gives end of file instead of a
  // wait until the deadline.
  close(fds[1]);
  if (rc != 0) {
    pid_ = -1;
    close(fds[0]);
    return;
  }
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) {
      continue;
    }
    char c = 0;
    if (read(fds[0], &c, 1) != 1) {
      break;
    }
    // The bytes "1", "2", newline give ":12".
    if (c == '\n') {
      display_ = ":" + number;
      break;
    }
    number.push_back(c);
  }
  close(fds[0]);
}

void XvfbServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

XvfbServer::~XvfbServer() { Stop(); }

}  // namespace stampix::testing
