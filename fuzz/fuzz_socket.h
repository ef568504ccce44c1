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
#include <string>

namespace fuzzsock {

// The bytes the peer answered (empty when it could not be reached). The sending side is never
// shut: a client that closes first leaves its port in TIME_WAIT, and tens of thousands of runs
// would take the ports that other programs on the machine look for. The answer is read until
// the peer has been quiet for quietMs (waitMs for its first byte), then the connection is
// reset, which leaves nothing waiting on either side.
inline std::string Exchange(int port, const uint8_t* data, size_t size, int waitMs = 100, int quietMs = 5) {
  std::string answer;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return answer;
  linger reset{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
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
    char buffer[4096];
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, answer.empty() ? waitMs : quietMs) <= 0) break;
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return answer;
}

}  // namespace fuzzsock
