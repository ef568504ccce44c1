// The shell's path helpers: text operations on Windows paths (DBCS-aware), folder creation,
// the special folders, and SHFileOperation without any UI.
#include "platform/win32/shellpath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/kobject.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"

namespace {

// Positions of the separators ('\' or '/') of a code-page text, stepping over double-byte
// characters so that a trail byte 0x5C is never taken for one.
inline bool IsSep(char c) { return c == '\\' || c == '/'; }

// Calls f(p, n) for each character, n being its length in bytes. A lead byte right before the
// terminator counts as a single byte, so the walk cannot step over the end. In code page 950 the
// bytes B3 5C 5C give one call with n = 2 and one with n = 1, and only the second is a separator.
template <class F>
void ForEachChar(LPCSTR s, F f) {
  const bool* lead = AcpLeadBytes();
  for (LPCSTR p = s; *p;) {
    size_t n = (lead[(unsigned char)*p] && p[1]) ? 2 : 1;
    f(p, n);
    p += n;
  }
}

// Each separator found overwrites the one before, so the last wins; null when the text has none.
LPCSTR LastSep(LPCSTR s) {
  LPCSTR last = nullptr;
  ForEachChar(s, [&](LPCSTR p, size_t n) {
    if (n == 1 && IsSep(*p)) last = p;
  });
  return last;
}

// Looking at the last byte alone would not do, since it may be a trail byte 0x5C. The walk from
// the start decides, and the last character sets the answer; an empty text gives false.
bool EndsWithSep(LPCSTR s) {
  bool ends = false;
  ForEachChar(s, [&](LPCSTR p, size_t n) { ends = n == 1 && IsSep(*p); });
  return ends;
}

// "C:\" or "\" or "\\server\share\" style roots are kept by the removal helpers.
size_t RootLength(LPCSTR s) {
  size_t len = strlen(s);
  // "C:\x" gives 3 and the drive-relative "C:x" gives 2.
  if (len >= 2 && s[1] == ':' && isalpha((unsigned char)s[0])) return (len >= 3 && IsSep(s[2])) ? 3 : 2;
  if (len >= 1 && IsSep(s[0])) return 1;
  return 0;
}

// Gives the Windows path of a special folder, without looking at whether it exists. The flag bits
// are masked off first, so 0x801A is looked up as 0x001A, CSIDL_APPDATA. An empty result means the
// folder is not offered, which SHGetFolderPathA turns into E_INVALIDARG.
std::string SpecialFolderWin(int csidl) {
  switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_APPDATA: return "C:\\AppData\\Roaming";
    case CSIDL_LOCAL_APPDATA: return "C:\\AppData\\Local";
    case CSIDL_COMMON_APPDATA: return "C:\\ProgramData";
    case CSIDL_TEMPLATES: return "C:\\Templates";
    case CSIDL_INTERNET_CACHE: return "C:\\AppData\\Local\\INetCache";
    case CSIDL_FAVORITES: return "C:\\Favorites";
    case CSIDL_RECENT: return "C:\\AppData\\Roaming\\Recent";
    case CSIDL_PROGRAM_FILES: return "C:\\";
    case CSIDL_WINDOWS: return "C:\\Windows";
    case CSIDL_SYSTEM: return "C:\\Windows\\System32";
    case CSIDL_PERSONAL:
    case CSIDL_MYDOCUMENTS:
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_PROFILE: {
      // These folders hang on the user's POSIX home, so the subfolder is added with '/' before the
      // whole is turned into a Windows path.
      std::string home = UserHomeDir();
      int c = csidl & ~CSIDL_FLAG_MASK;
      if (c == CSIDL_PROFILE) return WinPathFromPosix(home);
      if (c == CSIDL_DESKTOP || c == CSIDL_DESKTOPDIRECTORY) return WinPathFromPosix(home + "/Desktop");
      return WinPathFromPosix(home + "/Documents");
    }
    default: return std::string();
  }
}

}  // namespace

// Joins the two texts and lets PathCombineA resolve "." and "..". Leading separators of pszMore
// are skipped first, so "\LOG" is appended rather than taken as a path from the root.
BOOL PathAppendA(LPSTR pszPath, LPCSTR pszMore) {
  if (!pszPath || !pszMore) return FALSE;
  while (IsSep(*pszMore)) ++pszMore;
  std::string r = pszPath;
  if (!r.empty() && !EndsWithSep(r.c_str()) && *pszMore) r += '\\';
  r += pszMore;
  char out[MAX_PATH];
  // The result is built in a local buffer because PathCombineA empties its destination on
  // overflow; pszPath is written only after success. The length is tested before ".." is resolved,
  // so a joined text that is too long fails even if it would shrink enough.
  if (r.size() >= MAX_PATH || !PathCombineA(out, r.c_str(), nullptr)) return FALSE;
  strcpy(pszPath, out);
  return TRUE;
}

BOOL PathRemoveFileSpecA(LPSTR pszPath) {
  if (!pszPath || !*pszPath) return FALSE;
  size_t root = RootLength(pszPath);
  // In "C:\a" the last separator, at 2, belongs to the root of length 3, so the cut is at 3 and
  // "C:\" stays. In "C:\a\b.txt" it is at 4, past the root, and the cut there drops the separator
  // too.
  LPCSTR last = LastSep(pszPath);
  size_t cut;
  if (!last) cut = root >= 2 ? 2 : 0;  // "C:name" -> "C:", "name" -> ""
  else if (size_t(last - pszPath) < root || (size_t(last - pszPath) + 1 == root)) cut = root;
  else cut = size_t(last - pszPath);
  // Nothing lies behind the cut, as with "C:\" or "C:", so the text is left as it is.
  if (cut >= strlen(pszPath)) return FALSE;
  pszPath[cut] = 0;
  return TRUE;
}

LPSTR PathFindFileNameA(LPCSTR pszPath) {
  if (!pszPath) return nullptr;
  LPCSTR name = pszPath;
  ForEachChar(pszPath, [&](LPCSTR p, size_t n) {
    // A separator starts a new name only if something other than a separator follows. So "C:\a\"
    // gives "a\", and "C:\" gives the whole text. The result points into the caller's text, not to
    // a copy.
    if (n == 1 && (IsSep(*p) || *p == ':') && p[1] && !IsSep(p[1])) name = p + 1;
  });
  return const_cast<LPSTR>(name);
}

// Without an extension the result is the terminating NUL and not null, which lets
// PathRemoveExtensionA and PathRenameExtensionA write at the returned place without a further
// test.
LPSTR PathFindExtensionA(LPCSTR pszPath) {
  if (!pszPath) return nullptr;
  LPCSTR dot = nullptr;
  LPCSTR end = pszPath + strlen(pszPath);
  ForEachChar(pszPath, [&](LPCSTR p, size_t n) {
    if (n != 1) return;
    // A later separator or space cancels the dot, so "a.b\c" has no extension, while "file.tar.gz"
    // gives ".gz".
    if (*p == '.') dot = p;
    else if (IsSep(*p) || *p == ' ') dot = nullptr;
  });
  return const_cast<LPSTR>(dot ? dot : end);
}

// Returns the position of the terminating NUL, where a caller can go on writing; null when there
// is no room.
LPSTR PathAddBackslashA(LPSTR pszPath) {
  if (!pszPath) return nullptr;
  size_t len = strlen(pszPath);
  if (len && EndsWithSep(pszPath)) return pszPath + len;
  // The separator and the terminator need len + 2 bytes, so the longest text accepted here has
  // MAX_PATH - 2.
  if (len + 1 >= MAX_PATH) return nullptr;
  pszPath[len] = '\\';
  pszPath[len + 1] = 0;
  return pszPath + len + 1;
}

LPSTR PathRemoveBackslashA(LPSTR pszPath) {
  if (!pszPath) return nullptr;
  size_t len = strlen(pszPath);
  // The root keeps its separator: "C:\" has length 3, equal to its root, and stays, while "C:\x\"
  // becomes "C:\x".
  if (len && EndsWithSep(pszPath) && len > RootLength(pszPath)) pszPath[len - 1] = 0;
  len = strlen(pszPath);
  return len ? pszPath + len - 1 : pszPath;
}

void PathRemoveExtensionA(LPSTR pszPath) {
  if (!pszPath) return;
  *PathFindExtensionA(pszPath) = 0;
}

// Overwrites from the dot onward, or appends when there is no extension. pszExt must bring its own
// dot, and the buffer must hold MAX_PATH bytes; a result that does not fit leaves it unchanged.
BOOL PathRenameExtensionA(LPSTR pszPath, LPCSTR pszExt) {
  if (!pszPath || !pszExt) return FALSE;
  LPSTR ext = PathFindExtensionA(pszPath);
  if (size_t(ext - pszPath) + strlen(pszExt) >= MAX_PATH) return FALSE;
  strcpy(ext, pszExt);
  return TRUE;
}

// Null and empty texts count as relative. "C:name" does not, because a drive letter with a colon
// is enough here.
BOOL PathIsRelativeA(LPCSTR pszPath) {
  if (!pszPath || !*pszPath) return TRUE;
  if (IsSep(pszPath[0])) return FALSE;
  if (pszPath[1] == ':' && isalpha((unsigned char)pszPath[0])) return FALSE;
  return TRUE;
}

// Works on copies and writes pszDest last, so pszDest may be the same buffer as pszDir or pszFile.
// On overflow it is emptied, and such a caller loses its input.
LPSTR PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile) {
  if (!pszDest || (!pszDir && !pszFile)) return nullptr;
  std::string joined;
  // A pszFile that is not relative replaces the folder: "C:\a" with "D:\x" gives "D:\x".
  if (pszFile && *pszFile && !PathIsRelativeA(pszFile)) joined = pszFile;
  else {
    joined = pszDir ? pszDir : "";
    if (pszFile && *pszFile) {
      if (!joined.empty() && !EndsWithSep(joined.c_str())) joined += '\\';
      joined += pszFile;
    }
  }
  // "." and ".." applied to the text; a relative result stays relative.
  bool relative = PathIsRelativeA(joined.c_str());
  std::string out;
  if (relative) {
    std::vector<std::string> parts;
    std::string cur;
    // In UTF-8 no byte of a longer character equals '\' or '/', so the loop below can test single
    // bytes.
    std::string u8 = AcpToUtf8(joined);
    // The extra round at i == size stores the last component, which has no separator behind it.
    // Empty components and "." vanish, and ".." takes back the one before it or, with none left,
    // is dropped: "a\..\..\b" gives "b".
    for (size_t i = 0; i <= u8.size(); ++i) {
      if (i == u8.size() || IsSep(u8[i])) {
        if (cur == "..") {
          if (!parts.empty()) parts.pop_back();
        } else if (!cur.empty() && cur != ".") {
          parts.push_back(cur);
        }
        cur.clear();
      } else {
        cur += u8[i];
      }
    }
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
    if (!u8.empty() && IsSep(u8.back()) && !out.empty()) out += '\\';
    out = Utf8ToAcp(out);
  } else {
    bool rooted = IsSep(joined[0]);
    out = FullWinPath(joined.c_str());
    if (rooted) out = out.substr(2);  // keep "\a\b" without a drive, as it was given
    if (!EndsWithSep(joined.c_str()) && out.size() > 3 && out.back() == '\\') out.pop_back();
  }
  if (out.size() >= MAX_PATH) {
    pszDest[0] = 0;
    return nullptr;
  }
  strcpy(pszDest, out.c_str());
  return pszDest;
}

BOOL PathFileExistsA(LPCSTR pszPath) {
  if (!pszPath || !*pszPath) return FALSE;
  return GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES;
}

BOOL PathIsDirectoryA(LPCSTR pszPath) {
  DWORD a = pszPath ? GetFileAttributesA(pszPath) : INVALID_FILE_ATTRIBUTES;
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
  // before that bit is tested.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? FILE_ATTRIBUTE_DIRECTORY : FALSE;
}

int SHCreateDirectoryExA(HWND, LPCSTR pszPath, const SECURITY_ATTRIBUTES*) {
  if (!pszPath || !*pszPath) return ERROR_BAD_PATHNAME;
  if (PathIsRelativeA(pszPath)) return ERROR_BAD_PATHNAME;  // the shell wants a full path
  std::string full = FullWinPath(pszPath);
  DWORD a = GetFileAttributesA(full.c_str());
  if (a != INVALID_FILE_ATTRIBUTES) return (a & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
  // Create each missing level from the top down.
  std::vector<size_t> cuts;
  const bool* lead = AcpLeadBytes();
  // Index 3 is just behind "C:\", so the root itself is never created. For "C:\User\Data\Deep" the
  // cuts are 7, 12 and the full length 17: each level's parent exists by the time its turn comes.
  for (size_t i = 3; i < full.size(); ++i) {
    if (lead[(unsigned char)full[i]] && i + 1 < full.size()) {
      ++i;
      continue;
    }
    if (full[i] == '\\') cuts.push_back(i);
  }
  cuts.push_back(full.size());
  for (size_t c : cuts) {
    std::string part = full.substr(0, c);
    DWORD pa = GetFileAttributesA(part.c_str());
    if (pa != INVALID_FILE_ATTRIBUTES) {
      // A file stands where a parent folder is needed; a file at the full path was already
      // answered above with ERROR_FILE_EXISTS.
      if (!(pa & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_PATH_NOT_FOUND;
      continue;
    }
    // The folder may have been made by someone else since the check above, which is as good as
    // making it here. After any other error the levels already created stay.
    if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return int(GetLastError());
  }
  SetLastError(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) {
  if (!pszPath) return E_INVALIDARG;
  // Emptied first, so every failure after this point leaves an empty text and not old contents.
  pszPath[0] = 0;
  std::string win = SpecialFolderWin(csidl);
  if (win.empty()) return E_INVALIDARG;
  if (win.size() > 3 && win.back() == '\\') win.pop_back();
  if (win.size() >= MAX_PATH) return E_FAIL;
  DWORD a = GetFileAttributesA(win.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    if (!(csidl & CSIDL_FLAG_CREATE)) return HRESULT(0x80070002L);  // HRESULT of ERROR_FILE_NOT_FOUND
    int r = SHCreateDirectoryExA(nullptr, win.c_str(), nullptr);
    if (r != ERROR_SUCCESS && r != ERROR_ALREADY_EXISTS) return E_FAIL;
  }
  strcpy(pszPath, win.c_str());
  return S_OK;
}

BOOL SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate) {
  return SHGetFolderPathA(hwnd, csidl | (fCreate ? CSIDL_FLAG_CREATE : 0), nullptr, 0, pszPath) == S_OK;
}

// ---- SHFileOperation -----------------------------------------------------------------------------
namespace {

// Splits "a\0b\0\0" into "a" and "b". An empty entry ends the list, and a null pointer gives an
// empty one.
std::vector<std::string> DoubleZeroList(LPCSTR s) {
  std::vector<std::string> out;
  if (!s) return out;
  for (LPCSTR p = s; *p; p += strlen(p) + 1) out.push_back(p);
  return out;
}

std::string JoinWin(const std::string& dir, const std::string& name) {
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) return dir + name;
  return dir + "\\" + name;
}

// Expands a wildcard in the last component into the matching names (files and folders).
std::vector<std::string> Expand(const std::string& from) {
  // Trail bytes of the double-byte code pages start at 0x40, above '*' and '?', so a plain byte
  // search is enough. A name without a wildcard is returned as it is, whether it exists or not.
  if (from.find_first_of("*?") == std::string::npos) return {from};
  std::vector<std::string> out;
  LPCSTR last = LastSep(from.c_str());
  std::string dir = last ? from.substr(0, size_t(last - from.c_str())) : std::string(".");
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(from.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    // CopyTree and DeleteTree recurse into these names; "." and ".." would lead them back into the
    // same folder or up to its parent.
    if (strcmp(fd.cFileName, ".") && strcmp(fd.cFileName, "..")) out.push_back(JoinWin(dir, fd.cFileName));
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return out;
}

// Copies a file, or a folder with all it holds, and returns 0 or a Win32 error. Existing target
// files are overwritten and existing target folders are merged into. The first error ends the
// copy, and what was copied before stays.
int CopyTree(const std::string& from, const std::string& to, bool makeDirs) {
  DWORD a = GetFileAttributesA(from.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return int(GetLastError());
  if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
    if (makeDirs) {
      std::string parent = to;
      char buf[4096];
      strncpy(buf, parent.c_str(), sizeof buf - 1);
      buf[sizeof buf - 1] = 0;
      if (PathRemoveFileSpecA(buf) && *buf && GetFileAttributesA(buf) == INVALID_FILE_ATTRIBUTES) {
        // SHCreateDirectoryExA refuses relative paths, so the parent is made a full path first.
        int r = SHCreateDirectoryExA(nullptr, FullWinPath(buf).c_str(), nullptr);
        if (r != ERROR_SUCCESS && r != ERROR_ALREADY_EXISTS) return r;
      }
    }
    return CopyFileA(from.c_str(), to.c_str(), FALSE) ? 0 : int(GetLastError());
  }
  DWORD ta = GetFileAttributesA(to.c_str());
  if (ta == INVALID_FILE_ATTRIBUTES) {
    int r = SHCreateDirectoryExA(nullptr, FullWinPath(to.c_str()).c_str(), nullptr);
    if (r != ERROR_SUCCESS && r != ERROR_ALREADY_EXISTS) return r;
  }
  for (const std::string& child : Expand(JoinWin(from, "*"))) {
    std::string name = PathFindFileNameA(child.c_str());
    int r = CopyTree(child, JoinWin(to, name), makeDirs);
    if (r) return r;
  }
  return 0;
}

int DeleteTree(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return int(GetLastError());
  if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) ? 0 : int(GetLastError());
  // A folder must be empty before RemoveDirectoryA takes it, so the children go first. Expand has
  // collected all names and closed its search before the first one is deleted.
  for (const std::string& child : Expand(JoinWin(path, "*"))) {
    int r = DeleteTree(child);
    if (r) return r;
  }
  return RemoveDirectoryA(path.c_str()) ? 0 : int(GetLastError());
}

}  // namespace

int SHFileOperationA(LPSHFILEOPSTRUCTA op) {
  if (!op) return ERROR_INVALID_PARAMETER;
  op->fAnyOperationsAborted = FALSE;
  std::vector<std::string> from = DoubleZeroList(op->pFrom);
  std::vector<std::string> to = DoubleZeroList(op->pTo);
  if (from.empty()) return ERROR_INVALID_PARAMETER;
  // A wildcard that matches nothing adds no source; if none is left, the loops below have no work
  // and the result is 0.
  std::vector<std::string> sources;
  for (const std::string& f : from) {
    std::vector<std::string> e = Expand(f);
    if (e.empty() && f.find_first_of("*?") == std::string::npos) return ERROR_FILE_NOT_FOUND;
    sources.insert(sources.end(), e.begin(), e.end());
  }
  bool makeDirs = true;  // without a confirmation window, missing folders are made (as the flag asks)
  if (op->wFunc == FO_DELETE) {
    for (const std::string& s : sources) {
      int r = DeleteTree(s);
      if (r) return r;
    }
    return 0;
  }
  if (to.empty()) return ERROR_INVALID_PARAMETER;
  // Targets are paired with the sources after wildcards are expanded. If the counts differ, the
  // first target serves for all.
  bool multi = (op->fFlags & FOF_MULTIDESTFILES) && to.size() == sources.size();
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& s = sources[i];
    std::string target = multi ? to[i] : to[0];
    DWORD ta = GetFileAttributesA(target.c_str());
    // Into an existing folder, or into the folder that many sources (or a wildcard) name.
    bool wildcard = from[0].find_first_of("*?") != std::string::npos;
    // "C:\src\*" to "C:\dst\new" puts a.txt at "C:\dst\new\a.txt" even if "new" does not exist
    // yet. A single plain source with a target that does not exist takes the target as its new
    // name.
    bool intoFolder = !multi && (sources.size() > 1 || wildcard ||
                                 (ta != INVALID_FILE_ATTRIBUTES && (ta & FILE_ATTRIBUTE_DIRECTORY)));
    if (intoFolder) target = JoinWin(target, PathFindFileNameA(s.c_str()));
    int r = 0;
    switch (op->wFunc) {
      case FO_COPY: r = CopyTree(s, target, makeDirs); break;
      case FO_MOVE:
      case FO_RENAME:
        if (!MoveFileExA(s.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING)) {
          r = int(GetLastError());
          // For FO_MOVE a missing target folder is no failure: the source is copied, which creates
          // the parents, and deleted only once the whole copy has succeeded. FO_RENAME returns the
          // error.
          if (r == ERROR_PATH_NOT_FOUND && makeDirs && op->wFunc == FO_MOVE) {
            r = CopyTree(s, target, true);
            if (!r) r = DeleteTree(s);
          }
        }
        break;
      default: return ERROR_INVALID_PARAMETER;
    }
    if (r) return r;
  }
  return 0;
}
