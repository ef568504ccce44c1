/*
 * Runs three chart views from creation to printing: a deal chart under a filter page, and two rate
 * charts under a choice of five symbols. A view hosts one pane, the pane creates the chart class
 * that its module kind selects, and a chart reaches its view back through the pane. The kind must
 * therefore be set before the pane's settings and window are made. Filter text travels down to the
 * deal chart, which turns the key's tick records into buckets and answers tick queries from them.
 * The rate charts send their data date up to the view.
 */
#include "miratholm/tick/child/CTickChartModuleWnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PrintHeader.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/CTime.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/common/text/DateUtil.h"

void RegisterTickChartModuleViews() {
  SetModuleViewClass(CTickChartChequeRateBaseModuleWnd::kModule, RUNTIME_CLASS(CTickChartChequeRateBaseModuleWnd));
  SetModuleViewClass(CTickChartChequeSymbolRateBaseModuleWnd::kModule,
                     RUNTIME_CLASS(CTickChartChequeSymbolRateBaseModuleWnd));
  SetModuleViewClass(CTickChartChequeAccRateBaseModuleWnd::kModule, RUNTIME_CLASS(CTickChartChequeAccRateBaseModuleWnd));
}

// The quote library finds symbol ids whatever their case.
const char* const kTradedRateSymbols[5] = {"rit01.tw", "rit03.tw", "rit06.tw", "rit09.tw", "rit12.tw"};
// The order is a contract: OnPeriodSelected uses the bar's index directly as an index into this
// table, and FindRateSymbolIndex turns a symbol back into the same index.
const char* const kAcceptedRateSymbols[5] = {"ri01.tw", "ri03.tw", "ri06.tw", "ri09.tw", "ri12.tw"};

// Gives the position from 0 to 4, or 5 for a symbol that is not in the table, so the result must
// be tested before it is used as an index. In the traded table "RIT06.TW" gives 2 and "ri06.tw"
// gives 5.
int FindRateSymbolIndex(const char* const symbols[5], const CString& symbol) {
  for (int i = 0; i < 5; ++i)
    if (symbol.CompareNoCase(symbols[i]) == 0) return i;
  return 5;
}

namespace {
constexpr int kNoValue = static_cast<int>(0x80000000u);

// A chart outside the deal view passes every deal.
const ChequeDealFilter& PassAll() {
  static const ChequeDealFilter all = [] {
    ChequeDealFilter f;
    f.low = INT_MIN;
    f.high = -1;
    return f;
  }();
  return all;
}
}  // namespace

IMPLEMENT_DYNCREATE(CTickChartModuleWnd, CTickChartWnd)

// ---- The deal chart -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickChartChequeRateModuleWnd, CTickChartModuleWnd)

BEGIN_MESSAGE_MAP(CTickChartChequeRateModuleWnd, CTickChartModuleWnd)
  ON_MESSAGE(kTickFilterMsg, OnFilterChanged)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CTickChartChequeRateModuleWnd::OnLButtonDown(UINT flags, CPoint pt) {
  CTickChartModuleWnd::OnLButtonDown(flags, pt);
  // The filter page may have had the keys: a click on the chart gives them to its pane.
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
}

// Climbs from the chart to its pane and on to the parent view at each call, so a rebuild uses the
// filter the view holds at that moment. Without a pane window, or under a parent of another class,
// the cast gives null and the filter that passes all deals is used.
const ChequeDealFilter& CTickChartChequeRateModuleWnd::GetFilter() {
  CWnd* pane = GetOwnerPane();
  CWnd* view = pane && pane->m_hWnd ? pane->GetParent() : nullptr;
  if (auto* v = dynamic_cast<CTickChartChequeRateBaseModuleWnd*>(view)) return v->GetFilter();
  return PassAll();
}

// Copies the deal records out of the key and hands them to m_buckets with the current filter. The
// whole set is read again each time, not just the new records. FALSE means that the chart has no
// key.
BOOL CTickChartChequeRateModuleWnd::RebuildBuckets() {
  CStockKey* key = GetStockKey();
  if (!key) {
    m_buckets.Clear();
    // A loaded count of zero or more never equals -1, so the next key is taken as changed and its
    // records are read.
    m_nRecords = -1;
    return FALSE;
  }
  key->UpdateTick(TS_TICK, 0, 0);
  const int n = static_cast<int>(key->GetTickCurrentIndex(TS_TICK));
  std::vector<ChequeDealRecord> records(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    ChequeDealRecord& r = records[static_cast<size_t>(i)];
    auto f = [&](int field) { return static_cast<int>(key->GetTickField(TS_TICK, i, field)); };
    r.time = f(SF_TIME);
    r.rate = f(SF_PRICE);
    r.volume = f(SF_VOLUME);
    r.id = f(SF_DEALID);
    r.paper = f(SF_DEALPAPER);
    r.side = f(SF_DEALSIDE);
    r.days = f(SF_DEALDAYS);
    r.kind = f(SF_DEALKIND);
  }
  m_buckets.Build(records, GetFilter());
  // The key's raw count is kept, not the number of buckets: 500 deals may make 40 buckets, and
  // later checks compare the key with 500. A change of the filter alone does not show in this
  // count and needs an explicit rebuild.
  m_nRecords = n;
  return TRUE;
}

// For the bucket series the answer is the number of buckets, the same bound that GetTickField
// checks. DrawMinPrice asks here before it reads any field, so late records are picked up in time.
// Another key does not trigger a rebuild, as RebuildBuckets reads the chart's own.
int CTickChartChequeRateModuleWnd::GetTickCurrentIndex(CStockKey* key, int series) {
  if (!IsBucketSeries(series)) return CTickChartModuleWnd::GetTickCurrentIndex(key, series);
  if (!key) return 0;
  // The key loads its records after the symbol change: the buckets follow its count.
  if (static_cast<int>(key->GetTickCurrentIndex(TS_TICK)) != m_nRecords && key == GetStockKey()) RebuildBuckets();
  return m_buckets.Count();
}

// Answers for the bucket series as if the buckets were tick records, so code that reads a key's
// series works on them unchanged. A bucket has one rate, which therefore stands for open, high,
// low, close and price alike.
int CTickChartChequeRateModuleWnd::GetTickField(CStockKey* key, int series, int index, int field) {
  if (!IsBucketSeries(series)) return CTickChartModuleWnd::GetTickField(key, series, index, field);
  if (!key || index < 0 || index >= m_buckets.Count()) return kNoValue;
  const size_t i = static_cast<size_t>(index);
  // Times are seconds since midnight: a bucket at 32400 (09:00:00) reads as 32460 (09:01:00) in
  // the quote series and as 32400 in the deal series.
  switch (field) {
    // The minute series names a bar by its end, the deal series by its time.
    case SF_TIME: return static_cast<int>(m_buckets.time[i]) + (series == m_nQuoteSeries ? 60 : 0);
    case SF_PRICE: case SF_BARCLOSE: case SF_BAROPEN: case SF_BARHIGH: case SF_BARLOW:
    case SF_OPEN: case SF_HIGH: case SF_LOW:
      return static_cast<int>(m_buckets.rate[i]);
    case SF_VOLUME: return static_cast<int>(m_buckets.volume[i]);
    // The total can exceed an int, so it is capped at 2147483647 and cannot turn negative in the
    // cast.
    case SF_TOTALVOL: return m_buckets.total[i] > INT_MAX ? INT_MAX : static_cast<int>(m_buckets.total[i]);
    default: return kNoValue;
  }
}

// Writes the text and also returns the raw value, so one call gives both; a missing value returns
// kNoValue with the text "--".
int CTickChartChequeRateModuleWnd::GetTickFieldString(CStockKey* key, int series, int index, int field, CString& text,
                                                      int flag) {
  if (!IsBucketSeries(series)) return CTickChartModuleWnd::GetTickFieldString(key, series, index, field, text, flag);
  const int v = GetTickField(key, series, index, field);
  char buf[32];
  if (v == kNoValue) {
    text = "--";
  } else if (field == SF_TIME) {
    std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d", v / 3600 % 100, v / 60 % 60, v % 60);
    text = buf;
  } else if (field == SF_VOLUME || field == SF_TOTALVOL) {
    std::snprintf(buf, sizeof(buf), "%d", v);
    text = buf;
  } else {
    // Rates with the key's decimals: 15230 at four places is 1.5230 (percent).
    int dp = key ? static_cast<int>(key->GetDecimalPt()) : 0;
    double div = 1;
    for (int k = 0; k < dp; ++k) div *= 10;
    std::snprintf(buf, sizeof(buf), "%.*f", dp, v / div);
    text = buf;
  }
  return v;
}

// The middle of the buckets' lowest and highest rate serves as the reference, so it can move with
// new deals or another filter: 15200 and 15300 give 15250. With no range, or a bound of zero,
// there is no reference.
int CTickChartChequeRateModuleWnd::GetReferencePrice(CStockKey* key) {
  if (!key || key != GetStockKey()) return CTickChartModuleWnd::GetReferencePrice(key);
  int low = 0, high = 0;
  if (!m_buckets.Range(&low, &high) || low == 0 || high == 0) return kNoValue;
  return (high + low) / 2;
}

// The buckets must be current here: the first session is fitted to the time of the last one, or to
// 0 when there are none. Without a key the four trading times stay 0.
void CTickChartChequeRateModuleWnd::BuildSessionTable(CStockKey* key) {
  int times[4] = {0, 0, 0, 0};
  if (key)
    for (int i = 0; i < 4; ++i) times[i] = key->GetTradeTime(i);
  const int extra = GetCloseExtraMinutes(key);
  m_sessions = ChequeRateSessions(times, extra);
  FitFirstChequeSession(&m_sessions, times, extra, m_buckets.Count() ? m_buckets.time.back() : 0);
}

void CTickChartChequeRateModuleWnd::OnSymbolChanged() {
  // The buckets are rebuilt before the base handler runs, so what it reads through GetTickField
  // already belongs to the new symbol.
  RebuildBuckets();
  CTickChartModuleWnd::OnSymbolChanged();
}

// A notice leads to a rebuild only when the key's record count differs from the one last built.
// The base handler runs last in both cases, so it works on the buckets as they now are.
void CTickChartChequeRateModuleWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  const int before = m_nRecords;
  if (key && static_cast<int>(key->GetTickCurrentIndex(TS_TICK)) != before) {
    // New records may correct or withdraw earlier deals: the buckets are built afresh and the
    // chart reads the day again.
    RebuildBuckets();
    ReloadAll();
    if (m_hWnd) Invalidate(FALSE);
  }
  CTickChartModuleWnd::OnHalpDataNotify(kind, data, mine);
}

// The record count stays the same when only the filter changes, so the buckets are rebuilt without
// the comparison that OnHalpDataNotify makes. The rebuild fetches the filter from the view, which
// must have stored it before sending the message, as ApplyFilterText does.
LRESULT CTickChartChequeRateModuleWnd::OnFilterChanged(WPARAM, LPARAM) {
  if (!GetStockKey()) return 0;
  RebuildBuckets();
  ReloadAll();
  if (m_hWnd) Invalidate(FALSE);
  // A tool that follows the newest bucket moves to the new last one.
  if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->IsCurrentToolBoundTo(this) && IsFollowingLastBar())
    AnchorLastBar(FALSE);
  // The filter page had the keys: they go back to the chart's pane.
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
  return 0;
}

// ---- The rate charts -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickChartChequeSymbolRateModuleWnd, CTickChartModuleWnd)
IMPLEMENT_DYNCREATE(CTickChartChequeAccRateModuleWnd, CTickChartChequeSymbolRateModuleWnd)

BEGIN_MESSAGE_MAP(CTickChartChequeSymbolRateModuleWnd, CTickChartModuleWnd)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CTickChartChequeSymbolRateModuleWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // The keys go to the chart's pane (the tenor buttons may have had them), then the click is the
  // chart's.
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
  CTickChartModuleWnd::OnLButtonDown(flags, pt);
}

CString CTickChartChequeSymbolRateModuleWnd::GetDataDate() {
  CStockKey* key = GetStockKey();
  const long d = key ? LocalDateOfTime(key->GetField(SF_DATE)) : 0;
  if (d <= 0 || d == kNoValue) return "--/--/--";
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%04ld/%02ld/%02ld", d / 10000 % 10000, d / 100 % 100, d % 100);
  return buf;
}

// Reports the date past the pane to the view, and only when it differs from the last one kept.
// OnDraw, OnSymbolChanged and OnHalpDataNotify can therefore all call it without sending the same
// date again.
void CTickChartChequeSymbolRateModuleWnd::PushDataDate() {
  if (!GetStockKey()) return;
  const CString date = GetDataDate();
  if (date == m_strDataDate) return;
  // Stored before it is sent, for two reasons: the message carries a pointer to this member, and a
  // nested call during the send finds the date unchanged and stops.
  m_strDataDate = date;
  CWnd* pane = GetOwnerPane();
  CWnd* view = pane && pane->m_hWnd ? pane->GetParent() : nullptr;
  if (view && view->m_hWnd) view->SendMessage(kTickDataDateMsg, 0, reinterpret_cast<LPARAM>(&m_strDataDate));
}

void CTickChartChequeSymbolRateModuleWnd::OnSymbolChanged() {
  CTickChartModuleWnd::OnSymbolChanged();
  PushDataDate();
}

void CTickChartChequeSymbolRateModuleWnd::OnDraw(CDC* dc) {
  PushDataDate();
  CTickChartModuleWnd::OnDraw(dc);
}

void CTickChartChequeSymbolRateModuleWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  // The base handler has to run first: the dirty rectangle is read after it, and an empty one
  // skips the full repaint.
  CTickChartModuleWnd::OnHalpDataNotify(kind, data, mine);
  // The even grid moves with every change of the range: the whole chart is painted again.
  const RECT dirty = GetLastDirty();
  if (m_hWnd && dirty.right > dirty.left && dirty.bottom > dirty.top) Invalidate(FALSE);
  PushDataDate();
}

// ---- The pane --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickChartPaneModuleWnd, CTickPaneWnd)

void CTickChartPaneModuleWnd::InitModuleSettings(const CString& symbol) {
  m_settings.Validate();
  m_settings.SetLayout(1);
  m_settings.SetSubchart(1);
  m_settings.SetShowTab(0);
  m_settings.SetInd(0);
  m_settings.SetShowInd(0);
  m_settings.SetShowTitle(0);
  m_settings.SetShowBenchmark(0);
  m_settings.SetVolume(2);
  m_settings.SetLineColor(1);
  CUIntArray kinds;
  kinds.Add(1);
  m_settings.SetRotatePaneIDs(kinds);
  CString s = symbol;
  s.Trim();
  // An empty symbol falls back on the module kind: the deal symbol for 1, the first entry of the
  // matching table for 2 and 3. With any other kind it stays empty and the settings keep what they
  // hold.
  if (s.IsEmpty()) s = m_nModuleKind == 1 ? kDealSymbol : m_nModuleKind == 2 ? kTradedRateSymbols[0]
                     : m_nModuleKind == 3 ? kAcceptedRateSymbols[0] : "";
  if (!s.IsEmpty()) m_settings.SetSymbolID(s, TRUE, TRUE);
}

// The comparison is exact, letter case included, unlike the lookup in FindRateSymbolIndex:
// "RIT01.tw" and "rit01.tw" count as different symbols here and lead to a change.
void CTickChartPaneModuleWnd::ChangeModuleSymbol(const CString& symbol) {
  CString current;
  m_settings.GetSymbolID(&current);
  if (current == symbol) return;
  // Before its first update the pane only takes the symbol; the update loads it.
  if (!IsPaneReady()) m_settings.SetSymbolID(symbol, TRUE, TRUE);
  else SetSymbol(symbol, TRUE, TRUE);
}

CTickChartWnd* CTickChartPaneModuleWnd::GetModuleChart() {
  auto* chart = dynamic_cast<CTickChartWnd*>(GetChild(1));
  return chart && chart->m_hWnd ? chart : nullptr;
}

// The module kind picks the chart class, so SetModuleKind has to run before the pane creates its
// child. An unknown module kind gets the plain chart, while a child kind other than 1 gets no
// class at all.
CRuntimeClass* CTickChartPaneModuleWnd::GetChildWndClass(int kind) {
  if (kind != 1) return nullptr;
  switch (m_nModuleKind) {
    case 1: return RUNTIME_CLASS(CTickChartChequeRateModuleWnd);
    case 2: return RUNTIME_CLASS(CTickChartChequeSymbolRateModuleWnd);
    case 3: return RUNTIME_CLASS(CTickChartChequeAccRateModuleWnd);
    default: return RUNTIME_CLASS(CTickChartModuleWnd);
  }
}

BEGIN_MESSAGE_MAP(CTickChartPaneModuleWnd, CTickPaneWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BOOL CTickChartPaneModuleWnd::IsOnSymbolText(CPoint point) {
  const RECT r = GetSymbolTextRect();
  return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

namespace {

// The settings' symbol into the frame's symbol entry; TRUE when the point was on the symbol text.
BOOL EnterSymbolAt(CTickChartPaneModuleWnd* pane, CPoint point) {
  CTickModeData* md = pane->GetTickModeData();
  if (!md || !pane->GetStockKey() || !pane->IsOnSymbolText(point)) return FALSE;
  CString symbol;
  md->GetSymbolID(&symbol);
  if (IDesktopFrame* frame = FindDesktopFrame(pane)) frame->StartSymbolEntryText(symbol, FALSE, 0, -1, 0);
  return TRUE;
}

}  // namespace

void CTickChartPaneModuleWnd::OnLButtonDown(UINT flags, CPoint point) {
  // The click goes on to CPaneWnd even when it opened the symbol entry; a double click on the
  // symbol text stops in its handler.
  EnterSymbolAt(this, point);
  CPaneWnd::OnLButtonDown(flags, point);
}

void CTickChartPaneModuleWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!EnterSymbolAt(this, point)) CPaneWnd::OnLButtonDblClk(flags, point);
}

// The point arrives in screen coordinates and is converted only for the hit test: the parent gets
// the original, as WM_CONTEXTMENU expects, with the pane's handle as the window clicked. On the
// symbol text the pane shows its own menu just below the text.
void CTickChartPaneModuleWnd::OnContextMenu(CWnd*, CPoint point) {
  CPoint pt = point;
  ScreenToClient(&pt);
  if (!IsOnSymbolText(pt)) {
    if (CWnd* parent = GetParent(); parent && parent->m_hWnd)
      parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
    return;
  }
  CMenu menu;
  if (!GetStockKey() || !BuildSymbolMenu(menu)) return;
  const RECT text = GetSymbolTextRect();
  CPoint at(text.left, text.bottom);
  ClientToScreen(&at);
  // The menu's commands come back to the pane (OnCommand).
  SetMenuOpen(TRUE);
  // The call takes screen coordinates, hence the conversion above, and returns once the menu has
  // closed, so the open flag covers the time it shows.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
  SetMenuOpen(FALSE);
  menu.DestroyMenu();
}

BOOL CTickChartPaneModuleWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // A high word of zero keeps out accelerators and notifications with a non-zero code. The listed
  // ids go to the owner frame: 4000 is forwarded, 4001 is not. They count as handled even when no
  // frame is found.
  if (HIWORD(wParam) == 0 && ((id >= 3501 && id <= 4000) || id == 6729 || id == 6730)) {
    if (CWnd* frame = ::FindOwnerFrame(this); frame && frame->m_hWnd) frame->SendMessage(WM_COMMAND, id, 0);
    return TRUE;
  }
  return CTickPaneWnd::OnCommand(wParam, lParam);
}

// ---- The views -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickChartBaseModuleWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CTickChartBaseModuleWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(kTickColorSetMsg, OnPaneMessage)
  ON_MESSAGE(kTickRefreshMsg, OnPaneMessage)
  ON_MESSAGE(kTickToolsEnableMsg, OnToolsEnable)
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
END_MESSAGE_MAP()

CString CTickChartBaseModuleWnd::GetAddressSymbol() const {
  CgoxDoc* doc = GetDocument();
  if (!doc) return CString();
  CString q = doc->GetUrlQuery();
  q.Trim();
  return q;
}

// The address wins over the settings. After a button has changed the symbol the two can differ, so
// this suits the choice of the first symbol, not a query for the one now shown.
CString CTickChartPaneModuleWnd::GetModuleSymbol() {
  CString symbol;
  if (auto* view = dynamic_cast<CTickChartBaseModuleWnd*>(GetParent())) symbol = view->GetAddressSymbol();
  if (symbol.IsEmpty()) m_settings.GetSymbolID(&symbol);
  return symbol;
}

void CTickChartBaseModuleWnd::FocusPaneForInspector() {
  CDrawToolMgr* mgr = CDrawToolMgr::FromWindow(this);
  if (mgr && mgr->IsInspectorSelected() && m_pane.m_hWnd) m_pane.SetFocus();
}

// Handles a single command, 6231 + 13 = 6244, and only when the chart exists and admits tool 13.
// FALSE tells the caller that nothing was done.
BOOL CTickChartBaseModuleWnd::OnToolCommand(int id) {
  constexpr int kCmdInspector = 6231 + 13;
  CTickChartWnd* chart = m_pane.m_hWnd ? m_pane.GetModuleChart() : nullptr;
  if (id != kCmdInspector || !chart || !chart->CanUseTool(13)) return FALSE;
  m_pane.SendMessage(kTickToolsEnableMsg, 13, 1);
  return TRUE;
}

// The pane needs its kind before its settings, as the default symbol depends on it, and its
// settings before its window. Returning -1 makes the creation of the view fail. Derived views call
// this first and then add their own bar or page.
int CTickChartBaseModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CChildViewWnd::OnCreate(cs) == -1) return -1;
  if (CStockMgr* mgr = CStockMgr::Get(); mgr && !mgr->AddNotifyWnd(m_hWnd)) return -1;
  m_pane.SetModuleKind(m_nModuleKind);
  m_pane.InitModuleSettings(GetAddressSymbol());
  if (!m_pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kPaneId)) return -1;
  return 0;
}

void CTickChartBaseModuleWnd::OnDestroy() {
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  CChildViewWnd::OnDestroy();
}

void CTickChartBaseModuleWnd::OnInitialUpdate() {
  if (!m_pane.m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  m_pane.MoveWindow(&rc, FALSE);
  m_pane.OnInitialUpdate();
  // The views with a bar above the chart place the pane below it again.
  if (rc.right > 0 && rc.bottom > 0) SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
}

BOOL CTickChartBaseModuleWnd::GetActiveSymbol(CString& symbol) {
  symbol.Empty();
  return m_pane.GetTickModeData()->GetSymbolID(&symbol);
}

void CTickChartBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
  CChildViewWnd::OnSize(type, cx, cy);
  if (m_pane.m_hWnd && type != SIZE_MINIMIZED && cx > 0 && cy > 0) m_pane.MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CTickChartBaseModuleWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == 0 && id >= kCmdFontUp && id <= kCmdFontReset) {
    // The pane takes the command before OnFontChanged runs, since a derived view may measure its
    // bar in the pane's fonts.
    if (m_pane.m_hWnd) m_pane.SendMessage(WM_COMMAND, id, 0);
    OnFontChanged(id);
    return TRUE;
  }
  return CChildViewWnd::OnCommand(wParam, lParam);
}

BOOL CTickChartBaseModuleWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // A wheel the pane leaves comes back up to its parent, the view: it is not handed on again.
  if (m_pane.m_hWnd && !m_bForwardingWheel) {
    m_bForwardingWheel = true;
    m_pane.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    m_bForwardingWheel = false;
  }
  return TRUE;
}

void CTickChartBaseModuleWnd::OnKeyDown(UINT key, UINT, UINT) {
  if (m_pane.m_hWnd) m_pane.SendMessage(WM_KEYDOWN, key, 0);
}

void CTickChartBaseModuleWnd::OnKeyUp(UINT key, UINT, UINT) {
  if (m_pane.m_hWnd) m_pane.SendMessage(WM_KEYUP, key, 0);
}

// One handler serves the colour and the refresh message: it looks up the message being dispatched
// and passes its number on without parameters.
LRESULT CTickChartBaseModuleWnd::OnPaneMessage(WPARAM, LPARAM) {
  const MSG* m = GetCurrentMessage();
  if (m_pane.m_hWnd && m) m_pane.SendMessage(m->message, 0, 0);
  return 1;
}

void CTickChartBaseModuleWnd::OnPrint(CDC* dc, int kind, int, CPrintInfo*) {
  if (!dc) return;
  RECT rc;
  GetClientRect(&rc);
  const int w = rc.right, h = rc.bottom;
  if (w <= 0 || h <= 0) return;
  PrintScaled(dc, kind, ModulePrintScale(w, h, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)), 200);
}

// Finds the whole-number factor from client pixels to printer pixels, less a margin, for the
// tighter direction. For an 800 by 600 view on a 4800 by 6600 page, 6600 / 600 = 11 is not below
// 4800 / 800 = 6, so the width decides: (4800 - 300) / 800 = 5. A result below 1 becomes 1.
int CTickChartBaseModuleWnd::ModulePrintScale(int w, int h, int horz, int vert) {
  if (w <= 0 || h <= 0) return 1;
  const int s = vert / h < horz / w ? (vert - 400) / h : (horz - 300) / w;
  return s < 1 ? 1 : s;
}

// One client pixel becomes s by s printer pixels, so the children can draw in screen units. In
// MM_ISOTROPIC the window extent must be set before the viewport extent. SaveDC and RestoreDC keep
// the changed mapping from reaching the caller.
void CTickChartBaseModuleWnd::PrintScaled(CDC* dc, int kind, int s, int top) {
  RECT rc;
  GetClientRect(&rc);
  const int w = rc.right, h = rc.bottom;
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(w, h);
  dc->SetViewportExt(w * s, h * s);
  // These two kinds are centred across the page: 800 pixels at scale 5 take 4000 of 4800, which
  // leaves 400 on the left. Other kinds keep the origin the caller set.
  if ((kind & 0xffff) == 1 || (kind & 0xffff) == 2)
    dc->SetViewportOrg((dc->GetDeviceCaps(HORZRES) - w * s) / 2, top);
  PrintContent(dc, s);
  dc->RestoreDC(saved);
}

// Lets a child draw from its own origin by moving the viewport origin to the child's place in the
// view. That origin is in device units, which is why the position is multiplied by the scale. It
// is put back afterwards, so the next child starts from the view's origin again.
void CTickChartBaseModuleWnd::PrintAt(CDC* dc, CWnd* child, int scale, const std::function<void()>& draw) {
  if (!child || !child->m_hWnd) return;
  RECT r;
  child->GetWindowRect(&r);
  ScreenToClient(&r);
  const CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
  draw();
  dc->SetViewportOrg(old.x, old.y);
}

void CTickChartBaseModuleWnd::PrintContent(CDC* dc, int scale) {
  PrintAt(dc, &m_pane, scale, [&] { m_pane.Paint(dc, scale); });
}

IMPLEMENT_DYNCREATE(CTickChartChequeRateBaseModuleWnd, CTickChartBaseModuleWnd)

BEGIN_MESSAGE_MAP(CTickChartChequeRateBaseModuleWnd, CTickChartBaseModuleWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(kTickFilterMsg, OnFilterText)
  ON_MESSAGE(kTickColorSetMsg, OnColorSet)
  ON_MESSAGE(kTickRefreshMsg, OnRefresh)
END_MESSAGE_MAP()

CTickChartChequeRateBaseModuleWnd::CTickChartChequeRateBaseModuleWnd() { m_nModuleKind = 1; }

int CTickChartChequeRateBaseModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChartBaseModuleWnd::OnCreate(cs) == -1) return -1;
  if (!m_page.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kPageId)) return -1;
  return 0;
}

// Keys aimed at the filter page or a window inside it skip the base class's translation and go on
// to normal dispatch, so typing in the form reaches its fields.
BOOL CTickChartChequeRateBaseModuleWnd::PreTranslateMessage(MSG* msg) {
  const bool key = msg->message == WM_CHAR || msg->message == WM_KEYDOWN || msg->message == WM_KEYUP;
  const HWND page = m_page.m_hWnd;
  if (key && page && (msg->hwnd == page || ::IsChild(page, msg->hwnd))) return FALSE;
  return CTickChartBaseModuleWnd::PreTranslateMessage(msg);
}

void CTickChartChequeRateBaseModuleWnd::PrintContent(CDC* dc, int scale) {
  PrintAt(dc, &m_page, scale, [&] { m_page.DrawPageForPrint(dc, scale); });
  CTickChartBaseModuleWnd::PrintContent(dc, scale);
}

void CTickChartChequeRateBaseModuleWnd::OnDestroy() {
  // The chart pane first, then the filter page.
  if (GetPane().m_hWnd) GetPane().DestroyWindow();
  if (m_page.m_hWnd) m_page.DestroyWindow();
  CTickChartBaseModuleWnd::OnDestroy();
}

// A line is the taller of the two larger fonts plus eight percent and 2 pixels, at least 12:
// heights of 20 and 18 give 20 * 108 / 100 + 2 = 23, and three lines make 3 * 23 + 12 = 81.
int CTickChartBaseModuleWnd::FilterPageHeight(int lines) {
  CTickModeData* md = GetPane().GetTickModeData();
  int h = 0;
  if (m_hWnd && md) {
    CClientDC dc(this);
    CFontRef* text = md->GetLargerFont(0);
    CFontRef* digit = md->GetLargerFont(1);
    const int a = text ? static_cast<int>(text->CalcTextSize(&dc, "國").cy) : 0;
    const int b = digit ? static_cast<int>(digit->CalcTextSize(&dc, "0").cy) : 0;
    h = std::max(a, b) * 108 / 100 + 2;
  }
  return lines * std::max(h, 12) + 12;
}

void CTickChartBaseModuleWnd::PlacePageAbovePane(CWnd& page, int height) {
  if (!m_hWnd || !GetPane().m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  const int top = std::min(height, static_cast<int>(rc.bottom));
  if (page.m_hWnd) page.MoveWindow(0, 0, rc.right, top, TRUE);
  GetPane().MoveWindow(0, top, rc.right, std::max(0, static_cast<int>(rc.bottom) - top), TRUE);
}

BOOL CTickChartChequeRateBaseModuleWnd::GetLinkParam(CString& param) {
  param = m_page.GetFilterText();
  return !param.IsEmpty();
}

void CTickChartChequeRateBaseModuleWnd::OnInitialUpdate() {
  CTickChartBaseModuleWnd::OnInitialUpdate();
  // A link saved with a filter opens with it: three non-empty parts joined by "-".
  if (CgoxDoc* doc = GetDocument()) {
    const std::string kept(doc->GetUrlInfo().GetTag().GetString());
    // a and b are the positions of the first two dashes. "x-y-z" gives 1 and 3 and is split into
    // three texts; "x--z" fails because the middle is empty, and "x-y-z-w" because of the third
    // dash. A tag that fails sets no filter texts.
    const size_t a = kept.find('-'), b = a == std::string::npos ? a : kept.find('-', a + 1);
    if (b != std::string::npos && a > 0 && b > a + 1 && b + 1 < kept.size() && kept.find('-', b + 1) == std::string::npos)
      m_page.SetFilterTexts(kept.substr(0, a).c_str(), kept.substr(a + 1, b - a - 1).c_str(), kept.substr(b + 1).c_str());
  }
  // The page hands its filter to the view before it loads.
  if (m_page.m_hWnd) m_page.OnInitialUpdate();
  RecalcLayout();
}

void CTickChartChequeRateBaseModuleWnd::OnFontChanged(UINT id) {
  if (m_page.m_hWnd) m_page.SendMessage(WM_COMMAND, id, 0);
  RecalcLayout();
}

int CTickChartChequeRateBaseModuleWnd::GetPageHeight() {
  RECT rc{};
  if (m_hWnd) GetClientRect(&rc);
  return (rc.bottom - rc.top) / 3;
}

// The integer division leaves the remainder to the pane: a height of 100 gives 33 to the page and
// 67 to the pane, with no gap. GetPageHeight works out the same third, so the two must change
// together.
void CTickChartChequeRateBaseModuleWnd::RecalcLayout() {
  if (!m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  // The filter page takes the top third whatever its font: its form scrolls within it.
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (m_page.m_hWnd) m_page.MoveWindow(0, 0, w, h / 3, TRUE);
  if (GetPane().m_hWnd) GetPane().MoveWindow(0, h / 3, w, h - h / 3, TRUE);
}

void CTickChartChequeRateBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
  CTickChartBaseModuleWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

LRESULT CTickChartChequeRateBaseModuleWnd::OnColorSet(WPARAM w, LPARAM l) {
  if (GetPane().m_hWnd) GetPane().SendMessage(kTickColorSetMsg, 0, 0);
  if (m_page.m_hWnd) m_page.SendMessage(kTickColorSetMsg, w, l);
  return 1;
}

LRESULT CTickChartChequeRateBaseModuleWnd::OnRefresh(WPARAM, LPARAM) {
  // The filter page reloads as well as the chart.
  if (m_page.m_hWnd) m_page.SendMessage(kTickRefreshMsg, 0, 0);
  if (GetPane().m_hWnd) GetPane().SendMessage(kTickRefreshMsg, 0, 0);
  return 1;
}

// Stores the filter first and then tells the chart, because the chart fetches it from this view
// while it rebuilds. An empty or rejected text returns FALSE and no message goes out. Without a
// pane window TRUE is returned, and a chart made later reads the stored filter.
BOOL CTickChartChequeRateBaseModuleWnd::ApplyFilterText(const CString& text) {
  if (text.IsEmpty() || !m_filter.Apply(std::string(text.GetString()))) return FALSE;
  if (!GetPane().m_hWnd) return TRUE;
  // A tool on the chart starts again on the new buckets and follows the newest one.
  if (CTickChartWnd* chart = GetPane().GetModuleChart())
    if (CDrawToolMgr* mgr = chart->GetToolMgr(); mgr && mgr->IsCurrentToolBoundTo(chart)) {
      // The tool is bound and set to follow before the filter message goes out, since
      // OnFilterChanged re-anchors only a tool that is bound to the chart and following.
      chart->ReleaseTool();
      chart->BindCurrentTool();
      chart->SetFollowLastBar(TRUE);
    }
  GetPane().SendMessageToDescendants(kTickFilterMsg, 0, 0, TRUE);
  GetPane().Invalidate(FALSE);
  return TRUE;
}

// The text is borrowed from the sender through a pointer, so it is used within the call and the
// pointer is not kept.
LRESULT CTickChartChequeRateBaseModuleWnd::OnFilterText(WPARAM, LPARAM text) {
  if (text) ApplyFilterText(*reinterpret_cast<const CString*>(text));
  return 0;
}

// ---- The rate views --------------------------------------------------------------------------

namespace {
CColorScheme* SchemeOf(CWnd* w) { return GetPaintHost() ? GetPaintHost()->GetColorScheme(w) : nullptr; }
}  // namespace

IMPLEMENT_DYNCREATE(CTickChartChequeSymbolRateBaseModuleWnd, CTickChartBaseModuleWnd)

BEGIN_MESSAGE_MAP(CTickChartChequeSymbolRateBaseModuleWnd, CTickChartBaseModuleWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(kTickDataDateMsg, OnDataDate)
  ON_MESSAGE(kTickColorSetMsg, OnColorSet)
END_MESSAGE_MAP()

CTickChartChequeSymbolRateBaseModuleWnd::CTickChartChequeSymbolRateBaseModuleWnd() { m_nModuleKind = 2; }

int CTickChartChequeSymbolRateBaseModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChartBaseModuleWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndPanel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0)) return -1;
  m_fontSetting.ResetFontSize();
  ApplyColors();
  ApplyFonts();
  // The panel checks the button of the view's symbol (the first for any other) and hands the
  // command back, which selects the symbol.
  const int i = FindRateSymbolIndex(kTradedRateSymbols, GetPane().GetModuleSymbol());
  m_wndPanel.SendMessage(WM_COMMAND, IDC_OPTBAR_FIRST + static_cast<UINT>(i < 5 ? i : 0), 0);
  return 0;
}

void CTickChartChequeSymbolRateBaseModuleWnd::ApplyColors() {
  if (CColorScheme* scheme = SchemeOf(this)) {
    m_wndPanel.SetBackgroundColor(scheme->GetColor(20));
    m_wndPanel.SetTextColor(scheme->GetColor(22));
  }
  if (GetPane().m_hWnd) GetPane().Invalidate(FALSE);
}

void CTickChartChequeSymbolRateBaseModuleWnd::ApplyFonts() {
  if (CFontRef* f = m_fontSetting.GetLargerFont(1, 0, FALSE)) m_wndPanel.SetTitleFont(f->GetFont());
  if (CFontRef* f = m_fontSetting.GetFont(0, FALSE)) m_wndPanel.SetTextFont(f->GetFont());
}

// The panel is measured in two passes. It first gets the full width and a sixth of the height,
// without a repaint, lays itself out and reports the bottom it uses; then it gets that height,
// capped at the client's. At a height of 600 it starts with 100, and a used bottom of 72 leaves
// 528 for the pane.
void CTickChartChequeSymbolRateBaseModuleWnd::RecalcLayout() {
  if (!m_wndPanel.m_hWnd || !GetPane().m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  m_wndPanel.MoveWindow(0, 0, rc.right, std::max<LONG>(rc.bottom / 6, 1), FALSE);
  m_wndPanel.RecalcLayout();
  const int bottom = std::min<int>(m_wndPanel.GetUsedRect().bottom, rc.bottom);
  m_wndPanel.MoveWindow(0, 0, rc.right, bottom, TRUE);
  GetPane().MoveWindow(0, bottom, rc.right, rc.bottom - bottom, TRUE);
}

void CTickChartChequeSymbolRateBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
  CTickChartBaseModuleWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

BOOL CTickChartChequeSymbolRateBaseModuleWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The button ids run in the order of kTradedRateSymbols, so the id less the first one is the
  // table index.
  if (id >= IDC_OPTBAR_FIRST && id < IDC_OPTBAR_FIRST + 5) {
    GetPane().ChangeModuleSymbol(kTradedRateSymbols[id - IDC_OPTBAR_FIRST]);
    FocusPaneForInspector();
    return TRUE;
  }
  if (HIWORD(wParam) == 0 && id >= kCmdFontUp && id <= kCmdFontReset) {
    // The pane takes the command first; the panel keeps a font choice of its own.
    CTickChartBaseModuleWnd::OnCommand(wParam, lParam);
    if (id == kCmdFontUp)
      m_fontSetting.EnlargeFont();
    else if (id == kCmdFontReset)
      m_fontSetting.ResetFontSize();
    else
      m_fontSetting.ShrinkFont();
    ApplyFonts();
    RecalcLayout();
    return TRUE;
  }
  return CTickChartBaseModuleWnd::OnCommand(wParam, lParam);
}

// Compares the proportions by cross-multiplying, where ModulePrintScale compares whole quotients.
// For 800 by 600 on 4800 by 6600, 6600 * 800 is above 4800 * 600, so the width decides: (4800 -
// 400) / 800 = 5.
int CTickChartChequeSymbolRateBaseModuleWnd::PrintScale(int cx, int cy, int horz, int vert) {
  if (cx <= 0 || cy <= 0) return 1;
  const int f = vert * cx < horz * cy ? (vert - 300) / cy : (horz - 400) / cx;
  return f < 1 ? 1 : f;
}

void CTickChartChequeSymbolRateBaseModuleWnd::OnPrint(CDC* dc, int kind, int, CPrintInfo*) {
  if (!dc) return;
  RECT rc;
  GetClientRect(&rc);
  if (rc.right <= 0 || rc.bottom <= 0) return;
  PrintScaled(dc, kind, PrintScale(rc.right, rc.bottom, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)), 150);
}

void CTickChartChequeSymbolRateBaseModuleWnd::PrintContent(CDC* dc, int scale) {
  PrintAt(dc, &m_wndPanel, scale, [&] { m_wndPanel.PrintTo(dc, scale); });
  CTickChartBaseModuleWnd::PrintContent(dc, scale);
}

LRESULT CTickChartChequeSymbolRateBaseModuleWnd::OnDataDate(WPARAM, LPARAM date) {
  if (date && m_wndPanel.m_hWnd) m_wndPanel.SetDateText(*reinterpret_cast<const CString*>(date));
  return TRUE;
}

LRESULT CTickChartChequeSymbolRateBaseModuleWnd::OnColorSet(WPARAM w, LPARAM l) {
  if (GetPane().m_hWnd) GetPane().SendMessage(kTickColorSetMsg, 0, 0);
  ApplyColors();
  (void)w, (void)l;
  return TRUE;
}

IMPLEMENT_DYNCREATE(CTickChartChequeAccRateBaseModuleWnd, CTickChartBaseModuleWnd)

BEGIN_MESSAGE_MAP(CTickChartChequeAccRateBaseModuleWnd, CTickChartBaseModuleWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(kTickDataDateMsg, OnDataDate)
  ON_MESSAGE(kTickColorSetMsg, OnColorSet)
END_MESSAGE_MAP()

CTickChartChequeAccRateBaseModuleWnd::CTickChartChequeAccRateBaseModuleWnd() { m_nModuleKind = 3; }

int CTickChartChequeAccRateBaseModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChartBaseModuleWnd::OnCreate(cs) == -1) return -1;
  CTickModeData* md = GetPane().GetTickModeData();
  if (!md) return -1;
  CString symbol;
  md->GetSymbolID(&symbol);
  // The pane already shows the settings' symbol: the bar only mirrors it.
  m_wndButtons.SetSelection(FindRateSymbolIndex(kAcceptedRateSymbols, symbol));
  if (!m_wndButtons.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, kBarId)) return -1;
  return 0;
}

// Hands out the pane's fonts, so the bar and the chart change size together and no separate font
// choice is kept, unlike the panel of the traded rates.
CFontRef* CTickChartChequeAccRateBaseModuleWnd::GetRadioBarFont(BOOL larger) {
  CTickModeData* md = GetPane().GetTickModeData();
  if (!md) return nullptr;
  // Settings read with no font size yet have no fonts to measure the bar in.
  if (md->GetFontSize() <= 0) md->Validate();
  return larger ? md->GetLargerFont(0) : md->GetFont(0);
}

// The index is checked before it selects a symbol. The date is set at once from the chart's
// present key; when the chart finds another date later, it arrives through OnDataDate.
void CTickChartChequeAccRateBaseModuleWnd::OnPeriodSelected(int index) {
  if (index < 0 || index >= 5 || !GetPane().GetTickModeData()) return;
  GetPane().ChangeModuleSymbol(kAcceptedRateSymbols[index]);
  if (m_wndButtons.m_hWnd) {
    auto* chart = dynamic_cast<CTickChartChequeSymbolRateModuleWnd*>(GetPane().GetModuleChart());
    m_wndButtons.SetDateText(chart ? chart->GetDataDate() : CString("--/--/--"));
  }
  FocusPaneForInspector();
}

// Header and footer are drawn before the base scales the device context, so they are placed in the
// caller's own mapping. A missing info or a maximum page of 0 prints the chart without them.
void CTickChartChequeAccRateBaseModuleWnd::OnPrint(CDC* dc, int kind, int param, CPrintInfo* info) {
  if (!dc) return;
  const int maxPage = info ? static_cast<int>(info->GetMaxPage()) : 0;
  if (maxPage != 0) {
    CString title;
    if (CWnd* top = GetTopLevelParent()) top->GetWindowText(title);
    DrawPrintHeaderFooter(this, dc, title, static_cast<int>(info->m_nCurPage), maxPage,
                          PrintTimeText(CTime::GetCurrentTime()));
  }
  CTickChartBaseModuleWnd::OnPrint(dc, kind, param, info);
}

void CTickChartChequeAccRateBaseModuleWnd::PrintContent(CDC* dc, int scale) {
  PrintAt(dc, &m_wndButtons, scale, [&] { m_wndButtons.PrintTo(dc, scale); });
  CTickChartBaseModuleWnd::PrintContent(dc, scale);
}

void CTickChartChequeAccRateBaseModuleWnd::OnDestroy() {
  // The bar first, then the chart pane, before the view itself goes.
  if (m_wndButtons.m_hWnd) m_wndButtons.DestroyWindow();
  if (GetPane().m_hWnd) GetPane().DestroyWindow();
  CTickChartBaseModuleWnd::OnDestroy();
}

// The bar settles its own height within the given rectangle, and the pane takes what is left from
// bar.bottom down, never less than 0 high.
void CTickChartChequeAccRateBaseModuleWnd::RecalcLayout(int left, int top, int right, int bottom) {
  if (!m_wndButtons.m_hWnd || !GetPane().m_hWnd) return;
  CRect bar;
  // Only measured here: the bar places its own children when the move below sizes it.
  m_wndButtons.RecalcLayout(&bar, left, top, right, bottom, FALSE);
  m_wndButtons.MoveWindow(&bar, TRUE);
  GetPane().MoveWindow(left, bar.bottom, right - left, std::max<int>(bottom - static_cast<int>(bar.bottom), 0), TRUE);
}

void CTickChartChequeAccRateBaseModuleWnd::OnFontChanged(UINT) {
  // The bar's buttons are measured in the pane's fonts.
  RECT rc;
  GetClientRect(&rc);
  if (rc.right > 0 && rc.bottom > 0) RecalcLayout(0, 0, rc.right, rc.bottom);
}

void CTickChartChequeAccRateBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
  CTickChartBaseModuleWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout(0, 0, cx, cy);
}

LRESULT CTickChartChequeAccRateBaseModuleWnd::OnDataDate(WPARAM, LPARAM date) {
  if (date && m_wndButtons.m_hWnd) m_wndButtons.SetDateText(*reinterpret_cast<const CString*>(date));
  return TRUE;
}

LRESULT CTickChartChequeAccRateBaseModuleWnd::OnColorSet(WPARAM, LPARAM) {
  if (GetPane().m_hWnd) GetPane().SendMessage(kTickColorSetMsg, 0, 0);
  if (m_wndButtons.m_hWnd) {
    m_wndButtons.OnColorSchemeChanged();
    m_wndButtons.Invalidate();
  }
  return TRUE;
}
