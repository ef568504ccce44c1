// The main frame's side of the typed-code search: a search started for the symbol box's text in
// the user's exchange order, and the box's list filled with the recent symbols and the results.
#include <strings.h>

#include <algorithm>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/frame/MainFrame.h"

// The recent symbols with the stock manager's names (their match texts hold the names).
std::vector<std::string> CMainFrame::HistoryRows(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (CSymbolMRUList* list = GetRecentSymbols()->GetList()) {
    for (int i = 0; i < list->GetSize(); ++i) {
      const CString& id = (*list)[i];
      CString name;
      if (!id.IsEmpty() && g_pStockMgr != nullptr) g_pStockMgr->LookUpSymbolGetString(2, id, CString(), name);
      entries.emplace_back(id.GetString(), name.GetString());
    }
  }
  CStringArray kept, sorted;
  for (const std::string& id : CSymbolSearcher::FilterHistory(entries, text)) kept.Add(id.c_str());
  std::vector<std::string> rows;
  if (!SortSymbolsByMatch(kept, sorted, CString(text.c_str()))) return rows;
  for (int i = 0; i < sorted.GetSize(); ++i) rows.emplace_back(sorted[i].GetString());
  return rows;
}

std::vector<int> CMainFrame::BuildExchangeOrder() {
  CUIntArray ids;
  GetSysParam().GetUserDefExch(ids);
  std::vector<int> order;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) order.push_back(static_cast<int>(ids[i]));
  // Without the user's own choice: the login's default exchanges, then its other exchanges.
  const auto appendLoginItem = [&order](int item) {
    char buffer[1024] = {};
    if (!VornGetUserInfo(item, buffer, sizeof buffer - 1, "")) return;
    CUIntArray listed;
    SplitStringToUInts(CString(buffer), &listed, ',');
    for (INT_PTR i = 0; i < listed.GetSize(); ++i) {
      const int id = static_cast<int>(listed[i]);
      if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    }
  };
  if (order.empty()) appendLoginItem(6);
  appendLoginItem(0);
  return order;
}

BOOL CMainFrame::StartSymbolSearch(const std::string& text) {
  auto* combo = dynamic_cast<CLuskSymbolComboBox*>(GetSymbolCombo());
  CLuskSymbolComboEdit* edit = combo ? combo->GetSearchEdit() : nullptr;
  return edit != nullptr && edit->StartSearch(text.c_str());
}

std::string CMainFrame::GetLastSearchedText() const {
  auto* combo = dynamic_cast<CLuskSymbolComboBox*>(GetSymbolCombo());
  CLuskSymbolComboEdit* edit = combo ? combo->GetSearchEdit() : nullptr;
  return edit ? std::string(edit->GetLastSearchedText().GetString()) : std::string();
}

void CMainFrame::FillSymbolCombo(const std::vector<std::string>& rows, const std::string& text) {
  if (auto* combo = dynamic_cast<CLuskSymbolComboBox*>(GetSymbolCombo())) combo->SetRows(rows, text.c_str());
}

std::vector<std::string> CMainFrame::ResultRows(const std::vector<std::string>& ids) {
  std::vector<std::string> rows;
  for (const std::string& id : ids) {
    if (rows.size() == 50) {
      rows.push_back(">");
      break;
    }
    rows.push_back(id);
  }
  return rows;
}
