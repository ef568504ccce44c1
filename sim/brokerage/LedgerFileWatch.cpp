/*
 * Watches with inotify the folders that hold the books' files and picks out the books' own files
 * by bare name. The constructor sets up every watch or gives up on all of them, and Changed
 * empties the queue of notices.
 */
#include "sim/brokerage/LedgerFileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

#include "sim/brokerage/BrokerageLedgerDb.h"

namespace sim {

LedgerFileWatch::LedgerFileWatch(std::initializer_list<BrokerageLedgerDb*> books) {
  for (BrokerageLedgerDb* db : books) {
    if (!db || db->File().empty() || db->File() == ":memory:") continue;
    // Opened for the first book on a file. Names without a descriptor mean an earlier watch
    // failed, so no new one is opened and Blind stays true.
    if (fd_ < 0 && names_.empty()) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(db->File(), ec);
    const std::string name = file.filename().string();
    for (const char* suffix : {"", "-wal", "-journal"}) names_.insert(name + suffix);
    if (fd_ >= 0 && (ec || ::inotify_add_watch(fd_, file.parent_path().c_str(),
                                               IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE) < 0)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
}

LedgerFileWatch::~LedgerFileWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool LedgerFileWatch::Changed() {
  if (fd_ < 0) return false;
  bool named = false;
  alignas(struct inotify_event) char buf[4096];
  // Reads until the non-blocking descriptor has nothing more, since leftover notices would keep it
  // readable.
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= n;) {
      const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + at);
      if (ev->mask & IN_Q_OVERFLOW) named = true;
      if (ev->len > 0 && names_.count(ev->name)) named = true;
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + ev->len);
    }
  }
  return named;
}

}  // namespace sim
