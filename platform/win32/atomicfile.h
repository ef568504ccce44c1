// Replacing a file whole, so that a reader or a crash sees the old content or the new, never
// half of it: the bytes go to a temporary file in the same folder, are flushed to the disk, and
// the temporary file is renamed over the target; the folder is flushed so the rename lasts.
//
// Temporary files are named "<name>.tmp-<pid>-<thread id>", one per writing thread. A writer killed before its rename leaves
// one behind; the next write of the same file removes those of processes that no longer run
// (and the "<name>.tmp<pid>" and "<name>.tmp-<pid>" of older writers).
//
// Results are 0 or an errno value; interrupted calls are retried.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter() { Abandon(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Starts the replacement of path (a POSIX path); a new file gets mode (less the umask).
  int Open(const std::string& path, mode_t mode);
  int Write(const void* data, size_t size);
  int Write(std::string_view data) { return Write(data.data(), data.size()); }
  // Flushes, closes and renames the temporary file over the target; on failure the target is
  // as it was and the temporary file is gone.
  int Commit();
  // Drops the temporary file; the target is untouched.
  void Abandon();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_, temp_;
};

// The whole replacement in one call.
int AtomicWriteFile(const std::string& path, std::string_view data, mode_t mode);

// The temporary file a write of path by the calling thread uses.
std::string AtomicTempPath(const std::string& path);

// Removes the temporary files that writers of path, since dead, left behind; the number removed.
int RemoveStaleTempFiles(const std::string& path);

// For writers that fill the temporary file through another road (a file handle): renames temp,
// written and flushed, over path and flushes the folder. On failure temp is removed and path is
// as it was.
int AtomicRenameOver(const std::string& temp, const std::string& path);
