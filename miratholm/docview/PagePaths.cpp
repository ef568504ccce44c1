/*
 * Turns page addresses into program paths in steps that build on each other: the raw text is
 * checked for "..", mapped to a file system path, compared with the data root and then searched
 * for a page folder. The missing-page test shares the first two steps, so both read an address
 * alike. The remaining functions check web addresses and locate the data and rcfile folders.
 */
#include "miratholm/docview/PagePaths.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "clientlibs/goxRcFile/goxRcFile.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/pathmap.h"

namespace {

// Splits at both kinds of separator and compares whole segments: "a\..\b" is found, while "a..b"
// is an ordinary name.
bool HasDotDot(const std::string& text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = (char)(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == a.size() && b[i] == 0;
}

// The address as a file system path: a relative address is taken inside the data root.
std::string PosixOfAddress(const std::string& address) {
  std::string win = address;
  const bool drive = win.size() >= 2 && win[1] == ':';
  // Reads the first character, so callers must have turned away an empty address. "Page\a.htm"
  // becomes "\Page\a.htm"; an address with a drive letter stays as it is.
  if (!drive && win[0] != '\\' && win[0] != '/') win = "\\" + win;
  return PosixPathFromWin(win.c_str());
}

}  // namespace

BOOL ResolvePageFilePath(const CString& strAddress, CString& strPath) {
  strPath.Empty();
  const std::string address((LPCSTR)strAddress, (size_t)strAddress.GetLength());
  if (address.empty() || HasDotDot(address)) return FALSE;
  const std::string posix = PosixOfAddress(address);
  const std::string root = GetDataRoot();
  // The prefix alone is not enough: with the root "/data", "/database/Page/a" also begins with it,
  // so the next character must be a slash. The length test comes first and keeps that index in
  // range.
  if (posix.empty() || root.empty() || posix.size() <= root.size() + 1 || posix.compare(0, root.size(), root) != 0 ||
      posix[root.size()] != '/')
    return FALSE;
  // A folder named Page between the root and the file.
  const std::string inside = posix.substr(root.size() + 1);
  bool inPageFolder = false;
  size_t start = 0;
  // Only segments followed by a slash are compared, so the file's own name never counts:
  // "User/x/Page/a.htm" passes, a file "Page" directly in the root does not.
  for (size_t end = inside.find('/'); end != std::string::npos; end = inside.find('/', start)) {
    if (EqualsNoCase(inside.substr(start, end - start), "page")) inPageFolder = true;
    start = end + 1;
  }
  if (!inPageFolder) return FALSE;
  strPath = WinPathFromPosix(posix).c_str();
  return TRUE;
}

BOOL IsPageAddressMissing(const CString& strAddress) {
  const std::string address((LPCSTR)strAddress, (size_t)strAddress.GetLength());
  if (address.empty() || HasDotDot(address)) return FALSE;
  const std::string posix = PosixOfAddress(address);
  struct stat st {};
  // Only ENOENT counts as missing; a path that cannot be examined for another reason, such as
  // denied access, gives FALSE.
  return !posix.empty() && ::stat(posix.c_str(), &st) != 0 && errno == ENOENT ? TRUE : FALSE;
}

BOOL IsWebAddressAllowed(const CString& strAddress) { return IsValidUrl("http://" + strAddress); }

CString GetUserDataFolderPath() {
  // The resource file keeps the user's copies there: the folder must exist before it is named.
  return UserSubFolder("Data");
}

void EnsureSystemFilesFolder() {
  if (goxRcIsLoadFromRC()) return;
  std::string strings = GetResourceFolder();
  while (strings.size() > 1 && strings.back() == '/') strings.pop_back();
  // Cuts the last folder name to reach its neighbour: "/app/resources/strings" leads to
  // "/app/resources/rcfile".
  const size_t cut = strings.find_last_of('/');
  if (cut == std::string::npos) return;
  const std::string folder = strings.substr(0, cut) + "/rcfile";
  // The system folder is switched only when the index can be read; otherwise the setting stays as
  // it was.
  if (::access((folder + "/index.txt").c_str(), R_OK) == 0) goxRcSetSysFolder(folder.c_str());
}
