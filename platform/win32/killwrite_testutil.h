// Test support: a writer of a file killed (SIGKILL) at random moments while it saves, to show
// that the file then holds one whole version, never a cut or empty one.
//
// KillsWhileWriting runs write(0) and write(1) once to learn the two versions' bytes, then, kills
// times, forks a child that saves write(0), write(1), write(0) ... without end and kills it after a
// random pause once it has saved the first time. After each kill the file must hold one version
// whole. The result is empty when it always did, else the first damage seen.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace gox::test {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string KillsWhileWriting(const std::string& file, const std::function<bool(int)>& write, int kills = 12) {
  if (!write(1)) return "the second version cannot be written";
  const std::string second = ReadWholeFile(file);
  if (!write(0)) return "the first version cannot be written";
  const std::string first = ReadWholeFile(file);
  if (first == second || first.empty() || second.empty()) return "the two versions must differ and not be empty";
  std::mt19937 random(std::random_device{}());
  // Pauses from none to a few saves' length, so the kill falls anywhere in a save.
  std::uniform_int_distribution<long> pauseNs(0, 3'000'000);
  for (int k = 0; k < kills; ++k) {
    int ready[2];
    if (pipe(ready) != 0) return "no pipe";
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
      close(ready[0]);
      bool told = false;
      for (int n = 0;; ++n) {
        if (!write(n & 1)) _exit(3);
        if (!told && ::write(ready[1], "s", 1) == 1) told = true;
      }
    }
    close(ready[1]);
    // The child's first save is done: from here on the file may be mid-save at any moment.
    pollfd p{ready[0], POLLIN, 0};
    char c = 0;
    const bool saved = poll(&p, 1, 120'000) == 1 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (saved) {
      timespec pause{0, pauseNs(random)};
      nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!saved) return "the child never saved";
    const std::string now = ReadWholeFile(file);
    if (now != first && now != second) {
      std::ostringstream why;
      why << "after kill " << k + 1 << " the file holds " << now.size() << " bytes, neither version (" << first.size()
          << " or " << second.size() << " bytes)";
      return why.str();
    }
  }
  return std::string();
}

}  // namespace gox::test
