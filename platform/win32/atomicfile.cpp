#include "platform/win32/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename last. The file is in place already, so a folder that cannot be flushed
// (some file systems refuse) does not turn the write into a failure.
void SyncFolder(const std::string& folder) {
  int fd;
  do fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  while (fsync(fd) != 0 && errno == EINTR) {
  }
  close(fd);
}

// The writer's process id of a temporary file name of target ("<target>.tmp-<pid>-<tid>",
// "<target>.tmp-<pid>" or "<target>.tmp<pid>"), or 0 when the name is not one.
pid_t WriterOf(std::string_view name, std::string_view target) {
  if (name.size() <= target.size() + 4 || name.substr(0, target.size()) != target) return 0;
  std::string_view rest = name.substr(target.size());
  if (rest.substr(0, 4) != ".tmp") return 0;
  rest.remove_prefix(4);
  if (!rest.empty() && rest[0] == '-') rest.remove_prefix(1);
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || digits > 9) return 0;
  std::string_view tail = rest.substr(digits);
  if (!tail.empty()) {
    if (tail[0] != '-' || tail.size() == 1) return 0;
    for (char c : tail.substr(1))
      if (c < '0' || c > '9') return 0;
  }
  return static_cast<pid_t>(std::strtol(std::string(rest.substr(0, digits)).c_str(), nullptr, 10));
}

bool Running(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int RemoveStaleTempFiles(const std::string& path) {
  std::string folder = FolderOf(path), target = NameOf(path);
  DIR* d = opendir(folder.c_str());
  if (!d) return 0;
  int removed = 0;
  pid_t self = getpid();
  while (dirent* e = readdir(d)) {
    pid_t writer = WriterOf(e->d_name, target);
    if (writer <= 0 || writer == self || Running(writer)) continue;
    std::string stale = folder + "/" + e->d_name;
    struct stat st;
    if (lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(stale.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

std::string AtomicTempPath(const std::string& path) {
  return path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(gettid());
}

int AtomicFileWriter::Open(const std::string& path, mode_t mode) {
  Abandon();
  if (path.empty() || path.back() == '/') return EINVAL;
  RemoveStaleTempFiles(path);
  // The name is this thread's alone, so what stands there is an earlier write of this thread
  // that did not finish; it is replaced, and never followed if it is a link.
  std::string temp = AtomicTempPath(path);
  int fd;
  do fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  fd_ = fd;
  path_ = path;
  temp_ = temp;
  return 0;
}

int AtomicFileWriter::Write(const void* data, size_t size) {
  if (fd_ < 0) return EBADF;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int AtomicFileWriter::Commit() {
  if (fd_ < 0) return EBADF;
  int err = 0;
  while (fsync(fd_) != 0) {
    if (errno == EINTR) continue;
    if (errno != EINVAL && errno != EROFS) err = errno;
    break;
  }
  if (close(fd_) != 0 && !err && errno != EINTR) err = errno;
  fd_ = -1;
  if (err) unlink(temp_.c_str());
  else err = AtomicRenameOver(temp_, path_);
  temp_.clear();
  return err;
}

int AtomicRenameOver(const std::string& temp, const std::string& path) {
  if (rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    unlink(temp.c_str());
    return err;
  }
  SyncFolder(FolderOf(path));
  return 0;
}

void AtomicFileWriter::Abandon() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

int AtomicWriteFile(const std::string& path, std::string_view data, mode_t mode) {
  AtomicFileWriter w;
  if (int err = w.Open(path, mode)) return err;
  if (int err = w.Write(data)) return err;
  return w.Commit();
}
