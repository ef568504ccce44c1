// For the targets whose parser reads a server's answer: a listener on 127.0.0.1 that answers
// every connection with the current answer's bytes, whatever it was asked.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace fuzzlisten {

// Answers every connection with the current answer's bytes, then closes it.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 16) != 0) std::abort();
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    std::thread([this] { Run(); }).detach();
  }
  int Port() const { return port_; }
  void SetAnswer(std::string answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
  }

 private:
  void Run() {
    for (;;) {
      int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      // The request: its head and as much body as comes at once.
      std::string in;
      char buffer[4096];
      while (in.find("\r\n\r\n") == std::string::npos && in.size() < 65536) {
        pollfd p{c, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) break;
        ssize_t n = recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        in.append(buffer, static_cast<size_t>(n));
      }
      std::string answer;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        answer = answer_;
      }
      size_t sent = 0;
      while (sent < answer.size()) {
        ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      linger reset{1, 0};
      shutdown(c, SHUT_WR);
      // Whatever the client still sends is read off before the close, so the answer is not cut
      // by a reset; a client that says nothing more is left after a moment.
      for (;;) {
        pollfd p{c, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0 || recv(c, buffer, sizeof buffer, 0) <= 0) break;
      }
      setsockopt(c, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      close(c);
    }
  }

  int fd_ = -1, port_ = 0;
  std::mutex mutex_;
  std::string answer_;
};

}  // namespace fuzzlisten
