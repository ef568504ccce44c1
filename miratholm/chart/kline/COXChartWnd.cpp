/*
 * Lays out, loads, scrolls and paints a chart of price columns, one glyph for each price box.
 * Layout comes first: it works out how many rows and columns fit, and Reload, ScrollColumns and
 * LiveUpdate pass the column count on to m_data, so a size, font or zoom change has to run Layout
 * before them. UpdateScrollBars then turns the loaded prices into a price range and a window of
 * rows, which ScrollRows moves and DrawChart reads. Rows count downward from m_nViewTop, row 0
 * being the highest price, and prices are integers in 1/10000 units.
 */
#include "miratholm/chart/kline/COXChartWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(COXChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(COXChartWnd, CTABaseWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Indexes passed to CColorScheme::GetColor when the chart is drawn.
constexpr int kColBack = 20, kColText = 21, kColMarker = 27, kColUp = 28, kColDown = 29, kColFrame = 70,
              kColGrid = 73;

}  // namespace

// The quote drawer exists from construction on because OnCreate, InitChart and DrawChart use
// m_pTAObj without a null check.
COXChartWnd::COXChartWnd() : m_pTAObj(std::make_unique<CTAObj>()) {}

// Defaulted here and not in the header, which only forward-declares CTAObj and CToolYValueWnd;
// unique_ptr needs the complete types to delete them.
COXChartWnd::~COXChartWnd() = default;

int COXChartWnd::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 from here or below makes Windows abandon the creation of the window.
  if (CTABaseWnd::OnCreate(cs) == -1) return -1;
  // The drawing tools' value label is there from the start, hidden until a tool shows it.
  m_pValueLabel = std::make_unique<CToolYValueWnd>();
  if (!m_pValueLabel->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kValueLabelId))
    return -1;
  m_pTAObj->SetModeData(GetModeData());
  EnableToolTips(TRUE);
  return 0;
}

// Both ends of the range count as rows: a top of 1050000 and a bottom of 1000000 with a box of
// 10000 give 6 rows. A top of 0 means that no range is set yet and gives 0.
int COXChartWnd::TotalRows() const {
  const int b = std::max(1, m_data.GetBoxSize());
  return m_nViewTop > 0 ? (m_nViewTop - m_nViewBottom) / b + 1 : 0;
}

// ---- Layout --------------------------------------------------------------------------------

void COXChartWnd::Layout() {
  // Cleared first so that each early way out leaves no columns; Reload then skips the load and
  // ScrollColumns returns FALSE.
  m_nRows = m_nCols = 0;
  CKChartModeData* settings = GetModeData();
  RECT client = {};
  if (m_hWnd) GetClientRect(&client);
  if (!settings || client.right <= client.left || client.bottom <= client.top) {
    if (m_hWnd) Invalidate(FALSE);
    return;
  }
  int textH = 0, labelW = 0, labelH = 0, nameW = 0;
  if (m_hWnd) {
    CClientDC dc(this);
    if (CFontRef* large = settings->GetLargerFont(0)) {
      // The height comes from a full-size CJK character, so the title band has room for names
      // written in such characters.
      textH = static_cast<int>(large->CalcTextSize(&dc, "國").cy);
      // The symbol's name (with its code) is what hovering and clicking the title answer to.
      CString id, name;
      if (CStockKey* key = GetStockKey()) key->GetID(id);
      else settings->GetSymbolID(&id);
      FormatSymbolName(&name, id, "", TRUE);
      nameW = static_cast<int>(large->CalcTextSize(&dc, name).cx);
    }
    if (CFontRef* digits = settings->GetFont(1)) {
      CStockKey* key = GetStockKey();
      // True for a box that is a non-zero multiple of 10000, or for symbol type 2 in the second
      // full-screen mode. The sample measured below is then the short "0.9999"; otherwise it is
      // "99999.9999", which reserves room for the longest label expected.
      const bool whole = (m_data.GetBoxValue() % 10000 == 0 && m_data.GetBoxValue() != 0) ||
                         (IsFrameInFullScreenMode2(this) && key && key->GetSymbolType() == 2);
      char sample[32];
      std::snprintf(sample, sizeof sample, "%.*f", 4, (whole ? 9999 : 999999999) * 0.0001);
      const CSize s = digits->CalcTextSize(&dc, sample);
      // With the value scale switched off the price labels take no room and the grid runs to the
      // right margin.
      labelW = settings->GetShowRightScale() ? static_cast<int>(s.cx) : 0;
      labelH = static_cast<int>(s.cy);
    }
  }
  // The title band takes the taller of the two fonts plus a margin: a height of 20 gives a bottom
  // edge of 20 * 108 / 100 + 6 = 27.
  const int big = std::max(textH, labelH);
  if (!settings->GetShowTitle())
    m_rcTitle = {};
  else
    m_rcTitle = {4, 4, client.right - 4, big * 108 / 100 + 6};
  // With the title off m_rcTitle.bottom is 0, so the grid starts 4 pixels below the window's top.
  const int below = m_rcTitle.bottom + 4;
  m_rcScale = {client.right - 4 - labelW, below, client.right - 4, client.bottom - 4};
  const BOOL scale = settings->GetShowRightScale();
  m_rcGrid = {settings->GetShowTitle() ? 4 : 0, below, m_rcScale.left - (scale ? 4 : 0), m_rcScale.bottom};
  const int c = GetCellSize();
  if (m_rcGrid.right > m_rcGrid.left && m_rcGrid.bottom > m_rcGrid.top) {
    m_nRows = (m_rcGrid.bottom - m_rcGrid.top) / c;
    m_nCols = (m_rcGrid.right - m_rcGrid.left) / c;
    // The height left over after whole rows goes above the grid, except for one pixel: 205 pixels
    // at 8 per cell make 25 rows with 5 over, so the top moves down by 4. The spare pixel gives
    // the strokes of DrawGlyph room, as they reach one pixel below their cell. With nothing left
    // over dv is -1 and the top stays.
    const int dv = (m_rcGrid.bottom - m_rcGrid.top) % c - 1;
    if (dv > 0) {
      m_rcGrid.top += dv;
      m_rcScale.top += dv;
    }
    if (scale) {
      // The width left over goes to the value scale, so the grid ends exactly on a column edge:
      // 403 pixels at 8 per cell keep 400, and the scale starts 3 pixels further left.
      const int dh = (m_rcGrid.right - m_rcGrid.left) % c;
      m_rcGrid.right -= dh;
      m_rcScale.left -= dh;
    }
  }
  m_rcFrame = {m_rcGrid.left - 2, m_rcGrid.top - 2, m_rcGrid.right + 2, m_rcGrid.bottom + 2};
  // Only the width of the name answers to the mouse, not the whole title band; nameW is 0 when no
  // font could be measured.
  SetSymbolRect(RECT{m_rcTitle.left, m_rcTitle.top, m_rcTitle.left + nameW, m_rcTitle.bottom});
  if (m_hWnd) Invalidate(FALSE);
}

void COXChartWnd::OnSize(UINT type, int cx, int cy) {
  CTABaseWnd::OnSize(type, cx, cy);
  // A minimised window reports a size of 0. Leaving here keeps the last layout and column count
  // instead of clearing them.
  if (cx <= 0 || cy <= 0 || !IsInitialized()) return;
  Layout();
  if (m_data.IsReady())
    ScrollColumns(0);
  else
    Reload();
}

// ---- Data ----------------------------------------------------------------------------------

void COXChartWnd::ResetScrollBars() {
  // Shows both bars disabled: a page of 4 covers the whole range 0 to 3, and SIF_DISABLENOSCROLL
  // greys out a bar that has nothing to scroll instead of hiding it.
  CKChartPaneWnd* pane = GetKChartPane();
  if (!pane || !pane->GetHScrollBar().m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMax = 3;
  si.nPage = 4;
  pane->SetHScrollInfo(si);
  if (pane->GetVScrollBar().m_hWnd) pane->SetVScrollInfo(si);
}

// Sets the price range, the row window and both bars from the loaded data. keepTop and keepBottom
// are prices that should stay in view; 0 means none, and the view then goes to the newest visible
// column. Prices are passed and not row numbers because a higher m_nViewTop renumbers every row.
void COXChartWnd::UpdateScrollBars(int keepTop, int keepBottom) {
  const int b = std::max(1, m_data.GetBoxSize());
  if (m_data.IsReady()) {
    // The range only ever widens here, so rows keep their numbers until a higher price arrives.
    // Reload sets both ends to 0, which means unset; without that, the range of the previous
    // symbol would stay.
    if (m_nViewTop == 0 || m_nViewTop < m_data.GetHighestTop()) m_nViewTop = m_data.GetHighestTop();
    if (keepTop > 0 && keepTop > m_nViewTop) m_nViewTop = keepTop;
    if (m_nViewBottom == 0 || m_nViewBottom > m_data.GetLowestBottom()) m_nViewBottom = m_data.GetLowestBottom();
    if (keepBottom > 0 && keepBottom < m_nViewBottom) m_nViewBottom = keepBottom;
  } else {
    // Without real columns the range comes from a single column made from the latest record, the
    // same one that DrawChart paints as dashes.
    COXColumn c;
    if (!m_data.GetLatestRecordColumn(&c)) {
      ResetScrollBars();
      return;
    }
    if (m_nViewTop == 0 || m_nViewTop < c.top) m_nViewTop = c.top;
    if (m_nViewBottom == 0 || m_nViewBottom > c.bottom) m_nViewBottom = c.bottom;
  }
  const int rows = TotalRows();
  const int page = std::min(rows, m_nRows);
  int ref = keepBottom;
  // The low of the newest visible column decides the bottom row when no price is to be kept.
  if (ref <= 0) {
    const int v = m_data.GetVisibleCount();
    const COXColumn* last = v > 0 ? m_data.GetVisibleColumn(v - 1) : nullptr;
    COXColumn pseudo;
    if (!last && m_data.GetLatestRecordColumn(&pseudo)) ref = pseudo.bottom;
    else ref = last ? last->bottom : m_nViewBottom;
  }
  // Places the reference price on the bottom row but never leaves the page partly empty. With a
  // top of 1000, a box of 10 and a page of 15, a reference of 800 is row 20 and the view shows
  // rows 6 to 20; a reference of 950 is row 5, raised to 14, so the view shows rows 0 to 14.
  m_nBottomRow = std::max((m_nViewTop - ref) / b, page - 1);
  m_nBottomRow = std::min(m_nBottomRow, std::max(0, rows - 1));
  m_nTopRow = std::max(0, m_nBottomRow - page + 1);
  // A column taller than the view keeps its newest end in view: the top of a rising one.
  if (keepTop > 0 && (m_nViewTop - keepTop) / b < m_nTopRow) {
    // Continuing that example with a keepTop of 980, its row 2 lies above row 6, so the view
    // becomes rows 2 to 16.
    m_nTopRow = std::max(0, (m_nViewTop - keepTop) / b);
    m_nBottomRow = m_nTopRow + page - 1;
  }
  // Done before the horizontal bar, whose checks below can leave the method early.
  SyncRowBar();
  CKChartPaneWnd* pane = GetKChartPane();
  if (!pane || !pane->GetHScrollBar().m_hWnd) return;
  if (!m_data.IsReady()) {
    ResetScrollBars();
    return;
  }
  const int visible = m_data.GetVisibleCount();
  const int d = std::min(visible, m_nCols);
  // While older or newer history is not held, 50 columns are reserved on that side so that the
  // bar can always be moved on towards it.
  int after = 0;
  if (!m_data.GetNewerCount(&after)) after = 50;
  const int before = m_data.IsAtOldest() ? m_data.GetFirstVisible() : 50;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  // One unit of the bar is one column. With 50 before, 40 visible and none after, the range is 0
  // to 89, the page 40 and the position 50, so the thumb rests against the right end.
  si.nMax = before + visible + std::max(0, after) - 1;
  si.nPage = static_cast<UINT>(d);
  si.nPos = before + visible - d;
  pane->SetHScrollInfo(si);
}

// Loads the columns afresh for the current symbol and settings and shows the newest visible one.
// It needs the column count from Layout; when that is 0 or the load fails, it disables the bars,
// tells the pane to lay itself out again and returns FALSE.
BOOL COXChartWnd::Reload() {
  m_nViewTop = m_nViewBottom = 0;
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  if (m_nCols > 0 && m_data.Load(settings, key, m_nCols)) {
    UpdateScrollBars(0, 0);
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
  }
  ResetScrollBars();
  if (CKChartPaneWnd* pane = GetKChartPane(); pane && pane->m_hWnd) {
    pane->SendMessage(kKChartMsgRelayout, 0, 0);
    pane->Invalidate(FALSE);
  }
  if (m_hWnd) Invalidate(FALSE);
  return FALSE;
}

// Moves by n columns, negative towards older ones, while keeping the same prices in view. A step
// of 0 moves nowhere but fits the loaded columns to a changed m_nCols, which is how OnSize,
// OnFontChanged and ApplySettings use it.
BOOL COXChartWnd::ScrollColumns(int n) {
  if (!m_data.IsReady() || m_nCols <= 0) return FALSE;
  const int b = std::max(1, m_data.GetBoxSize());
  // The prices at the edges of the view are taken before the data moves, because UpdateScrollBars
  // may raise m_nViewTop and so renumber the rows.
  const int top = (m_nViewTop ? m_nViewTop : m_data.GetHighestTop()) - b * m_nTopRow;
  const int bottom = (m_nViewTop ? m_nViewTop : m_data.GetHighestTop()) - b * m_nBottomRow;
  const BOOL ok = n < 0 ? m_data.ScrollBackward(GetModeData(), GetStockKey(), -n, m_nCols)
                        : m_data.ScrollForward(GetModeData(), GetStockKey(), n, m_nCols);
  if (!ok) {
    ResetScrollBars();
    return FALSE;
  }
  UpdateScrollBars(top, bottom);
  if (m_hWnd) {
    InvalidateRect(&m_rcFrame, FALSE);
    InvalidateRect(&m_rcScale, FALSE);
  }
  return TRUE;
}

void COXChartWnd::ScrollRows(int n) {
  const int rows = TotalRows();
  const int page = std::min(m_nRows, rows);
  if (page <= 0) return;
  // The last full page limits the move: 40 rows with 15 in view allow top rows 0 to 25. Callers
  // may therefore pass steps that are too large, as SB_BOTTOM does with TotalRows().
  const int top = std::clamp(m_nTopRow + n, 0, std::max(0, rows - page));
  if (top == m_nTopRow) return;
  m_nTopRow = top;
  m_nBottomRow = top + page - 1;
  SyncRowBar();
  if (m_hWnd) {
    InvalidateRect(&m_rcFrame, FALSE);
    InvalidateRect(&m_rcScale, FALSE);
  }
}

void COXChartWnd::SyncRowBar() {
  CKChartPaneWnd* pane = GetKChartPane();
  if (!pane || !pane->GetVScrollBar().m_hWnd) return;
  const int rows = TotalRows();
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  // A Windows scroll bar stops at nMax - nPage + 1, here rows minus page, which is the same limit
  // that ScrollRows clamps to.
  si.nMax = std::max(0, rows - 1);
  si.nPage = static_cast<UINT>(std::max(1, std::min(m_nRows, rows)));
  si.nPos = m_nTopRow;
  pane->SetVScrollInfo(si);
}

void COXChartWnd::OnChartVScroll(UINT code, UINT pos) {
  switch (code) {
    case SB_LINEUP: ScrollRows(-1); break;
    case SB_LINEDOWN: ScrollRows(1); break;
    // A page is four rows, whatever the view's height; the ends stop it.
    case SB_PAGEUP: ScrollRows(-4); break;
    case SB_PAGEDOWN: ScrollRows(4); break;
    case SB_THUMBTRACK:
    // The bar reports an absolute row and ScrollRows takes a difference, so the current top row is
    // subtracted.
    case SB_THUMBPOSITION: ScrollRows(static_cast<int>(pos) - m_nTopRow); break;
    case SB_TOP: ScrollRows(-m_nTopRow); break;
    case SB_BOTTOM: ScrollRows(TotalRows()); break;
    default: break;
  }
}

// Brings new deals into the columns. The first merge places the view afresh; later ones keep the
// prices in view, so that a user who has scrolled away is not moved by each tick.
void COXChartWnd::LiveUpdate() {
  if (m_nCols <= 0) {
    ResetScrollBars();
    return;
  }
  CStockKey* key = GetStockKey();
  const int b = std::max(1, m_data.GetBoxSize());
  // The edges of the view and whether it reached the newest column have to be read before the
  // merge, which can change the columns and the box size.
  const int top = m_nViewTop - b * m_nTopRow, bottom = m_nViewTop - b * m_nBottomRow;
  const bool showedNewest = m_data.GetFirstVisible() + m_data.GetVisibleCount() >= m_data.GetColumnCount();
  if (!m_data.IsLiveMerged()) {
    if (!m_data.ApplyLive(key, m_nCols) || !m_data.IsReady()) {
      ResetScrollBars();
      return;
    }
    UpdateScrollBars(0, 0);
  } else {
    if (!m_data.UpdateLive(key, m_nCols)) {
      ResetScrollBars();
      return;
    }
    int kt = top, kb = bottom;
    if (showedNewest && m_data.GetColumnCount() > 0) {
      // A rising newest column that has passed the top edge pulls the view along, but only if the
      // newest column was in view before the update.
      const COXColumn& c = m_data.GetColumns().back();
      if (c.kind == 1 && c.top > top) {
        kt = c.top;
        kb = c.bottom;
      } else if (c.kind == 0 && c.bottom < bottom) {
        kt = std::max(top, c.top);
        kb = c.bottom;
      }
    }
    UpdateScrollBars(kt, kb);
  }
  if (m_hWnd) {
    InvalidateRect(&m_rcFrame, FALSE);
    InvalidateRect(&m_rcScale, FALSE);
  }
}

void COXChartWnd::ForceTickUpdate() {
  if (m_data.IsReady()) {
    LiveUpdate();
    // LiveUpdate repaints just the frame and the value scale, so the quote line in the title needs
    // its own repaint.
    if (m_hWnd) InvalidateRect(&m_rcTitle, FALSE);
  } else {
    Reload();
  }
  // A value shown for a tool no longer stands where the new data puts the columns.
  if (m_pValueLabel && m_pValueLabel->GetSafeHwnd() && m_pValueLabel->IsWindowVisible())
    m_pValueLabel->ShowWindow(SW_HIDE);
}

// ---- What the pane calls -------------------------------------------------------------------

void COXChartWnd::InitChart() {
  CTABaseWnd::InitChart();
  m_pTAObj->SetModeData(GetModeData());
  if (GetPaintHost()) m_pTAObj->SetColorScheme(GetPaintHost()->GetColorScheme(this));
  // Layout has to precede Reload, which loads nothing while m_nCols is 0.
  Layout();
  Reload();
  GiveAlertFont();
}

void COXChartWnd::OnDataNotify(int kind, const void* data, int keyAnswer) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  // The pointer is read as a record only for the kinds that go through IsRecordOfKey; the exchange
  // kinds never use it.
  const auto* rec = static_cast<const HalpNotifyRecord*>(data);
  switch (kind) {
    case HALPS_SUNRISE:
      if (!IsRecordOfKey(key, rec)) break;
      if (m_data.IsReady()) {
        m_data.ApplyLive(key, m_nCols);
        UpdateScrollBars(0, 0);
        if (m_hWnd) Invalidate(FALSE);
      } else {
        Reload();
      }
      break;
    case HALPS_SYMBOLTICK:
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (IsRecordOfKey(key, rec)) ForceTickUpdate();
      break;
    case HALPS_EXCHCHANGE:
      Reload();
      break;
    case HALPS_EXCHSYMBOLCHANGE:
      if (keyAnswer != 0) Reload();
      break;
    default: break;
  }
}

void COXChartWnd::ReloadKeepingTool() {
  // A tool working here lets go while the columns are rebuilt, then takes the newest column.
  CDrawToolMgr* mgr = GetToolMgr();
  const BOOL bound = mgr && mgr->IsCurrentToolBoundTo(this);
  if (bound) ReleaseTool();
  Layout();
  Reload();
  // When no columns come back there is nothing to bind to, and the tool is left released.
  if (bound && m_data.IsReady() && m_data.GetColumnCount() > 0) {
    BindCurrentTool();
    const COXColumn& c = m_data.GetColumns().back();
    // The newest end of a column is its top when it rises (kind 1) and its bottom when it falls.
    NotifyToolLastValue(0, c.kind == 1 ? c.top : c.bottom, c.date, c.sequence);
    RefreshToolAfterData(TRUE);
  }
  SetFollowLastBar(TRUE);
}

void COXChartWnd::OnSymbolChanged() {
  ReloadKeepingTool();
  RefreshToolStatus();
}

void COXChartWnd::OnRefresh() {
  m_data.Reset();
  ResetScrollBars();
  Reload();
}

// A font changes the label width and so the number of columns that fit, but not the columns
// themselves; loaded data is only fitted again.
void COXChartWnd::OnFontChanged() {
  Layout();
  if (m_data.IsReady())
    ScrollColumns(0);
  else
    Reload();
}

void COXChartWnd::OnFreqChanged() {
  ReloadKeepingTool();
  if (m_hWnd) Invalidate(FALSE);
}

void COXChartWnd::OnIndicatorChanged() {
  Layout();
  Reload();
}

// The comparison runs before the base class applies the edited settings, while the live ones can
// still differ from them. If either side is missing, the columns are reloaded.
void COXChartWnd::ApplySettings(CKChartModeData* old, CKChartModeData* edited) {
  CKChartModeData* live = GetModeData();
  CStockKey* key = GetStockKey();
  // Only another frequency or other box parameters make other columns; anything else keeps the
  // columns in view.
  BOOL reload = !live || !edited;
  if (!reload) {
    const int freq = GetEffectiveFreq(key, edited);
    // The box parameters are compared for one frequency only, which is enough because a different
    // frequency already forces the reload.
    reload = freq != GetEffectiveFreq(key, live);
    CKChartMainSetting* was = live->GetMainSetting(freq);
    CKChartMainSetting* now = edited->GetMainSetting(freq);
    if (!reload && was && now) {
      int a0 = 0, b0 = 0, c0 = 0, a1 = 0, b1 = 0, c1 = 0;
      was->GetOXValues(&a0, &b0, &c0);
      now->GetOXValues(&a1, &b1, &c1);
      reload = a0 != a1 || b0 != b1 || c0 != c1;
    }
  }
  CTABaseWnd::ApplySettings(old, edited);
  Layout();
  if (reload || !m_data.IsReady())
    Reload();
  else
    ScrollColumns(0);
}

// Turns bar commands into column steps. Top and bottom move 4 columns like a page, not to the end
// of the history.
void COXChartWnd::OnChartHScroll(UINT code, UINT pos) {
  if (!m_data.IsReady()) return;
  CKChartPaneWnd* pane = GetKChartPane();
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (pane) pane->GetHScrollInfo(si);
  int step = 0;
  switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP:
    case SB_TOP: step = -4; break;
    case SB_PAGEDOWN:
    case SB_BOTTOM: step = 4; break;
    case SB_THUMBPOSITION:
    // Thumb positions are in the units set by UpdateScrollBars: dragging from 50 to 37 scrolls 13
    // columns back.
    case SB_THUMBTRACK: step = static_cast<int>(pos) - si.nPos; break;
    default: return;
  }
  if (step == 0) return;
  // With position 50 and page 40 the last visible unit is 89; if that equals nMax, a forward step
  // is dropped.
  const int lastVisible = si.nPos + static_cast<int>(si.nPage) - 1;
  if (step < 0 && si.nPos > si.nMin) ScrollColumns(step);
  else if (step > 0 && lastVisible < si.nMax) ScrollColumns(step);
}

// Arrow and page keys count as handled even when the chart is at its edge and does not move.
BOOL COXChartWnd::OnChartKey(UINT key, UINT, UINT) {
  switch (key) {
    case VK_LEFT: ScrollColumns(-1); return TRUE;
    case VK_RIGHT: ScrollColumns(1); return TRUE;
    case VK_UP: ScrollRows(-1); return TRUE;
    case VK_DOWN: ScrollRows(1); return TRUE;
    case VK_PRIOR: ScrollRows(-4); return TRUE;
    case VK_NEXT: ScrollRows(4); return TRUE;
    default: return FALSE;
  }
}

// Steps through kCellSizes, where the reset level 3 is a cell of 8 pixels. Another cell size
// changes how many columns fit, 50 at 8 pixels but 33 at 12 for a 400 pixel grid, hence the
// reload. A reset reloads even at level 3 and so also returns the view to the newest visible
// column.
void COXChartWnd::OnZoomCommand(UINT id) {
  int z = m_nZoom;
  if (id == kKChartZoomOut) z = std::max(0, z - 1);
  else if (id == kKChartZoomIn) z = std::min(4, z + 1);
  else if (id == kKChartZoomReset) z = 3;
  else return;
  if (z == m_nZoom && id != kKChartZoomReset) return;
  m_nZoom = z;
  Layout();
  Reload();
}

// ---- Painting ------------------------------------------------------------------------------

void COXChartWnd::OnPaint() {
  // Constructing CPaintDC validates the update region; without it Windows would keep sending
  // WM_PAINT.
  CPaintDC paint(this);
  PaintBuffered(paint);
}

// Draws one box in the cell whose top left corner is x, y, with side c. The selector is declared
// after the pen so that it is destroyed before it.
void COXChartWnd::DrawGlyph(CDC* dc, int kind, int x, int y, int c, int width, COLORREF color) {
  CPen pen(PS_SOLID, width, color);
  CPenSelector ps(dc, &pen);
  // Cells of 1 or 2 pixels are too small for an X or O and get a vertical stroke, so only the
  // colour tells the kinds apart. LineTo leaves out its end point, so the stroke covers y + 1 to y
  // + c and joins the one in the cell below.
  if (c < 4) {
    dc->MoveTo(x + 1, y + 1);
    dc->LineTo(x + 1, y + c + 1);
    return;
  }
  if (kind == 1) {
    dc->MoveTo(x + 1, y + 1);
    dc->LineTo(x + c, y + c);
    dc->MoveTo(x + 1, y + c - 1);
    dc->LineTo(x + c, y);
  } else {
    // Equal start and end points make Arc draw the full ellipse.
    dc->Arc(x + 1, y + 1, x + c, y + c, x + c / 2, y + 2, x + c / 2, y + 2);
  }
}

void COXChartWnd::DrawChart(CDC* dc, const RECT& client) {
  CKChartModeData* settings = GetModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !scheme) return;
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  CStockKey* key = GetStockKey();
  CKChartPaneWnd* pane = GetKChartPane();
  if (settings && settings->GetShowTitle() && m_rcTitle.right > m_rcTitle.left && pane && key) {
    CFontRef* large = settings->GetLargerFont(0);
    CFontSelector fs(dc, large ? large->GetFont() : nullptr);
    m_pTAObj->SetColorScheme(scheme);
    RECT band = m_rcTitle;
    DrawSymbolBadge(dc, &band, 4, scheme);
    m_pTAObj->DrawQuoteHeader(dc, key, pane->GetRecentBars(), band, IsSymbolHovered(), scheme->GetColor(kColText), FALSE);
    // The symbol and the mark position are read back from m_pTAObj, so this follows
    // DrawQuoteHeader.
    DrawSymbolAlertMarks(dc, m_pTAObj->GetHeaderSymbol(), m_pTAObj->GetAlertMarkRect());
  }
  // The title stays visible with the notice; the frame, labels, columns and tools are left out.
  if (DrawUnauthorizedNotice(dc, m_rcGrid)) return;
  // The drawings behind the columns go under the frame and the labels too.
  const bool room = m_nRows >= 3 && m_nCols >= 3;
  if (room) DrawGridTools(dc, TRUE);
  const COLORREF frame = scheme->GetColor(kColFrame);
  dc->Draw3dRect(&m_rcFrame, frame, frame);
  if (!room) return;
  const int c = GetCellSize();
  const int box = std::max(1, m_data.GetBoxSize());
  COXColumn pseudo;
  const bool havePseudo = !m_data.IsReady() && m_data.GetLatestRecordColumn(&pseudo);
  // Price labels, one wherever a label height fits, each with its dotted grid line.
  if (m_data.IsReady() || havePseudo) {
    CFontRef* digits = settings ? settings->GetFont(1) : nullptr;
    CFontSelector fs(dc, digits ? digits->GetFont() : nullptr);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(scheme->GetColor(kColText));
    const int decimals = LabelDecimals(box, IsFrameInFullScreenMode2(this), key ? key->GetSymbolType() : 0);
    const int h = static_cast<int>(dc->GetTextExtent("9").cy);
    // Low enough that the first label never counts as overlapping.
    int lastBottom = -100000;
    for (int i = 1; i < m_nRows; ++i) {
      const int p = RowPrice(m_nTopRow + i);
      // Prices fall from row to row, so no later row can be positive. An unset range, with
      // m_nViewTop at 0, also ends here.
      if (p <= 0) break;
      const int y = m_rcGrid.top + c * i;
      // The label is centred on the upper edge of its row. With cells of 8 and a text height of
      // 13, row 1 takes offsets 1 to 14, row 2 would start at 9 and is skipped, and row 3 starts
      // at 17 and fits.
      const int top = y - h / 2 - 1;
      if (top < lastBottom || top + h > m_rcFrame.bottom) continue;
      lastBottom = top + h;
      char text[32];
      std::snprintf(text, sizeof text, "%.*f", decimals, p * 0.0001);
      // Without the value scale the labels have no room and only their grid lines show.
      RECT lr = {m_rcScale.left, top, m_rcScale.right + (settings && settings->GetShowRightScale() ? 4 : 0), top + h};
      dc->ExtTextOut(m_rcScale.left, top, ETO_CLIPPED, &lr, text, static_cast<UINT>(std::strlen(text)), nullptr);
      if (settings && settings->GetShowGrid())
        DrawDottedLine(dc, m_rcGrid.left, y, m_rcGrid.right, y, 0xAA, scheme->GetColor(kColGrid),
                       scheme->GetColor(kColBack));
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
  }
  const int width = settings ? std::clamp(settings->GetLineWidth(), 1, 2) : 1;
  if (m_data.IsReady()) {
    const COLORREF up = scheme->GetColor(kColUp), down = scheme->GetColor(kColDown);
    for (int i = 0; i < m_data.GetVisibleCount() && i < m_nCols; ++i) {
      const COXColumn* col = m_data.GetVisibleColumn(i);
      if (!col) continue;
      const int x = m_rcGrid.left + c * i;
      for (int j = 0; j < m_nRows; ++j) {
        const int p = RowPrice(m_nTopRow + j);
        // Both ends belong to the column: a top of 1050000 and a bottom of 1020000 with a box of
        // 10000 draw 4 glyphs. Scanning only the rows in view also clips taller columns.
        if (p <= 0 || p < col->bottom || p > col->top) continue;
        DrawGlyph(dc, col->kind, x, m_rcGrid.top + c * j, c, width, col->kind == 1 ? up : down);
      }
    }
  } else if (havePseudo) {
    CPen pen(PS_SOLID, 1, scheme->GetColor(kColMarker));
    CPenSelector ps(dc, &pen);
    for (int j = 0; j < m_nRows; ++j) {
      const int p = RowPrice(m_nTopRow + j);
      if (p <= 0 || p < pseudo.bottom || p > pseudo.top) continue;
      const int y = m_rcGrid.top + c * j;
      if (c < 4) {
        dc->MoveTo(m_rcGrid.left + 1, y + 1);
        dc->LineTo(m_rcGrid.left + 1, y + c + 1);
      } else {
        dc->MoveTo(m_rcGrid.left + 1, y + c / 2);
        dc->LineTo(m_rcGrid.left + c, y + c / 2);
      }
    }
  }
  // The second tool pass comes last so that what it draws lies over the columns.
  DrawGridTools(dc, FALSE);
}

// ---- Mouse ---------------------------------------------------------------------------------

void COXChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // An alert mark is asked before the title. A press that the mark takes still goes on to the
  // focus and the tool, while one that only the title takes ends here.
  if (!GetModeData() || (!OnAlertMarkClick(pt) && OnSymbolTitleClick(pt))) return;
  // The pane takes the keys, which it hands to the drawing tool first (Escape, Delete).
  if (GetKChartPane()) GetKChartPane()->SetFocus();
  RouteMouseToTool(WM_LBUTTONDOWN, flags, pt.x, pt.y);
}

void COXChartWnd::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_hWnd && pt.x >= m_rcGrid.left && pt.x < m_rcGrid.right && pt.y >= m_rcGrid.top && pt.y < m_rcGrid.bottom)
    InvalidateRect(&m_rcGrid, FALSE);
  RouteMouseToTool(WM_LBUTTONUP, flags, pt.x, pt.y);
}

void COXChartWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  if (!IsDataAuthorized() || OnSymbolTitleDblClk(pt)) return;
  RouteMouseToTool(WM_LBUTTONDBLCLK, flags, pt.x, pt.y);
}

void COXChartWnd::OnRButtonDown(UINT flags, CPoint pt) { RouteMouseToTool(WM_RBUTTONDOWN, flags, pt.x, pt.y); }

void COXChartWnd::OnMouseMove(UINT flags, CPoint pt) {
  if (IsDataAuthorized() && GetModeData()) OnAlertMouseMove(pt);
  // A move that the drawing tool uses does not reach the hover handling.
  if (RouteMouseToTool(WM_MOUSEMOVE, flags, pt.x, pt.y)) return;
  if (IsDataAuthorized() && GetModeData()) OnHover(pt.x, pt.y);
}

void COXChartWnd::OnTimer(UINT_PTR id) {
  // Timers that do not belong to the symbol hover go on to the base class.
  if (!OnSymbolHoverTimer(id)) CTABaseWnd::OnTimer(id);
}

int COXChartWnd::LabelDecimals(int box, BOOL fullScreen2, int symbolType) {
  // A box of 10000 is one whole unit and needs no decimals; a box of 5000 gives four.
  return box % 10000 == 0 || (fullScreen2 && symbolType == 2) ? 0 : 4;
}
