// Files and folders over POSIX calls: CreateFile and the handle calls, names (copy, move,
// delete, folders), searches with Windows wildcards, attributes, and the folders of the process.
#include "platform/win32/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/handles.h"
#include "platform/win32/kobject.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/wintime.h"

using namespace gox::kernel;

namespace {

constexpr DWORD kReadMask = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
constexpr DWORD kWriteMask = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;

// ---- Sharing between the handles of this process ---------------------------------------------------
struct OpenEntry {
  DWORD access;
  DWORD share;
};
std::mutex g_shareLock;
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
std::map<std::pair<dev_t, ino_t>, std::vector<OpenEntry*>>* g_opens_() {
  static std::map<std::pair<dev_t, ino_t>, std::vector<OpenEntry*>>* p = new std::map<std::pair<dev_t, ino_t>, std::vector<OpenEntry*>>;
  return p;
}

bool WantsRead(DWORD a) { return (a & kReadMask) != 0; }
bool WantsWrite(DWORD a) { return (a & kWriteMask) != 0; }
bool WantsDelete(DWORD a) { return (a & (DELETE | GENERIC_ALL)) != 0; }

bool Conflicts(const OpenEntry& had, DWORD access, DWORD share) {
  if (WantsRead(access) && !(had.share & FILE_SHARE_READ)) return true;
  if (WantsWrite(access) && !(had.share & FILE_SHARE_WRITE)) return true;
  if (WantsDelete(access) && !(had.share & FILE_SHARE_DELETE)) return true;
  if (WantsRead(had.access) && !(share & FILE_SHARE_READ)) return true;
  if (WantsWrite(had.access) && !(share & FILE_SHARE_WRITE)) return true;
  if (WantsDelete(had.access) && !(share & FILE_SHARE_DELETE)) return true;
  return false;
}

// Whether a delete or rename of the file is held back by a handle that does not share delete.
bool DeleteBlocked(const struct stat& st) {
  std::lock_guard lk(g_shareLock);
  auto it = g_opens_()->find({st.st_dev, st.st_ino});
  if (it == g_opens_()->end()) return false;
  for (OpenEntry* e : it->second)
    if (!(e->share & FILE_SHARE_DELETE)) return true;
  return false;
}

// ---- The file object ---------------------------------------------------------------------------------
class FileObject : public StreamObject {
 public:
  FileObject() : StreamObject(Kind::File) {}
  ~FileObject() override {
    if (registered) {
      std::lock_guard lk(g_shareLock);
      auto it = g_opens_()->find(key);
      if (it != g_opens_()->end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), &entry), v.end());
        if (v.empty()) g_opens_()->erase(it);
      }
    }
    if (deleteOnClose && !path.empty()) unlink(path.c_str());
    if (ownsFd && fd >= 0) close(fd);
  }
  BOOL Read(void* buf, DWORD n, DWORD* got) override {
    if (!WantsRead(entry.access)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    size_t done = 0;
    while (done < n) {
      ssize_t r = read(fd, static_cast<char*>(buf) + done, n - done);
      if (r < 0) {
        if (errno == EINTR) continue;
        *got = DWORD(done);
        SetLastErrorFromErrno(errno);
        return FALSE;
      }
      if (r == 0) break;
      done += size_t(r);
      if (!regular) break;  // a terminal or device gives what it has
    }
    *got = DWORD(done);
    return TRUE;
  }
  BOOL Write(const void* buf, DWORD n, DWORD* put) override {
    if (!WantsWrite(entry.access)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    size_t done = 0;
    while (done < n) {
      ssize_t r = write(fd, static_cast<const char*>(buf) + done, n - done);
      if (r < 0) {
        if (errno == EINTR) continue;
        *put = DWORD(done);
        SetLastError(errno == ENOSPC ? ERROR_DISK_FULL : Win32ErrorFromErrno(errno));
        return FALSE;
      }
      done += size_t(r);
    }
    *put = DWORD(done);
    return TRUE;
  }
  BOOL Flush() override {
    if (!WantsWrite(entry.access)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
      SetLastErrorFromErrno(errno);
      return FALSE;
    }
    return TRUE;
  }
  int Fd() const override { return fd; }

  int fd = -1;
  bool ownsFd = true;
  bool regular = true;
  bool isDir = false;
  bool deleteOnClose = false;
  bool registered = false;
  std::string path;
  std::pair<dev_t, ino_t> key{};
  OpenEntry entry{};
};

std::shared_ptr<FileObject> GetFile(HANDLE h) {
  auto f = GetAs<FileObject>(h, Kind::File);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

// ENOENT for a path: the file is missing (its folder exists) or the folder is.
DWORD MissingError(const std::string& posix) {
  size_t slash = posix.find_last_of('/');
  std::string dir = slash == 0 ? "/" : slash == std::string::npos ? "." : posix.substr(0, slash);
  struct stat st;
  if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
  return ERROR_PATH_NOT_FOUND;
}

void SetErrorForPath(int err, const std::string& posix) {
  if (err == ENOENT) SetLastError(MissingError(posix));
  else SetLastErrorFromErrno(err);
}

bool IsReadOnlyMode(mode_t m) { return (m & S_IWUSR) == 0; }

FILETIME ToFileTime(const struct timespec& ts) {
  ULONGLONG v = FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
  return FILETIME{DWORD(v), DWORD(v >> 32)};
}

struct timespec ToTimespec(const FILETIME& ft) {
  int64_t s, ns;
  FileTimeToUnix(ft, &s, &ns);
  return timespec{time_t(s), long(ns)};
}

// The creation time: the birth time where the file system keeps one, else the change time.
FILETIME BirthTime(int dirfd, const char* path, int flags, const struct stat& st) {
  struct statx sx;
  if (statx(dirfd, path, flags, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
    return ToFileTime(timespec{time_t(sx.stx_btime.tv_sec), long(sx.stx_btime.tv_nsec)});
  return ToFileTime(st.st_ctim);
}

DWORD AttributesOf(const struct stat& st, const std::string& name) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  else a |= FILE_ATTRIBUTE_ARCHIVE;
  if (IsReadOnlyMode(st.st_mode)) a |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) a |= FILE_ATTRIBUTE_DEVICE;
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

std::string BaseName(const std::string& posix) {
  size_t s = posix.find_last_of('/');
  return s == std::string::npos ? posix : posix.substr(s + 1);
}

// Win32's rule for calls that fill a caller's buffer with a text: the length without the
// terminator when it fits, else the size needed with it (and the buffer is left alone).
DWORD CopyOut(const std::string& s, DWORD size, LPSTR buf) {
  if (!buf || size < s.size() + 1) return DWORD(s.size() + 1);
  memcpy(buf, s.c_str(), s.size() + 1);
  return DWORD(s.size());
}

// Copies the bytes of one open file to another.
bool CopyData(int in, int out) {
  char buf[65536];
  for (;;) {
    ssize_t r = read(in, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;
    for (ssize_t off = 0; off < r;) {
      ssize_t w = write(out, buf + off, size_t(r - off));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      off += w;
    }
  }
}

}  // namespace

// ---- CreateFile and the handle calls ---------------------------------------------------------------
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (IsPipeName(lpFileName)) return OpenPipeClient(lpFileName, dwDesiredAccess);
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = PosixPathFromWin(lpFileName);
  if (path.empty()) return INVALID_HANDLE_VALUE;
  const bool rd = WantsRead(dwDesiredAccess), wr = WantsWrite(dwDesiredAccess);
  if (dwCreationDisposition == TRUNCATE_EXISTING && !wr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }

  struct stat before;
  const bool existed = stat(path.c_str(), &before) == 0;
  if (existed && S_ISDIR(before.st_mode)) {
    if (!(dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || wr || dwCreationDisposition == CREATE_NEW ||
        dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING) {
      SetLastError(dwCreationDisposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
  }
  if (existed && dwCreationDisposition == CREATE_NEW) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  if (!existed && (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING)) {
    SetErrorForPath(ENOENT, path);
    return INVALID_HANDLE_VALUE;
  }
  // The read-only attribute holds for everybody (the permission bits do not stop root).
  const bool truncates = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
  if (existed && !S_ISDIR(before.st_mode) && IsReadOnlyMode(before.st_mode) && (wr || truncates)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }

  int flags = O_CLOEXEC;
  if (rd && wr) flags |= O_RDWR;
  else if (wr) flags |= O_WRONLY;
  else flags |= O_RDONLY;
  if ((dwDesiredAccess & FILE_APPEND_DATA) && !(dwDesiredAccess & (FILE_WRITE_DATA | GENERIC_WRITE | GENERIC_ALL)))
    flags |= O_APPEND;
  if (existed && S_ISDIR(before.st_mode)) flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  if (dwCreationDisposition == CREATE_NEW) flags |= O_CREAT | O_EXCL;
  else if (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS) flags |= O_CREAT;

  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    int e = errno;
    if (e == EEXIST) SetLastError(ERROR_FILE_EXISTS);
    else if (e == ENOENT && (flags & O_CREAT)) SetLastError(ERROR_PATH_NOT_FOUND);
    else SetErrorForPath(e, path);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  fstat(fd, &st);
  const bool created = !existed || (flags & O_EXCL);

  auto f = std::make_shared<FileObject>();
  f->fd = fd;
  f->path = path;
  f->regular = S_ISREG(st.st_mode);
  f->isDir = S_ISDIR(st.st_mode);
  f->key = {st.st_dev, st.st_ino};
  f->entry = OpenEntry{dwDesiredAccess, dwShareMode};
  f->deleteOnClose = (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
  {
    std::lock_guard lk(g_shareLock);
    auto& v = (*g_opens_())[f->key];
    for (OpenEntry* e : v)
      if (Conflicts(*e, dwDesiredAccess, dwShareMode)) {
        f->deleteOnClose = false;  // the path belongs to the other holder
        if (v.empty()) g_opens_()->erase(f->key);
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;  // f's destructor closes the descriptor
      }
    v.push_back(&f->entry);
    f->registered = true;
  }
  if (truncates && existed && f->regular && ftruncate(fd, 0) != 0) {
    SetLastErrorFromErrno(errno);
    return INVALID_HANDLE_VALUE;
  }
  if (created && (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY)) fchmod(fd, st.st_mode & ~mode_t(0222));
  HANDLE h = AddHandle(f);
  // OPEN_ALWAYS and CREATE_ALWAYS tell whether the file was there before.
  SetLastError(existed && (dwCreationDisposition == OPEN_ALWAYS || dwCreationDisposition == CREATE_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return h;
}

namespace {

// The checks ReadFile and WriteFile share: a stream handle, a buffer when bytes are asked for, and
// for a file handle given an OVERLAPPED, the position it names. NULL (last error set) on failure;
// keep holds the object for the call.
StreamObject* PrepareIo(HANDLE hFile, const void* buffer, DWORD bytes, LPOVERLAPPED lpOverlapped,
                        std::shared_ptr<KObject>* keep) {
  *keep = GetObject(hFile);
  StreamObject* s = AsStream(*keep);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!buffer && bytes) {
    SetLastError(ERROR_NOACCESS);
    return nullptr;
  }
  if (lpOverlapped) {
    // A synchronous handle with an OVERLAPPED reads or writes at its offset, as Windows does.
    if ((*keep)->kind != Kind::File) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    off_t off = off_t((uint64_t(lpOverlapped->OffsetHigh) << 32) | lpOverlapped->Offset);
    if (lseek(s->Fd(), off, SEEK_SET) < 0) {
      SetLastErrorFromErrno(errno);
      return nullptr;
    }
  }
  return s;
}

}  // namespace

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
  DWORD dummy;
  LPDWORD got = lpNumberOfBytesRead ? lpNumberOfBytesRead : &dummy;
  *got = 0;
  std::shared_ptr<KObject> keep;
  StreamObject* s = PrepareIo(hFile, lpBuffer, nNumberOfBytesToRead, lpOverlapped, &keep);
  return s ? s->Read(lpBuffer, nNumberOfBytesToRead, got) : FALSE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
  DWORD dummy;
  LPDWORD put = lpNumberOfBytesWritten ? lpNumberOfBytesWritten : &dummy;
  *put = 0;
  std::shared_ptr<KObject> keep;
  StreamObject* s = PrepareIo(hFile, lpBuffer, nNumberOfBytesToWrite, lpOverlapped, &keep);
  return s ? s->Write(lpBuffer, nNumberOfBytesToWrite, put) : FALSE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  std::shared_ptr<KObject> o = GetObject(hFile);
  StreamObject* s = AsStream(o);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return s->Flush();
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  auto f = GetFile(hFile);
  if (!f) return FALSE;
  struct stat st;
  if (fstat(f->fd, &st) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  lpFileSize->QuadPart = f->isDir ? 0 : st.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  LARGE_INTEGER sz;
  if (!GetFileSizeEx(hFile, &sz)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh) *lpFileSizeHigh = DWORD(uint64_t(sz.QuadPart) >> 32);
  SetLastError(NO_ERROR);  // so that a size of 0xFFFFFFFF can be told from a failure
  return DWORD(sz.QuadPart);
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod) {
  auto f = GetFile(hFile);
  if (!f) return FALSE;
  if (dwMoveMethod > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  off_t base = 0;
  if (dwMoveMethod == FILE_CURRENT) base = lseek(f->fd, 0, SEEK_CUR);
  else if (dwMoveMethod == FILE_END) {
    struct stat st;
    fstat(f->fd, &st);
    base = st.st_size;
  }
  int64_t target = int64_t(base) + liDistanceToMove.QuadPart;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return FALSE;
  }
  if (lseek(f->fd, off_t(target), SEEK_SET) < 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  if (lpNewFilePointer) lpNewFilePointer->QuadPart = target;
  return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  LARGE_INTEGER d, now;
  if (lpDistanceToMoveHigh) d.QuadPart = int64_t((uint64_t(uint32_t(*lpDistanceToMoveHigh)) << 32) | uint32_t(lDistanceToMove));
  else d.QuadPart = lDistanceToMove;
  if (!SetFilePointerEx(hFile, d, &now, dwMoveMethod)) return INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = LONG(uint64_t(now.QuadPart) >> 32);
  else if (now.QuadPart > 0xFFFFFFFFLL) {
    // The new position does not fit in the one DWORD the caller can take.
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  SetLastError(NO_ERROR);
  return DWORD(now.QuadPart);
}

BOOL SetEndOfFile(HANDLE hFile) {
  auto f = GetFile(hFile);
  if (!f) return FALSE;
  if (!WantsWrite(f->entry.access)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t pos = lseek(f->fd, 0, SEEK_CUR);
  if (pos < 0 || ftruncate(f->fd, pos) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  auto f = GetFile(hFile);
  if (!f) return FALSE;
  struct stat st;
  if (fstat(f->fd, &st) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  if (lpCreationTime) *lpCreationTime = BirthTime(f->fd, "", AT_EMPTY_PATH, st);
  if (lpLastAccessTime) *lpLastAccessTime = ToFileTime(st.st_atim);
  if (lpLastWriteTime) *lpLastWriteTime = ToFileTime(st.st_mtim);
  return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpLastAccessTime, const FILETIME* lpLastWriteTime) {
  auto f = GetFile(hFile);
  if (!f) return FALSE;
  struct timespec ts[2];
  ts[0] = lpLastAccessTime ? ToTimespec(*lpLastAccessTime) : timespec{0, UTIME_OMIT};
  ts[1] = lpLastWriteTime ? ToTimespec(*lpLastWriteTime) : timespec{0, UTIME_OMIT};
  if (futimens(f->fd, ts) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION info) {
  auto f = GetFile(hFile);
  if (!f) return FALSE;
  struct stat st;
  if (fstat(f->fd, &st) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  info->dwFileAttributes = AttributesOf(st, BaseName(f->path));
  info->ftCreationTime = BirthTime(f->fd, "", AT_EMPTY_PATH, st);
  info->ftLastAccessTime = ToFileTime(st.st_atim);
  info->ftLastWriteTime = ToFileTime(st.st_mtim);
  info->dwVolumeSerialNumber = DWORD(st.st_dev);
  info->nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
  info->nFileSizeLow = DWORD(st.st_size);
  info->nNumberOfLinks = DWORD(st.st_nlink);
  info->nFileIndexHigh = DWORD(uint64_t(st.st_ino) >> 32);
  info->nFileIndexLow = DWORD(st.st_ino);
  return TRUE;
}

DWORD GetFileType(HANDLE hFile) {
  std::shared_ptr<KObject> o = GetObject(hFile);
  if (!o) return FILE_TYPE_UNKNOWN;
  if (o->kind == Kind::Pipe) return FILE_TYPE_PIPE;
  if (o->kind != Kind::File) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FILE_TYPE_UNKNOWN;
  }
  struct stat st;
  int fd = static_cast<FileObject*>(o.get())->fd;
  if (fstat(fd, &st) != 0) return FILE_TYPE_UNKNOWN;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
  if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
  SetLastError(NO_ERROR);
  return FILE_TYPE_DISK;
}

HANDLE GetStdHandle(DWORD nStdHandle) {
  int fd;
  if (nStdHandle == STD_INPUT_HANDLE) fd = 0;
  else if (nStdHandle == STD_OUTPUT_HANDLE) fd = 1;
  else if (nStdHandle == STD_ERROR_HANDLE) fd = 2;
  else {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  static std::mutex lock;
  static HANDLE handles[3];
  std::lock_guard lk(lock);
  if (!handles[fd] || !GetObject(handles[fd])) {
    auto f = std::make_shared<FileObject>();
    f->fd = fd;
    f->ownsFd = false;  // the process's own descriptors stay open
    struct stat st;
    f->regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    f->entry = OpenEntry{fd == 0 ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
    handles[fd] = AddHandle(f);
  }
  return handles[fd];
}

int GetFileDescriptorOfHandle(HANDLE hFile) {
  std::shared_ptr<KObject> o = GetObject(hFile);
  StreamObject* s = AsStream(o);
  return s ? s->Fd() : -1;
}

// ---- Names ---------------------------------------------------------------------------------------
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  std::string from = PosixPathFromWin(lpExistingFileName);
  if (from.empty()) return FALSE;
  std::string to = PosixPathFromWin(lpNewFileName);
  if (to.empty()) return FALSE;
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    SetErrorForPath(errno, from);
    return FALSE;
  }
  struct stat st;
  fstat(in, &st);
  if (S_ISDIR(st.st_mode)) {
    close(in);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  struct stat dst;
  if (stat(to.c_str(), &dst) == 0) {
    if (st.st_dev == dst.st_dev && st.st_ino == dst.st_ino) {
      close(in);
      SetLastError(ERROR_SHARING_VIOLATION);  // copying a file onto itself
      return FALSE;
    }
    if (bFailIfExists) {
      close(in);
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(dst.st_mode) || IsReadOnlyMode(dst.st_mode)) {
      close(in);
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  // The copy is made beside the target and put in its place whole, so a crash while copying
  // leaves the old target (or none), never a cut one.
  RemoveStaleTempFiles(to);
  const std::string temp = AtomicTempPath(to);
  unlink(temp.c_str());
  int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    int e = errno;
    close(in);
    if (e == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
    else SetLastErrorFromErrno(e);
    return FALSE;
  }
  bool ok = CopyData(in, out);
  int e = errno;
  if (ok) {
    // Windows keeps the last-write time and the attributes.
    struct timespec ts[2] = {st.st_atim, st.st_mtim};
    futimens(out, ts);
    fchmod(out, st.st_mode & 07777);
    if (fsync(out) != 0 && errno != EINVAL && errno != EROFS) {
      ok = false;
      e = errno;
    }
  }
  close(in);
  if (close(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && bFailIfExists) {
    // A target that appeared meanwhile stays: the link fails where it stands.
    if (link(temp.c_str(), to.c_str()) != 0) {
      ok = false;
      e = errno;
    }
    unlink(temp.c_str());
  } else if (ok) {
    if (int err = AtomicRenameOver(temp, to)) {
      ok = false;
      e = err;
    }
  } else {
    unlink(temp.c_str());
  }
  if (!ok) {
    if (e == EEXIST) SetLastError(ERROR_FILE_EXISTS);
    else SetLastErrorFromErrno(e);
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::string from = PosixPathFromWin(lpExistingFileName);
  if (from.empty()) return FALSE;
  if (!lpNewFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string to = PosixPathFromWin(lpNewFileName);
  if (to.empty()) return FALSE;
  struct stat sst;
  if (lstat(from.c_str(), &sst) != 0) {
    SetErrorForPath(errno, from);
    return FALSE;
  }
  if (DeleteBlocked(sst)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  struct stat dst;
  bool targetExists = lstat(to.c_str(), &dst) == 0;
  bool sameFile = targetExists && dst.st_dev == sst.st_dev && dst.st_ino == sst.st_ino;
  if (targetExists && !sameFile) {
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(dst.st_mode) || IsReadOnlyMode(dst.st_mode) || DeleteBlocked(dst)) {
      SetLastError(S_ISDIR(dst.st_mode) || IsReadOnlyMode(dst.st_mode) ? ERROR_ACCESS_DENIED : ERROR_SHARING_VIOLATION);
      return FALSE;
    }
  }
  // A name that differs in case only is a rename of the same file (the look-up found it).
  int r = (targetExists && !sameFile) ? rename(from.c_str(), to.c_str())
                                       : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), sameFile ? 0 : RENAME_NOREPLACE);
  if (r != 0 && errno == EINVAL && !targetExists) r = rename(from.c_str(), to.c_str());  // file systems without NOREPLACE
  if (r != 0) {
    int e = errno;
    if (e == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED) && S_ISREG(sst.st_mode)) {
      if (!CopyFileA(lpExistingFileName, lpNewFileName, !(dwFlags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
      if (unlink(from.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
      }
      return TRUE;
    }
    if (e == EEXIST) SetLastError(ERROR_ALREADY_EXISTS);
    else if (e == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
    else SetLastErrorFromErrno(e);
    return FALSE;
  }
  FlushPathMapCache();
  return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
  std::string path = PosixPathFromWin(lpFileName);
  if (path.empty()) return FALSE;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    SetErrorForPath(errno, path);
    return FALSE;
  }
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && IsReadOnlyMode(st.st_mode))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (DeleteBlocked(st)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (unlink(path.c_str()) != 0) {
    SetErrorForPath(errno, path);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  std::string path = PosixPathFromWin(lpPathName);
  if (path.empty()) return FALSE;
  if (mkdir(path.c_str(), 0777) != 0) {
    int e = errno;
    SetLastError(e == EEXIST ? ERROR_ALREADY_EXISTS : e == ENOENT || e == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                                                  : Win32ErrorFromErrno(e));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR lpPathName) {
  std::string path = PosixPathFromWin(lpPathName);
  if (path.empty()) return FALSE;
  if (rmdir(path.c_str()) != 0) {
    int e = errno;
    if (e == ENOTDIR) SetLastError(ERROR_DIRECTORY);
    else if (e == ENOTEMPTY || e == EEXIST) SetLastError(ERROR_DIR_NOT_EMPTY);
    else SetErrorForPath(e, path);
    return FALSE;
  }
  return TRUE;
}

// ---- Search -----------------------------------------------------------------------------------------
namespace {

inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// '*' and '?' over characters of the active code page (a double-byte character is one).
bool MatchChars(const unsigned char* p, const unsigned char* n, const bool* lead) {
  const unsigned char* star = nullptr;
  const unsigned char* back = nullptr;
  while (*n) {
    size_t nlen = (lead[*n] && n[1]) ? 2 : 1;
    if (*p == '*') {
      star = ++p;
      back = n;
      continue;
    }
    size_t plen = (lead[*p] && p[1]) ? 2 : 1;
    if (*p == '?') {
      p += 1;
      n += nlen;
      continue;
    }
    if (*p && plen == nlen && Fold(p[0]) == Fold(n[0]) && (plen == 1 || p[1] == n[1])) {
      p += plen;
      n += nlen;
      continue;
    }
    if (!star) return false;
    p = star;
    back += (lead[*back] && back[1]) ? 2 : 1;
    n = back;
  }
  while (*p == '*') ++p;
  return *p == 0;
}

// The search entries of one FindFirstFile.
struct FindEntry {
  std::string name;  // active code page
  struct stat st;
  FILETIME birth;
};

class FindObject : public KObject {
 public:
  FindObject() : KObject(Kind::Find) {}
  std::vector<FindEntry> entries;
  size_t next = 0;
};

void Fill(const FindEntry& e, LPWIN32_FIND_DATAA d) {
  memset(d, 0, sizeof *d);
  d->dwFileAttributes = AttributesOf(e.st, e.name);
  d->ftCreationTime = e.birth;
  d->ftLastAccessTime = ToFileTime(e.st.st_atim);
  d->ftLastWriteTime = ToFileTime(e.st.st_mtim);
  if (!S_ISDIR(e.st.st_mode)) {
    d->nFileSizeHigh = DWORD(uint64_t(e.st.st_size) >> 32);
    d->nFileSizeLow = DWORD(e.st.st_size);
  }
  size_t n = std::min(e.name.size(), size_t(MAX_PATH - 1));
  memcpy(d->cFileName, e.name.data(), n);
}

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

BOOL MatchWildcardPattern(LPCSTR pattern, LPCSTR name) {
  if (!pattern || !name) return FALSE;
  const bool* lead = AcpLeadBytes();
  std::string p(pattern);
  std::string n(name);
  if (p == "*.*" || p == "*") return TRUE;
  auto m = [&](const std::string& pp) {
    return MatchChars(reinterpret_cast<const unsigned char*>(pp.c_str()),
                      reinterpret_cast<const unsigned char*>(n.c_str()), lead);
  };
  if (m(p)) return TRUE;
  // DOS rules: "name.*" also matches "name", "*." matches names without an extension.
  bool nameHasDot = n.find('.') != std::string::npos;
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && !nameHasDot) return m(p.substr(0, p.size() - 2));
  if (p.size() >= 2 && p.back() == '.' && !nameHasDot) return m(p.substr(0, p.size() - 1));
  return FALSE;
}

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  if (!lpFileName || !*lpFileName || !lpFindFileData) {
    SetLastError(lpFileName && lpFindFileData ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Split the pattern off at the last separator, stepping over double-byte characters.
  std::string text(lpFileName);
  const bool* lead = AcpLeadBytes();
  size_t split = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = text[i];
    if (lead[c] && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || (c == ':' && i == 1)) split = i;
  }
  std::string dirPart = split == std::string::npos ? std::string() : text.substr(0, split + 1);
  std::string pattern = split == std::string::npos ? text : text.substr(split + 1);
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string dir;
  if (dirPart.empty()) dir = PosixPathFromWin(".");
  else if (dirPart.size() == 2 && dirPart[1] == ':') dir = PosixPathFromWin((dirPart + "\\").c_str());
  else dir = PosixPathFromWin(dirPart.c_str());
  if (dir.empty()) return INVALID_HANDLE_VALUE;
  struct stat dst;
  if (stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_shared<FindObject>();
  const bool atRoot = dir == "/" || dir == GetDataRoot();
  std::vector<FindEntry> dots;
  DIR* d = opendir(dir.c_str());
  if (!d) {
    SetLastErrorFromErrno(errno);
    return INVALID_HANDLE_VALUE;
  }
  const bool wild = HasWildcards(pattern);
  while (dirent* e = readdir(d)) {
    std::string u8 = e->d_name;
    bool dot = u8 == "." || u8 == "..";
    if (dot && atRoot) continue;
    std::string acp = u8;
    bool ascii = std::all_of(u8.begin(), u8.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (!ascii) {
      acp = Utf8ToAcp(u8);
      if (AcpToUtf8(acp) != u8) continue;  // a name the code page cannot spell cannot be opened either
    }
    if (wild ? !MatchWildcardPattern(pattern.c_str(), acp.c_str()) : lstrcmpiA(pattern.c_str(), acp.c_str()) != 0)
      continue;
    FindEntry fe;
    fe.name = acp;
    std::string full = dir == "/" ? "/" + u8 : dir + "/" + u8;
    if (stat(full.c_str(), &fe.st) != 0 && lstat(full.c_str(), &fe.st) != 0) continue;
    fe.birth = BirthTime(AT_FDCWD, full.c_str(), 0, fe.st);
    (dot ? dots : f->entries).push_back(std::move(fe));
  }
  closedir(d);
  std::sort(f->entries.begin(), f->entries.end(),
            [](const FindEntry& a, const FindEntry& b) { return lstrcmpiA(a.name.c_str(), b.name.c_str()) < 0; });
  std::sort(dots.begin(), dots.end(), [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
  f->entries.insert(f->entries.begin(), dots.begin(), dots.end());
  if (f->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  Fill(f->entries[0], lpFindFileData);
  f->next = 1;
  return AddHandle(f);
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  auto f = GetAs<FindObject>(hFindFile, Kind::Find);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (f->next >= f->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(f->entries[f->next++], lpFindFileData);
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  if (!GetAs<FindObject>(hFindFile, Kind::Find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RemoveHandle(hFindFile);
  return TRUE;
}

// ---- Attributes -------------------------------------------------------------------------------------
DWORD GetFileAttributesA(LPCSTR lpFileName) {
  std::string path = PosixPathFromWin(lpFileName);
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    SetErrorForPath(errno, path);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st, BaseName(path));
}

BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = PosixPathFromWin(lpFileName);
  if (path.empty()) return FALSE;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    SetErrorForPath(errno, path);
    return FALSE;
  }
  auto* d = static_cast<LPWIN32_FILE_ATTRIBUTE_DATA>(lpFileInformation);
  d->dwFileAttributes = AttributesOf(st, BaseName(path));
  d->ftCreationTime = BirthTime(AT_FDCWD, path.c_str(), 0, st);
  d->ftLastAccessTime = ToFileTime(st.st_atim);
  d->ftLastWriteTime = ToFileTime(st.st_mtim);
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
  d->nFileSizeHigh = DWORD(size >> 32);
  d->nFileSizeLow = DWORD(size);
  return TRUE;
}

BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
  std::string path = PosixPathFromWin(lpFileName);
  if (path.empty()) return FALSE;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    SetErrorForPath(errno, path);
    return FALSE;
  }
  std::string base = BaseName(path);
  bool dotName = !base.empty() && base[0] == '.';
  if ((dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) || ((dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !dotName)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  mode_t m = st.st_mode & 07777;
  if (dwFileAttributes & FILE_ATTRIBUTE_READONLY) m &= ~mode_t(0222);
  else if (IsReadOnlyMode(m)) {
    mode_t mask = umask(0);
    umask(mask);
    m |= S_IWUSR | (0022 & ~mask & ((m & 0044) >> 1));
  }
  if (chmod(path.c_str(), m) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

// ---- Folders of the process ---------------------------------------------------------------------------
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  const char* t = getenv("TMPDIR");
  std::string posix = t && *t ? t : "/tmp";
  while (posix.size() > 1 && posix.back() == '/') posix.pop_back();
  std::string win = WinPathFromPosix(posix);
  if (win.empty() || win.back() != '\\') win += '\\';
  return CopyOut(win, nBufferLength, lpBuffer);
}

UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string base(lpPathName);
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  std::string prefix = lpPrefixString ? std::string(lpPrefixString).substr(0, 3) : std::string();
  DWORD attrs = GetFileAttributesA(base.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  auto make = [&](UINT n) {
    char hex[16];
    snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
    return base + prefix + hex + ".TMP";
  };
  if (uUnique) {
    std::string name = make(uUnique);
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    memcpy(lpTempFileName, name.c_str(), name.size() + 1);
    return uUnique & 0xFFFF;
  }
  UINT start = (GetTickCount() ^ UINT(getpid())) & 0xFFFF;
  for (UINT i = 0; i < 0x10000; ++i) {
    UINT n = ((start + i) & 0xFFFF) ? (start + i) & 0xFFFF : 1;
    std::string name = make(n);
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      memcpy(lpTempFileName, name.c_str(), name.size() + 1);
      return n;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) {
    SetLastErrorFromErrno(errno);
    return 0;
  }
  return CopyOut(WinPathFromPosix(buf), nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
  std::string path = PosixPathFromWin(lpPathName);
  if (path.empty()) return FALSE;
  if (chdir(path.c_str()) != 0) {
    int e = errno;
    SetLastError(e == ENOTDIR ? ERROR_DIRECTORY : e == ENOENT ? MissingError(path) : Win32ErrorFromErrno(e));
    return FALSE;
  }
  return TRUE;
}

// The full Windows path, built from the text alone ("." and ".." applied), as Windows does.
std::string FullWinPath(LPCSTR name) {
  std::string u8 = AcpToUtf8(name);
  std::string prefix;
  std::string rest;
  if (u8.size() >= 2 && u8[1] == ':' && isalpha((unsigned char)u8[0])) {
    prefix = std::string(1, char(toupper((unsigned char)u8[0]))) + ":";
    rest = u8.substr(2);
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) rest = "\\" + rest;
  } else if (!u8.empty() && (u8[0] == '\\' || u8[0] == '/')) {
    prefix = "C:";
    rest = u8;
  } else {
    char cwd[4096];
    std::string here = AcpToUtf8(WinPathFromPosix(getcwd(cwd, sizeof cwd) ? cwd : "/"));
    prefix = here.substr(0, 2);
    rest = here.substr(2) + "\\" + u8;
  }
  bool trailing = !rest.empty() && (rest.back() == '\\' || rest.back() == '/');
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = rest.find_first_of("\\/", i);
    if (j == std::string::npos) j = rest.size();
    std::string c = rest.substr(i, j - i);
    if (c == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!c.empty() && c != ".") {
      while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.pop_back();
      if (!c.empty()) parts.push_back(c);
    }
    i = j + 1;
  }
  std::string out = prefix;
  for (const std::string& p : parts) out += "\\" + p;
  if (parts.empty() || trailing) out += "\\";
  return Utf8ToAcp(out);
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full = FullWinPath(lpFileName);
  DWORD r = CopyOut(full, nBufferLength, lpBuffer);
  if (lpFilePart && r < nBufferLength && lpBuffer) {
    LPSTR last = nullptr;
    const bool* lead = AcpLeadBytes();
    for (LPSTR p = lpBuffer; *p; ++p) {
      if (lead[(unsigned char)*p] && p[1]) {
        ++p;
        continue;
      }
      if (*p == '\\') last = p;
    }
    *lpFilePart = last && last[1] ? last + 1 : nullptr;
  }
  return r;
}
