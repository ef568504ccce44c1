// For the targets whose parser sits behind a listener of the simulated peers: the input goes
// to 127.0.0.1:port as raw bytes on a connection of its own, and the answer is read.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace fuzzsock {

// The bytes the peer answered (empty when it could not be reached). Once the input is sent the
// sending side is shut, so that the peer sees the request end where the input does: it answers
// what it has and closes, and the answer is read to that close, with no wait on a timer
// (waitMs only bounds each read, for a peer that would keep the connection). The port the
// client closed first stays in TIME_WAIT, which on loopback the next connection may take over
// (tcp_tw_reuse), so runs of many thousand inputs never use up the ports; the connection is
// reset at the end, which leaves nothing waiting on the peer's side either.
inline std::string Exchange(int port, const uint8_t* data, size_t size, int waitMs = 10000) {
  std::string answer;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return answer;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    size_t sent = 0;
    while (sent < size) {
      ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    char buffer[4096];
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, waitMs) <= 0) break;
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<size_t>(n));
    }
  }
  linger reset{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(fd);
  return answer;
}

// A peer made on the target's first input and stopped when the process ends (its threads do
// not outlive the program's own exit work).
template <class Server>
struct AtExit {
  std::unique_ptr<Server> server;
  ~AtExit() {
    if (server) server->Stop();
  }
};

}  // namespace fuzzsock
