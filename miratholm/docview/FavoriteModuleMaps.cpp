// The module maps of the user's favourite folder: the folder and each folder below it is a map
// of its own, numbered depth first from the first favourites number, listing its sub-folders (as
// links to their maps) and its link files.
#include <string>
#include <utility>
#include <vector>

#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/win32/files.h"

namespace {

constexpr char kModuleMapUrl[] = "module://5?";
constexpr UINT kIdsFavoritesTitle = 43791;

CString MapUrl(int id) {
  CString url;
  url.Format("%s%d", kModuleMapUrl, id);
  return url;
}

// The folder's last name ("" for a path without one).
CString LastName(const CString& folder) {
  CString path = folder;
  path.TrimRight('\\');
  const int cut = path.ReverseFind('\\');
  return cut >= 0 ? path.Mid(cut + 1) : path;
}

bool IsFolder(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The entries the pattern finds in the folder (folders or files), in the order it lists them.
std::vector<CString> FindEntries(const CString& folder, const CString& pattern, bool folders) {
  std::vector<CString> names;
  WIN32_FIND_DATAA found{};
  HANDLE h = ::FindFirstFileA(folder + "\\" + pattern, &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const CString name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folders) names.push_back(name);
  } while (::FindNextFileA(h, &found));
  ::FindClose(h);
  return names;
}

// Folders nested deeper than this are left out: a link to a folder above it would never end.
constexpr int kMaxDepth = 32;

// Map n of the folder, then its sub-folders' maps from next on (next ends past all of them).
BOOL BuildFolderMap(CUserMenuConfig& config, const CString& folder, const CString& extension, int n, int depth, int& next,
                    std::vector<std::pair<int, CUserMenuConfig::ModuleMap>>& maps) {
  CUserMenuConfig::ModuleMap map;
  map.columns = 2;
  if (IsFolder(folder)) {
    map.name = LastName(folder);
    config.SetUrlTitle(MapUrl(n), map.name);
  }
  next = n + 1;
  const size_t at = maps.size();
  maps.emplace_back(n, map);
  BOOL ok = TRUE;
  for (const CString& sub : depth < kMaxDepth ? FindEntries(folder, "*.*", true) : std::vector<CString>()) {
    const int child = next;
    CUserMenuConfig::ModuleMapItem item;
    item.name = sub;
    item.url = MapUrl(child);
    maps[at].second.items.push_back(item);
    ok = BuildFolderMap(config, folder + "\\" + sub, extension, child, depth + 1, next, maps) && ok;
  }
  for (const CString& file : FindEntries(folder, "*." + extension, false)) {
    CUserMenuConfig::ModuleMapItem item;
    const int dot = file.ReverseFind('.');
    item.name = dot > 0 ? file.Left(dot) : file;
    item.url = folder + "\\" + file;
    maps[at].second.items.push_back(item);
  }
  return ok;
}

}  // namespace

BOOL CUserMenuConfig::LoadFolderTree(const CString& strFolder, int nFirstId, const CString& strTitle,
                                     std::vector<std::pair<int, ModuleMap>>& maps) {
  maps.clear();
  if (strFolder.IsEmpty()) return FALSE;
  int next = nFirstId;
  const BOOL ok = BuildFolderMap(*this, strFolder, GetLinkExtension(), nFirstId, 0, next, maps);
  if (!maps.empty()) {
    maps.front().second.name = strTitle;
    SetUrlTitle(MapUrl(nFirstId), strTitle);
  }
  return ok;
}

BOOL CUserMenuConfig::GetFavoriteMap(int nId, ModuleMap& map) {
  map = ModuleMap();
  CString title;
  title.LoadString(kIdsFavoritesTitle);
  std::vector<std::pair<int, ModuleMap>> maps;
  LoadFolderTree(GetUserFavoriteFolder(), kFirstFavoriteMap, title, maps);
  for (auto& [id, found] : maps)
    if (id == nId) {
      map = std::move(found);
      return TRUE;
    }
  return FALSE;
}
