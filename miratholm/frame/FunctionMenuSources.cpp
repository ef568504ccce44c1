// The function menus' entries that stand for lists: the members of a symbol-list group of the
// stock manager (ExtType 1) and the news providers of the news source (ExtType 2). The entry's
// URL is the pattern of each item's URL; its "%s" takes the item's text, and the pattern is never
// used as a format.
#include <algorithm>
#include <string>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/FunctionMenus.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "platform/mfc/CString.h"

namespace {

constexpr int kExtGroupMembers = 1;
constexpr UINT kIdsNewsMenu = 36012, kIdsAllNews = 43692, kIdsNewsDesc = 43693, kIdsAllNewsCode = 43696;

std::string Fill(const std::string& pattern, const std::string& value) {
  std::string out = pattern;
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

std::string ResText(UINT id) {
  CString text;
  text.LoadString(id);
  return text.GetString();
}

// A fixed text field of a record, cut at its size when it lacks its NUL.
template <size_t N>
std::string Field(const char (&text)[N]) {
  size_t n = 0;
  while (n < N && text[n] != 0) ++n;
  return std::string(text, n);
}

bool AppendItem(CCmdIdPool& pool, HMENU menu, const std::string& url, const std::string& caption,
                const std::string& desc) {
  const UINT id = pool.Add(url.c_str(), caption.c_str(), desc.c_str());
  if (id == 0) return false;  // a full pool leaves the item out
  return ::AppendMenuA(menu, MF_STRING, id, CFunctionMenus::MenuCaption(caption).c_str()) != FALSE;
}

}  // namespace

void CFunctionMenus::AddGroupKey(int kind, const std::string& code) {
  std::string key = std::to_string(kind) + "," + code;
  if (!IsGroupKeyUsed(kind, code)) m_groupKeys.push_back(std::move(key));
}

bool CFunctionMenus::IsGroupKeyUsed(int kind, const std::string& code) const {
  const std::string key = std::to_string(kind) + "," + code;
  return std::find(m_groupKeys.begin(), m_groupKeys.end(), key) != m_groupKeys.end();
}

bool CFunctionMenus::BuildExtItems(CCmdIdPool& pool, int extType, const std::string& url, const std::string& param,
                                   HMENU menu) {
  if (extType == kExtGroupMembers) {
    if (param.empty()) return false;
    // Kept even when the group is missing now: a group made later rebuilds the menus.
    AddGroupKey(1, param);
    CGoxSymbolListMgr* lists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    int group = 0;
    if (lists == nullptr || !lists->GetGroupHandle(1, param.c_str(), &group, 0)) return false;
    CString groupName;
    lists->GetGroupName(group, groupName);
    bool any = false;
    const int count = lists->GetGroupCount(1, group);
    for (int i = 0; i < count; ++i) {
      HalpGroupInfo info{};
      if (!lists->GetGroupInfo(1, group, i, &info)) continue;
      const std::string code = Field(info.szID), title = Field(info.szName);
      if (code.empty() || title.empty()) continue;
      const std::string desc = groupName.IsEmpty() ? title : std::string(groupName.GetString()) + " - " + title;
      if (AppendItem(pool, menu, Fill(url, "2," + param + "," + code), title, desc)) any = true;
    }
    return any;
  }
  const std::string descFormat = ResText(kIdsNewsDesc), all = ResText(kIdsAllNews), allCode = ResText(kIdsAllNewsCode);
  if (descFormat.empty() || all.empty() || allCode.empty()) return false;
  CNewsSourceRecords sources;
  sources.Refresh();
  // The news providers' map lists the same providers by the same pattern.
  GetUserMenuConfig().SetNewsProviderPattern(url.c_str());
  if (sources.GetProviderCount() == 1) {
    AppendItem(pool, menu, Fill(url, allCode), all, Fill(descFormat, all));
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    return true;
  }
  HMENU popup = ::CreatePopupMenu();
  AppendItem(pool, popup, Fill(url, allCode), all, Fill(descFormat, all));
  for (int i = 0; i < sources.GetProviderCount(); ++i) {
    NewsProviderRecord record{};
    if (!sources.GetProvider(i, &record)) continue;
    const std::string name = Field(record.name);
    AppendItem(pool, popup, Fill(url, Field(record.id)), name, Fill(descFormat, name));
  }
  ::AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), MenuCaption(ResText(kIdsNewsMenu)).c_str());
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  return true;
}
