/*
 * Builds paths below the User folder from one shared string, the user part, and makes the folders
 * on request. SetUserFolderPart is its only writer; the other functions work on a copy taken by
 * Part(), so the lock is not held during disk access.
 */
#include "miratholm/common/system/UserFolders.h"

#include <sys/stat.h>

#include <atomic>
#include <mutex>

#include "platform/win32/pathmap.h"

namespace {

std::mutex g_mutex;
std::string g_part;  // guarded by g_mutex
std::atomic<unsigned> g_generation{0};

bool IsSingleFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string Part() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_part;
}

}  // namespace

BOOL SetUserFolderPart(const CString& part) {
  const std::string name = part.GetString();
  const bool ok = IsSingleFolderName(name);
  std::lock_guard<std::mutex> lock(g_mutex);
  const std::string next = ok ? name : std::string();
  // Setting the same part again does not count as a change, so watchers are not disturbed by a
  // repeated login.
  if (next != g_part) ++g_generation;
  g_part = next;
  return ok || name.empty();
}

unsigned GetUserFolderGeneration() { return g_generation.load(); }

CString GetUserFolderPart(BOOL withSlash) {
  const std::string name = Part();
  if (name.empty()) return CString();
  return CString(((withSlash ? "\\" : "") + name).c_str());
}

std::string UserFolderPosix(BOOL withPart) {
  const std::string name = withPart ? Part() : std::string();
  return GetDataRoot() + "/User" + (name.empty() ? "" : "/" + name);
}

std::string UserSubFolderPosix(const char* sub, BOOL create) {
  std::string path = UserFolderPosix(TRUE);
  if (create) {
    // With root "/d" and part "u1" the loop makes "/d/User", then "/d/User/u1"; it does not make
    // the root itself.
    const std::string root = GetDataRoot();
    // Each folder from User down, so a new user's first file finds its folders.
    for (size_t at = root.size() + 1; at <= path.size(); ++at)
      if (at == path.size() || path[at] == '/') ::mkdir(path.substr(0, at).c_str(), 0700);
  }
  if (!sub || !*sub) return path;
  const std::string rest = sub;
  // "Data/Goxs" appends "/Data" and then "/Goxs", one folder per round, because mkdir makes a
  // single level.
  for (size_t at = 0; at <= rest.size();) {
    const size_t slash = rest.find('/', at);
    path += "/" + rest.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    // The result is ignored since an existing folder also reports an error; the path is returned
    // either way.
    if (create) ::mkdir(path.c_str(), 0700);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return path;
}

CString UserSubFolder(const char* sub, BOOL create) {
  return CString(WinPathFromPosix(UserSubFolderPosix(sub, create)).c_str());
}
