#include "miratholm/panes/modes/CSectorPaneWnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/layout/settings/sheets/sector/CSectorModePropertySheet.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColTitle = 22, kColFlat = 27, kColUp = 28, kColDown = 29;
constexpr int kColHeader = 41, kColSelect = 22;
constexpr long kMissing = static_cast<long>(static_cast<int32_t>(0x80000000u));
constexpr UINT kCmdSubFirst = 9501, kCmdSubLast = 9700;
constexpr int kMoneyFlowInfo = 26;
constexpr UINT kStrChartKinds = 40311;  // the tab captions of the chart kinds
constexpr int kTabsHeight = 18;

// The grid's columns: name, then the eight fields the settings switch.
const int kFields[CSectorModeData::kFields] = {SF_PRICE, SF_CHANGE, SF_CHANGEPCT, SF_VOLUME,
                                               SF_TOTALVOL, SF_BID, SF_ASK, SF_HIGH};
const char* const kTitles[CSectorModeData::kFields] = {"成交", "漲跌", "幅度", "單量", "總量", "買進", "賣出", "最高"};

CMemDCCache& Cache() {
  static CMemDCCache cache;
  return cache;
}

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

}  // namespace

std::vector<std::vector<std::string>> SectorCatalogue::TableRows() const {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& g : groups) {
    const auto it = subsOf.find(g);
    const std::string gname = groupName.count(g) ? groupName.at(g) : g;
    if (it == subsOf.end() || it->second.empty()) {
      rows.push_back({gname, g, "0", "", ""});
      continue;
    }
    for (const std::string& key : it->second)
      rows.push_back({gname, g, "1", subName.count(key) ? subName.at(key) : key, key.substr(key.find(',') + 1)});
  }
  return rows;
}

SectorCatalogue ReadSectorCatalogue() {
  SectorCatalogue cat;
  // The money-flow records: group name, group code, sub-group marker, sub-group name and code,
  // ..., member symbol, member name.
  if (CPtrArray* rows = CStockKey::GetInfoArray(kMoneyFlowInfo)) {
    for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
      const auto* r = static_cast<const CStringArray*>(rows->GetAt(i));
      if (r == nullptr || r->GetSize() <= 5) continue;
      const std::string group = (*r)[1].GetString();
      const bool hasSub = (*r)[2] != "0";
      const std::string key = group + "," + (hasSub ? (*r)[4].GetString() : "");
      if (cat.groupName.emplace(group, (*r)[0].GetString()).second) cat.groups.push_back(group);
      auto& subs = cat.subsOf[group];
      if (std::find(subs.begin(), subs.end(), key) == subs.end()) {
        subs.push_back(key);
        cat.subName[key] = hasSub ? (*r)[3].GetString() : "";
      }
      cat.membersOf[key].emplace_back((*r)[r->GetSize() - 2].GetString());
    }
  }
  if (!cat.Empty()) return cat;
  // The quote service's own groups of symbols stand in for a service without money-flow records.
  CStockMgr* mgr = CStockMgr::Get();
  CGoxSymbolListMgr* lists = mgr ? mgr->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) return cat;
  const int n = lists->GetGroupCount(1, 0);
  for (int i = 0; i < n; ++i) {
    HalpGroupInfo g{};
    if (!lists->GetGroupInfo(1, 0, i, &g)) continue;
    const std::string group = g.szID;
    int hGroup = 0;
    if (!lists->GetGroupHandle(1, group.c_str(), &hGroup, 0)) continue;
    cat.groups.push_back(group);
    cat.groupName[group] = g.szName;
    const int subs = lists->GetGroupCount(1, hGroup);
    for (int j = 0; j < subs; ++j) {
      HalpGroupInfo s{};
      if (!lists->GetGroupInfo(1, hGroup, j, &s)) continue;
      const std::string key = group + "," + s.szID;
      int hSub = 0;
      if (!lists->GetGroupHandle(1, key.c_str(), &hSub, 0)) continue;
      cat.subsOf[group].push_back(key);
      cat.subName[key] = s.szName;
      std::vector<std::string>& members = cat.membersOf[key];
      for (int k = 0; k < lists->GetGroupSymbolCount(hSub); ++k) {
        SymbolInfo info{};
        if (lists->GetGroupSymbolInfo(hSub, k, &info) && info.szSymbol[0]) members.emplace_back(info.szSymbol);
      }
    }
  }
  return cat;
}

void RegisterSectorPaneMode() {
  SetPaneWndClass(CSectorPaneWnd::kMode, RUNTIME_CLASS(CSectorPaneWnd));
  SetModeDataClass(CSectorPaneWnd::kMode, RUNTIME_CLASS(CSectorModeData));
}

IMPLEMENT_DYNCREATE(CSectorPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CSectorPaneWnd, CModePaneBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(kCmdSubFirst, kCmdSubLast, OnSubGroup)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
END_MESSAGE_MAP()

CSectorPaneWnd::CSectorPaneWnd() : CModePaneBase(kMode), m_pool(0) {}

CSectorPaneWnd::~CSectorPaneWnd() = default;

CSectorModeData* CSectorPaneWnd::GetSectorSettings() { return dynamic_cast<CSectorModeData*>(GetPaneSettings()); }

CMemDCCache* CSectorPaneWnd::MemDCCache() { return &Cache(); }

void CSectorPaneWnd::OnDestroy() {
  KillTimer(kCycleTimer);
  if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
  m_hList = 0;
  m_pool.ClearPoolStockKey();
  CModePaneBase::OnDestroy();
}

CStockKey* CSectorPaneWnd::MemberKey(int row) const {
  if (row < 0 || row >= static_cast<int>(m_members.size())) return nullptr;
  return m_pool.GetPoolStockKey(m_members[static_cast<size_t>(row)].c_str());
}

BOOL CSectorPaneWnd::BuildMemberList() {
  m_members.clear();
  m_order.clear();
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || m_catalogue.Empty()) return FALSE;
  std::string group = md->GetGroupIdx().GetString();
  std::string sub = md->GetGroupSubIdx().GetString();
  const auto known = [&](const std::string& key) { return m_catalogue.membersOf.count(key) != 0; };
  if (sub.empty() || !known(sub)) {
    if (group.empty() || !m_catalogue.subsOf.count(group)) group = m_catalogue.groups.front();
    const auto& subs = m_catalogue.subsOf[group];
    if (subs.empty()) return FALSE;
    sub = subs.front();
    md->SetGroupIdx(CString(group.c_str()));
    md->SetGroupSubIdx(CString(sub.c_str()));
  }
  group = sub.substr(0, sub.find(','));
  m_title = CString(m_catalogue.groupName[group].c_str()) + " " + CString(m_catalogue.subName[sub].c_str());
  std::string csv;
  for (const std::string& s : m_catalogue.membersOf[sub]) csv += (csv.empty() ? "" : ",") + s;
  if (!csv.empty()) {
    if (m_hList == 0) m_hList = m_pool.AddQuoteListWithData(csv.c_str(), 1, 0, 1);
    else m_pool.UpdateQuoteListWithData(m_hList, csv.c_str(), 1, 0);
  }
  for (const std::string& s : m_catalogue.membersOf[sub]) {
    CStockKey* key = m_pool.GetPoolStockKey(s.c_str());
    if (key == nullptr) key = m_pool.AddPoolStockKey(s.c_str());
    // Members the quote service does not know are dropped.
    if (key == nullptr) continue;
    key->UpdateQuote();
    m_members.push_back(s);
  }
  m_top = 0;
  m_selected = m_members.empty() ? -1 : 0;
  Resort();
  if (m_hWnd) Invalidate(FALSE);
  return !m_members.empty();
}

double CSectorPaneWnd::SortValue(int row, int column) {
  CStockKey* key = MemberKey(row);
  if (key == nullptr || column < 0 || column >= CSectorModeData::kFields) return -1e300;
  const long v = key->GetField(kFields[column]);
  return v == kMissing ? -1e300 : static_cast<double>(v);
}

void CSectorPaneWnd::Resort() {
  m_order.resize(m_members.size());
  for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = static_cast<int>(i);
  if (m_sortType == 0 || m_sortColumn < 0) return;
  std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
    const double x = SortValue(a, m_sortColumn), y = SortValue(b, m_sortColumn);
    return m_sortType == 1 ? x > y : x < y;
  });
}

void CSectorPaneWnd::SortBy(int column) {
  // A click on the sorted column turns descending into ascending, ascending into unsorted.
  if (column == m_sortColumn) m_sortType = (m_sortType + 1) % 3;
  else m_sortColumn = column, m_sortType = 1;
  Resort();
  Invalidate(FALSE);
  MarkModified(1);
}

void CSectorPaneWnd::StepSubGroup(int step) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || m_catalogue.Empty()) return;
  std::vector<std::string> all;
  for (const std::string& g : m_catalogue.groups)
    for (const std::string& s : m_catalogue.subsOf[g]) all.push_back(s);
  if (all.empty()) return;
  const std::string cur = md->GetGroupSubIdx().GetString();
  auto it = std::find(all.begin(), all.end(), cur);
  const int at = it == all.end() ? 0 : static_cast<int>(it - all.begin());
  const int n = static_cast<int>(all.size());
  const std::string& next = all[static_cast<size_t>(((at + step) % n + n) % n)];
  md->SetGroupSubIdx(CString(next.c_str()));
  md->SetGroupIdx(CString(next.substr(0, next.find(',')).c_str()));
  BuildMemberList();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  MarkModified(1);
}

void CSectorPaneWnd::RestartCycle() {
  CSectorModeData* md = GetSectorSettings();
  if (!m_hWnd || md == nullptr) return;
  if (md->GetCycleMode()) SetTimer(kCycleTimer, static_cast<UINT>(std::clamp(md->GetCycleSec(), 3, 600)) * 1000, nullptr);
  else KillTimer(kCycleTimer);
  // The kinds' rotation runs always; its handler asks the setting.
  SetTimer(kRotateTimer, static_cast<UINT>(std::clamp(md->GetChartCycleTime(), 1, 3600)) * 1000, nullptr);
  if (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() != ChartKind() - 1) m_tabs.SetCurSel(ChartKind() - 1);
  LayoutTabs();
}

void CSectorPaneWnd::OnTimer(UINT_PTR id) {
  if (id == kCycleTimer) {
    StepSubGroup(1);
    return;
  }
  CSectorModeData* md = GetSectorSettings();
  if (id == kRotateTimer) {
    if (md != nullptr && md->GetChartRotate() && !IsMenuOpen()) SelectChartKind(ChartKind() % kChartKinds + 1, FALSE);
    return;
  }
  CModePaneBase::OnTimer(id);
}

int CSectorPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CModePaneBase::OnCreate(cs) == -1) return -1;
  if (m_tabs.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kTabsId)) {
    for (int i = 0; i < kChartKinds; ++i) {
      CString caption;
      if (!caption.LoadString(kStrChartKinds + static_cast<UINT>(i))) caption.Format("%d", i + 1);
      m_tabs.InsertTab(i, caption);
    }
    m_tabs.SetTabBitmap(2);
    m_tabs.SetShowRotationBtn(FALSE);
  }
  return 0;
}

void CSectorPaneWnd::OnSize(UINT type, int cx, int cy) {
  CModePaneBase::OnSize(type, cx, cy);
  LayoutTabs();
}

CRect CSectorPaneWnd::TabsRect() {
  CSectorModeData* md = GetSectorSettings();
  CRect client;
  if (!m_hWnd || md == nullptr || !md->GetShowChart() || !md->GetShowTab()) return CRect(0, 0, 0, 0);
  GetClientRect(&client);
  if (client.Height() <= kTabsHeight * 2) return CRect(0, 0, 0, 0);
  return CRect(client.left, client.bottom - kTabsHeight, client.right, client.bottom);
}

void CSectorPaneWnd::LayoutTabs() {
  if (!m_tabs.GetSafeHwnd()) return;
  const CRect rc = TabsRect();
  if (rc.IsRectEmpty()) {
    m_tabs.ShowWindow(SW_HIDE);
    return;
  }
  m_tabs.SetBKColor(Scheme() != nullptr ? Scheme()->GetStyle() : 0, Color(kColBack));
  m_tabs.MoveWindow(&rc);
  m_tabs.ShowWindow(SW_SHOW);
}

int CSectorPaneWnd::ChartKind() {
  CSectorModeData* md = GetSectorSettings();
  return md != nullptr && md->GetType() == 2 ? 2 : 1;
}

void CSectorPaneWnd::SelectChartKind(int kind, BOOL byUser) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr) return;
  kind = std::clamp(kind, 1, kChartKinds);
  md->SetType(kind);
  if (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() != kind - 1) m_tabs.SetCurSel(kind - 1);
  if (byUser) MarkModified(1);
  Invalidate(FALSE);
}

BOOL CSectorPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm != nullptr && nm->idFrom == kTabsId && nm->code == TCN_SELCHANGE) {
    SelectChartKind(m_tabs.GetCurSel() + 1, TRUE);
    if (result) *result = 0;
    return TRUE;
  }
  return CModePaneBase::OnNotify(wParam, lParam, result);
}

double CSectorPaneWnd::ChartValue(int row, int kind) {
  CStockKey* key = MemberKey(row);
  if (key == nullptr) return kMissing;
  if (kind != 2) {
    const long p = key->GetField(SF_CHANGEPCT);
    return p == kMissing ? kMissing : p / 100.0;
  }
  // The member's share of the day's volume of the members shown.
  double sum = 0;
  for (int r : m_order)
    if (CStockKey* k = MemberKey(r)) {
      const long v = k->GetField(SF_TOTALVOL);
      if (v != kMissing && v > 0) sum += static_cast<double>(v);
    }
  const long v = key->GetField(SF_TOTALVOL);
  return sum > 0 && v != kMissing && v >= 0 ? 100.0 * static_cast<double>(v) / sum : kMissing;
}

void CSectorPaneWnd::OnInitialUpdate() {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr) return;
  if (!IsReady()) m_pool.Init("");
  m_catalogue = ReadSectorCatalogue();
  // The settings sheet chooses among the groups the pane found.
  if (!m_catalogue.Empty()) CSectorGroupTable::Get().SetRows(m_catalogue.TableRows());
  BuildMemberList();
  CModePaneBase::OnInitialUpdate();
  RestartCycle();
}

void CSectorPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (shown) {
    SetNeedRefresh(FALSE);
    BuildMemberList();
    RestartCycle();
  } else {
    KillTimer(kCycleTimer);
    if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
    m_hList = 0;
    m_pool.ClearPoolStockKey();
  }
}

int CSectorPaneWnd::GetTitleFlag() {
  CSectorModeData* md = GetSectorSettings();
  return md ? md->GetShowTitle() : -1;
}

void CSectorPaneWnd::SetTitleFlag(int flag) {
  if (CSectorModeData* md = GetSectorSettings()) md->SetShowTitle(flag);
}

void CSectorPaneWnd::OnLayoutChanged() {
  BuildMemberList();
  RestartCycle();
}

CString CSectorPaneWnd::GetTitle(BOOL activeTab) {
  return m_title.IsEmpty() ? CModePaneBase::GetTitle(activeTab) : m_title;
}

std::vector<int> CSectorPaneWnd::Columns() {
  std::vector<int> cols;
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr) return cols;
  for (int i = 0; i < CSectorModeData::kFields; ++i)
    if (md->GetShowField(i)) cols.push_back(i);
  // Settings that show no field show the price and its change.
  if (cols.empty()) cols = {0, 1, 2};
  return cols;
}

BOOL CSectorPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CSectorModeData*>(settings);
  if (md == nullptr) return FALSE;
  CSectorModePropertySheet sheet(this);
  if (!RunSheetOnCopy(sheet, *md)) return FALSE;
  md->CopyFrom(&sheet.m_data);
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  return TRUE;
}

// ---- Painting ---------------------------------------------------------------------------------

void CSectorPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, Color(kColBack));
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || !IsReady()) return;
  CFontRef* font = md->GetFont(0);
  CFontRef* big = md->GetLargerFont(0);
  const int h = font ? font->GetHeight() : 14;
  m_rowHeight = h + 5;
  dc->SetBkMode(TRANSPARENT);
  int top = client.top;
  if (md->GetShowTitle()) {
    const int th = (big ? big->GetHeight() : 16) + 6;
    CFontSelector fs(dc, big ? big->GetFont() : nullptr);
    RECT tr = {client.left + 4, top, client.right, top + th};
    dc->SetTextColor(Color(kColTitle));
    dc->DrawText(m_catalogue.Empty() ? Acp("沒有類股資料") : m_title, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    top += th;
  }
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const bool chart = md->GetShowChart() != 0;
  const bool table = md->GetShowTable() != 0 || !chart;
  // The kinds' tab strip takes the bottom.
  const CRect tabs = TabsRect();
  if (!tabs.IsRectEmpty()) client.bottom = tabs.top;
  RECT grid = {client.left, top, client.right, client.bottom};
  RECT bars = {0, 0, 0, 0};
  if (chart && table) {
    if (md->GetLayout() == 2) {
      grid.bottom = top + (client.bottom - top) * 3 / 5;
      bars = {client.left + 4, grid.bottom + 4, client.right - 4, client.bottom - 4};
    } else {
      grid.right = client.left + client.Width() * 3 / 5;
      bars = {grid.right + 4, top + 4, client.right - 4, client.bottom - 4};
    }
  } else if (chart) {
    bars = {client.left + 4, top + 4, client.right - 4, client.bottom - 4};
    grid = {0, 0, 0, 0};
  }
  std::vector<int> cols = Columns();
  m_names = {0, 0, 0, 0};
  m_bars = {0, 0, 0, 0};
  if (table && grid.right > grid.left) {
    // Fields that would not fit seven digits each stay out, from the last one on.
    const int digit = font ? std::max(font->GetDigitWidth(), 6) : 7;
    while (!cols.empty() && (grid.right - grid.left) / (static_cast<int>(cols.size()) + 2) < digit * 7) cols.pop_back();
    const int n = static_cast<int>(cols.size()) + 1;
    const int w = grid.right - grid.left;
    m_columnEdges.clear();
    // The name column takes two shares.
    for (int c = 0; c <= n; ++c) m_columnEdges.push_back(grid.left + (c == 0 ? 0 : w * (c + 1) / (n + 1)));
    int y = grid.top;
    if (md->GetShowHeader()) {
      m_header = {grid.left, y, grid.right, y + m_rowHeight};
      dc->FillSolidRect(&m_header, Color(kColHeader));
      dc->SetTextColor(Color(kColTitle));
      for (int c = 0; c < n; ++c) {
        CString t = c == 0 ? Acp("名稱") : Acp(kTitles[cols[static_cast<size_t>(c - 1)]]);
        if (c > 0 && cols[static_cast<size_t>(c - 1)] == m_sortColumn && m_sortType)
          t += m_sortType == 1 ? Acp("▼") : Acp("▲");
        RECT cell = {m_columnEdges[static_cast<size_t>(c)] + 2, y, m_columnEdges[static_cast<size_t>(c) + 1] - 3, y + m_rowHeight};
        dc->DrawText(t, &cell, (c == 0 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      y += m_rowHeight;
    } else {
      m_header = {0, 0, 0, 0};
    }
    m_bodyTop = y;
    m_names = {m_columnEdges[0], y, m_columnEdges[1], grid.bottom};
    for (size_t i = static_cast<size_t>(m_top); i < m_order.size() && y + m_rowHeight <= grid.bottom; ++i, y += m_rowHeight) {
      const int row = m_order[i];
      CStockKey* key = MemberKey(row);
      if (key == nullptr) continue;
      if (row == m_selected) {
        RECT sel = {grid.left, y, grid.right, y + m_rowHeight};
        dc->Draw3dRect(&sel, Color(kColSelect), Color(kColSelect));
      }
      const long change = key->GetField(SF_CHANGE);
      CString name;
      key->GetName(name);
      dc->SetTextColor(Color(kColText));
      RECT cell = {m_columnEdges[0] + 2, y, m_columnEdges[1] - 3, y + m_rowHeight};
      dc->DrawText(name, &cell, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      for (size_t c = 0; c < cols.size(); ++c) {
        const int f = kFields[cols[c]];
        CString text("--");
        key->GetFieldString(f, text, f == SF_CHANGE ? 1 : 0);
        const bool moving = f == SF_PRICE || f == SF_CHANGE || f == SF_CHANGEPCT;
        dc->SetTextColor(moving && change != kMissing ? Color(change > 0 ? kColUp : change < 0 ? kColDown : kColFlat)
                                                      : Color(kColText));
        RECT vc = {m_columnEdges[c + 1] + 2, y, m_columnEdges[c + 2] - 3, y + m_rowHeight};
        dc->DrawText(text, &vc, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
    }
  }
  // The member chart: one bar per member of the chart kind's value (change percent around a
  // middle line; the share of the day's volume up from the bottom, coloured by the change).
  if (chart && bars.right - bars.left > 20 && bars.bottom - bars.top > 20 && !m_order.empty()) {
    const int kind = ChartKind();
    double most = 0.01;
    for (int row : m_order) {
      const double v = ChartValue(row, kind);
      if (v != kMissing) most = std::max(most, std::abs(v));
    }
    const int mid = kind == 2 ? bars.bottom - 1 : (bars.top + bars.bottom) / 2;
    const int half = kind == 2 ? bars.bottom - bars.top - h - 2 : (bars.bottom - bars.top) / 2 - h - 2;
    const int slot = std::max((bars.right - bars.left) / static_cast<int>(m_order.size()), 1);
    m_bars = bars;
    m_barSlot = slot;
    dc->FillSolidRect(bars.left, mid, bars.right - bars.left, 1, Color(kColFlat));
    for (size_t i = 0; i < m_order.size(); ++i) {
      const double v = ChartValue(m_order[i], kind);
      if (v == kMissing || half <= 0) continue;
      const int len = static_cast<int>(std::abs(v) / most * half);
      const int x = bars.left + static_cast<int>(i) * slot + slot / 4;
      const int bw = std::max(slot / 2, 1);
      CStockKey* key = MemberKey(m_order[i]);
      const long change = key ? key->GetField(SF_CHANGE) : kMissing;
      const COLORREF color = Color(change == kMissing || change == 0 ? kColFlat : change > 0 ? kColUp : kColDown);
      if (kind == 2) dc->FillSolidRect(x, mid - len, bw, len, color);
      else if (v > 0) dc->FillSolidRect(x, mid - len, bw, len, Color(kColUp));
      else if (v < 0) dc->FillSolidRect(x, mid + 1, bw, len, Color(kColDown));
    }
  }
}

// ---- Input and notifications ------------------------------------------------------------------

void CSectorPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  if (point.y >= m_header.top && point.y < m_header.bottom && point.x >= m_header.left && point.x < m_header.right) {
    const std::vector<int> cols = Columns();
    for (size_t c = 1; c + 1 < m_columnEdges.size(); ++c)
      if (point.x >= m_columnEdges[c] && point.x < m_columnEdges[c + 1] && c - 1 < cols.size()) {
        SortBy(cols[c - 1]);
        return;
      }
    return;
  }
  const int body = m_header.bottom > m_header.top ? m_header.bottom : 0;
  if (point.y >= body && m_rowHeight > 0) {
    const size_t i = static_cast<size_t>(m_top + (point.y - body) / m_rowHeight);
    if (i < m_order.size()) {
      m_selected = m_order[i];
      Invalidate(FALSE);
    }
  }
  CModePaneBase::OnLButtonDown(flags, point);
}

void CSectorPaneWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  // A member double-clicked goes to the page's linked panes.
  if (m_selected >= 0 && m_selected < static_cast<int>(m_members.size()))
    NotifySelectedSymbol(CString(m_members[static_cast<size_t>(m_selected)].c_str()), CString(), CString());
  CModePaneBase::OnLButtonDblClk(flags, point);
}

void CSectorPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const auto pos = std::find(m_order.begin(), m_order.end(), m_selected);
  const int at = pos == m_order.end() ? -1 : static_cast<int>(pos - m_order.begin());
  switch (key) {
    // Backspace and Space step the chart kinds.
    case VK_BACK: SelectChartKind((ChartKind() + kChartKinds - 2) % kChartKinds + 1, TRUE); return;
    case VK_SPACE: SelectChartKind(ChartKind() % kChartKinds + 1, TRUE); return;
    case VK_LEFT: StepSubGroup(-1); return;
    case VK_RIGHT: StepSubGroup(1); return;
    case VK_UP:
    case VK_DOWN: {
      const int n = static_cast<int>(m_order.size());
      if (n == 0) return;
      const int next = std::clamp(at + (key == VK_DOWN ? 1 : -1), 0, n - 1);
      m_selected = m_order[static_cast<size_t>(next)];
      Invalidate(FALSE);
      return;
    }
    default: CModePaneBase::OnKeyDown(key, repeat, flags);
  }
}

int CSectorPaneWnd::MemberAt(CPoint p, CRect* cell) const {
  if (CRect(m_names).PtInRect(p) && m_rowHeight > 0 && p.y >= m_bodyTop) {
    const int v = (p.y - m_bodyTop) / m_rowHeight;
    const size_t i = static_cast<size_t>(m_top + v);
    if (i >= m_order.size()) return -1;
    if (cell) *cell = CRect(m_names.left, m_bodyTop + v * m_rowHeight, m_names.right, m_bodyTop + (v + 1) * m_rowHeight);
    return m_order[i];
  }
  if (CRect(m_bars).PtInRect(p) && m_barSlot > 0) {
    const size_t i = static_cast<size_t>((p.x - m_bars.left) / m_barSlot);
    if (i >= m_order.size()) return -1;
    const int left = m_bars.left + static_cast<int>(i) * m_barSlot;
    if (cell) *cell = CRect(left, m_bars.top, left + m_barSlot, m_bars.bottom);
    return m_order[i];
  }
  return -1;
}

BOOL CSectorPaneWnd::BuildMemberMenu(int row, CMenu& menu) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (source == nullptr || row < 0 || row >= static_cast<int>(m_members.size())) return FALSE;
  const CString symbol(m_members[static_cast<size_t>(row)].c_str());
  if (!CHalpCore::Get().Find(static_cast<LPCSTR>(symbol))) return FALSE;
  HMENU handle = source->CreateSymbolMenu(MemberKey(row), symbol);
  return handle != nullptr && menu.Attach(handle);
}

void CSectorPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr) return;
  // On a member's name or bar: the main frame's menu of that symbol, under its cell; the
  // page's linked panes follow the symbol.
  if (point.x != -1 || point.y != -1) {
    CPoint client = point;
    ScreenToClient(&client);
    CRect cell;
    const int row = MemberAt(client, &cell);
    CMenu symbolMenu;
    if (row >= 0 && BuildMemberMenu(row, symbolMenu)) {
      const CString symbol(m_members[static_cast<size_t>(row)].c_str());
      m_selected = row;
      Invalidate(FALSE);
      NotifySelectedSymbol(symbol, CString(), CString());
      if (CPageViewWnd* view = GetPageViewWnd())
        if (IPageViewHost* host = view->GetHost()) host->SetLinkSymbol(JoinLinkParam(symbol, CString()));
      CPoint at(cell.left, cell.bottom);
      ClientToScreen(&at);
      UINT id = 0;
      {
        CActivePaneScope scope(this);
        id = static_cast<UINT>(symbolMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
      }
      symbolMenu.DestroyMenu();
      // Its commands are the main frame's (they may close or replace this pane).
      if (id != 0)
        if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
      return;
    }
  }
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  UINT id = kCmdSubFirst;
  for (const std::string& g : m_catalogue.groups) {
    CMenu sub;
    if (!sub.CreatePopupMenu()) continue;
    for (const std::string& key : m_catalogue.subsOf[g]) {
      if (id > kCmdSubLast) break;
      sub.AppendMenu(MF_STRING | (md->GetGroupSubIdx() == key.c_str() ? MF_CHECKED : 0), id++,
                     CString(m_catalogue.subName[key].c_str()));
    }
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), CString(m_catalogue.groupName[g].c_str()));
  }
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | (md->GetShowTitle() ? MF_CHECKED : 0), kCmdShowTitle, Acp("顯示標題"));
  AppendSettingsItems(&menu);
  TrackPaneMenu(&menu, point);
}

void CSectorPaneWnd::OnSubGroup(UINT id) {
  CSectorModeData* md = GetSectorSettings();
  UINT at = kCmdSubFirst;
  for (const std::string& g : m_catalogue.groups)
    for (const std::string& key : m_catalogue.subsOf[g])
      if (at++ == id && md) {
        md->SetGroupIdx(CString(g.c_str()));
        md->SetGroupSubIdx(CString(key.c_str()));
        BuildMemberList();
        if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
        MarkModified();
        return;
      }
}

LRESULT CSectorPaneWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (!IsReady() || m_pool.DoHalpSDataNotify(kind, data) == 0) return 0;
  if (!IsWindowVisible()) {
    SetNeedRefresh(TRUE);
    return 0;
  }
  if (kind == 1 || kind == 2) BuildMemberList();
  else if (m_sortType) Resort();
  NoteDataRepaint();
  Invalidate(FALSE);
  return 1;
}
