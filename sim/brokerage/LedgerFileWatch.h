// Change notices of the books' files: another connection's commit (another process's, or a
// connection of this one that no commit hook hears) lands in the database file or its log, and
// the folder that holds them says so. A reader that sleeps until the books are written polls
// Fd() beside its own wake-up and calls Changed() when it is readable.
#pragma once

#include <initializer_list>
#include <set>
#include <string>

namespace sim {

class BrokerageLedgerDb;

class LedgerFileWatch {
 public:
  // Books in memory (or without a file) need no watch: only their own connection writes them.
  explicit LedgerFileWatch(std::initializer_list<BrokerageLedgerDb*> books);
  ~LedgerFileWatch();
  LedgerFileWatch(const LedgerFileWatch&) = delete;
  LedgerFileWatch& operator=(const LedgerFileWatch&) = delete;

  // The descriptor to poll for POLLIN; -1 when none is watched.
  int Fd() const { return fd_; }
  // Books on a file whose folder could not be watched: the reader looks on its own now and then.
  bool Blind() const { return fd_ < 0 && !names_.empty(); }
  // Reads the pending notices: whether one names a file of the books (or notices were lost).
  bool Changed();

  // A change notice comes with the writer's writes, which can be before its commit is there to
  // read: a reader looks again this long after the last notice, and once more a second later.
  static constexpr int kSettleMs[] = {100, 1000};

 private:
  int fd_ = -1;
  std::set<std::string> names_;  // the books' files in the watched folders
};

}  // namespace sim
