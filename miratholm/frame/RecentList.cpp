#include "miratholm/frame/RecentList.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "miratholm/common/text/StringUtil.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CgoxDoc.h"
#include "platform/win32/files.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr int kMaxSlots = 9;
constexpr UINT kIdsReservedTitle = 40000;
constexpr DWORD kManualUpdateFlag = 8;

std::uint64_t FileTimeValue(const FILETIME& ft) {
  return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace

BOOL CRecentList::Initialize(int nSize, const CString& strUserKey, BOOL bSaveByAccount) {
  m_items.clear();
  if (nSize >= kMaxSlots || nSize < 0) nSize = kMaxSlots;
  try {
    m_items.assign(static_cast<size_t>(nSize), CString());
  } catch (const std::bad_alloc&) {
    m_items.clear();
    return FALSE;
  }
  m_strUserKey = strUserKey;
  m_bSaveByAccount = bSaveByAccount;
  return TRUE;
}

void CRecentList::SetFolder(const CString& strFolder, const CString& strExtension) {
  m_strFolder = strFolder;
  m_strExtension = strExtension;
}

CString CRecentList::GetSection() const {
  if (m_strUserKey.IsEmpty() || !m_bSaveByAccount) return "Setting";
  CString section;
  section.Format("%s-%s", m_strUserKey, "Setting");
  return section;
}

void CRecentList::Load(IRecentListConfig* pConfig) {
  if (!pConfig) return;
  const CString section = GetSection();
  const int count = pConfig->GetInt(section, "Count", 0);
  for (int i = 0; i < count && i < GetSize(); ++i) {
    CString name;
    name.Format("Recent%d", i);
    CString path = pConfig->GetString(section, name);
    if (!path.IsEmpty()) m_items[static_cast<size_t>(i)] = path;
  }
  // Free slots always follow the used ones, whatever the stored values held.
  std::stable_partition(m_items.begin(), m_items.end(), [](const CString& s) { return !s.IsEmpty(); });
}

void CRecentList::Save(IRecentListConfig* pConfig) {
  if (!pConfig) return;
  const CString section = GetSection();
  int written = 0;
  for (const CString& path : m_items) {
    if (path.IsEmpty()) break;
    CString name;
    name.Format("Recent%d", written);
    pConfig->WriteString(section, name, path);
    ++written;
  }
  pConfig->WriteInt(section, "Count", written);
}

CString CRecentList::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetSize()) return CString();
  return m_items[static_cast<size_t>(nIndex)];
}

void CRecentList::RemoveAt(int nIndex) {
  if (nIndex < 0 || nIndex >= GetSize()) return;
  m_items.erase(m_items.begin() + nIndex);
  m_items.emplace_back();
}

BOOL CRecentList::Remove(LPCSTR szPath) {
  if (!szPath || !*szPath) return FALSE;
  const CString path(szPath);
  if (path.Find("://") > 0) return FALSE;
  for (int i = 0; i < GetSize(); ++i) {
    if (!m_items[static_cast<size_t>(i)].IsEmpty() && m_items[static_cast<size_t>(i)].CompareNoCase(path) == 0) {
      RemoveAt(i);
      return TRUE;
    }
  }
  return FALSE;
}

CString CRecentList::DisplayTitle(const CString& strPath) {
  if (strPath.IsEmpty()) return CString();
  const int slash = strPath.ReverseFind('\\');
  CString name = slash >= 0 ? strPath.Mid(slash + 1) : strPath;
  const int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  return name;
}

void CRecentList::AddPath(const CString& strPath) {
  if (m_items.empty() || strPath.IsEmpty()) return;
  const CString title = DisplayTitle(strPath);
  int slot = GetSize() - 1;
  for (int i = 0; i < GetSize() - 1; ++i) {
    if (DisplayTitle(m_items[static_cast<size_t>(i)]).CompareNoCase(title) == 0) {
      slot = i;
      break;
    }
  }
  for (int i = slot; i > 0; --i) m_items[static_cast<size_t>(i)] = m_items[static_cast<size_t>(i - 1)];
  m_items[0] = strPath;
}

BOOL CRecentList::AddDocument(CgoxDoc* pDoc) {
  if (!pDoc || m_items.empty() || m_strFolder.IsEmpty() || m_strExtension.IsEmpty()) return FALSE;
  if (pDoc->IsUntitledPage()) return FALSE;
  if (pDoc->GetKind() == kSchemeModule) {
    const int id = pDoc->GetModuleId();
    if (id == 0 || (id >= 8 && id <= 16)) return FALSE;
  }
  const CString title = pDoc->GetTitle();
  // The title becomes a file name: a title that names no file or leaves the folder is refused.
  if (title.IsEmpty() || title.FindOneOf("\\/:*?\"<>|") >= 0 || title == "." || title == "..") return FALSE;
  CString reserved;
  if (reserved.LoadString(kIdsReservedTitle) && !reserved.IsEmpty() && title.CompareNoCase(reserved) == 0) return FALSE;
  const CString path = m_strFolder + "\\" + title + "." + m_strExtension;
  if (!pDoc->SaveLinkFile(path)) return FALSE;
  AddPath(path);
  PruneFolder(m_strFolder, m_strExtension, kRecentFolderLimit);
  return TRUE;
}

void CRecentList::PruneFolder(const CString& strFolder, const CString& strExtension, int nLimit) {
  struct Entry {
    CString path;
    std::uint64_t accessed;
  };
  std::vector<Entry> files;
  WIN32_FIND_DATAA data{};
  HANDLE find = ::FindFirstFileA(strFolder + "\\*." + strExtension, &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    files.push_back({strFolder + "\\" + data.cFileName, FileTimeValue(data.ftLastAccessTime)});
  } while (::FindNextFileA(find, &data));
  ::FindClose(find);
  for (int attempt = 0; attempt < 2 && static_cast<int>(files.size()) > nLimit; ++attempt) {
    auto oldest = std::min_element(files.begin(), files.end(),
                                   [](const Entry& a, const Entry& b) { return a.accessed < b.accessed; });
    ::DeleteFileA(oldest->path);
    files.erase(oldest);
  }
}

void CRecentList::BuildMenu(CXTPControl* pPlaceholder, BOOL bAppReady) {
  if (!pPlaceholder || !pPlaceholder->GetControls()) return;
  if (m_strPlaceholderCaption.IsEmpty()) m_strPlaceholderCaption = pPlaceholder->GetCaption();
  CXTPControls* controls = pPlaceholder->GetControls();
  const int at = pPlaceholder->GetIndex();
  while (at + 1 < controls->GetCount()) {
    CXTPControl* next = controls->GetAt(at + 1);
    const int id = next ? next->GetID() : 0;
    if (id < static_cast<int>(kRecentFirstCommand) || id > static_cast<int>(kRecentLastCommand)) break;
    controls->Remove(at + 1);
  }
  for (int i = 0; i < GetSize() && !m_items[static_cast<size_t>(i)].IsEmpty(); ++i) {
    CXTPControl* item = controls->Add(xtpControlButton, static_cast<int>(kRecentFirstCommand) + i, nullptr, at + i + 1, TRUE);
    if (!item) break;
    CString caption;
    caption.Format("&%d ", (i + 1) % 16);
    item->SetCaption(caption + EscapeAmpersands(DisplayTitle(m_items[static_cast<size_t>(i)])));
    item->SetFlags(item->GetFlags() | kManualUpdateFlag);
    if (i == 0 && at > 0) item->SetBeginGroup(TRUE);
    item->SetEnabled(bAppReady);
  }
  pPlaceholder->SetHideFlag(xtpHideGeneric, TRUE);
}
