/*
 * Reads pane layouts from disk or from the resource store and turns them into previews or a
 * one-page document. FileText loads either source whole and ReadLayoutText parses it, so both
 * accept the same format. The preview and choice functions read into a local CPageArea, and the
 * caller's model changes only after the layout has been accepted.
 */
#include "miratholm/layout/LayoutFiles.h"

#include <sys/stat.h>

#include <string>

#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/pathmap.h"
#include "platform/xml/msxml.h"

namespace {

// Extends the path one segment at a time because mkdir makes a single level: "System/Layout"
// creates System under the root, then Layout inside it. A folder that already exists just makes
// mkdir fail, and the walk goes on.
CString Folder(const char* sub) {
  std::string path = GetDataRoot();
  std::string rest = sub;
  for (size_t at = 0; at <= rest.size();) {
    const size_t slash = rest.find('/', at);
    path += "/" + rest.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    ::mkdir(path.c_str(), 0700);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return CString(WinPathFromPosix(path).c_str());
}

CString Extension(UINT id, const char* fallback) {
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) text = fallback;
  text.TrimLeft('.');
  return text;
}

// The layout element of a container text (anything before the first '<' is a title line).
BOOL ReadLayoutText(CString text, CPageArea& area) {
  const int start = text.Find('<');
  if (start < 0) return FALSE;
  text = text.Mid(start);
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument);
  if (!doc.loadXML(text)) return FALSE;
  MSXML2::IXMLDOMElement root = doc.GetdocumentElement();
  if (!root || root.GetnodeName() != "Layout") return FALSE;
  CXmlAttrSet* set = CXmlAttrSet::Create(root, false);
  if (set == nullptr) return FALSE;
  // Loading into a local area leaves the caller's area untouched when the layout turns out
  // invalid.
  CPageArea read;
  const BOOL ok = read.Load(set) && read.IsValid();
  // Released before ok is tested, so the failure path frees the set too.
  set->Release();
  if (!ok) return FALSE;
  area.SetExtent(read.GetExtent().cx, read.GetExtent().cy);
  area.SetPaneCount(read.GetPaneCount());
  for (int i = 0; i < read.GetPaneCount(); ++i) area.SetPaneRect(i, read.GetPaneRect(i));
  return TRUE;
}

CString FileText(CFile& file) {
  const UINT len = static_cast<UINT>(file.GetLength());
  CString text;
  // A length of 0 or above 4194304 (4 MiB) yields empty text, which ReadLayoutText rejects for
  // lack of a '<'.
  if (len == 0 || len > (1u << 22)) return text;
  file.SeekToBegin();
  char* buf = text.GetBuffer(static_cast<int>(len));
  const UINT got = file.Read(buf, len);
  // Sets the length to the bytes actually read, so a short read leaves no stray buffer contents in
  // the text.
  text.ReleaseBuffer(static_cast<int>(got));
  return text;
}

}  // namespace

CString GetUserPageFolder() { return UserSubFolder("Page"); }
CString GetUserLayoutFolder() { return UserSubFolder("Layout"); }
CString GetUserFavoriteFolder() { return UserSubFolder("Favorite"); }
CString GetUserRecentFolder() { return UserSubFolder("Recent"); }
CString GetSystemLayoutFolder() { return Folder("System/Layout"); }

CString GetPageExtension() { return Extension(36031, "goxp"); }
CString GetLinkExtension() { return Extension(36032, "goxl"); }
CString GetLayoutExtension() { return Extension(36033, "goxy"); }

BOOL ReadLayoutFile(const CString& path, CPageArea& area) {
  if (path.IsEmpty()) return FALSE;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  return ReadLayoutText(FileText(file), area);
}

BOOL ReadLayoutFromStore(const CString& name, CPageArea& area) {
  if (name.IsEmpty()) return FALSE;
  CMemFile mem(1024);
  if (!goxRcLoadFile(name, &mem)) return FALSE;
  return ReadLayoutText(FileText(mem), area);
}

BOOL DrawLayoutPreviewFromFile(const CString& path, HDC dc, const RECT& rect) {
  CPageArea area;
  // The && skips drawing when the read fails.
  return ReadLayoutFile(path, area) && area.DrawPreview(dc, rect);
}

BOOL DrawLayoutPreviewFromStore(const CString& name, HDC dc, const RECT& rect) {
  CPageArea area;
  return ReadLayoutFromStore(name, area) && area.DrawPreview(dc, rect);
}

BOOL BuildPageFromLayout(const CPageArea& area, CPageDocData& model) {
  if (area.IsEmpty() || area.GetPaneCount() < 1) return FALSE;
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->ResetInitFlags();
  // Clearing comes before the push, so the new page ends up as the only one and PageNo matches the
  // page count.
  model.Clear(TRUE);
  model.pages.push_back(page);
  model.PageNo = 1;
  model.Active = 0;
  return TRUE;
}

BOOL BuildPageFromChoice(const CString& result, BOOL systemLayout, CPageDocData& model) {
  CPageArea area;
  // "Blank" is tested first, so it never reaches the store or the disk, whatever systemLayout
  // says.
  if (result == "Blank") area.SetExtent(1000, 1000);
  else if (!(systemLayout ? ReadLayoutFromStore(result, area) : ReadLayoutFile(result, area))) return FALSE;
  return BuildPageFromLayout(area, model);
}
