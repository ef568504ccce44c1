#include "miratholm/frame/SymbolSearch.h"

#include <strings.h>

#include <algorithm>
#include <memory>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/frame/MainFrame.h"

namespace {

std::string UpperAscii(std::string s) {
  // Only ASCII letters change: trail bytes of double-byte characters stay as they are.
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      s[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return s;
}

}  // namespace

std::string CSymbolSearcher::FilterKey(const std::string& text) {
  std::string key = UpperAscii(text);
  key.erase(std::remove(key.begin(), key.end(), '.'), key.end());
  return key;
}

std::string CSymbolSearcher::MatchText(const std::string& id, const std::string& name) {
  std::string m = id;
  m.erase(std::remove(m.begin(), m.end(), '.'), m.end());
  return m + name;
}

std::vector<std::string> CSymbolSearcher::SortHistory(
    const std::vector<std::pair<std::string, std::string>>& entries, const std::string& text) {
  const std::string key = FilterKey(text);
  struct Hit {
    std::string id, match;
    size_t pos;
  };
  std::vector<Hit> hits;
  for (const auto& [id, name] : entries) {
    if (id.empty()) continue;
    std::string match = MatchText(id, name);
    if (!text.empty() && UpperAscii(match).find(key) == std::string::npos) continue;
    const size_t pos = match.find(text);
    hits.push_back(Hit{id, std::move(match), pos});
  }
  // npos + 1 wraps to 0: a match text without the typed text sorts first.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.pos != b.pos) return a.pos + 1 < b.pos + 1;
    return strcasecmp(a.match.c_str(), b.match.c_str()) < 0;
  });
  std::vector<std::string> out;
  for (Hit& h : hits) out.push_back(std::move(h.id));
  return out;
}

std::vector<std::string> CSymbolSearcher::FilterAndSort(const SymbolInfo* records, int count, const std::string& text) {
  std::vector<std::string> out;
  if (!records) return out;
  const std::string key = FilterKey(text);
  struct Hit {
    std::string id, match;
    long pos;
  };
  std::vector<Hit> hits;
  for (int i = 0; i < count; ++i) {
    std::string id(records[i].szSymbol, strnlen(records[i].szSymbol, sizeof records[i].szSymbol));
    std::string name(records[i].szName, strnlen(records[i].szName, sizeof records[i].szName));
    std::string match = UpperAscii(MatchText(id, name));
    size_t p = match.find(key);
    if (p == std::string::npos) continue;
    hits.push_back(Hit{id, match, static_cast<long>(p)});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.pos != b.pos) return a.pos < b.pos;
    return strcasecmp(a.match.c_str(), b.match.c_str()) < 0;
  });
  out.reserve(hits.size());
  for (Hit& h : hits) out.push_back(std::move(h.id));
  return out;
}

std::vector<std::string> CSymbolSearcher::Search(const std::string& text, int limit, const std::vector<int>& order) {
  std::vector<std::string> ids;
  if (text.empty() || text[0] == '.') return ids;  // exchange-side identifiers are not looked up
  SymbolInfo* recs = nullptr;
  int count = 0;
  // Per exchange the limit holds for each exchange's share, so every match is fetched then.
  if (!HalpFindSymbol(text.c_str(), &recs, &count, 0, 0, limit > 0 && order.empty() ? limit : -1) || !recs)
    return ids;
  std::unique_ptr<SymbolInfo[]> owned(recs);
  if (order.empty()) return FilterAndSort(recs, count, text);
  std::vector<SymbolInfo> share;
  for (int exchange : order) {
    share.clear();
    int taken = 0;
    for (int i = 0; i < count; ++i) {
      if (recs[i].nExchID != exchange) continue;
      if (limit > 0 && taken == limit) break;
      share.push_back(recs[i]);
      ++taken;
    }
    std::vector<std::string> found = FilterAndSort(share.data(), static_cast<int>(share.size()), text);
    ids.insert(ids.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    if (limit > 0 && static_cast<int>(ids.size()) >= limit) break;
  }
  return ids;
}

void CSymbolSearcher::LoadDefExchOrder(std::vector<int> order) {
  std::lock_guard<std::mutex> lk(m_lock);
  m_order = std::move(order);
}

std::vector<int> CSymbolSearcher::GetDefExchOrder() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_order;
}

CSymbolSearcher::CSymbolSearcher() : m_worker([this] { WorkerLoop(); }) {}

CSymbolSearcher::~CSymbolSearcher() {
  {
    std::lock_guard<std::mutex> lk(m_lock);
    m_stop = true;
    m_jobs.clear();
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

BOOL CSymbolSearcher::StartSearch(HWND owner, const std::string& text) {
  if (!owner) return FALSE;
  {
    std::lock_guard<std::mutex> lk(m_lock);
    m_jobs.push_back(Job{owner, text});
  }
  m_wake.notify_one();
  return TRUE;
}

void CSymbolSearcher::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lk(m_lock);
      m_wake.wait(lk, [this] { return m_stop || !m_jobs.empty(); });
      if (m_stop) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    auto result = std::make_unique<CSymbolSearchResult>();
    result->text = job.text;
    result->ids = Search(job.text, kLimit, GetDefExchOrder());
    // A window that went away does not take the result: it is freed here.
    if (PostMessageA(job.owner, kMsgSymbolSearchDone, reinterpret_cast<WPARAM>(result.get()), 0)) result.release();
  }
}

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
  return CSymbolSearcher::SortHistory(entries, text);
}

// ---- The symbol combo ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSymbolComboBoxList, CXTPControlComboBoxList)

int CSymbolComboBoxList::FirstDropRows(int nRecent, int nDropDownRows) {
  return nRecent > nDropDownRows ? nDropDownRows : std::max(nRecent, 10);
}

UINT CSymbolComboBoxList::Popup(int x, int y, UINT nFlags, CWnd* pOwner) {
  CXTPControlComboBox* control = GetControlComboBox();
  if (!control || !CXTPControlComboBoxList::Popup(x, y, nFlags, pOwner) || !GetSafeHwnd()) return FALSE;
  if (m_nHeight <= 0) {
    int recent = 0;
    if (CSymbolMRUList* list = GetRecentSymbols() ? GetRecentSymbols()->GetList() : nullptr)
      for (int i = 0; i < list->GetSize(); ++i)
        if (!(*list)[i].IsEmpty()) ++recent;
    m_nHeight = FirstDropRows(recent, control->GetDropDownItemCount()) * GetItemHeight() + 4;
  }
  CRect rc;
  GetWindowRect(&rc);
  SetWindowPos(nullptr, 0, 0, rc.Width(), m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return IsTrackingMode();
}

LRESULT CSymbolComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IME_STARTCOMPOSITION) m_bComposing = TRUE;
  else if (message == WM_IME_ENDCOMPOSITION || message == WM_KILLFOCUS) m_bComposing = FALSE;
  return CXTPControlComboBoxEditCtrl::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNCREATE(CSymbolComboBox, CXTPControlComboBox)

BOOL CSymbolComboBox::IsComposing() const {
  auto* edit = dynamic_cast<CSymbolComboEdit*>(GetEditCtrl());
  return edit && edit->IsComposing();
}

CSymbolComboBox::CSymbolComboBox() {
  SetDropDownListStyle(FALSE);
  SetCommandBar(new CSymbolComboBoxList);
}

void CSymbolComboBox::OnClick(BOOL bKeyboard, CPoint pt) {
  // A drop-down by mouse or key searches the text first; the results fill the dropped list.
  if (!bKeyboard && !IsCustomizeMode() && GetEnabled() && !GetDroppedState() && m_onSearch) m_onSearch(GetEditText());
  CXTPControlComboBox::OnClick(bKeyboard, pt);
}

int CSymbolComboBox::OnHookKeyDown(UINT nChar, LPARAM) {
  if ((nChar == VK_UP || nChar == VK_DOWN) && ::GetKeyState(VK_MENU) >= 0) {
    OnClick(FALSE);
    return 1;
  }
  return 0;
}

void CSymbolComboBox::OnEditChanged() {
  // The text of the selected row: the change came from moving through the list.
  const int sel = GetCurSel();
  if (sel >= 0 && GetLBText(sel) == GetEditText()) return;
  if (GetSysParam().m_nRemRecentSymbol && !GetDroppedState()) ShowDropDown(TRUE);
}

void CSymbolComboBox::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControlComboBox::Copy(pControl, bRecursive);
  if (auto* other = dynamic_cast<CSymbolComboBox*>(pControl)) m_onSearch = other->m_onSearch;
}
