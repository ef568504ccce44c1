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
  if (!m_searcher || !m_hWnd) return FALSE;
  m_strLastSearched = text;
  // The recent symbols for the text show at once; the search's results join them when they
  // come (without recent ones the list keeps its rows until then).
  if (std::vector<std::string> rows = HistoryRows(text); !rows.empty()) FillSymbolCombo(rows, text);
  m_searcher->LoadDefExchOrder(BuildExchangeOrder());
  return m_searcher->StartSearch(m_hWnd, text);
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

LRESULT CMainFrame::OnSearchDone(WPARAM wParam, LPARAM) {
  std::unique_ptr<CSymbolSearchResult> result(reinterpret_cast<CSymbolSearchResult*>(wParam));
  if (!result) return 0;
  // A result for a text the user has typed past changes nothing.
  if (strcasecmp(result->text.c_str(), m_strLastSearched.c_str()) != 0) return 1;
  // The recent symbols for the text first, a "-" row, then the results.
  std::vector<std::string> rows = HistoryRows(result->text);
  // Nothing found: the list kept the earlier text's rows while the search ran; now it shows the
  // recent symbols for this text alone (none: empty), never rows the text does not match.
  if (result->ids.empty()) {
    FillSymbolCombo(rows, result->text);
    return 1;
  }
  if (auto* combo = dynamic_cast<CLuskSymbolComboBox*>(GetSymbolCombo())) combo->ShowResults(result->text.c_str(), result->ids);
  return 1;
}
