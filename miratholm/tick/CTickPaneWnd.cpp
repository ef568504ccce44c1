/*
 * Runs a pane that shows one symbol through child windows in numbered slots. Child objects are
 * made for the kinds at creation, and a layout picks which of them fill the slots. A symbol goes
 * from the settings to a pooled stock key; the key decides which kinds are offered, the offer
 * decides what the free slot shows, and the slots are then placed. That order (key, offer, layout,
 * placement) must hold, since each step reads the result of the one before. Quote notices reach
 * the pane first, then the slots' windows.
 */
#include "miratholm/tick/CTickPaneWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/GoxAlert/GoxAlert.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CQuickCodeMap.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickBestBuySellExWnd.h"
#include "miratholm/tick/CTickBestBuySellWnd.h"
#include "miratholm/tick/CTickOddQuoteWnd.h"
#include "miratholm/tick/CTickQuoteWnd.h"
#include "miratholm/tick/CTickTSWnd.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

// The kCol values are indices for CColorScheme::GetColor, not colours. The pane looks them up as
// it draws, so a new scheme needs just a repaint here; the tab strip is handed its background and
// has to be told again (OnColorSetMsg).
constexpr int kColBack = 20;
constexpr int kColTitle = 22;
constexpr int kColFlat = 27;
constexpr int kColUp = 28;
constexpr int kColDown = 29;
constexpr int kColField = 91;
constexpr int kCodeSetTick = 4;
// Timer ids of this window. OnTimer tells the tab rotation from the symbol rotation by them, and
// OnDestroy kills both.
constexpr UINT kTimerTabs = 1;
constexpr UINT kTimerSymbols = 2;
constexpr UINT kStrUnknownQuickCode = 42069;
constexpr UINT kStrRelatedWarrants = 40049;
// The related-warrants link has a colour of its own, whatever the scheme.
constexpr COLORREF kWarrantLinkColour = RGB(194, 206, 49);
constexpr int kUrlTypeRelatedWarrants = 92;

// The right and bottom edges are outside. A rectangle of zeros, which stands here for a part that
// is not shown, therefore contains no point, not even 0,0, and needs no test of its own before a
// hit test.
bool Contains(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// One cache serves all panes of this class and is built at first use. What a pane composes there
// lasts only until the next request for the memory DC, so the image has to be copied out within
// the same painting, as Paint and PrintPage do.
CMemDCCache& SharedTickMemDC() {
  static CMemDCCache cache;
  return cache;
}

// Two spellings of "no value": the smallest 32-bit integer widened to long, and the smallest long.
// Where long has 32 bits they are the same number; where it has 64 bits, -2147483648 and LONG_MIN
// differ and both must be caught, or the title would show one of them as a price.
bool IsNoValue(long v) { return v == static_cast<long>(static_cast<int>(0x80000000u)) || v == LONG_MIN; }

int KeyboardType() { return GetSysParam().GetKeyBoardType(); }

}  // namespace

namespace {
// The kinds whose windows live in libraries above this one (they name themselves here at
// start-up, SetTickChildClass).
CRuntimeClass*& TickChildClassSlot(int kind) {
  // Indexed by the kind itself, so entry 0 stays unused and the extra element makes kTickKindCount
  // a valid index. Being local to the function, the table is ready at the first call, however
  // early in start-up another library names its class.
  static CRuntimeClass* table[kTickKindCount + 1] = {};
  return table[kind];
}
}  // namespace

// A kind out of range is ignored. A second call for a kind replaces the first, and null takes the
// entry back, so that the kind falls to its built-in class, if it has one. The call touches no
// window that already exists.
void SetTickChildClass(int kind, CRuntimeClass* cls) {
  if (kind >= 1 && kind <= kTickKindCount) TickChildClassSlot(kind) = cls;
}

// A class named through SetTickChildClass wins over the built-in one, so a library can replace a
// kind of the switch too. Null means that no window exists for the kind: CreateChildWnds then
// leaves its entry null, and ApplyLayout leaves the slot empty.
CRuntimeClass* GetTickChildClass(int kind) {
  // The kinds whose windows this build has; the others leave their slots empty.
  if (kind >= 1 && kind <= kTickKindCount && TickChildClassSlot(kind)) return TickChildClassSlot(kind);
  switch (kind) {
    case kTickKindChart: return RUNTIME_CLASS(CTickChartWnd);
    case kTickKindQuote: return RUNTIME_CLASS(CTickQuoteWnd);
    case kTickKindTimeSales: return RUNTIME_CLASS(CTickTSWnd);
    case kTickKindBestBuySell: return RUNTIME_CLASS(CTickBestBuySellWnd);
    case kTickKindOddQuote: return RUNTIME_CLASS(CTickOddQuoteWnd);
    default: return nullptr;
  }
}

// The window class and the settings class must go under the same mode number: the pane finds its
// settings by asking for the data of kTickPaneMode, and OnInitialUpdate adds a default set under
// that number when the page has none.
void RegisterTickPaneMode() {
  SetPaneWndClass(kTickPaneMode, RUNTIME_CLASS(CTickPaneWnd));
  SetModeDataClass(kTickPaneMode, RUNTIME_CLASS(CTickModeData));
}

IMPLEMENT_DYNCREATE(CTickPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CTickPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_MOUSEWHEEL()
  ON_WM_CONTEXTMENU()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeaveMsg)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(kTickListChangeMsg, OnListChangeNotify)
  ON_MESSAGE(kTickSetSymbolMsg, OnSetSymbolMsg)
  ON_MESSAGE(kTickLinkSymbolMsg, OnLinkSymbolMsg)
  ON_MESSAGE(kTickGroupChangeMsg, OnGroupChangeMsg)
  ON_MESSAGE(kTickColorSetMsg, OnColorSetMsg)
  ON_MESSAGE(kTickRefreshMsg, OnRefreshMsg)
  ON_MESSAGE(kTickToolsEnableMsg, OnToolsEnableMsg)
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CTickPaneWnd::CTickPaneWnd() : m_pool(0) { std::fill(std::begin(m_slotChild), std::end(m_slotChild), -1); }

// The windows went in OnDestroy; the child objects are deleted only here, so calls that arrive
// while the pane is being destroyed still find them. The stock list is counted and therefore
// released, not deleted. OnDestroy has set the list and the tip to null, so those two lines matter
// for a pane whose window was not destroyed that way.
CTickPaneWnd::~CTickPaneWnd() {
  if (m_pStockList) m_pStockList->Release();
  delete m_pAlertTip;
  delete m_pSpareBookWnd;
  for (CTickChildWnd*& c : m_childWnds) {
    delete c;
    c = nullptr;
  }
}

// Null when the page holds no settings of this mode or they are of another class. That can happen
// before OnInitialUpdate has added the defaults, which is why the methods test the result.
CTickModeData* CTickPaneWnd::GetTickModeData() { return dynamic_cast<CTickModeData*>(GetModeData(kTickPaneMode)); }

// Kinds count from 1, the array from 0: kind 3 is m_childWnds[2]. Kind 0, the answer of
// GetSlotKind for an empty slot, gives null like any other number out of range, so
// GetChild(GetSlotKind(s)) can be written without a test between the two.
CTickChildWnd* CTickPaneWnd::GetChild(int kind) const {
  return kind >= 1 && kind <= kTickKindCount ? m_childWnds[kind - 1] : nullptr;
}

void CTickPaneWnd::SyncTickIndex(int nTick) {
  for (int slot = 0; slot < kTickSlotCount; ++slot)
    if (CTickChildWnd* child = GetChild(GetSlotKind(slot)); child && child->m_hWnd) child->OnSyncTickIndex(nTick);
}

// The pane keeps the chart's window handle, not its pointer, because the chart may sit inside
// another window and be destroyed without the pane hearing of it. A dead handle fails IsWindow,
// and a window that is no tick child fails the cast; both give null.
CTickChildWnd* CTickPaneWnd::GetActiveChart() const {
  if (!m_hActiveChart || !::IsWindow(m_hActiveChart)) return nullptr;
  return dynamic_cast<CTickChildWnd*>(CWnd::FromHandlePermanent(m_hActiveChart));
}

// A chart named through SetActiveChartWnd comes first, and its visibility is not asked. Only the
// fallback, the window of kind 1, must be visible. The result may be null and may be a window that
// is not a direct child of the pane.
CTickChildWnd* CTickPaneWnd::GetChartWnd() {
  if (CTickChildWnd* chart = GetActiveChart()) return chart;
  CTickChildWnd* intraday = GetChild(1);
  return intraday && intraday->GetSafeHwnd() && intraday->IsWindowVisible() ? intraday : nullptr;
}

void CTickPaneWnd::SetActiveChartWnd(CTickChildWnd* chart) {
  HWND h = chart ? chart->GetSafeHwnd() : nullptr;
  if (h == m_hActiveChart) {
    CDrawToolMgr* mgr = chart ? chart->GetToolMgr() : nullptr;
    if (!mgr || mgr->IsCurrentToolBoundTo(chart)) return;
  }
  // The chart that gives way gets WM_CANCELMODE before the handle changes, so it can drop a mouse
  // capture or a drag while it is still the pane's chart. The IsWindow test covers a chart
  // destroyed since it was named.
  if (m_hActiveChart && m_hActiveChart != h && ::IsWindow(m_hActiveChart)) ::SendMessage(m_hActiveChart, WM_CANCELMODE, 0, 0);
  m_hActiveChart = h;
}

// Moves the drawing tools with the chart's visibility. Notices about a window other than the one
// GetChartWnd names are ignored, so a second chart in the pane cannot take the tool away from the
// first. Hiding releases the chart from the manager; showing chooses a tool and binds it.
void CTickPaneWnd::OnChartChildShown(CTickChildWnd* chart, BOOL show) {
  if (!chart || !chart->GetSafeHwnd() || chart != GetChartWnd()) return;
  CDrawToolMgr* mgr = chart->GetToolMgr();
  if (!mgr) return;
  if (!show) {
    mgr->ReleaseWnd(chart);
    return;
  }
  // A drawing tool does not survive the chart being shown again: the inspector is kept if it is
  // selected and this chart takes it, otherwise tool 0 is chosen. The choice comes before
  // BindTool, so the chart is bound to the tool that stays. The frame is then told the same tool
  // number.
  const int tool = mgr->IsInspectorSelected() && chart->CanUseTool(kToolInspector) ? kToolInspector : 0;
  mgr->SelectTool(tool);
  mgr->BindTool(chart);
  CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  if (frame && frame->m_hWnd) frame->SendMessage(kTickToolsEnableMsg, static_cast<WPARAM>(tool), 1);
}

// m_slotChild holds the kind less one, with -1 for an empty slot; this turns it back into a kind,
// with 0 for empty. A slot out of range also gives 0, so a negative answer of TickFreeSlot can be
// passed straight in.
int CTickPaneWnd::GetSlotKind(int slot) const {
  return slot >= 0 && slot < kTickSlotCount && m_slotChild[slot] >= 0 ? m_slotChild[slot] + 1 : 0;
}

// The effective layout, which a temporary single view may have replaced (ToggleSingleView). The
// layout the user stored is md->GetLayout(), and the two differ while the single view is on.
int CTickPaneWnd::GetLayout() {
  CTickModeData* md = GetTickModeData();
  return md ? md->GetEffectiveLayout() : 0;
}

BOOL CTickPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // The pane fills its update area with the background colour when it draws. Without the clipping
  // that fill would paint over the child windows and make them flicker.
  cs.style |= WS_CLIPCHILDREN;
  return CPaneWnd::PreCreateWindow(cs);
}

CDC* CTickPaneWnd::GetMemDC(int cx, int cy, BOOL exact) { return SharedTickMemDC().GetMemDC(cx, cy, exact); }

BOOL CTickPaneWnd::IsPageSplitterTracking() {
  CPageViewWnd* view = GetPageViewWnd();
  return view ? view->IsSplitterTracking() : FALSE;
}

// Here level 1 goes with a new symbol, sub-window or list and level 2 with the tab rotation being
// switched. A pane without a frame marks nothing.
void CTickPaneWnd::MarkModified(int level) {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(level, TRUE, FALSE);
}

// ---- Creation -------------------------------------------------------------------------------

namespace {

TickHtmlSinkMaker& HtmlSinkMaker() {
  static TickHtmlSinkMaker maker = nullptr;
  return maker;
}

TickHtmlSinkNoFocus& HtmlSinkNoFocus() {
  static TickHtmlSinkNoFocus rule = nullptr;
  return rule;
}

}  // namespace

// The maker is read once per pane, in OnCreate, so a change affects panes created later. Null
// means that panes are created without an HTML window, which is not a failure.
void SetTickHtmlSinkMaker(TickHtmlSinkMaker maker) { HtmlSinkMaker() = maker; }

// Unlike the maker, this rule is looked up each time a pane is hidden, so a change takes effect on
// panes that already exist. With null, hiding leaves the HTML window's focus alone.
void SetTickHtmlSinkNoFocus(TickHtmlSinkNoFocus rule) { HtmlSinkNoFocus() = rule; }

// Builds a complete new set of child objects and swaps it in only when it is whole: if one object
// cannot be made, the new ones are deleted and the set in use stays. A kind without a class just
// leaves its entry null. No child window is created here; that waits for EnsureCreated.
BOOL CTickPaneWnd::CreateChildWnds() {
  CTickChildWnd* made[kTickKindCount + 1] = {};
  for (int kind = 1; kind <= kTickKindCount; ++kind) {
    CRuntimeClass* cls = GetChildWndClass(kind);
    if (!cls) continue;
    auto* child = dynamic_cast<CTickChildWnd*>(cls->CreateObject());
    if (!child) {
      for (CTickChildWnd* c : made) delete c;
      return FALSE;
    }
    child->SetOwnerPane(this);
    // All the children get the same HTML window on loan. The pane must therefore have made it
    // before this runs, and a child must not treat it as its own.
    child->SetHtmlSink(m_pHtmlSink);
    made[kind - 1] = child;
  }
  for (int i = 0; i <= kTickKindCount; ++i) {
    if (m_childWnds[i]) {
      // The window goes before its object, so messages sent during the destruction still meet a
      // complete object.
      if (m_childWnds[i]->m_hWnd) m_childWnds[i]->DestroyWindow();
      delete m_childWnds[i];
    }
    m_childWnds[i] = made[i];
  }
  return TRUE;
}

// The order matters: the tab strip must know its source of kinds before it is created, and the
// HTML window must exist before CreateChildWnds hands it to the children. An answer of -1 makes
// the creation of the pane's window fail. No symbol is loaded yet; OnInitialUpdate does that.
int CTickPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CPaneWnd::OnCreate(cs) == -1) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  const RECT none = {0, 0, 0, 0};
  m_tabCtrl.SetOffer(this);
  if (!m_tabCtrl.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, kTickTabId)) return -1;
  m_tabCtrl.ShowWindow(SW_HIDE);
  if (CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr)
    m_tabCtrl.SetBKColor(scheme->GetStyle(), scheme->GetColor(kColBack));
  if (TickHtmlSinkMaker maker = HandsOutHtmlSink() ? HtmlSinkMaker() : nullptr) {
    m_pHtmlSink = maker(this);
    if (!m_pHtmlSink) return -1;
    // The handle is kept beside the pointer because the HTML window's object may delete itself
    // with its window. Asking whether the handle still maps to the same pointer tells if the
    // object is alive without touching it; OnDestroy, OnShowPane and SetSymbol all test it this
    // way.
    m_hHtmlSink = m_pHtmlSink->m_hWnd;
  }
  if (!CreateChildWnds()) return -1;
  EnableToolTips(TRUE);
  m_pQuickCodes = std::make_unique<CQuickCodeMap>();
  m_pQuickCodes->LoadCodeSet(kCodeSetTick, KeyboardType());
  return 0;
}

void CTickPaneWnd::OnDestroy() {
  KillTimer(kTimerTabs);
  KillTimer(kTimerSymbols);
  // The HTML window first, wherever it is lent; it may have gone already with a page child.
  if (m_pHtmlSink && CWnd::FromHandlePermanent(m_hHtmlSink) == m_pHtmlSink) m_pHtmlSink->DestroyWindow();
  m_pHtmlSink = nullptr;
  m_hHtmlSink = nullptr;
  // Only the windows are destroyed here. The objects stay in the array until the destructor,
  // because the handlers that run during the destruction still go through GetChild.
  for (CTickChildWnd* c : m_childWnds)
    if (c && c->m_hWnd) c->DestroyWindow();
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  if (m_pStockList) {
    m_pStockList->Release();
    m_pStockList = nullptr;
  }
  // The key belongs to the pool, so the pointer is cleared before the pool drops its keys. In the
  // other order it would point, for a moment, at a key that may be gone.
  m_pStockKey = nullptr;
  m_pool.ClearPoolStockKey();
  if (m_tabCtrl.m_hWnd) m_tabCtrl.DestroyWindow();
  // The marks were registered with this window's handle and with m_pAlertTip, so they are
  // withdrawn while both still exist; the tip is deleted only after that.
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_strAlertSymbol.IsEmpty())
    mgr->RemoveMarks(m_hWnd, CString());
  m_strAlertSymbol.Empty();
  if (m_pAlertTip) {
    if (m_pAlertTip->m_hWnd) m_pAlertTip->DestroyWindow();
    delete m_pAlertTip;
    m_pAlertTip = nullptr;
  }
  CPaneWnd::OnDestroy();
}

void CTickPaneWnd::OnInitialUpdate() {
  CTickModeData* md = GetTickModeData();
  // A cell of this mode whose page holds no settings for it starts from the defaults.
  if (CPaneModeSet* set = GetModeDataSet(); !md && set && set->AddNewModeData(kTickPaneMode)) {
    md = GetTickModeData();
    if (md) md->Validate();
  }
  // The pool is set up once, on the first update. It has to be ready before ChangeSymbol, which
  // takes the symbol's key from it.
  if (!IsReady()) m_pool.Init("TickPane");
  if (!m_pStockList) RecreateStockList();
  if (!m_pStockKey) ChangeSymbol(FALSE);
  // Needs the key fetched just above, since the kinds on offer depend on the symbol's type and
  // exchange. ApplyLayout further down resolves the free slot against the list built here.
  RefreshSubchartTabs();
  if (md) {
    BuildGroupInfo();
    // The lists and their shown flags the symbol keeps; the indicator its symbol type keeps.
    SyncCompareLists(FALSE);
    if (m_pStockKey) ApplySymbolIndicator();
    m_tabCtrl.SetTabBitmap(md->GetTabAlignType());
    ApplyLayout(md->GetEffectiveLayout());
    StartTabRotation();
    m_bSymbolRotate = md->GetSymbolRotate();
    StartSymbolRotation();
    EnforceRealtimeRights();
    m_tabCtrl.SetTabRotate(md->GetRotate());
    HandAlertMarkFont();
    // A saved page names its list as it stood then: its name and members are read as they are now.
    CModeData::RefreshListName(md->GetListID(TRUE));
  }
  CPaneWnd::OnInitialUpdate();
  if (md) LayoutChildren(nullptr, md->GetEffectiveLayout());
  Invalidate(FALSE);
}

// The timer runs whether rotation is on or off; m_bTabRotating decides in OnTimer whether a tick
// does anything. Setting the same timer id again replaces the old interval, so this can be called
// after any change of the settings. A cycle of 0 seconds is raised to 1, which gives 1000 ms.
void CTickPaneWnd::StartTabRotation() {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_hWnd) return;
  m_bTabRotating = md->GetRotate();
  SetTimer(kTimerTabs, static_cast<UINT>(std::max(md->GetCycleTime(), 1) * 1000), nullptr);
}

// Unlike the tab timer this one is killed when rotation is off, so OnTimer steps the symbol
// without asking a flag. A cycle of 5 gives 5000 ms; 0 is raised to one second.
void CTickPaneWnd::StartSymbolRotation() {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_hWnd) return;
  if (md->GetSymbolRotate())
    SetTimer(kTimerSymbols, static_cast<UINT>(std::max(md->GetSymbolCycleTime(), 1) * 1000), nullptr);
  else
    KillTimer(kTimerSymbols);
}

void CTickPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  CTickModeData* md = GetTickModeData();
  if (shown) {
    SetNeedRefresh(FALSE);
    if (md) {
      CString symbol;
      md->GetSymbolID(&symbol);
      // Both flags are needed. Hiding dropped the key although the settings still name the same
      // symbol, so "always" gets past the test for an unchanged symbol, and "force" gets past a
      // locked one. Without them the pane would come back with no key.
      SetSymbol(symbol, TRUE, TRUE);
    }
  } else {
    // A hidden pane keeps no key: the symbol's subscription ends with it.
    for (CTickChildWnd* c : m_childWnds)
      if (c && c->m_hWnd && c->IsWindowVisible()) c->OnShowChanged(FALSE);
    // The HTML window of a hidden pane takes no focus, whichever window hosts it.
    if (TickHtmlSinkNoFocus rule = HtmlSinkNoFocus(); rule && m_pHtmlSink && CWnd::FromHandlePermanent(m_hHtmlSink) == m_pHtmlSink)
      rule(m_pHtmlSink);
    // The remembered pool symbol goes with the keys; otherwise the next ChangeSymbol would ask the
    // pool to delete an entry it has already cleared.
    m_pStockKey = nullptr;
    m_pool.ClearPoolStockKey();
    m_strPoolSymbol.Empty();
  }
  if (m_pStockList) m_pStockList->Activate(shown);
}

void CTickPaneWnd::OnActivateFrame(BOOL active) {
  for (int s = 0; s < kTickSlotCount; ++s)
    if (CTickChildWnd* c = GetChild(GetSlotKind(s)); c && c->m_hWnd) c->OnActivateFrame(active);
}

// Prefers the readable id and falls back to the plain one when the first is missing or empty.
// FALSE without a key, so a hidden pane reports no symbol.
BOOL CTickPaneWnd::GetActiveSymbol(CString* symbol) {
  if (!m_pStockKey || !symbol) return FALSE;
  if (!m_pStockKey->GetReadID(*symbol) || symbol->IsEmpty()) m_pStockKey->GetID(*symbol);
  return !symbol->IsEmpty();
}

// Only characters are claimed, not key-down messages: the space with keyboard type 0 and '*' with
// any other type.
BOOL CTickPaneWnd::WantsKey(const MSG* msg) {
  if (!msg || msg->message != WM_CHAR) return FALSE;
  return msg->wParam == static_cast<WPARAM>(KeyboardType() == 0 ? ' ' : '*');
}

// ---- Symbol ---------------------------------------------------------------------------------

BOOL CTickPaneWnd::ChangeSymbol(BOOL force) {
  // Works on the symbol stored in the settings, so a caller stores the new one first. An empty
  // symbol is replaced by the first of the pane's list and stored, except with a list of type 5.
  // If no symbol can be found it returns before touching the key in use; if the pool has no key
  // for the symbol, m_pStockKey stays null and the answer is FALSE.
  CTickModeData* md = GetTickModeData();
  if (!md) return FALSE;
  CString symbol;
  md->GetSymbolID(&symbol);
  symbol.Trim();
  if (symbol.IsEmpty()) {
    CStockMgr* mgr = CStockMgr::Get();
    if (md->GetListID(TRUE)->GetType() == 5 || !mgr || !mgr->GetFirstSymbol(&symbol, md->GetListID(TRUE)) ||
        symbol.IsEmpty())
      return FALSE;
    md->SetSymbolID(symbol, TRUE, TRUE);
  }
  // A tool bound to the chart starts over on the new symbol's data; a forced change puts it on
  // the newest deal.
  if (auto* chart = dynamic_cast<CToolPaneBase*>(GetChartWnd())) {
    CDrawToolMgr* mgr = chart->GetToolMgr();
    if (mgr && mgr->IsCurrentToolBoundTo(chart)) {
      chart->ReleaseTool();
      chart->BindCurrentTool();
      if (force) chart->SetFollowLastBar(TRUE);
    }
  }
  // The old entry leaves the pool before the new one is added, and the pointer is null until the
  // new key is fetched. The same steps run when the symbol is unchanged, so a pointer to the key
  // must not be kept across this call.
  if (!m_strPoolSymbol.IsEmpty()) m_pool.DelPoolStockKey(m_strPoolSymbol);
  m_strPoolSymbol = symbol;
  m_pStockKey = nullptr;
  m_pool.AddPoolStockKey(symbol, FALSE, TRUE, TRUE, FALSE);
  m_pStockKey = m_pool.GetPoolStockKey(symbol);
  if (!m_pStockKey) return FALSE;
  // Has to follow the new key, because the symbol's type and exchange choose the class, and it has
  // to come before the layout, which places whichever window is then in the array.
  PickBestBuySellWnd();
  m_pStockKey->UpdateQuote();
  m_pStockKey->UpdateTick(TS_TICK, 0, 0);
  m_pStockKey->UpdateTick(TS_MINUTE, 0, 0);
  RefreshWarrantState();
  return TRUE;
}

// Two window classes share the kind kTickKindBestBuySell, and the symbol picks one: layout kind 3
// calls for CTickBestBuySellExWnd, any other for the usual class. The slot numbers do not change,
// since the kind stays the same; only the object behind it is exchanged.
void CTickPaneWnd::PickBestBuySellWnd() {
  // Only where the kind table gives the five-level window: a table of other classes is kept.
  CRuntimeClass* want = GetChildWndClass(kTickKindBestBuySell);
  if (want != RUNTIME_CLASS(CTickBestBuySellWnd) || !m_pStockKey) return;
  const int exch = m_pStockKey->GetExchID();
  if (CTickBestBuySellExWnd::LayoutKind(m_pStockKey->GetSymbolType(), exch, HasExchangeLoginMark(exch)) == 3)
    want = RUNTIME_CLASS(CTickBestBuySellExWnd);
  CTickChildWnd*& slot = m_childWnds[kTickKindBestBuySell - 1];
  if (slot && slot->GetRuntimeClass() == want) return;
  // The window not in use waits as the spare. On the first change to the other class the spare is
  // empty, so an object is made and the old window becomes the spare; on the way back the spare
  // has the wanted class and the two simply trade places. A spare of a third class is deleted, but
  // only once its replacement exists.
  CTickChildWnd* made = m_pSpareBookWnd;
  if (!made || made->GetRuntimeClass() != want) {
    made = dynamic_cast<CTickChildWnd*>(want->CreateObject());
    if (!made) return;
    made->SetOwnerPane(this);
    made->SetHtmlSink(m_pHtmlSink);
    delete m_pSpareBookWnd;
  }
  // The window given up is kept hidden, not destroyed: the change may come from within its own
  // handling (a typed symbol, a click), which goes on using it.
  CTickChildWnd* old = slot;
  slot = made;
  m_pSpareBookWnd = old;
  // If the old window was not on view the exchange is complete: the new one gets its window when a
  // slot shows it. Otherwise it takes over the old one's rectangle, converted to pane coordinates,
  // so the pane needs no new layout.
  if (!old || !old->m_hWnd || !old->IsWindowVisible()) return;
  RECT at;
  old->GetWindowRect(&at);
  ScreenToClient(&at);
  old->ShowWindow(SW_HIDE);
  old->OnShowChanged(FALSE);
  if (made->EnsureCreated(this, kTickKindBestBuySell - 1)) {
    made->MoveWindow(&at, FALSE);
    made->ShowWindow(SW_SHOW);
    made->OnShowChanged(TRUE);
  }
}

void CTickPaneWnd::RefreshWarrantState() {
  if (!m_pStockKey) return;
  // A warrant page lists the warrants itself; its panes keep what they had.
  CPageViewWnd* view = GetPageViewWnd();
  CPageData* page = view ? view->GetActivePage() : nullptr;
  if (page && page->GetName().Find("Warrant") >= 0) return;
  CString value;
  m_pStockKey->GetExtAttrField(16, "V1", value);
  const BOOL has = !value.IsEmpty();
  if (has == m_bHasWarrants) return;
  // Saved before UpdateTitleRects computes the link anew. The repaint covers the title, the old
  // place and the new one, because a link that has just gone has an empty new rectangle and would
  // otherwise stay on screen.
  const RECT oldLink = m_rcWarrantLink;
  m_bHasWarrants = has;
  if (!m_bHasWarrants) m_bWarrantHover = FALSE;
  UpdateTitleRects();
  if (!m_hWnd) return;
  CRect area(m_rcTitle);
  area.UnionRect(&area, &oldLink);
  area.UnionRect(&area, &m_rcWarrantLink);
  InvalidateRect(&area, FALSE);
}

// The rectangle must also have a width, so the link can be neither drawn nor clicked before
// UpdateTitleRects has given it a place.
BOOL CTickPaneWnd::IsWarrantLinkShown() {
  CTickModeData* md = GetTickModeData();
  return md && m_bHasWarrants && md->GetShowRelWarrant() && m_rcWarrantLink.right > m_rcWarrantLink.left;
}

BOOL CTickPaneWnd::OpenRelatedWarrants() {
  ICommonHost* host = GetCommonHost();
  CString format;
  if (!m_pStockKey || !host || !host->GetUrlByType(kUrlTypeRelatedWarrants, format) || format.IsEmpty()) return FALSE;
  CString id;
  m_pStockKey->GetID(id);
  // The symbol goes in as text; the configuration's address is never used as a format.
  format.Replace("[Mirat.SYMBOL]", id);
  OpenUrlInFrame(format);
  return TRUE;
}

// "force" passes a locked symbol; "always" reloads an unchanged one. For the symbol already set,
// compared without case: with neither flag the answer is TRUE and nothing is done; with force
// alone the pane is rebuilt unless its list has type 5; with always it is rebuilt in any case. An
// empty symbol is not stored, so ChangeSymbol then works from the one in the settings.
BOOL CTickPaneWnd::SetSymbol(const CString& symbol, BOOL force, BOOL always) {
  CTickModeData* md = GetTickModeData();
  if (!md || (md->IsSymbolLocked() && !force)) return FALSE;
  CString current;
  md->GetSymbolID(&current);
  const BOOL same = current.CompareNoCase(symbol) == 0 && !always;
  if (same && (md->GetListID(TRUE)->GetType() == 5 || !force)) return TRUE;
  if (!symbol.IsEmpty()) md->SetSymbolID(symbol, TRUE, TRUE);
  // The result is not tested on purpose of the steps below: without a key LayoutChildren shrinks
  // the children and the strip to nothing, so the old symbol's windows do not stay on view.
  ChangeSymbol(TRUE);
  RefreshSubchartTabs();
  SyncCompareLists(TRUE);
  if (m_pStockKey) ApplySymbolIndicator();
  // The lent HTML window stays out of sight while the windows around it are rebuilt, so the old
  // symbol's page never shows over the new layout.
  CWnd* sink = m_pHtmlSink && CWnd::FromHandlePermanent(m_hHtmlSink) == m_pHtmlSink ? m_pHtmlSink : nullptr;
  if (sink) sink->ShowWindow(SW_HIDE);
  BuildGroupInfo();
  LayoutChildren(nullptr, md->GetEffectiveLayout());
  // After the layout, so a window that measures itself for the new symbol does so in its new
  // rectangle.
  for (int s = 0; s < kTickSlotCount; ++s)
    if (CTickChildWnd* c = GetChild(GetSlotKind(s)); c && c->m_hWnd) c->OnSymbolChanged();
  EnforceRealtimeRights();
  HideQuoteAlertBar(this);
  MarkModified(1);
  // Asked again, because the rebuild in between runs the children's code and the HTML window may
  // have gone with one of them.
  if (sink && CWnd::FromHandlePermanent(m_hHtmlSink) == sink) sink->ShowWindow(SW_SHOW);
  Invalidate(FALSE);
  return TRUE;
}

CString CTickPaneWnd::GetNeighbourSymbol(const CString& current, BOOL next) {
  CTickModeData* md = GetTickModeData();
  CStockMgr* mgr = CStockMgr::Get();
  CString out;
  if (!md || !mgr) return out;
  // Settings applied since may name another list.
  const CString listId = md->GetListID(TRUE) ? md->GetListID(TRUE)->ToString() : CString();
  if ((!m_pStockList || listId != m_strStockListId) && !RecreateStockList()) return out;
  CStockList* list = m_pStockList;
  const int n = list->GetCount();
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i) {
    CString id;
    list->GetSymbolID(i, id, FALSE);
    if (id.CompareNoCase(current) == 0) at = i;
  }
  if (n > 0) {
    // The list is walked as a ring. With 3 rows, next from row 2 gives (2+1)%3 = 0 and previous
    // from row 0 gives (0+3-1)%3 = 2; adding n keeps the previous step from going negative. A
    // symbol that is not in the list starts at row 0, and an empty list gives an empty text.
    const int row = at < 0 ? 0 : next ? (at + 1) % n : (at + n - 1) % n;
    list->GetSymbolID(row, out, FALSE);
  }
  return out;
}

// The old list is released first, so after a failure m_pStockList is null rather than out of date,
// and callers have to test the result. The id text is kept so that GetNeighbourSymbol can notice
// when the settings name another list. The list is active only while the pane is visible;
// OnShowPane switches it later.
BOOL CTickPaneWnd::RecreateStockList() {
  if (m_pStockList) {
    m_pStockList->Release();
    m_pStockList = nullptr;
  }
  CTickModeData* md = GetTickModeData();
  CStockMgr* mgr = CStockMgr::Get();
  CStockList* list = nullptr;
  if (!md || !mgr || !mgr->CreateStockListFor(md->GetListID(TRUE), &list, TRUE) || !list) return FALSE;
  m_pStockList = list;
  m_strStockListId = md->GetListID(TRUE) ? md->GetListID(TRUE)->ToString() : CString();
  m_pStockList->Activate(m_hWnd && IsWindowVisible() ? TRUE : FALSE);
  return TRUE;
}

void CTickPaneWnd::StepSymbol(BOOL next) {
  CTickModeData* md = GetTickModeData();
  if (!md || md->IsSymbolLocked()) return;
  CString current;
  md->GetSymbolID(&current);
  CString text = GetNeighbourSymbol(current, next);
  text.Trim();
  // In a list of one symbol the neighbour is the symbol itself. The step ends here then, so the
  // rotation timer does not rebuild the pane at each tick for nothing.
  if (text.IsEmpty() || text.CompareNoCase(current) == 0) return;
  // A symbol with a page of its own opens that page in place of the pane's own step.
  if (CPageViewWnd* view = GetPageViewWnd()) {
    CString listText;
    if (const CListID* id = md->GetListID(TRUE)) listText.Format("%d,%s", id->GetType(), id->GetID().GetString());
    if (view->SwitchSymbolPage(text, listText)) return;
  }
  if (!SetSymbol(text, FALSE, FALSE)) return;
  LinkSymbolToPage(CString());
  // Tabs kept in step take the new symbol too; otherwise only the captions change.
  if (CPaneFrame* frame = GetPaneFrame(); frame && frame->GetActivePane() == this) {
    if (frame->IsMultiSync())
      frame->ApplyActiveSymbolToTabs();
    else
      frame->RefreshTabTitles(TRUE);
  }
}

// ---- Sub-windows ----------------------------------------------------------------------------

BOOL CTickPaneWnd::IsRealtimeExch7() { return CDirectoryExchAuthUtil::IsRT(7); }

// All three conditions must hold: symbol type 16, exchange 7, and no real-time right for that
// exchange. Without a key the answer is false, so nothing is dropped before the symbol is known.
bool CTickPaneWnd::DropsRealtimeKinds() {
  return m_pStockKey && m_pStockKey->GetSymbolType() == 16 && m_pStockKey->GetExchID() == 7 && !IsRealtimeExch7();
}

bool CTickPaneWnd::IsExchangeListedRealtime() {
  if (!m_pStockKey) return false;
  ICommonHost* host = GetCommonHost();
  const CString listed = host ? host->GetLoginValue("REALTIMEEXCHAUTH") : CString();
  const int exch = m_pStockKey->GetExchID();
  // The login value is a list of exchange numbers. ParseTickKindText is used just to split the
  // numbers; they are not window kinds here. An absent host or value gives an empty list, and so
  // false.
  for (int e : ParseTickKindText(listed))
    if (e == exch) return true;
  return false;
}

// Not the same question as DropsRealtimeKinds: this one asks for no symbol type and goes by the
// exchanges listed at login, not by IsRealtimeExch7. It only affects which kind is taken as the
// default.
bool CTickPaneWnd::NoRealtimeDefault() {
  return m_pStockKey && m_pStockKey->GetExchID() == 7 && !IsExchangeListedRealtime();
}

// Collects what limits the choice of sub-windows (the user's own selection, the kinds configured
// for the symbol type, the rights and the windows that exist) and lets BuildTickOffer decide. It
// must run again after each change of key or selection. Without settings the offer becomes empty.
void CTickPaneWnd::RefreshSubchartTabs() {
  CTickModeData* md = GetTickModeData();
  m_offeredKinds.clear();
  m_bDefaultKinds = FALSE;
  if (md) {
    TickOfferInput in;
    const CUIntArray& ids = md->GetRotatePaneIDs();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) in.wanted.push_back(static_cast<int>(ids[i]));
    CString text;
    if (!m_pStockKey || !GetUserMenuConfig().GetTickModes(m_pStockKey->GetSymbolType(), m_pStockKey->GetSubType(), text))
      CUserMenuConfig::GetDefaultTickModes(text);
    in.configured = ParseTickKindText(text);
    in.layout = md->GetLayout();
    in.hasKey = m_pStockKey != nullptr;
    if (m_pStockKey) {
      // Starts as authorised, so with no stock manager to ask, the kinds are not held back.
      int auth = 1;
      CString id;
      m_pStockKey->GetID(id);
      if (CStockMgr* mgr = CStockMgr::Get()) mgr->CheckSymbolExchAuth(id, &auth);
      in.exchangeAuthorised = auth != 0;
      in.dropRealtime = DropsRealtimeKinds();
      in.realtimeExchangeListed = IsExchangeListedRealtime();
    }
    // A kind without a child object counts as not available. The lambda captures the pane and is
    // meant for the call below; it must not be stored beyond it.
    in.available = [this](int k) {
      CTickChildWnd* c = GetChild(k);
      return c && c->IsAvailable();
    };
    const TickOffer offer = BuildTickOffer(in);
    m_offeredKinds = offer.kinds;
    m_bDefaultKinds = offer.defaultKinds;
  }
  m_rotationKinds = m_offeredKinds;
  // The lists above are filled even when the strip has no window, because the layout and the tab
  // keys use them as well.
  if (!m_tabCtrl.m_hWnd) return;
  if (md) {
    CFontRef* font = md->GetFont(0);
    if (font) m_tabCtrl.SetTabFont(font->GetFont(), FALSE);
  }
  // A wanted kind the symbol does not offer gives way to the layout's default kind, so the
  // strip never stands without a selection beside a window it does not list.
  m_tabCtrl.Refresh();
  m_tabCtrl.ShowWindow(md && md->GetShowTab() && m_offeredKinds.size() > 1 ? SW_SHOW : SW_HIDE);
}

int CTickPaneWnd::DefaultSubWndKind(int layout) {
  CTickModeData* md = GetTickModeData();
  return ResolveSubchartKind(md ? md->GetSubchart() : 0, layout);
}

// Gives the kind that can really be shown for a wanted one. The stored choice is not written, so a
// kind the present symbol lacks comes back by itself with the next symbol that offers it.
int CTickPaneWnd::ResolveSubchartKind(int kind, int layout) {
  return ResolveTickSubchart(kind, layout, m_offeredKinds, m_pStockKey && NoRealtimeDefault());
}

// An index out of range is returned as it is. With {2, 3} on offer, index 1 gives kind 3, and -1,
// no selection, stays -1, which callers such as GetSubchartTitle recognise as no kind.
int CTickPaneWnd::GetOfferedKindAt(int i) const {
  return i >= 0 && i < static_cast<int>(m_offeredKinds.size()) ? m_offeredKinds[static_cast<size_t>(i)] : i;
}

int CTickPaneWnd::FindOfferedKind(int kind) const {
  auto it = std::find(m_offeredKinds.begin(), m_offeredKinds.end(), kind);
  return it == m_offeredKinds.end() ? -1 : static_cast<int>(it - m_offeredKinds.begin());
}

// Fills the slots for a layout and shows their windows, but does not place them: LayoutChildren
// has to follow. All slots are emptied first, so an unknown layout number, 0 included, ends with
// nothing shown.
void CTickPaneWnd::ApplyLayout(int layout) {
  for (int s = 0; s < kTickSlotCount; ++s) {
    if (CTickChildWnd* c = GetChild(GetSlotKind(s)); c && c->m_hWnd) {
      c->ShowWindow(SW_HIDE);
      c->OnShowChanged(FALSE);
    }
    m_slotChild[s] = -1;
  }
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  // Slots hold the kind less one. Layout 4 with kind 3 chosen gives slots 0, 1 and 2 the values 0,
  // 1 and 2, which are the kinds 1, 2 and 3: the first two are fixed by the layout and the last is
  // the free slot.
  const int k = ResolveSubchartKind(md->GetSubchart(), layout) - 1;
  switch (layout) {
    case 1: m_slotChild[0] = k; break;
    case 2: case 3: m_slotChild[0] = 0; m_slotChild[1] = k; break;
    case 4: case 5: m_slotChild[0] = 0; m_slotChild[1] = 1; m_slotChild[2] = k; break;
    default: break;
  }
  for (int s = 0; s < kTickSlotCount; ++s) {
    const int kind = GetSlotKind(s);
    if (kind == 0) continue;
    CTickChildWnd* c = GetChild(kind);
    if (!c) {
      // A kind this build has no window of (or one a newer page names): the slot stays empty.
      GoxMainLog()(64).Write("TickPaneWnd slot %d: no window of kind %d", s, kind);
      continue;
    }
    if (c->EnsureCreated(this, kind - 1)) {
      c->ShowWindow(SW_SHOW);
      c->OnShowChanged(TRUE);
    }
  }
  if (m_tabCtrl.m_hWnd) {
    // The strip follows the slot only if it lists the kind; a window shown without being on offer
    // leaves the selection as it was.
    if (const int shown = GetSlotKind(TickFreeSlot(layout)); FindOfferedKind(shown) >= 0) m_tabCtrl.SelectKind(shown);
    m_tabCtrl.ShowWindow(md->GetShowTab() && m_offeredKinds.size() > 1 ? SW_SHOW : SW_HIDE);
  }
}

// Changes only what the free slot shows; the stored choice stays, which lets EnforceRealtimeRights
// put in a substitute. SwitchSubchart is the one that stores. In a layout without a free slot
// nothing happens.
void CTickPaneWnd::SelectSubchart(int kind) {
  const int layout = GetLayout();
  const int free = TickFreeSlot(layout);
  if (free < 0) return;
  // A free slot that shows nothing before the pane has its symbol's key is left for the layout
  // to fill; once the key is there, a kind the slot could not show gives way to the one chosen.
  CTickChildWnd* old = GetChild(GetSlotKind(free));
  const bool shown = old != nullptr && old->m_hWnd != nullptr;
  if (!shown && m_pStockKey == nullptr) return;
  if (shown) {
    old->ShowWindow(SW_HIDE);
    old->OnShowChanged(FALSE);
  }
  // The slot takes the kind even when there is no window for it; the slot then reads as empty
  // through GetChild, and the log line says why.
  m_slotChild[free] = kind - 1;
  CTickChildWnd* now = GetChild(kind);
  if (!now) GoxMainLog()(64).Write("TickPaneWnd slot %d: no window of kind %d", free, kind);
  if (now && now->EnsureCreated(this, kind - 1)) {
    now->OnShowChanged(TRUE);
    now->ShowWindow(SW_SHOW);
  }
  LayoutChildren(nullptr, layout);
  if (m_tabCtrl.m_hWnd && FindOfferedKind(kind) >= 0) m_tabCtrl.SelectKind(kind);
  Invalidate(FALSE);
}

BOOL CTickPaneWnd::SwitchSubchart(int kind) {
  // The alert bar shows the alerts of what the pane showed before.
  HideQuoteAlertBar(this);
  CTickModeData* md = GetTickModeData();
  if (!md) return FALSE;
  if (kind == md->GetSubchart()) return TRUE;
  // Layouts without a numbered free slot choose for slot 0; a slot that shows no window keeps
  // the stored choice as it was.
  const int free = std::max(TickFreeSlot(GetLayout()), 0);
  CTickChildWnd* shown = GetChild(GetSlotKind(free));
  if (!shown || !shown->m_hWnd) return FALSE;
  // Stored before the slot changes, because the steps after it resolve the kind from the settings.
  // RefreshSubchartTabs would otherwise work from the old choice and undo the switch in the strip.
  md->SetSubchart(kind);
  SelectSubchart(kind);
  MarkModified(1);
  RefreshSubchartTabs();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  return TRUE;
}

// Brings the free slot in line with what the symbol allows and leaves the stored choice alone.
// Normally it just resolves the choice again and changes the slot if the result differs from the
// kind on view, as after a step to a symbol with other kinds.
void CTickPaneWnd::EnforceRealtimeRights() {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_pStockKey) return;
  const int layout = md->GetEffectiveLayout();
  if (!DropsRealtimeKinds()) {
    const int k = ResolveSubchartKind(md->GetSubchart(), layout);
    if (k != GetSlotKind(TickFreeSlot(layout))) SelectSubchart(k);
    return;
  }
  // For a symbol whose real-time kinds are dropped, the free slot is slot 0, 1 or 2 depending on
  // the layout, and a real-time window found there is replaced. Layouts 2 and 3 fall back to the
  // quote window, the others to kTickKindNoRealtime. Layout 1 also changes when the offer is just
  // the default one.
  if (layout == 1 && (IsTickRealtimeKind(GetSlotKind(0)) || m_bDefaultKinds)) SelectSubchart(kTickKindNoRealtime);
  else if ((layout == 2 || layout == 3) && IsTickRealtimeKind(GetSlotKind(1))) SelectSubchart(kTickKindQuote);
  else if ((layout == 4 || layout == 5) && IsTickRealtimeKind(GetSlotKind(2))) SelectSubchart(kTickKindNoRealtime);
}

void CTickPaneWnd::ToggleSingleView() {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  // Nonzero while the temporary single view is on. With stored layout 4, the first call finds both
  // layouts equal and sets the temporary layout 1; the second finds 1 against 4 and sets 0, which
  // brings layout 4 back. A pane stored as layout 1 has nothing to collapse and is left alone.
  const int override = md->GetEffectiveLayout() != md->GetLayout() ? md->GetEffectiveLayout() : 0;
  if (!override && md->GetLayout() == 1) return;
  md->SetTemporaryLayout(override ? 0 : 1);
  RefreshSubchartTabs();
  ApplyLayout(md->GetEffectiveLayout());
  LayoutChildren(nullptr, md->GetEffectiveLayout());
  Invalidate(FALSE);
}

// Steps from the strip's selection and goes through SwitchSubchart, so a rotation step is stored
// and marks the page just as a click on a tab does. With one tab or none there is nothing to
// rotate.
void CTickPaneWnd::RotateTab() {
  CTickModeData* md = GetTickModeData();
  if (!md || m_tabCtrl.GetTabCount() <= 1 || m_rotationKinds.empty()) return;
  const int current = GetOfferedKindAt(m_tabCtrl.GetCurSel());
  SwitchSubchart(NextTickRotationKind(current, m_rotationKinds));
}

// Measures the title, the group band and the quote column, lets ComputeTickLayout work out the
// rectangles and moves the windows there. Without settings or a key everything is shrunk to
// nothing instead. The DC is only for measuring, so a null one is replaced by the pane's own.
void CTickPaneWnd::LayoutChildren(CDC* dc, int layout) {
  CTickModeData* md = GetTickModeData();
  auto slotWnd = [&](int s) -> CTickChildWnd* {
    CTickChildWnd* c = GetChild(GetSlotKind(s));
    return c && c->m_hWnd ? c : nullptr;
  };
  if (!md || !m_pStockKey) {
    for (int s = 0; s < kTickSlotCount; ++s)
      if (CTickChildWnd* c = slotWnd(s)) c->MoveWindow(0, 0, 0, 0, TRUE);
    if (m_tabCtrl.m_hWnd) m_tabCtrl.MoveWindow(0, 0, 0, 0, TRUE);
    UpdateTitleRects();
    return;
  }
  CClientDC own(this);
  CDC* use = dc ? dc : &own;
  TickLayoutInput in;
  GetClientRect(&in.client);
  in.layout = layout;
  in.titleHeight = md->GetShowTitle() ? GetTitleHeight(use) : 0;
  // Kept before the band's room is added: the layout needs the sum, but the band itself starts
  // right under the title. With a title of 23 the band begins at 23 + 4 = 27.
  const int titleOnly = in.titleHeight;
  // The group band takes its room under the title, in the title's column.
  in.titleHeight += GetGroupBandRoom(use);
  // The second full screen mode leaves the sub-window its whole rectangle.
  in.tabShown = md->GetShowTab() && m_offeredKinds.size() > 1 && !IsFrameInFullScreenMode2(this);
  in.tabAlign = md->GetTabAlignType();
  // The sizes the quote column asks for come from the chart object, which every layout has.
  if (CTickChildWnd* chart = GetChild(kTickKindChart)) {
    in.preferredHeight = chart->GetPreferredHeight(use);
    in.quoteColumnWidth = chart->CalcQuoteColumnWidth(use);
    in.quoteColumnWidthByType = chart->CalcQuoteColumnWidthByType(use);
    in.quoteTitleHeight = chart->CalcTitleHeight(use);
    // Two thirds of the font's height, in whole pixels: a height of 12 gives a gap of 8.
    in.gap = chart->GetFontHeight(use, 0, FALSE, TRUE) * 2 / 3;
  }
  const TickLayoutResult r = ComputeTickLayout(in);
  // When there is no placement the windows keep the rectangles they had.
  if (!r.placed) return;
  for (int s = 0; s < 3; ++s)
    if (CTickChildWnd* c = slotWnd(s))
      c->MoveWindow(r.slots[s].left, r.slots[s].top, r.slots[s].right - r.slots[s].left,
                    r.slots[s].bottom - r.slots[s].top, TRUE);
  if (m_tabCtrl.m_hWnd) {
    const RECT& t = r.tab;
    if (t.right > t.left && t.bottom > t.top) m_tabCtrl.MoveWindow(t.left, t.top, t.right - t.left, t.bottom - t.top, TRUE);
    m_tabCtrl.ShowWindow(in.tabShown && t.right > t.left ? SW_SHOW : SW_HIDE);
  }
  // Only after the windows have moved: in layouts 3 and 4 the title's width is read from the
  // window in slot 0.
  UpdateTitleRects();
  if (IsGroupBandShown()) {
    RECT band = in.client;
    if (layout == 3 || layout == 4) band.right = std::max(band.left, std::min(band.right, r.slots[0].right));
    band.top += titleOnly + 4;
    LayoutGroupBand(use, band);
  } else {
    ClearGroupBand();
  }
}

// ---- Title and painting ---------------------------------------------------------------------

int CTickPaneWnd::GetTitleHeight(CDC* dc) {
  CTickModeData* md = GetTickModeData();
  if (!md) return 5;
  CFontRef* text = md->GetLargerFont(0);
  CFontRef* digit = md->GetLargerFont(1);
  int h = 0;
  if (text) {
    CFontSelector fs(dc, text->GetFont());
    h = std::max(h, static_cast<int>(text->CalcTextSizeCached(dc, CString(ACP("國"))).cy));
  }
  if (digit) {
    CFontSelector fs(dc, digit->GetFont());
    h = std::max(h, static_cast<int>(digit->CalcTextSizeCached(dc, CString("0")).cy));
  }
  // The taller of the two fonts, plus 8 percent and 2 pixels, in whole numbers: a height of 20
  // gives 2160 / 100 = 21, and 23 in all. The wide character is measured for the text font because
  // the names may hold such characters; a digit is enough for the other.
  return h * 108 / 100 + 2;
}

void CTickPaneWnd::UpdateTitleRects() {
  CTickModeData* md = GetTickModeData();
  m_rcTitle = RECT{0, 0, 0, 0};
  if (!md || !md->GetShowTitle() || !m_hWnd) return;
  RECT r;
  GetClientRect(&r);
  const int layout = md->GetEffectiveLayout();
  // In layouts 3 and 4 the title spans the left column only.
  if (layout == 3 || layout == 4) {
    RECT chart = {};
    if (CTickChildWnd* c = GetChild(GetSlotKind(0)); c && c->m_hWnd) {
      c->GetWindowRect(&chart);
      ScreenToClient(&chart);
      r.right = std::max(r.left, chart.right);
    }
  }
  CClientDC dc(this);
  r.bottom = r.top + GetTitleHeight(&dc);
  m_rcTitle = r;
  m_rcWarrantLink = RECT{0, 0, 0, 0};
  if (!m_bHasWarrants || !md->GetShowRelWarrant()) return;
  // The link takes the title's right end: its text and half a character of room.
  CFontRef* text = md->GetLargerFont(0);
  CFontSelector fs(&dc, text ? text->GetFont() : nullptr);
  CString label;
  label.LoadString(kStrRelatedWarrants);
  const int w = text ? static_cast<int>(text->CalcTextSizeCached(&dc, label).cx) +
                           static_cast<int>(text->CalcTextSizeCached(&dc, CString(ACP("國"))).cx) / 2
                     : static_cast<int>(dc.GetTextExtent(label).cx);
  m_rcWarrantLink = m_rcTitle;
  // The title gives up the link's width at its right end. With a title from 0 to 300, a label of
  // 80 and a character of 14, the link takes 80 + 7 = 87: the title then ends at 213 and the link
  // runs from 213 to 300. The limit keeps a narrow title from getting a negative width.
  m_rcTitle.right = std::max(m_rcTitle.left, m_rcTitle.right - w);
  m_rcWarrantLink.left = m_rcTitle.right;
}

// The clickable area of the symbol's name, measured again with the title's font at each call. The
// badge's shift comes from m_rcBadge, which DrawTitle sets, so a new badge counts only once the
// title has been painted. Zeros, which no point hits, stand for a hidden title or an empty symbol.
RECT CTickPaneWnd::GetSymbolTextRect() {
  CTickModeData* md = GetTickModeData();
  if (!md || !md->GetShowTitle() || !m_hWnd) return RECT{0, 0, 0, 0};
  CString symbol, name;
  md->GetSymbolID(&symbol);
  if (symbol.IsEmpty()) return RECT{0, 0, 0, 0};
  if (m_pStockKey) FormatSymbolName(&name, symbol, "", md->GetShowSymbolID());
  if (name.IsEmpty()) name = symbol;
  CFontRef* text = md->GetLargerFont(0);
  CClientDC dc(this);
  CFontSelector fs(&dc, text ? text->GetFont() : nullptr);
  const int w = text ? static_cast<int>(text->CalcTextSizeCached(&dc, name).cx) : 0;
  RECT r = {m_rcTitle.left + 2, m_rcTitle.top, m_rcTitle.left + 2 + w, m_rcTitle.bottom + 1};
  if (m_rcBadge.right > m_rcBadge.left) {
    const int shift = m_rcBadge.right - m_rcBadge.left + 8;
    r.left += shift;
    r.right += shift;
  }
  RECT client;
  GetClientRect(&client);
  r.right = std::min(r.right, client.right);
  return r;
}

// Runs for each mouse move and cursor query. One WM_MOUSELEAVE uses up the tracking request, so it
// is made again each time. Nothing is repainted unless the state changes; when it does,
// UpdateWindow shows the underline at once. Without a key the name does not react.
void CTickPaneWnd::UpdateSymbolHover(CPoint point) {
  // The hover marks go when the mouse leaves the pane.
  TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 1};
  ::TrackMouseEvent(&tme);
  const RECT r = GetSymbolTextRect();
  const BOOL hover = m_pStockKey && Contains(r, point);
  if (hover == m_bSymbolHover) return;
  m_bSymbolHover = hover;
  if (m_pStockKey) InvalidateRect(&r, FALSE);
  else Invalidate(FALSE);
  UpdateWindow();
}

BOOL CTickPaneWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (CPaneWnd::ShowPageSettingCursor(this)) return TRUE;
  // Child windows pass WM_SETCURSOR up to their parent, so the message may be about one of them.
  // The hover is followed here only while the mouse is over the pane itself.
  if (pWnd == this) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    UpdateSymbolHover(pt);
  }
  return CPaneWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CTickPaneWnd::OnMouseMove(UINT flags, CPoint point) {
  if (IsWarrantLinkShown()) {
    const BOOL over = Contains(m_rcWarrantLink, point);
    if (over != m_bWarrantHover) {
      m_bWarrantHover = over;
      InvalidateRect(&m_rcWarrantLink, FALSE);
    }
  }
  UpdateSymbolHover(point);
  UpdateGroupHover(point.x, point.y);
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) {
    // The mark's tip lives in the tip the mark was registered with.
    if (m_pAlertTip && m_pAlertTip->m_hWnd) {
      MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), 0, {point.x, point.y}};
      m_pAlertTip->RelayEvent(&msg);
    }
    const POINT p{point.x, point.y};
    mgr->OnMarkMouse(0, m_hWnd, &p, 0);
  }
  CPaneWnd::OnMouseMove(flags, point);
}

// The areas are tested in turn, and most hits do not end the handling: after the alert mark, the
// symbol's name or the group band the base class still gets the click. The warrant link returns
// early, and so does a mark that has no alert bar to open.
void CTickPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  CTickModeData* md = GetTickModeData();
  if (Contains(m_rcAlertMark, point)) {
    // The manager opens the frame's alert bar on the mark's symbol.
    IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
    if (!mgr || !GetQuoteAlertBar(this)) {
      CPaneWnd::OnLButtonDown(flags, point);
      return;
    }
    const POINT p{point.x, point.y};
    mgr->OnMarkMouse(1, m_hWnd, &p, 0);
  }
  const RECT r = GetSymbolTextRect();
  if (md && m_pStockKey && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
    CString symbol;
    md->GetSymbolID(&symbol);
    LinkSymbol(symbol, FALSE);
  }
  if (m_pStockKey && IsWarrantLinkShown() && Contains(m_rcWarrantLink, point)) {
    OpenRelatedWarrants();
    return;
  }
  if (IsGroupBandShown()) {
    const RECT& b = m_rcGroupButton;
    CString code, item;
    // Posted rather than called, so OnGroupButton runs from OnCommand after this mouse message is
    // finished.
    if (point.x >= b.left && point.x < b.right && point.y >= b.top && point.y < b.bottom) PostMessage(WM_COMMAND, kCmdGroupButton, 0);
    else if (HitTestGroupItem(point.x, point.y, code, item)) OpenGroupUrl(code, item);
  }
  CPaneWnd::OnLButtonDown(flags, point);
}

void CTickPaneWnd::LinkSymbol(const CString& symbol, BOOL bDouble) {
  if (!symbol.IsEmpty()) SyncSymbolToPage(&symbol, bDouble, TRUE, CString(), -1);
}

// Windows sends the first click as an ordinary button-down, so the symbol has already been linked
// once by OnLButtonDown. Here it is linked again with the double flag.
void CTickPaneWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  CTickModeData* md = GetTickModeData();
  const RECT r = GetSymbolTextRect();
  if (md && m_pStockKey && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
    CString symbol;
    md->GetSymbolID(&symbol);
    LinkSymbol(symbol, TRUE);
    CString link;
    CPageViewWnd* view = GetPageViewWnd();
    // On a page of several panes the symbol's own tick page opens.
    if (view && view->GetPaneCount() > 1 && GetSymbolLinkParam(&link)) view->PostLinkCommand(51, link);
    return;
  }
  if (md && m_pStockKey && IsWarrantLinkShown() && Contains(m_rcWarrantLink, point)) {
    OpenRelatedWarrants();
    return;
  }
  CPaneWnd::OnLButtonDblClk(flags, point);
}

LRESULT CTickPaneWnd::OnMouseLeaveMsg(WPARAM, LPARAM) {
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->OnMarkMouseLeave(m_hWnd);
  UpdateGroupHover(0, 0);
  if (m_bSymbolHover || m_bWarrantHover) {
    CRect area(GetSymbolTextRect());
    area.UnionRect(&area, &m_rcWarrantLink);
    m_bSymbolHover = FALSE;
    m_bWarrantHover = FALSE;
    InvalidateRect(&area, FALSE);
  }
  return 1;
}

// Only marks out the badge and asks for the text later: LPSTR_TEXTCALLBACK makes the tip send a
// TTN_NEEDTEXT notice, which OnNotify answers. While no badge is drawn the rectangle is all zeros,
// and the answer is -1 for no tip.
INT_PTR CTickPaneWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  if (!pTI || !Contains(m_rcBadge, point)) return -1;
  pTI->hwnd = m_hWnd;
  pTI->uId = 1;
  pTI->rect = m_rcBadge;
  pTI->lpszText = LPSTR_TEXTCALLBACK;
  return 1;
}

CString CTickPaneWnd::GetBadgeTipText() {
  if (!m_pStockKey) return CString();
  CString tip = BadgeTipText(m_pStockKey->GetField(kFieldSymbolMark), m_pStockKey->GetField(kFieldSymbolSubMark));
  // Without a trading mark the badge is the quote status's, and so is its tip.
  if (tip.IsEmpty() && GetQuoteStatusTip(static_cast<int>(m_pStockKey->GetField(SF_STATE)), tip) && tip.GetLength() > 79)
    tip = tip.Left(79);
  return tip;
}

CString CTickPaneWnd::BadgeTipText(long mark, long subMark) {
  // A mark arrives as a number but is a character code. Values outside 1 to 255, which include the
  // negative "no value" marks, become '\0', so they are not cut down to some unrelated character.
  // DrawTitleBadge uses the same rule, which keeps the tip and the badge in agreement.
  auto asChar = [](long v) { return v > 0 && v < 256 ? static_cast<char>(v) : '\0'; };
  // The title draws the trading mark's badge, so the tip is the mark's.
  CString tip;
  GetSymbolMarkTipText(asChar(mark), asChar(subMark), &tip);
  if (tip.GetLength() > 79) tip = tip.Left(79);
  return tip;
}

// Chooses by importance and returns in display order. With widths 60, 70, 50, 50, 80 and room for
// 260, the fields 48, 78, 52 and 79 add up to 70, 120, 200 and 250; field 47 would make 310 and is
// left out, so the result is 48, 78, 79, 52.
std::vector<int> CTickPaneWnd::FitTitleFields(const int widths[5], int room) {
  // widths[] in the display order 47, 48, 78, 79, 52.
  static const int priority[] = {1, 2, 4, 3, 0};  // 48, 78, 52, 79, 47
  bool taken[5] = {};
  int sum = 0;
  for (int p : priority) {
    if (widths[p] <= 0) continue;
    // The first field that does not fit ends the choice, even if a narrower one of less importance
    // would still fit, and a sum equal to the room counts as too much. With the widths above and
    // room for 200, field 52 reaches exactly 200, so only 48 and 78 remain, though 79 would have
    // fitted.
    if (sum + widths[p] >= room) break;
    sum += widths[p];
    taken[p] = true;
  }
  static const int codes[] = {47, 48, 78, 79, 52};
  std::vector<int> out;
  for (int i = 0; i < 5; ++i)
    if (taken[i]) out.push_back(codes[i]);
  return out;
}

// Measures or draws one field along the same path, so that the width used for fitting is the width
// used for drawing. The result is how far the next field moves to the right, including a gap of 8;
// it is 0 for an unknown code or without key, scheme or digit font.
int CTickPaneWnd::DrawTitleField(CDC* dc, CFontRef* digit, CFontRef* text, RECT rc, const RECT& limit, BOOL measureOnly,
                                 int code) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!m_pStockKey || !scheme || !digit) return 0;
  CFontSelector fs(dc, digit->GetFont());
  CString value;
  COLORREF colour = scheme->GetColor(kColField);
  int triangle = 0;  // 1 up, -1 down
  CString unit;
  const long ref = m_pStockKey->GetField(SF_REFERENCE);
  // A simulated quote shows its simulated fields in the regular fields' places.
  const BOOL special = IsSpecialQuoteSymbol(m_pStockKey);
  auto fid = [special](int f) { return special ? FieldIdFromCode(f) : f; };
  const int state = static_cast<int>(m_pStockKey->GetField(SF_STATE));
  switch (code) {
    case 47:
      // Before the first deal the time of a trial or closing match still reads.
      if (m_pStockKey->GetTickCurrentIndex(TS_TICK) > 0 || state == 52 || state == 53)
        m_pStockKey->GetFieldString(fid(SF_TIME), value);
      else value = "--";
      colour = scheme->GetColor(kColFlat);
      break;
    case 48: {
      const long v = m_pStockKey->GetFieldString(fid(SF_PRICE), value);
      if (v == 0 || IsNoValue(v)) {
        value = "--";
        colour = scheme->GetColor(kColFlat);
      } else {
        // Above the reference is up, below is down, equal is flat. Without a usable reference the
        // price is drawn flat instead of being compared with 0, which would make each price look
        // like a rise.
        colour = scheme->GetColor(ref > 0 && !IsNoValue(ref) ? (v > ref ? kColUp : v < ref ? kColDown : kColFlat) : kColFlat);
        // A price at the day's limit gets a filled box behind it and a text colour of its own, in
        // place of the up or down colour. The box is drawn before the text, skipped while
        // measuring, and also skipped if it would pass the limit.
        if (v == m_pStockKey->GetField(SF_UPLIMIT) || v == m_pStockKey->GetField(SF_DOWNLIMIT)) {
          const bool up = v == m_pStockKey->GetField(SF_UPLIMIT);
          if (!measureOnly) {
            const int w = static_cast<int>(digit->CalcTextSizeCached(dc, value).cx);
            RECT box = {rc.left, rc.top + 1, rc.left + w + 2, rc.bottom - 1};
            if (box.right <= limit.right) dc->FillSolidRect(&box, scheme->GetColor(up ? 31 : 33));
          }
          colour = scheme->GetColor(up ? 347 : 348);
        }
      }
      break;
    }
    case 52:
      m_pStockKey->GetFieldString(fid(SF_TOTALVOL), value);
      colour = scheme->GetColor(kColFlat);
      if (value != "--") GetVolumeUnitText(m_pStockKey, unit);
      break;
    case 78: {
      const long v = m_pStockKey->GetFieldString(fid(SF_CHANGE), value, 1);
      if (IsNoValue(v)) value = "--";
      triangle = IsNoValue(v) || v == 0 ? 0 : v > 0 ? 1 : -1;
      colour = scheme->GetColor(triangle > 0 ? kColUp : triangle < 0 ? kColDown : kColFlat);
      break;
    }
    case 79: {
      const long v = m_pStockKey->GetFieldString(fid(SF_CHANGEPCT), value, 2);
      if (IsNoValue(v)) value = "--";
      colour = GetChangeColor(m_pStockKey, scheme);
      break;
    }
    default:
      return 0;
  }
  const int h = rc.bottom - rc.top;
  CTickModeData* md = GetTickModeData();
  // The triangle is a square of the font size plus 2, but no higher than the row: font size 12
  // gives 14. With a text 40 wide the field then takes 14 + 2 + 40 + 2 = 58, and the caller moves
  // on by 66.
  const int side = std::min(md ? md->GetFontSize() + 2 : 20, h);
  int width = triangle ? side + 2 : 0;
  const int textWidth = static_cast<int>(digit->CalcTextSizeCached(dc, value).cx);
  width += textWidth + 2;
  // After a valid price, the quote's status mark.
  const long price = code == 48 ? m_pStockKey->GetField(fid(SF_PRICE)) : 0;
  const bool withMark = code == 48 && IsValidPrice(static_cast<int>(price), m_pStockKey->GetSymbolType(), m_pStockKey->GetSubType());
  // The mark's room is reserved for any valid price, measured on the letter "s", even if
  // DrawStatusMark ends up drawing nothing. The fields after the price therefore do not jump when
  // the status changes.
  const int markWidth = withMark ? static_cast<int>(digit->CalcTextSizeCached(dc, CString("s")).cx) : 0;
  if (withMark) width += markWidth + 2;
  int unitWidth = 0;
  if (!unit.IsEmpty() && text) {
    CFontSelector ts(dc, text->GetFont());
    unitWidth = static_cast<int>(text->CalcTextSizeCached(dc, unit).cx);
    width += unitWidth;
  }
  // A field that would end beyond the limit is not drawn; measured, it still counts its width,
  // so that the fields measured after it do not take its place.
  if (rc.left + width > limit.right) return width > 0 ? width + 2 : 0;
  if (!measureOnly) {
    int x = rc.left;
    if (triangle) {
      const int top = rc.top + (h - side) / 2 + (triangle < 0 ? 1 : 0);
      FillTriangle(dc, RECT{x, top, x + side, top + side}, colour, triangle > 0);
      x += side + 2;
    }
    dc->SetTextColor(colour);
    RECT t = {x, rc.top, limit.right, rc.bottom};
    dc->DrawText(value, &t, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (withMark) DrawStatusMark(dc, RECT{x + textWidth + 2, rc.top, x + textWidth + 2 + markWidth, rc.bottom}, price);
    if (unitWidth > 0) {
      // The unit word follows the number in the text font.
      CFontSelector ts(dc, text->GetFont());
      RECT u = {x + textWidth, rc.top, x + textWidth + unitWidth + 2, rc.bottom};
      dc->DrawText(unit, &u, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  return width + 8;
}

CString CTickPaneWnd::GetStatusMark(int* colour) {
  *colour = kColFlat;
  if (!m_pStockKey) return CString();
  const int exch = m_pStockKey->GetExchID();
  const int market = static_cast<int>(m_pStockKey->GetField(SF_MARKETSTATE));
  const int state = static_cast<int>(m_pStockKey->GetField(SF_STATE));
  const BOOL trading = CExchAuthUtil::IsInTradingTime(state);
  const BOOL special = IsSpecialQuoteSymbol(m_pStockKey);
  // The first entry that holds wins, so the order is the precedence: the three marks about the
  // data come before those of the quote's state and need trading time. If none of them applies, a
  // simulated quote in state 49 shows "s", not "*", and one in state 57 shows "#".
  struct Mark {
    bool when;
    const char* text;
    int colour;
  } marks[] = {{trading && CExchAuthUtil::IsEOD(exch, market), "e", 546},
               {trading && CExchAuthUtil::IsDelay(exch, market).first, "d", 545},
               {trading && CExchAuthUtil::IsTWClose(exch, market), "c", 547},
               {state == 49, "s", kColFlat},
               {state == 50, "!", 447},
               {state == 52 || (special && state != 57), "*", 451},
               {state == 53 || (special && state == 57), "#", 451}};
  for (const Mark& m : marks)
    if (m.when) {
      *colour = m.colour;
      return m.text;
    }
  return CString();
}

void CTickPaneWnd::DrawStatusMark(CDC* dc, const RECT& rc, long price) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!scheme || !m_pStockKey) return;
  int colour = kColFlat;
  const CString mark = GetStatusMark(&colour);
  if (!mark.IsEmpty()) {
    dc->SetTextColor(scheme->GetColor(colour));
    RECT r = rc;
    dc->DrawText(mark, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return;
  }
  // Otherwise the price against the one it is compared with.
  const long compare = m_pStockKey->GetField(SF_COMPARE);
  // With no price to compare against, the room stays empty. Otherwise the higher price gets the up
  // arrow: 100500 against 100000 points up, and equal prices get the flat mark.
  if (compare == 0 || IsNoValue(compare)) return;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (compare < price) DrawUpDownArrow(dc, TRUE, scheme->GetColor(kColUp), rc.left, rc.top, w, h * 2 / 3, h);
  else if (compare > price) DrawUpDownArrow(dc, FALSE, scheme->GetColor(kColDown), rc.left, rc.top, w, h * 2 / 3, h);
  else DrawFlatMark(dc, scheme->GetColor(kColFlat), rc.left, rc.top + h / 4, w, h / 2);
}

// Moves area->left to the right by the room it used, and DrawTitle tells from that whether a badge
// was drawn. The status badge is sized from the font selected in the DC, so the title's font has
// to be selected before the call.
void CTickPaneWnd::DrawTitleBadge(CDC* dc, CRect* area, CColorScheme* scheme) {
  // A trading mark's badge, else the quote status's.
  CString label;
  COLORREF back = 0, text = 0;
  auto asChar = [](long v) { return v > 0 && v < 256 ? static_cast<char>(v) : '\0'; };
  const char mark = asChar(m_pStockKey->GetField(kFieldSymbolMark)), sub = asChar(m_pStockKey->GetField(kFieldSymbolSubMark));
  if (GetSymbolMarkBadge(mark, sub, &label, &back, &text, scheme)) {
    DrawSymbolMarkBadge(dc, area, mark, sub, scheme);
    return;
  }
  if (!GetQuoteStatusBadge(static_cast<int>(m_pStockKey->GetField(SF_STATE)), label, back, text, scheme)) return;
  LOGFONT lf{};
  CFont* current = dc->GetCurrentFont();
  if (!current || !current->GetLogFont(&lf)) return;
  // lfHeight is negative when a font is given by character height, hence the absolute value. A
  // height of 20 makes a square of 20 with an 18 high font in it and moves the area on by 28. A
  // square that does not fit is left out and moves nothing.
  const int h = std::abs(static_cast<int>(lf.lfHeight));
  lf.lfHeight = h - 2;
  CFont small;
  if (!small.CreateFontIndirect(&lf)) return;
  CFont* old = dc->SelectObject(&small);
  const int top = area->top + (area->Height() - h) / 2;
  const CRect square(area->left + 4, top, area->left + 4 + h, top + h);
  if (square.right <= area->right) {
    CDrawFunc::DrawTextICON(dc, square, label, back, text);
    area->left += h + 8;
  }
  // The old font goes back before "small" is destroyed at the end of the method, since a GDI font
  // must not be deleted while it is selected into a DC.
  dc->SelectObject(old);
}

// Draws from left to right, with t.left as the running position: badge, name, alert mark, then the
// fields that still fit. It also records m_rcBadge, which the hover, the clicks and the tip rely
// on. Without a key just the stored symbol is written.
void CTickPaneWnd::DrawTitle(CDC* dc, const RECT& update) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!md || !scheme) return;
  RECT rc = m_rcTitle;
  rc.top += 1;
  rc.bottom -= 1;
  CFontRef* text = md->GetLargerFont(0);
  CFontRef* digit = md->GetLargerFont(1);
  CFontSelector fs(dc, text ? text->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  CString symbol;
  md->GetSymbolID(&symbol);
  const COLORREF symbolColour = GetSymbolColor(symbol, scheme);
  if (!m_pStockKey) {
    dc->SetTextColor(symbolColour);
    RECT t = {rc.left + 2, rc.top, rc.right, rc.bottom};
    dc->DrawText(symbol, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (m_bSymbolHover && text) {
      CPen pen(PS_SOLID, 1, symbolColour);
      CPenSelector ps(dc, &pen);
      dc->MoveTo(t.left, t.bottom - 1);
      dc->LineTo(t.left + static_cast<int>(text->CalcTextSizeCached(dc, symbol).cx), t.bottom - 1);
    }
    return;
  }
  RECT t = {rc.left + 2, rc.top, rc.right, rc.bottom + 1};
  if (t.right <= t.left) return;
  CString name;
  FormatSymbolName(&name, symbol, "", md->GetShowSymbolID());
  if (name.IsEmpty()) name = symbol;
  const int nameWidth = text ? static_cast<int>(text->CalcTextSizeCached(dc, name).cx) : 0;
  // The badge of a symbol under a trading mark stands before its name.
  CRect area(t);
  const int before = area.left;
  DrawTitleBadge(dc, &area, scheme);
  m_rcBadge = area.left > before ? RECT{before + 4, t.top, area.left - 8, t.bottom} : RECT{0, 0, 0, 0};
  t.left = area.left;
  dc->SetTextColor(symbolColour);
  dc->DrawText(name, &t, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  if (m_bSymbolHover) {
    CPen pen(PS_SOLID, 1, symbolColour);
    CPenSelector ps(dc, &pen);
    dc->MoveTo(t.left, t.bottom - 1);
    dc->LineTo(t.left + nameWidth, t.bottom - 1);
  }
  dc->SetTextColor(scheme->GetColor(kColTitle));
  t.left += nameWidth + 8;
  if (!IsFrameInFullScreenMode2(this)) DrawAlertMark(dc, text, symbol, t);
  (void)update;
  // The fields that fit, measured in their priority order, drawn in their display order.
  static const int codes[] = {47, 48, 78, 79, 52};
  int widths[5];
  // All five are measured from the same left edge, so no width depends on another field.
  // FitTitleFields picks from these widths, and the second loop then moves t.left on by what each
  // drawn field reports.
  for (int i = 0; i < 5; ++i) widths[i] = DrawTitleField(dc, digit, text, t, t, TRUE, codes[i]);
  for (int code : FitTitleFields(widths, t.right - t.left)) t.left += DrawTitleField(dc, digit, text, t, rc, FALSE, code);
}

void CTickPaneWnd::DrawAlertMark(CDC* dc, CFontRef* text, const CString& symbol, RECT& rc) {
  // The mark needs the manager and the frame's alert bar, which a click on it opens.
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  IAlertInspectSink* bar = mgr ? GetQuoteAlertBar(this) : nullptr;
  if (!bar || symbol.IsEmpty()) return;
  const int side = text ? static_cast<int>(text->CalcTextSizeCached(dc, CString(ACP("國"))).cy) - 1 : 16;
  const int top = m_rcTitle.top + (m_rcTitle.bottom - m_rcTitle.top - side) / 2;
  const RECT square{rc.left, top, rc.left + side, top + side};
  // Without room the registration stays as it was.
  if (side <= 0 || square.right > rc.right) return;
  rc.left += 8 + side;
  std::vector<AlertSymbolItem> items(1);
  items[0].strSymbol = symbol;
  items[0].rect = square;
  // The manager is told only when something changed, not at each painting. A new symbol replaces
  // the old registration, and the tip is made the first time it is needed; the same symbol at
  // another place just updates the rectangle; otherwise the mark is simply drawn. m_strAlertSymbol
  // and m_rcAlertMark remember what was last registered.
  if (m_strAlertSymbol != symbol) {
    if (!m_strAlertSymbol.IsEmpty()) mgr->RemoveMarks(m_hWnd, m_strAlertSymbol);
    if (!m_pAlertTip) {
      auto* tip = new CGoxToolTip;
      if (tip->Create(this)) m_pAlertTip = tip;
      else delete tip;
    }
    m_strAlertSymbol = symbol;
    m_rcAlertMark = square;
    mgr->AddMarks(m_hWnd, &items, 0, bar, m_pAlertTip);
  } else if (!(CRect(m_rcAlertMark) == square)) {
    m_rcAlertMark = square;
    mgr->UpdateMarks(m_hWnd, &items, 0, 0);
  }
  mgr->DrawMarks(m_hWnd, dc, &items, 0);
}

void CTickPaneWnd::HandAlertMarkFont() {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  CTickModeData* md = GetTickModeData();
  if (!mgr || !md || !m_hWnd) return;
  if (CFontRef* text = md->GetLargerFont(0)) mgr->SetMarkFont(text->GetFont(), m_hWnd);
}

void CTickPaneWnd::WithdrawAlertMark() {
  if (m_strAlertSymbol.IsEmpty()) return;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && m_hWnd) {
    std::vector<AlertSymbolItem> items(1);
    items[0].strSymbol = m_strAlertSymbol;
    mgr->UpdateMarks(m_hWnd, &items, 0, 0);
  }
  // With the stored symbol cleared, the next DrawAlertMark registers the mark anew, even for the
  // same symbol, and the empty rectangle takes no more clicks.
  m_strAlertSymbol.Empty();
  m_rcAlertMark = RECT{0, 0, 0, 0};
}

// Paints the pane's own parts straight to the screen; the children paint themselves. Only the area
// that needs it is filled, or the whole client area when the clip box is empty. The title is drawn
// only if that area touches it.
void CTickPaneWnd::Draw(CDC* dc) {
  if (!dc || !IsReady()) return;
  RECT client;
  GetClientRect(&client);
  if (client.right <= client.left || client.bottom <= client.top) return;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  RECT update = {0, 0, 0, 0};
  dc->GetClipBox(&update);
  if (update.right <= update.left || update.bottom <= update.top) update = client;
  if (scheme) dc->FillSolidRect(&update, scheme->GetColor(kColBack));
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  const bool meets = update.left < m_rcTitle.right && m_rcTitle.left < update.right && update.top < m_rcTitle.bottom &&
                     m_rcTitle.top < update.bottom;
  if (md->GetShowTitle() && meets) DrawTitle(dc, update);
  if (md->GetShowTitle() && IsWarrantLinkShown()) DrawWarrantLink(dc);
  // A hidden title takes its alert mark back.
  if (!md->GetShowTitle() && !IsFrameInFullScreenMode2(this)) WithdrawAlertMark();
  if (IsGroupBandShown() && m_rcBand.right > m_rcBand.left) {
    DrawBandFrame(dc);
    DrawGroupItems(dc);
    DrawGroupButton(dc);
  }
}

// Makes the quote window, if a slot holds it, paint right after the pane instead of waiting for
// its own turn in the message queue. UpdateWindow does nothing when that window has nothing to
// repaint. A painting that runs over the limit of 50 is logged.
void CTickPaneWnd::OnPostPaint(CDC*) {
  for (int s = 0; s < kTickSlotCount; ++s) {
    if (m_slotChild[s] != kTickKindQuote - 1) continue;
    CTickChildWnd* c = GetChild(kTickKindQuote);
    if (!c || !c->m_hWnd) return;
    CPaintStepTimer timer(50);
    c->UpdateWindow();
    timer.LogIfOver("TickPaneWnd Child(%d) UpdateWindow over elapse(%d millisecs)!", s, timer.ElapsedMs());
    return;
  }
}

void CTickPaneWnd::DrawWarrantLink(CDC* dc) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!md || !scheme) return;
  CFontRef* text = md->GetLargerFont(0);
  CFontSelector fs(dc, text ? text->GetFont() : nullptr);
  CString label;
  label.LoadString(kStrRelatedWarrants);
  dc->SetBkColor(scheme->GetColor(kColBack));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kWarrantLinkColour);
  RECT r = m_rcWarrantLink;
  dc->DrawText(label, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (m_bWarrantHover) {
    const int w = text ? static_cast<int>(text->CalcTextSizeCached(dc, label).cx) : dc->GetTextExtent(label).cx;
    CPen pen(PS_SOLID, 1, kWarrantLinkColour);
    CPenSelector ps(dc, &pen);
    dc->MoveTo(m_rcWarrantLink.left, m_rcWarrantLink.bottom - 1);
    dc->LineTo(std::min<int>(m_rcWarrantLink.right, m_rcWarrantLink.left + w), m_rcWarrantLink.bottom - 1);
  }
}

// Expects settings and scheme to exist: both callers, Paint and PrintPage, have checked them. It
// fills the whole client area, not an update area, because the result is a complete image. The
// group button is left out of a printed page.
void CTickPaneWnd::PaintOwnParts(CDC* dc, BOOL withGroupButton) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  if (md->GetShowTitle()) DrawTitle(dc, client);
  if (md->GetShowTitle() && IsWarrantLinkShown()) DrawWarrantLink(dc);
  if (IsGroupBandShown() && m_rcBand.right > m_rcBand.left) {
    DrawBandFrame(dc);
    DrawGroupItems(dc);
    if (withGroupButton) DrawGroupButton(dc);
  }
}

void CTickPaneWnd::PaintChildren(CDC* dc, int scale, BOOL anyTabCount) {
  CTickModeData* md = GetTickModeData();
  for (int s = 0; s < kTickSlotCount; ++s) {
    CTickChildWnd* c = GetChild(GetSlotKind(s));
    if (!c || !c->m_hWnd) continue;
    RECT r;
    c->GetWindowRect(&r);
    ScreenToClient(&r);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    // From where the pane itself is drawn (a page or a module view moves the origin to it).
    const CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
    c->DrawBackground(dc, scale);
    dc->SetViewportOrg(old.x, old.y);
  }
  // The tab strip prints itself at its place.
  if (md->GetShowTab() && m_tabCtrl.m_hWnd && (anyTabCount || m_tabCtrl.GetTabCount() > 1)) {
    RECT r;
    m_tabCtrl.GetWindowRect(&r);
    ScreenToClient(&r);
    if (r.right > r.left && r.bottom > r.top) {
      const CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
      m_tabCtrl.PrintTabs(dc);
      dc->SetViewportOrg(old.x, old.y);
    }
  }
}

void CTickPaneWnd::Paint(CDC* dc, int scale) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !md || !scheme) return;
  RECT client;
  GetClientRect(&client);
  const BOOL preview = GetPaintHost()->IsInPrintPreview(this);
  // Composed off screen at scale 1 and copied in tiles, so a printer gets small bands.
  CDC* mem = GetMemDC(client.right - client.left, client.bottom - client.top, !preview);
  CDC* target = mem ? mem : dc;
  // The memory image is always composed at scale 1, whatever the target. The caller's scale counts
  // only when there was no memory DC and the parts are drawn directly.
  const int at = mem ? 1 : scale;
  PaintOwnParts(target, TRUE);
  PaintChildren(target, at, FALSE);
  if (mem) BlitInTiles(dc, mem, 0, 0, client.right - client.left, client.bottom - client.top, preview);
}

void CTickPaneWnd::PrintPage(CDC* dc, int scale, int, const CRect&, int, int) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !md || !scheme) return;
  RECT client;
  GetClientRect(&client);
  const BOOL preview = GetPaintHost()->IsInPrintPreview(this);
  // The pane's own parts go through the memory image; the children and the tab strip print
  // straight onto the page at its scale.
  CDC* mem = GetMemDC(client.right - client.left, client.bottom - client.top, !preview);
  if (mem) {
    PaintOwnParts(mem, FALSE);
    BlitInTiles(dc, mem, 0, 0, client.right - client.left, client.bottom - client.top, preview);
  } else {
    PaintOwnParts(dc, FALSE);
  }
  PaintChildren(dc, scale, TRUE);
}

CString CTickPaneWnd::GetSubchartTitle() {
  CTickModeData* md = GetTickModeData();
  // No selection, or an empty offer, gives a number below 1, and the stored choice is used
  // instead. The name's string id is the base plus the kind, so kind 3 reads the string at base +
  // 3.
  int kind = m_tabCtrl.m_hWnd ? GetOfferedKindAt(m_tabCtrl.GetCurSel()) : -1;
  if (kind < 1 && md) kind = md->GetSubchart();
  CString out;
  out.LoadString(kStrTickKindNameBase + static_cast<UINT>(std::max(kind, 0)));
  return out;
}

CString CTickPaneWnd::GetTitle(BOOL withSymbol) {
  CTickModeData* md = GetTickModeData();
  if (!md) return CString();
  CString part;
  // A single window is named after its kind; a pane of several windows gets the general pane name.
  // The symbol's name is put in front on request, with its id as the fallback when the look-up
  // fails.
  if (md->GetEffectiveLayout() == 1) part = GetSubchartTitle();
  else part.LoadString(kStrTickPaneName);
  if (!withSymbol) return part;
  CString symbol, name;
  md->GetSymbolID(&symbol);
  CStockMgr* mgr = CStockMgr::Get();
  if (!mgr || !mgr->LookUpSymbolGetString(2, symbol, "", name)) name = symbol;
  return name.IsEmpty() ? part : name + " " + part;
}

// ---- Settings -------------------------------------------------------------------------------

void CTickPaneWnd::OnModeDataChanged(CModeData* edited) {
  // Settings of another class fail the cast and change nothing. The repaint comes only if
  // ApplyTickSettings reports that something was taken over.
  auto* src = dynamic_cast<CTickModeData*>(edited);
  if (CTickModeData* md = GetTickModeData(); md && src && ApplyTickSettings(md, src)) Invalidate(FALSE);
}

// ---- Notifications --------------------------------------------------------------------------

void CTickPaneWnd::Defer(const RECT* rc) {
  // While the page's splitter is being dragged nothing is invalidated; the pane just notes that it
  // needs a refresh. Otherwise a busy symbol would keep repainting panes that are changing size.
  if (IsPageSplitterTracking()) {
    SetNeedRefresh(TRUE);
    return;
  }
  if (rc) InvalidateRect(rc, FALSE);
  else Invalidate(FALSE);
}

// The full chain in its required order: key, offer, compare lists, slots, placement. Unlike
// SetSymbol it fills the slots anew, so it also serves when the rights of an exchange changed and
// other windows may be allowed.
void CTickPaneWnd::FullRefresh() {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  ChangeSymbol(TRUE);
  RefreshSubchartTabs();
  SyncCompareLists(TRUE);
  if (m_pStockKey) ApplySymbolIndicator();
  ApplyLayout(md->GetEffectiveLayout());
  LayoutChildren(nullptr, md->GetEffectiveLayout());
  Defer(nullptr);
}

// Works in two stages. Notices about groups, exchanges and lists are handled even without a key;
// the rest needs one. The answer tells whether the notice concerns the pane's symbol, and the
// slots' windows are told in either case, with that answer as a flag.
LRESULT CTickPaneWnd::DataNotify(WPARAM kind, LPARAM data) {
  if (!IsReady()) return 0;
  CTickModeData* md = GetTickModeData();
  // The symbol groups changed (the quote library's group lists, or the info of kind 22).
  if (kind == HALPS_GROUPTYPECHANGE || (kind == HALPS_INFOCHANGE && data &&
                                        reinterpret_cast<const HalpNotifyRecord*>(data)->GetInt16(0) == 22)) {
    if (md && md->GetShowGroupInfo()) {
      BuildGroupInfo();
      LayoutChildren(nullptr, md->GetEffectiveLayout());
      Defer(nullptr);
    }
  }
  if (kind == HALPS_EXCHCHANGE) {
    if (IsWindowVisible()) FullRefresh();
    else SetNeedRefresh(TRUE);
  }
  // An account's list changed: the frame re-keys the list ids it names, and the settings read
  // that list's name and symbols again, also while the pane is hidden and keeps no key.
  if (kind == HALPS_GROUPCHANGE && data) {
    CPaneFrame* frame = GetPaneFrame();
    if (frame && frame->OnSymbolListChanged(reinterpret_cast<const void*>(data)) && md)
      CModeData::RefreshListName(md->GetListID(TRUE));
  }
  // Stands after the exchange notice, because FullRefresh may have replaced the key or left none.
  // A hidden pane has no key either and stops here.
  if (!m_pStockKey) return 0;
  BOOL mine = m_pStockKey->OnHalpSDataNotify(kind, data) != 0;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  CString id, readId;
  m_pStockKey->GetID(id);
  m_pStockKey->GetReadID(readId);
  // The record may name the symbol by either of its two ids, so both are compared, without regard
  // to case. An empty readable id is skipped, or a record without a symbol would match it.
  auto matches = [&] {
    if (!rec) return false;
    const CString sym(rec->Symbol());
    return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
  };
  if (kind == HALPS_SYMBOLTICKLISTCHANGE && rec) {
    const CString changed(rec->Symbol());
    CString symbol;
    if (!md || (md->GetSymbolID(&symbol), changed.CompareNoCase(symbol) == 0)) mine = TRUE;
    // The chart draws the compare symbols' lines too: their series concern this pane.
    if (md && !mine && md->GetShowBenchmark()) {
      const CCompareSymbolList& list = GetCompareList(m_nCompareIndex);
      for (int i = 0; i < list.GetCount() && !mine; ++i)
        if (changed.CompareNoCase(list.GetSymbolAt(i)) == 0) mine = TRUE;
    }
  }
  if (mine) {
    switch (kind) {
      case HALPS_EXCHSYMBOLCHANGE:
        if (IsWindowVisible()) {
          if (ChangeSymbol(FALSE)) RefreshSubchartTabs();
          BuildGroupInfo();
          // The symbol's compare lists may have changed with it; the shown flags carry over.
          if (md) SyncCompareLists(FALSE);
          Defer(nullptr);
        } else {
          SetNeedRefresh(TRUE);
        }
        break;
      case HALPS_SUNRISE:
        if (matches()) {
          m_pStockKey->UpdateQuote();
          Defer(nullptr);
        }
        break;
      case HALPS_TICKRESET:
      case HALPS_SYMBOLTICK:
        if (matches()) {
          // The count stands at byte 20 and the 16-bit series numbers follow from byte 24, so with
          // a count of 2 they lie at 24 and 26. The clamp keeps a wrong count from reading past
          // the record. A count of 0 names no series and is taken to concern the title.
          const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
          bool title = n == 0;
          for (int i = 0; i < n; ++i) {
            const int s = rec->GetInt16(24 + 2 * i);
            if (s == TS_TICK || s == TS_MINUTE) title = true;
          }
          if (title) {
            if (!md) return mine;
            Defer(&m_rcTitle);
          }
        }
        break;
      case HALPS_SYMBOLTICKLISTCHANGE:
        if (matches() && (rec->GetInt16(20) == TS_TICK || rec->GetInt16(20) == TS_MINUTE)) {
          if (!md) return mine;
          Defer(&m_rcTitle);
        }
        break;
      case HALPS_GROUPTYPECHANGE:
      case HALPS_GROUPCHANGE:
        // The list the symbol steps walk may have gained or lost symbols.
        if (m_pStockList && !m_pStockList->IsUpToDate()) RecreateStockList();
        break;
      default:
        break;
    }
  }
  for (int s = 0; s < kTickSlotCount; ++s) {
    CTickChildWnd* c = GetChild(GetSlotKind(s));
    if (!c || !c->m_hWnd) continue;
    // A child slow with a notification is only logged; the next child gets it all the same.
    CPaintStepTimer timer(16);
    c->OnHalpDataNotify(kind, data, mine);
    timer.LogIfOver("TickPaneWnd Child(%d) OnHalpDataNotify over elapse([%d]millisecs, message=[%d])!", s,
                    timer.ElapsedMs(), static_cast<int>(kind));
  }
  return mine;
}

LRESULT CTickPaneWnd::OnListChangeNotify(WPARAM kind, LPARAM data) {
  if (!IsReady() || !data) return 0;
  // The chart is told even when no slot shows it, as long as it has a window. The loop for kind 0
  // leaves it out, so it does not hear the same notice twice.
  if (auto* chart = dynamic_cast<CTickChartWnd*>(GetChild(kTickKindChart)); chart && chart->m_hWnd)
    chart->OnSymbolListChanged(kind, data);
  // A reload of the lists (kind 0) goes to the other windows as well: some read their data anew.
  if (kind == 0)
    for (int s = 0; s < kTickSlotCount; ++s) {
      CTickChildWnd* c = GetChild(GetSlotKind(s));
      if (c && c->m_hWnd && !c->HostsModuleView() && c != GetChild(kTickKindChart)) c->SendMessage(kTickListChangeMsg, kind, data);
    }
  if (kind != 3) return 0;
  int type = 0;
  // Copied out byte by byte, as the address is only known to be a byte position in a record and
  // need not be aligned for an int.
  std::memcpy(&type, reinterpret_cast<const BYTE*>(data) + 72, sizeof(type));
  // The record's text, bounded: a change record without a terminator stops at its end.
  const char* text = reinterpret_cast<const char*>(data) + 76;
  auto forward = [&](UINT msg, WPARAM w, LPARAM l) {
    for (int s = 0; s < kTickSlotCount; ++s) {
      CTickChildWnd* c = GetChild(GetSlotKind(s));
      if (c && c->m_hWnd && !c->HostsModuleView()) c->SendMessage(msg, w, l);
    }
  };
  if (type == 12) {
    m_pQuickCodes = std::make_unique<CQuickCodeMap>();
    m_pQuickCodes->LoadCodeSet(kCodeSetTick, KeyboardType());
  } else if (type == 15) {
    forward(kTickToolBroadcastMsg, reinterpret_cast<WPARAM>(text), 0);
  } else if (type == 18) {
    forward(kTickListChangeMsg, kind, data);
    // Comparing two characters includes the terminator: "2" matches, "21" does not.
    if (std::strncmp(text, "2", 2) == 0) RefreshSubchartTabs();
  } else if (type == 28 || type == 29) {
    forward(kTickListChangeMsg, kind, data);
  } else if (type == 37) {
    // The alert service changes its map from its own thread; the children read it while told.
    if (CGoxAlertMgr* alerts = GoxHostAlertMgr()) {
      // SendMessage returns only when the child has dealt with the notice, so the lock, held to
      // the end of this block, covers all their reading.
      CGoxAlertLock lock = alerts->AlertWLock();
      forward(kTickListChangeMsg, kind, data);
    } else {
      forward(kTickListChangeMsg, kind, data);
    }
  } else if (type == 26 || type == 30) {
    for (int s = 0; s < kTickSlotCount; ++s)
      if (CTickChildWnd* c = GetChild(GetSlotKind(s)); c && c->m_hWnd) c->Invalidate(TRUE);
    Invalidate(FALSE);
  }
  return 0;
}

LRESULT CTickPaneWnd::OnSetSymbolMsg(WPARAM symbol, LPARAM) {
  CTickModeData* md = GetTickModeData();
  const char* text = reinterpret_cast<const char*>(symbol);
  if (!md) return 0;
  // With a list of type 5 the message passes a locked symbol and may carry no text; SetSymbol then
  // reloads from the stored symbol. With any other list an empty text is ignored and the lock is
  // respected.
  const BOOL list5 = md->GetListID(TRUE)->GetType() == 5;
  if ((!text || !*text) && !list5) return 0;
  SetSymbol(CString(text ? text : ""), list5, FALSE);
  return 0;
}

LRESULT CTickPaneWnd::OnLinkSymbolMsg(WPARAM symbol, LPARAM) {
  const char* text = reinterpret_cast<const char*>(symbol);
  if (!text || !*text) return 0;
  // A link passes a locked symbol, whatever the list's type. The symbol already shown is not
  // loaded again if its list has type 5.
  SetSymbol(CString(text), TRUE, FALSE);
  // The link may come with a list whose name or members changed meanwhile.
  if (CTickModeData* md = GetTickModeData()) CModeData::RefreshListName(md->GetListID(TRUE));
  return 0;
}

LRESULT CTickPaneWnd::OnGroupChangeMsg(WPARAM list, LPARAM) {
  HideQuoteAlertBar(this);
  CTickModeData* md = GetTickModeData();
  if (!md) {
    Invalidate(FALSE);
    return 0;
  }
  auto* id = reinterpret_cast<CListID*>(list);
  if (!id) return 0;
  // A list of type 3 is not taken over, but the page is still marked. Any other list becomes the
  // pane's list, unless it is the very object the settings already hold. The symbol on view stays;
  // the new list shows its effect at the next symbol step.
  if (id->GetType() != 3) {
    if (id == md->GetListID(TRUE)) return 0;
    md->SetListID(id);
    CModeData::RefreshListName(md->GetListID(TRUE));
    if (!RecreateStockList()) return 0;
  }
  MarkModified(1);
  return 1;
}

LRESULT CTickPaneWnd::OnColorSetMsg(WPARAM, LPARAM) {
  if (!IsReady()) return 0;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (scheme && m_tabCtrl.m_hWnd) {
    m_tabCtrl.SetBKColor(scheme->GetStyle(), scheme->GetColor(kColBack));
    m_tabCtrl.Invalidate();
  }
  // Goes through the array, not the slots: a window created earlier and hidden now is shown again
  // later without being made anew, so it must learn the new colours too.
  for (CTickChildWnd* c : m_childWnds)
    if (c && c->m_hWnd) c->OnColorSchemeChanged();
  // The alert mark in the title is drawn by the alert manager in this window's colours.
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && m_hWnd) mgr->OnWindowColorsChanged(m_hWnd);
  Invalidate(FALSE);
  return 0;
}

// An lParam of 1 hands out the tools; anything else takes them from the current chart. When
// handing out, the current chart keeps them if a slot still shows it, otherwise the first window
// that takes drawing tools gets them. A window that forwards the message to a hosted page ends the
// search.
LRESULT CTickPaneWnd::OnToolsEnableMsg(WPARAM wParam, LPARAM lParam) {
  CTickChildWnd* current = GetActiveChart();
  if (lParam != 1) {
    if (current) current->OnToolsEnabled(FALSE);
    return 0;
  }
  CTickChildWnd* first = nullptr;
  for (int s = 0; s < kTickSlotCount; ++s) {
    CTickChildWnd* c = GetChild(GetSlotKind(s));
    if (!c || !c->m_hWnd) continue;
    // A hosted module page takes the tools itself.
    if (c->ForwardToolsEnable(wParam, lParam)) return 0;
    if (!c->IsDrawingToolWindow()) continue;
    if (c == current) {
      first = c;
      break;
    }
    if (!first) first = c;
  }
  if (first) {
    // The chart is named before it is enabled, so code that asks the pane for its chart from
    // OnToolsEnabled gets the right one.
    SetActiveChartWnd(first);
    first->OnToolsEnabled(TRUE);
  }
  return 0;
}

void CTickPaneWnd::OnSysColorChange() {
  CPaneWnd::OnSysColorChange();
  Invalidate(FALSE);
}

LRESULT CTickPaneWnd::OnRefreshMsg(WPARAM, LPARAM) {
  if (!IsReady()) return 0;
  if (m_pStockKey) {
    m_pStockKey->ClearBuffer(1);
    m_pStockKey->UpdateQuote();
    m_pStockKey->UpdateData(15);
  }
  if (CTickModeData* md = GetTickModeData()) {
    LayoutChildren(nullptr, md->GetEffectiveLayout());
    for (int s = 0; s < kTickSlotCount; ++s)
      if (CTickChildWnd* c = GetChild(GetSlotKind(s)); c && c->m_hWnd) c->RedrawNow();
  }
  Invalidate(FALSE);
  return 0;
}

void CTickPaneWnd::OnTimer(UINT_PTR id) {
  // An open menu holds the tab rotation back; the timer keeps running, so it goes on at the next
  // tick after the menu closes. Symbol steps do not wait for the menu, but StepSymbol refuses a
  // locked symbol.
  if (id == kTimerTabs && m_bTabRotating && !m_bMenuOpen) RotateTab();
  else if (id == kTimerSymbols) StepSymbol(TRUE);
}

void CTickPaneWnd::OnSize(UINT type, int cx, int cy) {
  CPaneWnd::OnSize(type, cx, cy);
  // A minimised window reports a size of 0, and WM_SIZE also arrives before the pane is ready.
  // Laying out in either case would work with empty rectangles or missing windows.
  if (cx <= 0 || cy <= 0 || !IsReady()) return;
  if (CTickModeData* md = GetTickModeData()) {
    LayoutChildren(nullptr, md->GetEffectiveLayout());
    Invalidate(FALSE);
  }
}

BOOL CTickPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && (nm->code == TTN_NEEDTEXTA || nm->code == TTN_NEEDTEXTW)) {
    CToolTipCtrl* tip = AfxGetThreadToolTip();
    if (!tip || !tip->m_hWnd) return FALSE;
    // The thread's tip control is shared with other windows, so the width and style are set at
    // each request. The width lets a text of several lines break, and TTS_NOPREFIX shows an "&" in
    // a name as it is.
    tip->SetMaxTipWidth(500);
    tip->ModifyStyle(0, TTS_NOPREFIX);
    const CString text = GetBadgeTipText();
    FillToolTipText(nm, text, FALSE);
    ::SetWindowPos(tip->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  // TCN_SELCHANGE comes after the strip has changed its selection, so GetCurSel already gives the
  // new tab.
  if (nm && nm->idFrom == kTickTabId && nm->code == static_cast<UINT>(TCN_SELCHANGE)) {
    SwitchSubchart(GetOfferedKindAt(m_tabCtrl.GetCurSel()));
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CTickPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // A menu command has no notification code and no control handle. The group items use low ids
  // from 1 up, so they are tried first; an id that OnGroupItemCmd declines goes on to the pane's
  // own commands and then to the base class.
  if (HIWORD(wParam) == 0 && lParam == 0) {
    if (id == kCmdGroupButton) {
      OnGroupButton();
      return TRUE;
    }
    if (id >= 1 && id <= kCmdGroupItemLast && OnGroupItemCmd(id)) return TRUE;
  }
  if (id != kTickTabId && HIWORD(wParam) == 0 && RunCommand(id)) return TRUE;
  if (id == kTickTabId && HIWORD(wParam) == GTN_ROTATECHANGE) {
    if (CTickModeData* md = GetTickModeData()) {
      // The strip has already switched its rotation, so the settings copy its state and the timer
      // is set up again from them.
      md->SetRotate(m_tabCtrl.GetTabRotate());
      StartTabRotation();
      MarkModified(2);
    }
    return TRUE;
  }
  return CPaneWnd::OnCommand(wParam, lParam);
}

// ---- Keys and quick codes -------------------------------------------------------------------

BOOL CTickPaneWnd::StepTab(UINT key) {
  const int type = KeyboardType();
  if (type == 1 ? key != VK_MULTIPLY : key != VK_SPACE && key != VK_BACK) return FALSE;
  const int n = static_cast<int>(m_offeredKinds.size());
  if (n == 0) return FALSE;
  const int sel = m_tabCtrl.m_hWnd ? m_tabCtrl.GetCurSel() : FindOfferedKind(GetSlotKind(TickFreeSlot(GetLayout())));
  // The tabs form a ring. With 2 kinds, forward from 1 gives (2+1+1)%2 = 0 and back from 0 gives
  // (2+0-1)%2 = 1. With nothing selected, -1, forward lands on the first tab. An empty offer has
  // returned above, so there is no division by 0, and a single tab counts as handled without a
  // switch.
  const int target = key == VK_BACK ? (n + sel - 1) % n : (n + sel + 1) % n;
  if (target == sel) return TRUE;
  return SwitchSubchart(GetOfferedKindAt(target));
}

BOOL CTickPaneWnd::HandlePaneKey(UINT key, BOOL ctrl) {
  if (key == VK_UP && ctrl) {
    ToggleSingleView();
    return TRUE;
  }
  // The Hong Kong page steps nothing with these keys. Its class lives in a library built on this
  // one: known by name.
  static CRuntimeClass* const hkPage = CRuntimeClass::FromName("CHKPageWnd");
  if ((key == VK_BACK || key == VK_SPACE) && !(hkPage && GetRuntimeClass()->IsDerivedFrom(hkPage))) {
    // The chart lets go of its drawing tool before another window shows.
    if (auto* chart = dynamic_cast<CToolPaneBase*>(GetChartWnd())) chart->ReleaseTool();
    // The result is ignored: the key counts as used even when no tab moved, for instance with
    // keyboard type 1, where StepTab takes neither of these keys.
    StepTab(key);
    return TRUE;
  }
  return FALSE;
}

BOOL CTickPaneWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // Only whole notches count, and however many come at once they make a single page: 120 pages up
  // once, -240 pages down once, 60 is declined.
  if (delta == 0 || delta % WHEEL_DELTA != 0) return FALSE;
  const WPARAM code = delta > 0 ? SB_PAGEUP : SB_PAGEDOWN;
  for (int s = 0; s < kTickSlotCount; ++s) {
    CTickChildWnd* c = GetChild(GetSlotKind(s));
    if (c && c->m_hWnd && !c->HostsModuleView()) c->SendMessage(WM_VSCROLL, code, 0);
  }
  return TRUE;
}

void CTickPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // A key the chart's drawing tool takes is the tool's alone.
  if (auto* chart = dynamic_cast<CToolPaneBase*>(GetChartWnd()); chart && chart->RouteKeyToTool(WM_KEYDOWN, key, repeat, flags))
    return;
  // The slots' windows all see the key before the pane acts on it, and their answers do not stop
  // it. Ctrl+Up, for example, reaches them and then switches the single view.
  for (int s = 0; s < kTickSlotCount; ++s)
    if (CTickChildWnd* c = GetChild(GetSlotKind(s)); c && c->m_hWnd) c->SendMessage(WM_KEYDOWN, key, 0);
  if (!HandlePaneKey(key, (GetKeyState(VK_CONTROL) & 0x8000) != 0)) CPaneWnd::OnKeyDown(key, repeat, flags);
}

void CTickPaneWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (auto* chart = dynamic_cast<CToolPaneBase*>(GetChartWnd()); chart && chart->RouteKeyToTool(WM_KEYUP, key, repeat, flags))
    return;
  CPaneWnd::OnKeyUp(key, repeat, flags);
}

void CTickPaneWnd::OnChar(UINT key, UINT repeat, UINT flags) {
  if (auto* chart = dynamic_cast<CToolPaneBase*>(GetChartWnd())) {
    if (chart->RouteKeyToTool(WM_CHAR, key, repeat, flags)) return;
    // While a drawing tool is chosen (or there are no tools) a character goes nowhere else.
    CDrawToolMgr* mgr = chart->GetToolMgr();
    // The test applies only when there is a chart. A pane without one passes its characters on to
    // the base class.
    if (!mgr || mgr->GetCurrentToolType() != 0) return;
  }
  CPaneWnd::OnChar(key, repeat, flags);
}

// Two or more windows give their number. A single one gives 1 if it is list-like, which leaves the
// arrow keys to symbol stepping, and 0 if it is chart-like or if slot 0 has no window.
int CTickPaneWnd::GetSlotArrangement() {
  int n = 0;
  for (int s = 0; s < 3; ++s)
    if (CTickChildWnd* c = GetChild(GetSlotKind(s)); c && c->m_hWnd) ++n;
  if (n >= 2) return n;
  CTickChildWnd* first = GetChild(GetSlotKind(0));
  if (!first || !first->m_hWnd) return 0;
  // The chart-like windows take the arrow keys themselves; a list-like window leaves them to the
  // symbol stepping. The classes live in the libraries built on this one: known by name.
  static const char* const kChartLike[] = {"CTickChartWnd", "CTickPVHChartWnd", "CTickKWnd", "CTickBAChartWnd",
                                           "CTickOpenBAWnd", "CBenchMarkWnd", "CTickHKWnd"};
  for (const char* name : kChartLike)
    if (CRuntimeClass* cls = CRuntimeClass::FromName(name); cls && first->GetRuntimeClass()->IsDerivedFrom(cls))
      return 0;
  return 1;
}

void CTickPaneWnd::ShowQuickCodeMessage(UINT id) {
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, id, MB_OK);
}

// TRUE means the code was taken, even if all it led to was the message for an unknown code. FALSE
// comes only from a pane without settings.
BOOL CTickPaneWnd::HandleQuickCode(int n) {
  CTickModeData* md = GetTickModeData();
  if (!md) return FALSE;
  CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  switch (n) {
    case 71:
    case 79:
      if (frame && frame->m_hWnd) frame->SendMessage(WM_COMMAND, n == 71 ? 6231 : 6244, 0);
      return TRUE;
    case 99:
      OpenSymbolDocPage();
      return TRUE;
    case 999:
      OpenSymbolModule();
      return TRUE;
    default:
      break;
  }
  // Low numbers are window kinds. An offered kind is switched to; a kind the layout shows in a
  // fixed place is accepted silently, since it is already on view; any other brings the message.
  if (n >= 1 && n <= kTickKindCount) {
    if (FindOfferedKind(n) >= 0) SwitchSubchart(n);
    else if (!IsTickFixedKind(n, md->GetEffectiveLayout())) ShowQuickCodeMessage(kStrUnknownQuickCode);
    return TRUE;
  }
  ShowQuickCodeMessage(kStrUnknownQuickCode);
  return TRUE;
}

// A code that is not in the loaded set gives FALSE, with no message, so the caller can still use
// the text otherwise. The set depends on the keyboard type and is loaded again when a list change
// of type 12 arrives.
BOOL CTickPaneWnd::HandleShortcut(LPCSTR code) {
  int n = 0;
  if (!code || !m_pQuickCodes || !m_pQuickCodes->Lookup(code, n)) return FALSE;
  return HandleQuickCode(n);
}
