// For tests that run the sim-peers program as a process of its own and kill it under a client:
// ports held for the whole test, so the peers can come back on the same addresses, and the
// process itself, started and read until it is ready.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace peerstest {

// Consecutive loopback ports claimed for the test and held until it ends. Each is bound with a
// plain bind (which fails while any other socket has the port, so no other test claims it too)
// and then marked SO_REUSEADDR, and never listens: the peers, which bind with SO_REUSEADDR,
// still listen on it, while no other program's bind(0) or outgoing connection is given the
// port, not even while the peers are down. A client reconnecting to a port nobody listens on
// cannot be handed that same port as its own end, either.
class HeldPorts {
 public:
  explicit HeldPorts(int count = 3) {
    for (int attempt = 0; attempt < 100 && base_ == 0; ++attempt) {
      int hint = Bind(0);
      if (hint < 0) continue;
      sockaddr_in a{};
      socklen_t len = sizeof a;
      getsockname(hint, reinterpret_cast<sockaddr*>(&a), &len);
      close(hint);
      int base = ntohs(a.sin_port);
      if (base + count > 65536) continue;
      for (int k = 0; k < count; ++k) {
        int fd = Bind(base + k);
        if (fd < 0) break;
        fds_.push_back(fd);
      }
      if (static_cast<int>(fds_.size()) == count) base_ = base;
      else Release();
    }
    for (int fd : fds_) {
      int one = 1;
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
  }
  ~HeldPorts() { Release(); }
  HeldPorts(const HeldPorts&) = delete;
  HeldPorts& operator=(const HeldPorts&) = delete;

  int base() const { return base_; }  // the first port; 0 when none could be claimed

 private:
  static int Bind(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
  void Release() {
    for (int fd : fds_) close(fd);
    fds_.clear();
  }
  std::vector<int> fds_;
  int base_ = 0;
};

// A sim-peers process ($GOX_BINARY_DIR/bin/sim-peers) and the lines it printed before "ready".
struct PeersProcess {
  pid_t pid = -1;
  std::vector<std::string> lines;

  // True once the program printed "ready"; false when it ended (it could not start) or printed
  // nothing for deadlineMs (a hang guard, not a timing check).
  bool Start(const std::vector<std::string>& args, int deadlineMs = 20000) {
    Kill();
    lines.clear();
    const char* bin = std::getenv("GOX_BINARY_DIR");
    std::string exe = std::string(bin != nullptr ? bin : ".") + "/bin/sim-peers";
    std::vector<std::string> copy = args;
    std::vector<char*> argv{exe.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // Spawned, not forked: the test's own threads (the client's) may hold locks a forked child
    // would wait on for ever.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      pid = -1;
      close(fds[0]);
      return false;
    }
    bool ready = false;
    std::string pending;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!ready) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{fds[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[256];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      pending.append(buf, static_cast<size_t>(n));
      for (size_t nl; !ready && (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
        std::string line = pending.substr(0, nl);
        if (line == "ready") ready = true;
        else lines.push_back(line);
      }
    }
    close(fds[0]);
    return ready;
  }
  // The value of the printed line "NAME VALUE"; empty when there is none.
  std::string Value(const char* name) const {
    std::string prefix = std::string(name) + " ";
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
    return std::string();
  }
  void Kill() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
  ~PeersProcess() { Kill(); }
};

}  // namespace peerstest
