/*
 * Builds the catalogue tree the organiser copies from, either out of a directory of page files or
 * out of a menu. Both fillers append to the node they are given and call themselves for
 * sub-levels, so folders come out nested as in their source. Menu leaves branch by their type into
 * symbol groups, news providers or a plain link, the last subject to the user's features. Sources
 * that cannot be read or are not available add nothing and raise no error.
 */
#include "miratholm/bookmark/CFuncCatalog.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/news/CNewsCage.h"
#include "platform/win32/pathmap.h"

namespace fs = std::filesystem;

// Copies the whole subtree, each child through its own Clone. m_pSource is copied as a pointer, so
// original and copy refer to the same menu record, which must outlive both.
std::unique_ptr<CBMNode> CFuncCatalogNode::Clone() const {
  auto copy = std::make_unique<CFuncCatalogNode>(m_nKind, m_strName);
  copy->m_strPath = m_strPath;
  copy->m_pSource = m_pSource;
  for (const auto& child : m_children) copy->m_children.push_back(child->Clone());
  return copy;
}

// The root element decides: a Page is addressed by the file's own path, a Link by the URL stored
// in it, which must not be empty. The output is cleared first, so a file that fails to load leaves
// no old URL behind.
BOOL GetDocUrlFromFile(const CString& strPath, CString& strUrl) {
  strUrl.Empty();
  CXmlDoc doc;
  if (!doc.LoadFile(strPath)) return FALSE;
  MSXML2::IXMLDOMElement root = doc.GetRoot();
  const CString name = BookmarkNodeName(root);
  if (name == "Page") {
    strUrl = BuildUrlFromScheme(kSchemePage, strPath, CString());
    return TRUE;
  }
  if (name == "Link") return ReadLinkFileUrl(root, strUrl) && !strUrl.IsEmpty();
  return FALSE;
}

namespace {

// The file-name part without its extension.
CString TitleOf(const fs::path& p) { return CString(p.stem().string().c_str()); }

// Takes the extension without its dot and ignores case: with "goxp", "Alpha.GOXP" passes, but a
// file named just ".goxp" does not, as nothing stands before the extension.
BOOL EndsWithExt(const std::string& name, const CString& strExt) {
  const std::string tail = "." + std::string((LPCSTR)strExt);
  if (name.size() <= tail.size()) return FALSE;
  return CString(name.substr(name.size() - tail.size()).c_str()).CompareNoCase(tail.c_str()) == 0;
}

void FillFromFolder(CFuncCatalogNode& parent, const fs::path& folder, const CString& strExt) {
  // With an error code the iterator does not throw: a missing or unreadable folder simply ends the
  // loop.
  std::error_code ec;
  std::vector<fs::directory_entry> folders, files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) {
      folders.push_back(*it);
    } else if (it->is_regular_file(ec)) {
      files.push_back(*it);
    }
  }
  auto byName = [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); };
  // Directory order is unspecified, so both lists are sorted by path to give the same tree every
  // time.
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  for (const auto& f : folders) {
    auto node = std::make_unique<CFuncCatalogNode>(CFuncCatalogNode::kPageFolder, TitleOf(f.path()));
    node->m_strPath = WinPathFromPosix(f.path().string()).c_str();
    FillFromFolder(*node, f.path(), strExt);
    parent.m_children.push_back(std::move(node));
  }
  for (const auto& f : files) {
    // The name is tested first, which spares parsing files of other types.
    if (!EndsWithExt(f.path().filename().string(), strExt)) continue;
    CString url;
    if (!GetDocUrlFromFile(WinPathFromPosix(f.path().string()).c_str(), url)) continue;
    parent.m_children.push_back(std::make_unique<CBMItem>(TitleOf(f.path()), GetDocHost()->CollapseMacros(url)));
  }
}

// Takes ";FUNC:<code>" off the text; FALSE when the code is not one of the features.
BOOL PassesFeature(CString& strText, const std::vector<CString>& features) {
  const int mark = strText.Find(";FUNC:");
  if (mark < 0) return TRUE;
  const CString code = strText.Mid(mark + 6);
  strText = strText.Left(mark);
  return std::find(features.begin(), features.end(), code) != features.end();
}

// Adds one link per member of the group named by strParam. For a parameter "G" and a member ID "7"
// the "%s" in the URL becomes "2,G,7". Members without an ID or name are passed over.
void AddGroupEntries(CFuncCatalogNode& parent, const CString& strUrl, const CString& strParam) {
  if (strUrl.IsEmpty() || strParam.IsEmpty() || g_pStockMgr == nullptr) return;
  CGoxSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
  int group = 0;
  if (lists == nullptr || !lists->GetGroupHandle(1, strParam, &group, 0)) return;
  CString groupName;
  lists->GetGroupName(group, groupName);
  const int count = lists->GetGroupCount(1, group);
  for (int i = 0; i < count; ++i) {
    HalpGroupInfo info{};
    if (!lists->GetGroupInfo(1, group, i, &info) || info.szID[0] == 0 || info.szName[0] == 0) continue;
    CString arg;
    arg.Format("%d,%s,%s", 2, (LPCSTR)strParam, info.szID);
    // The configuration's URL holds one "%s": the argument goes in as text, never as a format.
    CString link = strUrl;
    link.Replace("%s", arg);
    CString caption = groupName.IsEmpty() ? CString(info.szName) : groupName + " - " + info.szName;
    parent.m_children.push_back(std::make_unique<CBMItem>(caption, link));
  }
}

// The text with its first "%s" replaced by the value, taken as text and never as a format.
CString FillFirst(const CString& strFormat, const CString& strValue) {
  const int at = strFormat.Find("%s");
  return at < 0 ? strFormat : strFormat.Left(at) + strValue + strFormat.Mid(at + 2);
}

CString LoadText(UINT nId) {
  CString text;
  text.LoadString(nId);
  return text;
}

// A news function: the all-news entry and, unless the news service has exactly one provider,
// a news folder holding it and one entry per provider.
void AddNewsEntries(CFuncCatalogNode& parent, const CString& strUrl, const CMenuItemRecord* pSource) {
  const CString caption = LoadText(43693), allName = LoadText(43692), allCode = LoadText(43696);
  // LoadText gives an empty text for a missing string; without all three no usable entry could be
  // built.
  if (caption.IsEmpty() || allName.IsEmpty() || allCode.IsEmpty()) return;
  CStockMgr* stocks = CStockMgr::Get();
  CNewsSourceList sources;
  if (stocks == nullptr || !stocks->FillNewsList(&sources)) return;
  auto all = std::make_unique<CBMItem>(FillFirst(caption, allName), FillFirst(strUrl, allCode));
  if (sources.GetProviderCount() == 1) {
    parent.m_children.push_back(std::move(all));
    return;
  }
  // Also reached with no providers at all, in which case the folder holds the all-news entry
  // alone.
  auto folder = std::make_unique<CFuncCatalogNode>(CFuncCatalogNode::kNewsFolder, LoadText(36012));
  folder->m_pSource = pSource;
  folder->m_children.push_back(std::move(all));
  for (int i = 0; i < sources.GetProviderCount(); ++i) {
    NEWS_PROVIDER record{};
    if (!sources.GetProvider(i, &record)) continue;
    // The fields are fixed-size arrays read as C strings below, so a terminator is forced into the
    // last place.
    record.szID[sizeof record.szID - 1] = 0;
    record.szName[sizeof record.szName - 1] = 0;
    folder->m_children.push_back(
        std::make_unique<CBMItem>(FillFirst(caption, record.szName), FillFirst(strUrl, record.szID)));
  }
  parent.m_children.push_back(std::move(folder));
}

}  // namespace

void FillCatalogFromPageFolder(CFuncCatalogNode& parent, const CString& strFolder, const CString& strExt) {
  if (strFolder.IsEmpty() || strExt.IsEmpty()) return;
  FillFromFolder(parent, fs::path(PosixPathFromWin(strFolder)), strExt);
}

// A record without children is a leaf and needs a Desc attribute, even an empty one, and a link. A
// record with children becomes a folder; when its feature is missing, the recursion is never
// entered and its contents are left out too.
void FillCatalogFromMenu(CFuncCatalogNode& parent, const CMenuItemRecord& menu, const std::vector<CString>& features) {
  for (int i = 0; i < menu.GetChildCount(); ++i) {
    const CMenuItemRecord* child = menu.GetChild(i);
    if (child == nullptr) continue;
    if (child->GetChildCount() == 0) {
      CString desc, url, text;
      if (!child->GetDesc(desc) || !child->GetUrl(url) || url.IsEmpty()) continue;
      child->GetText(text);
      const CString caption = desc.IsEmpty() ? text : desc;
      int extType = 0;
      child->GetExtType(&extType);
      CString param;
      child->GetExtParam(param);
      if (extType == 1) {
        AddGroupEntries(parent, url, param);
      } else if (extType == 2) {
        AddNewsEntries(parent, url, child);
      } else if (PassesFeature(url, features) && !caption.IsEmpty()) {
        parent.m_children.push_back(std::make_unique<CBMItem>(caption, url));
      }
    } else {
      CString text;
      if (!child->GetText(text)) continue;
      if (!PassesFeature(text, features)) continue;
      auto node = std::make_unique<CFuncCatalogNode>(CFuncCatalogNode::kMenuFolder, text);
      // Points into the caller's menu, which must therefore live as long as the catalogue does.
      node->m_pSource = child;
      FillCatalogFromMenu(*node, *child, features);
      parent.m_children.push_back(std::move(node));
    }
  }
}

// Splits the user's "Features" value at semicolons; no value gives an empty list.
std::vector<CString> GetUserFeatures() {
  std::vector<CString> out;
  char buf[1024] = "";
  if (!VornGetUserExtraValue("", "Features", buf, sizeof buf)) return out;
  buf[sizeof buf - 1] = 0;
  CString all(buf);
  int start = 0;
  // The pass with start equal to the length finds nothing and ends the loop. "ABC;" gives "ABC",
  // then start and end are both 4, nothing is added and start becomes 5.
  while (start <= all.GetLength()) {
    int end = all.Find(';', start);
    if (end < 0) end = all.GetLength();
    // Skips empty parts: "ABC;;VIP" gives two codes.
    if (end > start) out.push_back(all.Mid(start, end - start));
    start = end + 1;
  }
  return out;
}
