/*
 * Gathers small helpers that check or convert text and times, and file helpers that translate
 * between Windows and POSIX paths. CanOpenExclusive completes a relative path through
 * GetModuleFolder, which computes its answer once, while the user data and sound folders are
 * worked out at each call. PurgeOldFiles works on POSIX paths directly, with its own wildcard and
 * creation time rules, whereas DeleteFiles goes through the Windows-style search calls.
 */
#include "miratholm/common/system/AppUtil.h"
#include "miratholm/common/system/UserFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <mutex>
#include <vector>

#include "platform/crypto/wincrypt.h"
#include "platform/win32/files.h"
#include "platform/win32/pathmap.h"

BOOL Md5OfText(const char* text, BYTE* out, int size) {
  HCRYPTPROV prov = 0;
  // CRYPT_VERIFYCONTEXT asks for a provider without a stored key container, which hashing does not
  // need.
  if (!CryptAcquireContextA(&prov, nullptr, "Microsoft Base Cryptographic Provider v1.0", PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT))
    return FALSE;
  HCRYPTHASH hash = 0;
  BOOL ok = CryptCreateHash(prov, CALG_MD5, 0, 0, &hash);
  BYTE digest[16] = {};
  DWORD len = sizeof digest;
  // A null text is hashed as the empty text.
  if (ok) ok = CryptHashData(hash, reinterpret_cast<const BYTE*>(text ? text : ""), text ? static_cast<DWORD>(std::strlen(text)) : 0, 0);
  if (ok) ok = CryptGetHashParam(hash, HP_HASHVAL, digest, &len, 0);
  if (hash) CryptDestroyHash(hash);
  CryptReleaseContext(prov, 0);
  if (!ok) return FALSE;
  // A negative size copies nothing, and one above 16 leaves the bytes of out past the digest as
  // they were. Since the digest is built in a local array, a failure never changes out.
  std::memcpy(out, digest, static_cast<size_t>(std::min(16, std::max(0, size))));
  return TRUE;
}

BOOL ParseTimeStamp14(std::string t, CTime* out) {
  if (t.size() != 14) return FALSE;
  // Checked before any conversion, so std::stoi below cannot meet a non-digit and throw.
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return FALSE;
  auto num = [&](size_t at, size_t len) { return std::stoi(t.substr(at, len)); };
  *out = CTime(num(0, 4), num(4, 2), num(6, 2), num(8, 2), num(10, 2), num(12, 2), -1);
  return TRUE;
}

BOOL IsNewerVersion(std::string a, std::string b, int* equal) {
  // "2.1.5" becomes "20105" and "2.1.4" becomes "20104", and the first differing character
  // decides. So "1.10" and "1.9" compare as "1010" and "109", and the third character makes the
  // first one the smaller.
  for (char& c : a)
    if (c == '.') c = '0';
  for (char& c : b)
    if (c == '.') c = '0';
  if (equal) *equal = a == b;
  return std::strcmp(a.c_str(), b.c_str()) > 0;
}

BOOL IsSameDay(const CTime& a, const CTime& b) {
  // -1 marks a time that is not valid; two such times do not count as the same day.
  if (a.GetTime() == -1 || b.GetTime() == -1) return FALSE;
  return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

BOOL IsLaterStamp(std::string a, std::string b, int* later) {
  if (a.size() < 15 || b.size() < 15) return FALSE;
  // Position 8, the separator, is skipped and may be any character. The parts have fixed widths,
  // so comparing them as text orders digits as numbers would; equal stamps give 0.
  std::string da = a.substr(0, 8), db = b.substr(0, 8), ta = a.substr(9, 6), tb = b.substr(9, 6);
  *later = (da > db || (da == db && ta > tb)) ? 1 : 0;
  return TRUE;
}

BOOL IsFolder(const char* path) {
  DWORD a = GetFileAttributesA(path);
  // The failure value has every bit set, so without the first test a missing path would pass as a
  // folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsFile(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL HasExeExtension(const char* path) {
  size_t n = path ? std::strlen(path) : 0;
  return n >= 3 && strcasecmp(path + n - 3, "exe") == 0;
}

namespace {

// Whether a process other than this one has a descriptor open on the file (device, inode).
bool OpenedElsewhere(dev_t dev, ino_t ino) {
  DIR* procs = opendir("/proc");
  // Without a readable /proc no other holder can be found, and the answer is "not open".
  if (procs == nullptr) return false;
  const std::string self = std::to_string(getpid());
  bool found = false;
  while (!found) {
    const dirent* p = readdir(procs);
    if (p == nullptr) break;
    // Only entries starting with a digit are processes. This process is left out because the
    // caller's own descriptor on the file would match.
    if (!std::isdigit(static_cast<unsigned char>(p->d_name[0])) || self == p->d_name) continue;
    const std::string fds = std::string("/proc/") + p->d_name + "/fd";
    DIR* dir = opendir(fds.c_str());
    // A process whose descriptors may not be listed, or that has just ended, is passed over.
    if (dir == nullptr) continue;
    while (const dirent* f = readdir(dir)) {
      struct stat st{};
      // stat follows the descriptor's link to the open file, so device and inode match whatever
      // path the holder used to open it.
      if (f->d_name[0] != '.' && stat((fds + "/" + f->d_name).c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino) {
        found = true;
        break;
      }
    }
    closedir(dir);
  }
  closedir(procs);
  return found;
}

}  // namespace

BOOL CanOpenExclusive(const char* path) {
  if (path == nullptr || *path == '\0') return FALSE;
  std::string win = path;
  // Neither a drive letter nor a leading "/" means the path is relative to the program folder.
  if (!(win.size() >= 2 && win[1] == ':') && win[0] != '/') {
    std::string folder;
    GetModuleFolder(folder);
    win = folder + "\\" + win;
  }
  const std::string posix = PosixPathFromWin(win.c_str());
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so a link
  // gives FALSE like a missing or unreadable file.
  const int fd = open(posix.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return FALSE;
  struct stat st{};
  BOOL free = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // A granted lease is given back at once, as only the answer matters. EAGAIN or EBUSY means the
  // file is in use; any other refusal says nothing about other holders, so /proc is searched
  // instead.
  if (free) {
    // A write lease is granted only while no other descriptor of the file is open.
    if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0) fcntl(fd, F_SETLEASE, F_UNLCK);
    else free = errno != EAGAIN && errno != EBUSY && !OpenedElsewhere(st.st_dev, st.st_ino);
  }
  close(fd);
  return free;
}

void DeleteFiles(std::string folder, std::string pattern) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((folder + pattern).c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    // In a do-while loop, continue still runs the condition, so the search moves on to the next
    // entry.
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // Leaves the loop, not the function, so that the search handle is still closed.
    if (!DeleteFileA((folder + fd.cFileName).c_str())) break;
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

std::string& GetModuleFolder(std::string& out, HMODULE) {
  static std::once_flag once;
  static std::string folder;
  // Threads calling at the same time wait here until the folder is ready; afterwards it is only
  // read, and each caller gets a copy in its own out.
  std::call_once(once, [] {
    folder = WinPathFromPosix(GetDataRoot());
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  });
  out = folder;
  return out;
}

std::string& GetModuleUserDataFolder(std::string& out, HMODULE) {
  // Not cached, so a changed user folder shows at the next call. Unlike GetModuleFolder's result,
  // this one ends in "\".
  out = WinPathFromPosix(UserSubFolderPosix("Data", FALSE)) + "\\";
  return out;
}

std::string& GetModuleSoundFolder(std::string& out, HMODULE) {
  out = WinPathFromPosix(UserSubFolderPosix("Sound", FALSE)) + "\\";
  return out;
}

void ConvertLfToCrLf(std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    // Looks back in the original text, not in out, so an existing CR LF pair stays as it is and a
    // lone CR is kept.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  text.swap(out);
}

namespace {

bool MatchesWildcard(const std::string& pattern, const char* name) {
  std::string p = pattern.empty() ? std::string("*") : pattern;
  // "*.*" becomes "*" and "AlertHist*.*" becomes "AlertHist*"; no second "*" is added when one is
  // already there.
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0) {
    p.resize(p.size() - 2);
    if (p.empty() || p.back() != '*') p += '*';
  }
  // Without FNM_PERIOD a leading "*" also matches names that begin with a dot.
  return fnmatch(p.c_str(), name, FNM_CASEFOLD) == 0;
}

time_t CreatedAt(const std::string& path, const struct stat& st) {
  // The modification time is the fallback where no creation time is kept. It also wins when it is
  // the earlier one, as for a file whose times were set back after it was written.
  time_t t = st.st_mtime;
  struct statx sx = {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME) &&
      sx.stx_btime.tv_sec < t)
    t = sx.stx_btime.tv_sec;
  return t;
}

}  // namespace

void PurgeOldFiles(const std::string& folder, const std::string& pattern, bool recursive, time_t limit) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  // The names are collected first, so nothing is removed while the folder is being read, and the
  // handle is closed before the recursion opens the next one.
  std::vector<std::string> names;
  while (dirent* e = readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  closedir(dir);
  for (const std::string& name : names) {
    // The pattern applies to subfolder names too: with "*.log" a recursive run enters only folders
    // whose own names match.
    if (!MatchesWildcard(pattern, name.c_str())) continue;
    const std::string path = folder + "/" + name;
    struct stat st = {};
    // lstat looks at a link itself: a link to a folder is not entered, and an old link is removed
    // without touching its target.
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (!recursive) continue;
      PurgeOldFiles(path, pattern, true, limit);
      rmdir(path.c_str());  // only an empty folder goes
    } else if (CreatedAt(path, st) < limit) {
      unlink(path.c_str());
    }
  }
}
