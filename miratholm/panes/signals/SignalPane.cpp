#include "miratholm/panes/signals/SignalPane.h"

#include "clientlibs/GoxLog/GoxLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CScrollBar.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

#include "miratholm/panes/signals/SignalPaneShared.h"

using signal_pane::IdsOf;
using signal_pane::kAlertDefKind;
using signal_pane::kAlertMarkets;

std::vector<CString> signal_pane::IdsOf(CSignalModeData* settings) {
  std::vector<CString> ids;
  if (settings == nullptr) return ids;
  CStringArray& all = settings->GetAlertIDs();
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (!all[i].IsEmpty() && std::find(ids.begin(), ids.end(), all[i]) == ids.end()) ids.push_back(all[i]);
  return ids;
}

namespace {

constexpr int kSignalMode = 8;
constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
constexpr UINT kCmdSettings = 6115;
constexpr UINT kCmdDefaultWidths = 9174;
constexpr UINT kStrAddToList = 40031;
// Restoring a system page: the pane's command, and the main frame's that does it.
constexpr UINT kCmdRestorePage = 6121, kCmdRestorePageFrame = 6122;
constexpr UINT kCmdSpeedFirst = 9166, kCmdSpeedLast = 9168;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgListNotify = 0x46E;
// The symbol-list notice that the alert groups changed: wParam 3, its code (at byte 72 of the
// record) 26.
constexpr WPARAM kListNotifyKind = 3;
constexpr int kListNotifyCodeOffset = 72;
constexpr int kAlertGroupsChanged = 26;
constexpr char kDefaultFace[] = "Arial";
constexpr int kDefaultFontSize = 14;
constexpr UINT kAllTabCaption = 47331;
constexpr UINT kTipTop = 47332, kTipPrevColumn = 40033, kTipNextColumn = 40032;

}  // namespace

// ---- The pane ------------------------------------------------------------------------------------

void CSignalTopButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  Draw(pDC, CRect(lpDIS->rcItem), (lpDIS->itemState & ODS_SELECTED) != 0);
}

void CSignalTopButton::Draw(CDC* pDC, const CRect& rc, BOOL pressed) {
  if (pDC == nullptr || rc.IsRectEmpty()) return;
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  CRect edge = rc;
  pDC->DrawEdge(&edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  const COLORREF ink = ::GetSysColor(COLOR_BTNTEXT);
  const int shift = pressed ? 1 : 0;
  const int cx = (rc.left + rc.right) / 2 + shift, half = std::max(2, std::min(rc.Width(), rc.Height()) / 4);
  const int top = (rc.top + rc.bottom) / 2 - half + shift;
  CBrush brush(!m_hWnd || IsWindowEnabled() ? ink : ::GetSysColor(COLOR_GRAYTEXT));
  CPen pen(PS_SOLID, 1, !m_hWnd || IsWindowEnabled() ? ink : ::GetSysColor(COLOR_GRAYTEXT));
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CPen* oldPen = pDC->SelectObject(&pen);
  const int cy = (rc.top + rc.bottom) / 2 + shift;
  const int small = std::max(1, std::min(half, rc.Height() / 2 - 1));
  if (m_direction == kTop) {
    // The bar the list goes back to, and the arrow under it.
    pDC->FillSolidRect(cx - half, top, 2 * half + 1, 2, ink);
    const POINT arrow[3] = {{cx, top + 3}, {cx - half, top + 3 + half}, {cx + half, top + 3 + half}};
    pDC->Polygon(arrow, 3);
  } else {
    const int d = m_direction == kLeft ? -1 : 1;
    const POINT arrow[3] = {{cx + d * small, cy}, {cx - d * small, cy - small}, {cx - d * small, cy + small}};
    pDC->Polygon(arrow, 3);
  }
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CSignalImageButton::Draw(CDC* pDC, const CRect& rc) {
  if (m_hWnd) DrawCell(pDC, rc, GetPaintHost()->GetColorScheme(this), static_cast<UINT>(GetDlgCtrlID()));
}

// The alert a new signal pane follows: the first alert definition of the Taiwan market, once an
// alert group of the signal pane names that market and the catalogue holds its definitions.
CString DefaultSignalAlertID() {
  IAlertCatalogue* catalogue = GetAlertCatalogue();
  if (catalogue == nullptr) return CString();
  CString taiwan;
  taiwan.LoadString(47343);
  for (const CAlertGroup& group : catalogue->GetAlertGroups(12)) {
    CAlertDefRecord* records = nullptr;
    int count = 0;
    const BOOL got = catalogue->GetBaseAttrs(AlertGroupMarket(group.name), kAlertDefKind, &records, &count, 1);
    CString id;
    if (got && records != nullptr && count > 0 && !taiwan.IsEmpty() && group.name.Find(taiwan) >= 0)
      id = CString(std::string(records[0].szID, strnlen(records[0].szID, sizeof records[0].szID)).c_str());
    delete[] records;
    if (!id.IsEmpty()) return id;
  }
  return CString();
}

void RegisterSignalPaneMode() {
  SetSignalDefaultAlertSource(DefaultSignalAlertID);
  SetPaneWndClass(kSignalMode, RUNTIME_CLASS(CSignalPaneWnd));
  SetModeDataClass(kSignalMode, RUNTIME_CLASS(CSignalModeData));
}

IMPLEMENT_DYNCREATE(CSignalPaneWnd, CPaneWnd)

// ---- The event adapter ----------------------------------------------------------------------------

CSigalUIEventAdapter::CSigalUIEventAdapter(CSignalPaneWnd* pane)
    : m_pPane(pane), m_hWnd(pane != nullptr ? pane->GetSafeHwnd() : nullptr) {}

void CSigalUIEventAdapter::Detach() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pPane = nullptr;
  m_hWnd = nullptr;
}

void CSigalUIEventAdapter::Post(UINT message) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Posting is the one call to the window system another thread may make.
  if (m_hWnd != nullptr) ::PostMessageA(m_hWnd, message, 0, 0);
}

void CSigalUIEventAdapter::DoSunrise() {
  GoxMainLog()(GOXLOG_INFO).Write("CSigalUIEventAdapter::DoSunrise");
  Post(kMsgSignalsReset);
}

void CSigalUIEventAdapter::OnListReloaded(const CString& alertID) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_pPane != nullptr) m_pPane->QueueReloadedList(alertID);
}

void CSigalUIEventAdapter::OnNewSignals() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The quote service queues the notice under its own lock, so this thread may ask for it.
  if (m_pPane != nullptr) HalpAddMsgDataNotify(kSignalsNotice, 0);
}

void CSigalUIEventAdapter::OnReset() { Post(kMsgSignalsReset); }

void CSignalPaneWnd::QueueReloadedList(const CString& alertID) {
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_reloaded.push_back(alertID);
  }
  if (m_hWnd) ::PostMessageA(m_hWnd, kMsgListReloaded, 0, 0);
}

int CSignalPaneWnd::QueuedReloads() {
  std::lock_guard<std::mutex> lock(m_queueMutex);
  return static_cast<int>(m_reloaded.size());
}

LRESULT CSignalPaneWnd::OnListReloaded(WPARAM, LPARAM) {
  CString id;
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_reloaded.empty()) return 0;
    id = m_reloaded.front();
    m_reloaded.pop_front();
  }
  const std::vector<CString>& ids = m_data.GetAlertIDs();
  const int tab = GetCurTab();
  // Only the shown tab's group (every group on tab 0) changes what the pane shows.
  const bool shown = ids.size() < 2 || (tab == 0 ? id.IsEmpty() : tab <= static_cast<int>(ids.size()) && id == ids[static_cast<size_t>(tab - 1)]);
  if (!shown) return 0;
  // The list counts its rows again and the scroll bar follows; the rows in view stay.
  if (m_listWnd.m_hWnd) {
    m_listWnd.OnRowsAdded(m_listWnd.GetTopItem());
    RelayoutClient();
  }
  RepaintAll();
  return 0;
}

BEGIN_MESSAGE_MAP(CSignalPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kMsgSignalsReset, OnSignalsReset)
  ON_MESSAGE(kMsgListReloaded, OnListReloaded)
  ON_MESSAGE(WM_PANE_SHOW_LIST, OnShowList)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(kMsgRefresh, OnRefresh)
  ON_MESSAGE(kMsgListNotify, OnListNotify)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorsChanged)
  ON_COMMAND_RANGE(kCmdSpeedFirst, kCmdSpeedLast, OnSpeed)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdSpeedFirst, kCmdSpeedLast, OnUpdateSpeed)
  ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontSize)
  ON_COMMAND(kCmdSettings, OnSettingsSheet)
  ON_COMMAND(kCmdDefaultWidths, OnDefaultWidths)
  ON_COMMAND(kCmdAddMenuSymbol, OnAddMenuSymbol)
  ON_COMMAND(kCmdRestorePage, OnRestorePage)
  ON_WM_TIMER()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
int SignalAlertGroupCount() {
  IAlertCatalogue* catalogue = GetAlertCatalogue();
  return catalogue != nullptr ? static_cast<int>(catalogue->GetAlertGroups(12).size()) : 0;
}
}

CSignalPaneWnd::CSignalPaneWnd()
    : m_nBaseTables(SignalAlertGroupCount()), m_baseTables(static_cast<size_t>(m_nBaseTables)) {}

void CSignalPaneWnd::LoadBaseTables() {
  IAlertCatalogue* catalogue = GetAlertCatalogue();
  for (int i = 0; i < m_nBaseTables; ++i) {
    std::vector<CAlertDefRecord>& table = m_baseTables[static_cast<size_t>(i)];
    table.clear();
    if (catalogue == nullptr || i >= static_cast<int>(std::size(kAlertMarkets))) continue;
    CAlertDefRecord* records = nullptr;
    int count = 0;
    if (catalogue->GetBaseAttrs(kAlertMarkets[i], kAlertDefKind, &records, &count, 1) && records != nullptr)
      table.assign(records, records + std::max(0, count));
    delete[] records;
  }
}

int CSignalPaneWnd::GetItemDisplayClass(const CString& strAlertId) const {
  for (const std::vector<CAlertDefRecord>& table : m_baseTables)
    for (const CAlertDefRecord& r : table)
      if (strAlertId == CString(std::string(r.szID, strnlen(r.szID, sizeof r.szID)).c_str())) return r.nDisplayClass;
  return -1;
}

COLORREF CSignalPaneWnd::GetItemColor(const CString& strAlertId) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (scheme == nullptr) return 0;
  const int cls = GetItemDisplayClass(strAlertId);
  return scheme->GetColor(cls == 0 ? 28 : cls == 1 ? 29 : 27);
}

CSignalPaneWnd::~CSignalPaneWnd() {
  if (m_pAlertList != nullptr) m_pAlertList->Release();
}

void CSignalPaneWnd::RebuildAlertList() {
  if (m_pAlertList != nullptr) m_pAlertList->Release();
  m_pAlertList = nullptr;
  CString joined;
  for (const CString& id : IdsOf(GetSettings())) joined += (joined.IsEmpty() ? "" : ",") + id;
  CListID list(LISTID_BASEATTR, joined);
  CStockList* made = nullptr;
  if (CStockMgr::Get() == nullptr || !CStockMgr::Get()->CreateStockListFor(&list, &made, TRUE) || made == nullptr) return;
  m_pAlertList = made;
  m_pAlertList->BuildSymbolTable();
}

CSignalModeData* CSignalPaneWnd::GetSettings() { return dynamic_cast<CSignalModeData*>(GetModeData(kSignalMode)); }

BOOL CSignalPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  return CPaneWnd::PreCreateWindow(cs);
}

int CSignalPaneWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CPaneWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_listWnd.Create(this, CSignalListWnd::kId)) return -1;
  m_listWnd.SetSource(&m_data);
  if (!m_ticker.Create(this, kTickerId)) return -1;
  m_ticker.SetDataManager(&m_data);
  // The ticker colours its items by the pane's alert definitions, as the list does.
  m_data.SetDirectionSource([this](const CString& id) { return GetItemDisplayClass(id); });
  m_ticker.SetMenuHandler([this](CWnd* parent, int x, int y) { ShowMarqueeMenu(parent, x, y); });
  m_ticker.SetSymbolMenuHandler([this](CWnd* parent, int x, int y, const CString& symbol) { ShowSymbolMenu(parent, x, y, symbol); });
  m_ticker.SetSymbolHandler([this](const CString& symbol, BOOL bDouble) {
    // To the page's panes linked with this one, as a single or a double click.
    const CString s = symbol;
    SyncSymbolToPage(&s, FALSE, TRUE, CString(), bDouble ? 1 : 0);
  });
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabsId)) return -1;
  m_tabs.SetTabBitmap(2);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       scheme != nullptr ? scheme->GetStyle() : 0))
    return -1;
  if (!m_top.Create("", WS_CHILD | BS_PUSHBUTTON | BS_OWNERDRAW | BS_CENTER, CRect(0, 0, 0, 0), this, kTopId)) return -1;
  for (auto [button, id] : {std::pair{&m_prevColumn, kPrevColumnId}, std::pair{&m_nextColumn, kNextColumnId}})
  {
    if (!button->Create("", WS_CHILD | WS_CLIPSIBLINGS | BS_PUSHBUTTON | BS_OWNERDRAW | BS_CENTER, CRect(0, 0, 0, 0), this, id))
      return -1;
    button->LoadImage();
  }
  if (m_tips.Create(this)) {
    m_tips.AddTool(&m_top, kTipTop);
    m_tips.AddTool(&m_prevColumn, kTipPrevColumn);
    m_tips.AddTool(&m_nextColumn, kTipNextColumn);
  }
  if (scheme != nullptr) m_tabs.SetBKColor(scheme->GetStyle(), scheme->GetColor(20));
  m_ticker.Pause(1);
  return 0;
}

void CSignalPaneWnd::OnInitialUpdate() {
  CPaneWnd::OnInitialUpdate();
  CSignalModeData* settings = GetSettings();
  // A cell of this mode whose page holds no settings for it starts from the defaults.
  if (CPaneModeSet* set = GetModeDataSet(); settings == nullptr && set && set->AddNewModeData(kSignalMode)) {
    settings = GetSettings();
    if (settings != nullptr) {
      settings->Validate();
      settings->SetInitialized(1);
    }
  }
  if (settings == nullptr) return;
  // A fresh adapter for the manager: the previous one (a deferred refresh) posts no more.
  if (m_events) m_events->Detach();
  m_events = std::make_shared<CSigalUIEventAdapter>(this);
  m_data.SetEventAdapter(m_events);
  ResolveFonts();
  if (m_data.SetModeData(settings)) m_ticker.ResetAndRedraw();
  m_data.Activate(TRUE);
  m_listWnd.SetColumns(settings);
  RebuildTabs();
  UpdateRotation();
  m_ticker.UpdateSpeed();
  RelayoutClient();
  ShowDisplay();
  LoadBaseTables();
}

CString CSignalPaneWnd::GetTabTitle(int nTab) const {
  const std::vector<CString>& ids = m_data.GetAlertIDs();
  if (nTab <= 0) return ids.size() == 1 ? m_data.GetTabName(ids.front()) : LoadResString(kAllTabCaption);
  return nTab - 1 < static_cast<int>(ids.size()) ? m_data.GetTabName(ids[static_cast<size_t>(nTab - 1)]) : CString();
}

BOOL CSignalPaneWnd::GetTabText(int nTab, CString& text) const {
  text = nTab <= 0 ? LoadResString(kAllTabCaption) : GetTabTitle(nTab);
  return TRUE;
}

BOOL CSignalTabCtrl::GetToolTipText(int nTab, CString& text) {
  auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
  return pane != nullptr ? pane->GetTabText(nTab, text) : FALSE;
}

BOOL CSignalTabCtrl::GetMenuText(int nTab, CString& text) {
  auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
  return pane != nullptr ? pane->GetTabText(nTab, text) : FALSE;
}

// Tab 0 shows every alert; with several alerts each has a numbered tab, its name in the title
// line. A refill keeps the tab shown while the strip still has it, else tab 0.
void CSignalPaneWnd::RebuildTabs() {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr) return;
  RebuildAlertList();
  if (!m_tabs.GetSafeHwnd()) return;
  const int keep = GetCurTab();
  const std::vector<CString>& ids = m_data.GetAlertIDs();
  m_tabs.RemoveAllTabs();
  m_tabs.InsertTab(0, LoadResString(kAllTabCaption));
  if (ids.size() > 1) {
    for (size_t i = 0; i < ids.size(); ++i) {
      CString caption;
      caption.Format("  %d  ", static_cast<int>(i) + 1);
      m_tabs.InsertTab(static_cast<int>(i) + 1, caption);
    }
  }
  if (CFontRef* font = m_pTabFont) m_tabs.SetTabFont(font->GetFont(), FALSE);
  m_tabs.SetTabRotate(settings->m_nRotate ? TRUE : FALSE);
  m_tabs.RecalcLayout();
  // The tab shown stays while the strip still has it.
  SelectTab(keep < GetTabCount() ? keep : 0);
}

void CSignalPaneWnd::SelectTab(int nTab) {
  const int count = GetTabCount();
  if (count > 0) {
    nTab = std::clamp(nTab, 0, count - 1);
    if (m_tabs.GetCurSel() != nTab) m_tabs.SetCurSel(nTab);
  } else {
    nTab = 0;
  }
  const std::vector<CString>& ids = m_data.GetAlertIDs();
  m_listWnd.ShowMessageColumn(nTab == 0 && ids.size() != 1);
  const CString shown = nTab > 0 && nTab - 1 < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(nTab - 1)] : CString();
  m_listWnd.SetFilter(shown);
  m_data.SelectTab(nTab);
  // The signals of the group shown now that waited while another tab showed.
  m_data.TakeArrived();
  ApplyTabColumns();
  RelayoutClient();
  RepaintAll();
}

void CSignalPaneWnd::ApplyTabColumns() {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr || !m_listWnd.m_hWnd) return;
  const int tab = GetCurTab();
  m_listWnd.SetColumnWidths(settings->GetColumnWidths(tab));
  RelayoutClient();
  const int kept = settings->GetStartColumn(tab);
  if (m_listWnd.ColumnsOverflow() && kept >= 0) {
    m_listWnd.ScrollToColumn(kept);
  } else {
    m_listWnd.ScrollToColumn(m_listWnd.GetFixedColumns());
    settings->SetStartColumn(tab, m_listWnd.GetFirstColumn());
  }
  UpdateColumnButtons();
}

void CSignalPaneWnd::KeepColumnWidths() {
  if (CSignalModeData* settings = GetSettings()) settings->SetColumnWidths(GetCurTab(), m_listWnd.GetStoredWidths());
  MarkModified();
  RelayoutClient();
  RepaintAll();
}

void CSignalPaneWnd::UpdateColumnButtons() {
  if (!m_prevColumn.GetSafeHwnd() || !m_nextColumn.GetSafeHwnd()) return;
  m_prevColumn.EnableWindow(m_listWnd.CanScrollColumns(-1));
  m_nextColumn.EnableWindow(m_listWnd.CanScrollColumns(1));
}

void CSignalPaneWnd::StepColumns(int dir) {
  if (!m_listWnd.ColumnsOverflow() || !m_listWnd.CanScrollColumns(dir)) return;
  m_listWnd.SetFitMode(1);
  m_listWnd.ScrollToColumn(m_listWnd.NextScrolledColumn(dir));
  if (CSignalModeData* settings = GetSettings()) settings->SetStartColumn(GetCurTab(), m_listWnd.GetFirstColumn());
  UpdateColumnButtons();
  MarkModified();
  RepaintAll();
}

void CSignalPaneWnd::RotateTab() {
  const int count = GetTabCount();
  if (count < 2) return;
  int next = (GetCurTab() + 1) % count;
  // The rotation skips the tab of every group.
  if (next == 0) next = 1;
  SelectTab(next);
}

void CSignalPaneWnd::StepTab(int nStep) {
  const int count = GetTabCount();
  if (count < 2) return;
  SelectTab(((GetCurTab() + nStep) % count + count) % count);
}

void CSignalPaneWnd::UpdateRotation() {
  CSignalModeData* settings = GetSettings();
  if (!m_hWnd) return;
  if (settings != nullptr && settings->m_nType == 1 && settings->m_nRotate && settings->m_nCycleTime > 0)
    SetTimer(kRotateTimer, static_cast<UINT>(settings->m_nCycleTime) * 1000u, nullptr);
  else
    KillTimer(kRotateTimer);
  if (m_tabs.GetSafeHwnd() && settings != nullptr) m_tabs.SetTabRotate(settings->m_nRotate ? TRUE : FALSE);
}

void CSignalPaneWnd::OnTimer(UINT_PTR id) {
  CSignalModeData* settings = GetSettings();
  // Rotation waits while a menu or the settings sheet is open.
  if (id == kRotateTimer && settings != nullptr && settings->m_nRotate && !m_bMenuOpen) RotateTab();
}

BOOL CSignalPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  // The list's column notices: a drag going on, a width released, an edge double-clicked (the
  // column back to its fit).
  if (nm != nullptr && nm->hwndFrom == m_listWnd.m_hWnd &&
      (wParam == GRIDN_TRACK || wParam == GRIDN_COLUMNWIDTH || wParam == GRIDN_EDGEDBLCLK)) {
    if (wParam == GRIDN_TRACK) {
      m_listWnd.SetFocusState(nm->code != 0);
    } else {
      // A released edge keeps its width in the tab's set; a double-clicked one is measured again.
      if (wParam == GRIDN_COLUMNWIDTH)
        m_listWnd.SetColumnWidthDirect(static_cast<int>(nm->code), static_cast<int>(nm->idFrom));
      else
        m_listWnd.AutoFitColumn(static_cast<int>(nm->code), GetSettings(), GetCurTab());
      m_listWnd.SetFitMode(1);
      m_listWnd.SetColumnWidths(m_listWnd.GetStoredWidths());
      KeepColumnWidths();
    }
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  if (nm != nullptr && nm->idFrom == kTabsId && nm->code == TCN_SELCHANGE) {
    SelectTab(m_tabs.GetCurSel());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CSignalPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kTopId && HIWORD(wParam) == BN_CLICKED) {
    m_listWnd.ScrollTo(0);
    return TRUE;
  }
  if ((LOWORD(wParam) == kPrevColumnId || LOWORD(wParam) == kNextColumnId) && HIWORD(wParam) == BN_CLICKED) {
    StepColumns(LOWORD(wParam) == kPrevColumnId ? -1 : 1);
    return TRUE;
  }
  // The tab strip's rotation button turns the rotation on and off.
  if (LOWORD(wParam) == kTabsId && HIWORD(wParam) == GTN_ROTATECHANGE) {
    if (CSignalModeData* settings = GetSettings()) {
      settings->m_nRotate = m_tabs.GetTabRotate() ? 1 : 0;
      UpdateRotation();
      MarkModified();
    }
    return TRUE;
  }
  return CPaneWnd::OnCommand(wParam, lParam);
}

CFontRef* CSignalPaneWnd::TitleFont() {
  CSignalModeData* settings = GetSettings();
  CFontRef* larger = settings != nullptr ? settings->GetLargerFont(0) : nullptr;
  if (larger != nullptr && larger->GetFont() != nullptr) return larger;
  if (!m_ownTitleFont && settings != nullptr) {
    CString face = settings->GetTextFontFace();
    if (face.IsEmpty()) face = kDefaultFace;
    const int size = settings->GetFontSize() > 0 ? settings->GetFontSize() : kDefaultFontSize;
    m_ownTitleFont.reset(CFontMgr2::CreateFontRef(face, GetFontMgr()->StepFontSize(size, 1), FALSE));
  }
  return m_ownTitleFont ? m_ownTitleFont.get() : m_pTabFont;
}

int CSignalPaneWnd::TitleHeight() {
  // A title line names the tab's group, except on the tab of every group while there are
  // several; without settings there is none.
  const std::vector<CString>& ids = m_data.GetAlertIDs();
  if (GetSettings() == nullptr || (GetCurTab() == 0 && ids.size() > 1)) return 0;
  CFontRef* font = TitleFont();
  const int h = font != nullptr ? static_cast<int>(font->DoCalcTextSize(nullptr, ACP("國")).cy) : m_listWnd.GetTextHeight();
  return h / 2 + h;
}

void CSignalPaneWnd::UpdateScroll() {
  if (!m_scroll.GetSafeHwnd()) return;
  // Full screen without the toolbar there is no scroll bar: the list stays on its newest rows.
  if (m_listWnd.m_hWnd && m_listWnd.GetTopRow() != 0 && IsFrameInFullScreenMode2(this)) {
    m_listWnd.ScrollTo(0);
    return;
  }
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = std::max(0, m_listWnd.GetRowCount() - 1);
  si.nPage = static_cast<UINT>(std::max(1, m_listWnd.GetVisibleRowCount()));
  si.nPos = m_listWnd.GetTopRow();
  m_scroll.SetScrollInfo(&si, TRUE);
}

void CSignalPaneWnd::OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar) {
  // The list scrolls itself; the scroll bar follows it.
  if (m_listWnd.m_hWnd)
    m_listWnd.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(pScrollBar != nullptr ? pScrollBar->m_hWnd : nullptr));
  UpdateScroll();
}

void CSignalPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    // The list's keys reach it also while the pane holds the focus.
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_SCROLL:
      if (m_listWnd.m_hWnd) m_listWnd.SendMessage(WM_KEYDOWN, key, 0);
      break;
    case VK_BACK: StepTab(-1); break;
    case VK_SPACE: StepTab(1); break;
    default: break;
  }
  if (m_listWnd.m_hWnd && m_listWnd.NeedsVScroll()) UpdateScroll();
  CPaneWnd::OnKeyDown(key, repeat, flags);
}

BOOL CSignalPaneWnd::OnMouseWheel(UINT, short delta, CPoint pt) {
  if (m_listWnd.m_hWnd) m_listWnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(pt.x, pt.y));
  UpdateScroll();
  return FALSE;
}

void CSignalPaneWnd::ResolveFonts() {
  CSignalModeData* settings = GetSettings();
  CFontRef* fonts[2] = {settings != nullptr ? settings->GetFont(0) : nullptr, settings != nullptr ? settings->GetFont(1) : nullptr};
  std::unique_ptr<CFontRef> own[2];
  for (int i = 0; i < 2; ++i) {
    if (fonts[i] != nullptr) continue;
    // Without the font manager's font the pane makes its own of the settings' face and size.
    CString face = settings != nullptr ? (i == 0 ? settings->GetTextFontFace() : settings->GetDigitFontFace()) : CString();
    if (face.IsEmpty()) face = kDefaultFace;
    const int size = settings != nullptr && settings->GetFontSize() > 0 ? settings->GetFontSize() : kDefaultFontSize;
    own[i].reset(CFontMgr2::CreateFontRef(face, size, FALSE));
    fonts[i] = own[i].get();
  }
  m_ticker.SetFonts(fonts[0], fonts[1]);
  m_listWnd.SetFonts(fonts[0], fonts[1]);
  m_pTabFont = fonts[0];
  if (m_tabs.GetSafeHwnd() && fonts[0] != nullptr) m_tabs.SetTabFont(fonts[0]->GetFont(), TRUE);
  // The old fonts go only now that the windows hold the new ones.
  for (int i = 0; i < 2; ++i) m_ownFonts[i] = std::move(own[i]);
  m_ownTitleFont.reset();
}

void CSignalPaneWnd::Layout(int cx, int cy) {
  if (m_ticker.m_hWnd) m_ticker.MoveWindow(0, 0, cx, cy);
  if (!m_listWnd.m_hWnd) return;
  CSignalModeData* settings = GetSettings();
  const bool list = settings == nullptr || settings->m_nType != 2;
  // The strip shows while it has a choice to offer (two tabs or more), never in the frame's
  // second full-screen mode.
  const bool fullScreen = IsFrameInFullScreenMode2(this) != FALSE;
  const bool tabs = list && settings != nullptr && settings->m_nShowTab && GetTabCount() >= 2 && !fullScreen;
  constexpr int kTabHeight = 18, kSide = 16;
  const int title = list ? TitleHeight() : 0;
  const int listHeight = std::max(0, cy - title - (tabs ? kTabHeight : 0));
  // The list first at full width, to learn whether its rows or its columns overflow.
  m_listWnd.MoveWindow(0, title, cx, listHeight);
  const bool scroll = list && m_listWnd.NeedsVScroll();
  const bool wide = list && m_listWnd.ColumnsOverflow();
  if (scroll || wide) m_listWnd.MoveWindow(0, title, std::max(0, cx - kSide), listHeight);
  // The side column: the column buttons beside the header while the columns overflow, then the
  // go-to-top button as tall as the header and the scroll bar while the rows do.
  const int header = std::min(listHeight, m_listWnd.GetHeaderHeight());
  const int buttons = wide ? header : 0;
  if (m_prevColumn.GetSafeHwnd() && m_nextColumn.GetSafeHwnd()) {
    m_prevColumn.MoveWindow(wide ? cx - kSide : 0, title, wide ? kSide : 0, buttons / 2);
    m_nextColumn.MoveWindow(wide ? cx - kSide : 0, title + buttons / 2, wide ? kSide : 0, wide ? buttons - buttons / 2 : 0);
    m_prevColumn.ShowWindow(wide ? SW_SHOW : SW_HIDE);
    m_nextColumn.ShowWindow(wide ? SW_SHOW : SW_HIDE);
  }
  // Full screen without the toolbar the list has no scroll bar and stays on its newest rows.
  const bool bar = scroll && !fullScreen;
  const int topHeight = bar && m_top.GetSafeHwnd() ? std::min(header, std::max(0, listHeight - buttons)) : 0;
  if (m_top.GetSafeHwnd()) {
    m_top.MoveWindow(bar ? cx - kSide : 0, title + buttons, bar ? kSide : 0, topHeight);
    m_top.ShowWindow(bar ? SW_SHOW : SW_HIDE);
  }
  if (m_scroll.GetSafeHwnd()) {
    const int top = title + buttons + topHeight;
    m_scroll.MoveWindow(bar ? cx - kSide : 0, top, bar ? kSide : 0, bar ? std::max(0, title + listHeight - top) : 0);
    m_scroll.ShowWindow(bar ? SW_SHOW : SW_HIDE);
  }
  // Columns that fit start at the tab's default first column again, which it keeps.
  if (list && !wide) {
    if (m_listWnd.GetFirstColumn() != m_listWnd.GetFixedColumns()) m_listWnd.ScrollToColumn(m_listWnd.GetFixedColumns());
    // Also when the list already stood there: a start column the tab kept from wider columns
    // gives way to the default, so that overflowing columns later start from it.
    if (settings != nullptr && settings->GetStartColumn(GetCurTab()) != m_listWnd.GetFirstColumn())
      settings->SetStartColumn(GetCurTab(), m_listWnd.GetFirstColumn());
  }
  UpdateColumnButtons();
  if (m_tabs.GetSafeHwnd()) {
    m_tabs.MoveWindow(0, tabs ? cy - kTabHeight : 0, tabs ? cx : 0, tabs ? kTabHeight : 0);
    m_tabs.ShowWindow(tabs ? SW_SHOW : SW_HIDE);
    // The tabs that fit are counted for the strip's new width.
    if (tabs) m_tabs.RecalcLayout();
  }
  m_listWnd.ScrollTo(m_listWnd.GetTopRow());
  UpdateScroll();
}

void CSignalPaneWnd::RelayoutClient() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
}

void CSignalPaneWnd::ShowDisplay() {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr || !m_ticker.m_hWnd || !m_listWnd.m_hWnd) return;
  m_data.SetTickerShown(settings->m_nType == 2);
  if (settings->m_nType == 2) {
    m_data.TakeArrived();
    if (m_ticker.IsRunning() == 0) m_ticker.SetRunning(1);
    m_ticker.Pause(0);
    m_listWnd.ShowWindow(SW_HIDE);
    if (m_tabs.GetSafeHwnd()) m_tabs.ShowWindow(SW_HIDE);
    if (m_scroll.GetSafeHwnd()) m_scroll.ShowWindow(SW_HIDE);
    if (m_top.GetSafeHwnd()) m_top.ShowWindow(SW_HIDE);
    if (m_prevColumn.GetSafeHwnd()) m_prevColumn.ShowWindow(SW_HIDE);
    if (m_nextColumn.GetSafeHwnd()) m_nextColumn.ShowWindow(SW_HIDE);
    m_ticker.ShowWindow(SW_SHOW);
    m_ticker.Invalidate(FALSE);
  } else {
    m_ticker.ShowWindow(SW_HIDE);
    m_ticker.Pause(1);
    m_listWnd.ShowWindow(SW_SHOW);
    m_listWnd.Invalidate(FALSE);
    RelayoutClient();
  }
}

BOOL CSignalPaneWnd::CanOpenSettings(BOOL hasSettings) {
  CSignalModeData* settings = GetSettings();
  return hasSettings && settings != nullptr && settings->GetShowDB() != 0 ? TRUE : FALSE;
}

void CSignalPaneWnd::OnActivateFrame(BOOL active) {
  CSignalModeData* settings = GetSettings();
  if (settings != nullptr && settings->m_nType == 2 && m_ticker.m_hWnd) m_ticker.Pause(active ? 0 : 1);
}

void CSignalPaneWnd::OnSplitterTracking(BOOL tracking) {
  if (!m_ticker.m_hWnd) return;
  m_ticker.SetBusy(tracking ? 1 : 0);
  if (!tracking) m_ticker.Invalidate(FALSE);
}

BOOL CSignalPaneWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_tips.GetSafeHwnd() && pMsg != nullptr) m_tips.RelayEvent(pMsg);
  return CPaneWnd::PreTranslateMessage(pMsg);
}

void CSignalPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  // A refresh put off while hidden runs now, in full.
  if (shown && NeedsRefresh()) {
    SetNeedRefresh(FALSE);
    OnInitialUpdate();
    RepaintAll();
    return;
  }
  // A hidden pane drops the reload notices that wait: shown again it loads its groups anew.
  if (!shown) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_reloaded.clear();
  }
  // A hidden pane listens to nothing; shown again it hears its groups again.
  if (GetSettings() != nullptr && IsReady()) m_data.Activate(shown);
  RepaintAll();
}

void CSignalPaneWnd::Paint(CDC* pDC, int scale) {
  CSignalModeData* settings = GetSettings();
  if (pDC == nullptr || settings == nullptr) return;
  if (settings->m_nType == 2) {
    m_ticker.Render(pDC);
    return;
  }
  // The title line, the list and the tab strip at their places, the scale applied to the places.
  auto at = [&](CWnd& w, auto&& draw) {
    if (!w.GetSafeHwnd() || !w.IsWindowVisible()) return;
    CRect rc;
    w.GetWindowRect(&rc);
    ScreenToClient(&rc);
    const CPoint old = pDC->OffsetViewportOrg(rc.left * scale, rc.top * scale);
    draw();
    pDC->SetViewportOrg(old);
  };
  Draw(pDC);
  at(m_listWnd, [&] { m_listWnd.Print(pDC); });
  at(m_scroll, [&] { m_scroll.Printing(pDC); });
  for (CSignalImageButton* button : {&m_prevColumn, &m_nextColumn})
    at(*button, [&] {
      CRect rc;
      button->GetClientRect(&rc);
      button->Draw(pDC, rc);
    });
  at(m_top, [&] {
    CRect rc;
    m_top.GetClientRect(&rc);
    m_top.Draw(pDC, rc, FALSE);
  });
  at(m_tabs, [&] { m_tabs.PrintTabs(pDC); });
}

void CSignalPaneWnd::Draw(CDC* pDC) {
  if (pDC == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  pDC->FillSolidRect(&rc, scheme != nullptr ? scheme->GetColor(20) : RGB(0, 0, 0));
  DrawTitleLine(pDC);
}

void CSignalPaneWnd::DrawTitleLine(CDC* pDC) {
  CSignalModeData* settings = GetSettings();
  const int h = TitleHeight();
  if (pDC == nullptr || settings == nullptr || settings->m_nType == 2 || h <= 0) return;
  CRect rc;
  GetClientRect(&rc);
  rc.bottom = rc.top + h;
  rc.left += 2;
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  pDC->FillSolidRect(&rc, scheme != nullptr ? scheme->GetColor(20) : RGB(0, 0, 0));
  CFontRef* font = TitleFont();
  CFont* old = font != nullptr && font->GetFont() != nullptr ? pDC->SelectObject(font->GetFont()) : nullptr;
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF color = pDC->SetTextColor(scheme != nullptr ? scheme->GetColor(21) : RGB(255, 255, 255));
  pDC->DrawText(GetTitleLineText(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  pDC->SetTextColor(color);
  pDC->SetBkMode(mode);
  if (old != nullptr) pDC->SelectObject(old);
}

void CSignalPaneWnd::OnDestroy() {
  // No more calls from the adapter before the windows go.
  KillTimer(kRotateTimer);
  if (m_events) m_events->Detach();
  m_data.OnDestroy();
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_reloaded.clear();
  }
  if (m_ticker.GetSafeHwnd()) m_ticker.DestroyWindow();
  if (m_listWnd.GetSafeHwnd()) m_listWnd.DestroyWindow();
  CPaneWnd::OnDestroy();
}

void CSignalPaneWnd::OnSize(UINT nType, int cx, int cy) {
  CPaneWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || GetSettings() == nullptr) return;
  Layout(cx, cy);
  // The window class redraws nothing by itself on a resize: the title line is drawn again here.
  Invalidate(FALSE);
}

BOOL CSignalPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSignalPaneWnd::RepaintAll() {
  if (m_hWnd) Invalidate(FALSE);
  if (m_listWnd.m_hWnd) m_listWnd.Invalidate(FALSE);
  if (m_ticker.m_hWnd) m_ticker.Invalidate(FALSE);
  if (m_tabs.m_hWnd) m_tabs.Invalidate(FALSE);
}

void CSignalPaneWnd::RestartDisplays() {
  m_ticker.ResetAndRedraw();
  RepaintAll();
}

void CSignalPaneWnd::TakeNewSignals() {
  // The day's alerts may have come in already: repaint either way. Scrolled down, the rows in
  // view stay in place while the new ones come in at the top.
  const CSignalRecordPtr top = m_listWnd.m_hWnd ? m_listWnd.GetTopItem() : nullptr;
  m_data.TakeArrived();
  m_listWnd.OnRowsAdded(top);
  RelayoutClient();
  RepaintAll();
}

LRESULT CSignalPaneWnd::OnSignalsReset(WPARAM, LPARAM) {
  m_data.Clear();
  // The reset may be the alert service's alone (a logout): the quote server's signals the
  // adapter holds are still the day's and come back (after its own day's start it holds none).
  m_data.ReloadHeldSignals();
  RestartDisplays();
  return 0;
}

LRESULT CSignalPaneWnd::OnRefresh(WPARAM, LPARAM) {
  if (!IsReady() || GetSettings() == nullptr || m_pAlertList == nullptr) return 0;
  // What the adapter holds of the groups is taken again (no record doubles), then shown anew.
  m_data.ReloadHeldSignals();
  RestartDisplays();
  return 0;
}

LRESULT CSignalPaneWnd::OnListNotify(WPARAM wParam, LPARAM lParam) {
  if (!IsReady() || GetSettings() == nullptr || wParam != kListNotifyKind || lParam == 0) return 0;
  int code = 0;
  std::memcpy(&code, reinterpret_cast<const char*>(lParam) + kListNotifyCodeOffset, sizeof code);
  if (code != kAlertGroupsChanged) return 0;
  // The alert groups' definitions may have changed: read them again, the colours' tables too.
  m_nBaseTables = SignalAlertGroupCount();
  m_baseTables.assign(static_cast<size_t>(m_nBaseTables), {});
  LoadBaseTables();
  m_data.SetModeData(GetSettings());
  RestartDisplays();
  return 0;
}

LRESULT CSignalPaneWnd::OnColorsChanged(WPARAM, LPARAM) {
  if (!IsReady()) return 0;
  RepaintAll();
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (scheme != nullptr) {
    if (m_scroll.GetSafeHwnd()) m_scroll.ColorSetChange(scheme->GetStyle());
    if (m_tabs.GetSafeHwnd()) {
      m_tabs.SetBKColor(scheme->GetStyle(), scheme->GetColor(20));
      m_tabs.Invalidate(TRUE);
    }
  }
  m_prevColumn.Redraw();
  m_nextColumn.Redraw();
  return 0;
}

LRESULT CSignalPaneWnd::OnShowList(WPARAM wParam, LPARAM) {
  CSignalModeData* settings = GetSettings();
  auto* given = reinterpret_cast<CListID*>(wParam);
  if (settings == nullptr || !settings->m_nSymbolList || given == nullptr || given->GetType() == 3) return 0;
  CListID* current = settings->GetListID(TRUE);
  if (current != nullptr && *current == *given) return 0;
  settings->SetListID(given);
  // The watch-list filter resolves the new list's symbols.
  m_data.SetModeData(settings);
  RebuildTabs();
  RestartDisplays();
  RelayoutClient();
  ShowDisplay();
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(1, TRUE, FALSE);
  return 0;
}

LRESULT CSignalPaneWnd::OnDataNotify(WPARAM kind, LPARAM lParam) {
  CSignalModeData* settings = GetSettings();
  if (!IsReady() || settings == nullptr) return 0;
  if (kind == HALPS_EXCHCHANGE) {
    if (!IsWindowVisible()) {
      SetNeedRefresh(TRUE);
    } else {
      m_data.SetModeData(settings);
      RebuildTabs();
      m_data.ReloadHeldSignals();
      RestartDisplays();
      RelayoutClient();
      ShowDisplay();
    }
  }
  if (m_pAlertList == nullptr || kind != HALPS_MSGDATA || lParam == 0) return 0;
  int16_t value = 0;
  std::memcpy(&value, reinterpret_cast<const void*>(lParam), sizeof value);
  if (value == kSignalsNotice && m_data.HasNewData()) TakeNewSignals();
  return 0;
}

void CSignalPaneWnd::MarkModified() {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(2, TRUE, FALSE);
}

BOOL CSignalPaneWnd::BuildPaneMenu(CMenu& menu) {
  CSignalModeData* settings = GetSettings();
  CMenu resource;
  if (settings == nullptr || !LoadLayoutMenu(kMenuId, resource)) return FALSE;
  CMenu* popup = resource.GetSubMenu(0);
  if (popup == nullptr) {
    resource.DestroyMenu();
    return FALSE;
  }
  HMENU handle = popup->Detach();
  resource.RemoveMenu(0, MF_BYPOSITION);
  resource.DestroyMenu();
  if (!menu.Attach(handle)) return FALSE;
  // Restoring the page is offered on a system page only; a separator left last goes with it.
  CPageViewWnd* view = GetPageViewWnd();
  IPageViewHost* host = view != nullptr ? view->GetHost() : nullptr;
  if (host == nullptr || host->GetSystemPageName().IsEmpty())
    for (int pos = static_cast<int>(menu.GetMenuItemCount()) - 1; pos >= 0; --pos)
      if (menu.GetMenuItemID(pos) == kCmdRestorePage) {
        menu.RemoveMenu(static_cast<UINT>(pos), MF_BYPOSITION);
        const int last = static_cast<int>(menu.GetMenuItemCount()) - 1;
        if (last >= 0 && (menu.GetMenuState(static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR) != 0)
          menu.RemoveMenu(static_cast<UINT>(last), MF_BYPOSITION);
      }
  AppendUserSettingsMenuItem(&menu);
  TrimContextMenu(&menu);
  const BOOL ticker = settings->m_nType == 2;
  for (UINT id = kCmdSpeedFirst; id <= kCmdSpeedLast; ++id) {
    menu.EnableMenuItem(id, MF_BYCOMMAND | (ticker ? MF_ENABLED : MF_GRAYED));
    menu.CheckMenuItem(id, MF_BYCOMMAND | (ticker && settings->m_nSpeed == static_cast<int>(id - 9165) ? MF_CHECKED : MF_UNCHECKED));
  }
  return TRUE;
}

void CSignalPaneWnd::OnRestorePage() {
  if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, kCmdRestorePageFrame, 0);
}

void CSignalPaneWnd::ShowMarqueeMenu(CWnd*, int x, int y) {
  CActivePaneScope scope(this);
  CMenu menu;
  if (!BuildPaneMenu(menu)) return;
  const int hold = m_ticker.SetBusy(1);
  m_bMenuOpen = TRUE;
  const UINT id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, this));
  m_bMenuOpen = FALSE;
  m_ticker.SetBusy(hold);
  menu.DestroyMenu();
  if (id != 0) SendMessage(WM_COMMAND, id, 0);
}

BOOL CSignalPaneWnd::BuildSymbolMenu(const CString& strSymbol, CMenu& menu) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (source == nullptr || strSymbol.IsEmpty()) return FALSE;
  CStockMgr* stocks = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (stocks == nullptr || !stocks->CreateStockKey(strSymbol, &key, TRUE)) key = nullptr;
  std::unique_ptr<CStockKey> owned(key);
  if (key != nullptr) key->UpdateQuote();
  HMENU handle = source->CreateSymbolMenu(key, strSymbol);
  if (handle == nullptr) return FALSE;
  menu.Attach(handle);
  // The symbol may join one of the user's lists.
  const CString add = LoadResString(kStrAddToList);
  if (!add.IsEmpty()) menu.AppendMenu(MF_STRING, kCmdAddMenuSymbol, add);
  // An end-of-day symbol opens in the companion's tick and K-line windows.
  if (key != nullptr && OffersOpenTickAndK(key)) AppendOpenTickAndKMenuItems(&menu);
  return TRUE;
}

void CSignalPaneWnd::OnAddMenuSymbol() {
  CStockMgr* mgr = CStockMgr::Get();
  if (mgr == nullptr || m_strMenuSymbol.IsEmpty()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CString list;
  if (CSignalModeData* settings = GetSettings())
    if (CListID* id = settings->GetListID(TRUE)) list = id->ToString();
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, m_strMenuSymbol, list);
}

void CSignalPaneWnd::ShowSymbolMenu(CWnd*, int x, int y, const CString& strSymbol) {
  m_strMenuSymbol = strSymbol;
  CMenu menu;
  if (!BuildSymbolMenu(strSymbol, menu)) return;
  NotifySelectedSymbol(strSymbol, CString(), CString());
  UINT id = 0;
  {
    CActivePaneScope scope(this);
    const int hold = m_ticker.SetBusy(1);
    id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, this));
    m_ticker.SetBusy(hold);
  }
  menu.DestroyMenu();
  if (id == kCmdAddMenuSymbol) {
    OnAddMenuSymbol();
    return;
  }
  // The companion's windows are the pane's to open, for the symbol it just announced.
  if (id == kCmdCompanionTick || id == kCmdCompanionK) {
    SendMessage(WM_COMMAND, id, 0);
    return;
  }
  // The symbol menu's commands are the main frame's (they may close or replace this pane).
  if (id != 0)
    if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
}

void CSignalPaneWnd::OnContextMenu(CWnd*, CPoint point) { ShowMarqueeMenu(this, point.x, point.y); }

void CSignalPaneWnd::OnSpeed(UINT nID) {
  CSignalModeData* settings = GetSettings();
  const int speed = static_cast<int>(nID - 9165);
  if (settings == nullptr || settings->m_nSpeed == speed) return;
  settings->m_nSpeed = speed;
  m_ticker.UpdateSpeed();
  MarkModified();
}

void CSignalPaneWnd::OnUpdateSpeed(CCmdUI* pCmdUI) {
  CSignalModeData* settings = GetSettings();
  const BOOL ticker = settings != nullptr && settings->m_nType != 1;
  pCmdUI->Enable(ticker);
  pCmdUI->SetCheck(ticker && settings->m_nSpeed == static_cast<int>(pCmdUI->m_nID - 9165) ? 1 : 0);
}

void CSignalPaneWnd::OnDefaultWidths() {
  // The current tab's columns back to their measured widths: an empty set.
  m_listWnd.SetFitMode(1);
  m_listWnd.SetColumnWidths({});
  KeepColumnWidths();
}

void CSignalPaneWnd::OnFontSize(UINT nID) {
  CSignalModeData* settings = GetSettings();
  if (!IsReady() || settings == nullptr) return;
  const BOOL changed = nID == kCmdFontLarger    ? settings->IncreaseFontSize()
                       : nID == kCmdFontSmaller ? settings->DecreaseFontSize()
                                                : settings->ResetFontSize();
  if (!changed) return;
  ApplyFontChange();
  MarkModified();
}

void CSignalPaneWnd::ApplyFontChange() {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr) return;
  m_listWnd.SetFitMode(1);
  ResolveFonts();
  // Widths measured in the old size no longer fit: every tab (tab 0 and one a group, one alone
  // for a single group) takes fitted widths and its default first column again, and the title
  // line's new height moves the list.
  const size_t groups = IdsOf(settings).size();
  settings->ResetColumnWidths(groups <= 1 ? 1 : groups + 1);
  m_listWnd.Relayout();
  m_ticker.Remeasure();
  m_listWnd.SetColumns(settings);
  ApplyTabColumns();
  RepaintAll();
}

void CSignalPaneWnd::OnSettingsSheet() {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view != nullptr && view->IsPageLocked()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CSignalModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(settings);
  const int hold = m_ticker.SetBusy(1);
  m_bMenuOpen = TRUE;
  const INT_PTR answer = sheet.DoModal();
  m_bMenuOpen = FALSE;
  m_ticker.SetBusy(hold);
  if (answer == IDOK) ApplySettings(&sheet.m_data);
}

namespace {

// What the signals shown depend on besides the groups: the filters, the watch list, the
// exchanges and the conditions.
bool ContentDiffers(CSignalModeData& a, CSignalModeData& b) {
  if (IdsOf(&a) != IdsOf(&b)) return true;
  if (a.m_nFilterByExch != b.m_nFilterByExch || a.m_nSymbolList != b.m_nSymbolList ||
      !(*a.GetListID(TRUE) == *b.GetListID(TRUE)))
    return true;
  if (b.m_nFilterByExch && (a.m_nTSE != b.m_nTSE || a.m_nOTC != b.m_nOTC || a.m_nHKStock != b.m_nHKStock ||
                            a.m_nHKFutOpt != b.m_nHKFutOpt))
    return true;
  for (int row = 0; row < CSignalModeData::kRows; ++row) {
    if (a.GetFilterByPrice(row) != b.GetFilterByPrice(row) || a.GetFilterByAvgVol(row) != b.GetFilterByAvgVol(row)) return true;
    if (b.GetFilterByPrice(row) && a.GetPrice(row) != b.GetPrice(row)) return true;
    if (b.GetFilterByAvgVol(row) && a.GetAvgVol(row) != b.GetAvgVol(row)) return true;
  }
  const CUIntArray &ea = a.GetExchIDs(), &eb = b.GetExchIDs();
  if (ea.GetSize() != eb.GetSize()) return true;
  for (INT_PTR i = 0; i < ea.GetSize(); ++i) {
    bool found = false;
    for (INT_PTR j = 0; j < eb.GetSize() && !found; ++j) found = ea[i] == eb[j];
    if (!found) return true;
  }
  // A condition of the new settings that the old ones do not hold as it is.
  for (const CAlertCondition& c : b.GetConditions()) {
    bool found = false;
    for (const CAlertCondition& o : a.GetConditions())
      found = found || (o.Market == c.Market && o.Kind == c.Kind && o.Enabled == c.Enabled && o.Params == c.Params);
    if (!found) return true;
  }
  return false;
}

std::vector<UINT> ColumnsOf(CSignalModeData& s) {
  std::vector<UINT> out;
  for (INT_PTR i = 0; i < s.GetAllFieldSort().GetSize(); ++i) out.push_back(s.GetAllFieldSort()[i]);
  for (INT_PTR i = 0; i < s.GetSelectField().GetSize(); ++i) out.push_back(1000 + s.GetSelectField()[i]);
  return out;
}

}  // namespace

BOOL CSignalPaneWnd::ApplySettings(const CSignalModeData* pNew) {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr || pNew == nullptr) return FALSE;
  CSignalModeData old(*settings);
  settings->CopyFrom(pNew);
  // The enabled conditions' built-in groups join the alerts now, as the page will keep them.
  settings->UpdateBuiltInAlerts();
  const bool content = ContentDiffers(old, *settings);
  const bool columns = ColumnsOf(old) != ColumnsOf(*settings);
  const bool tabs = old.m_nShowTab != settings->m_nShowTab;
  const bool fonts = settings->GetFontSize() != old.GetFontSize() || settings->GetTextFontFace() != old.GetTextFontFace() ||
                     settings->GetDigitFontFace() != old.GetDigitFontFace();
  if (IdsOf(settings) != IdsOf(&old) || columns || fonts) {
    // Other tabs or other columns: every tab (tab 0 and one a group, one alone for a single
    // group) starts from fitted widths and the first chosen field after the fixed ones.
    const size_t groups = IdsOf(settings).size();
    settings->ResetColumnWidths(groups <= 1 ? 1 : groups + 1);
  }
  // New groups start the list and the strip again; the same groups keep them.
  if (m_data.SetModeData(settings) || content || columns || tabs) m_ticker.ResetAndRedraw();
  if (fonts) {
    ResolveFonts();
    m_listWnd.Relayout();
  }
  m_ticker.Remeasure();
  m_ticker.UpdateSpeed();
  // A change of the speed or the kind alone lays the pane out again and nothing more.
  if (content || columns || tabs || fonts) {
    m_listWnd.SetColumns(settings);
    RebuildTabs();
  }
  UpdateRotation();
  RelayoutClient();
  ShowDisplay();
  RepaintAll();
  // The panes of the pane's synchronisation group follow its watch list, and so do the main
  // frame's list choosers (for the signal mode).
  if (GetModeDataSet() != nullptr) {
    NotifySyncGroup();
    CPageViewWnd* view = GetPageViewWnd();
    if (IPageViewHost* host = view ? view->GetHost() : nullptr) host->UpdateListBars(8, GetSettings()->GetListID(TRUE));
  }
  MarkModified();
  return TRUE;
}
