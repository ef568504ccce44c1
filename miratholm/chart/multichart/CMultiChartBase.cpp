/*
 * Draws a page of small minute charts, one for each symbol of a stock list, on a percentage scale
 * shared by the cells, and pages through that list. The page's first row lives in the pane's mode
 * data; a cell position becomes a list row, a symbol and then a key from the pane's pool. A change
 * of page, grid or list runs one chain: pool the symbols, set trading periods, rescale, measure
 * labels, lay out. Quote notices take a shorter path that updates the touched cells and
 * invalidates what changed. Painting goes through a shared memory DC, clipped to the update
 * region.
 */
#include "miratholm/chart/multichart/CMultiChartBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/multichart/CMultiChartPaneWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

namespace {

// The most negative int. GetTradePeriods treats a trade time of this value like zero: the symbol
// has no further period.
constexpr int kMarker = static_cast<int>(0x80000000u);
// Indexes into the colour scheme. DrawGrid picks the last three by the sign of a label: above
// zero, below zero or zero itself.
constexpr int kColBack = 20, kColZero = 22, kColUp = 28, kColDown = 29;
// Thickness of both scroll bars and side of the cycle button, in pixels. LayoutScrollBars places
// them with it and Layout keeps the same strip free of cells, so both must use one value.
constexpr int kBar = 16;
constexpr UINT kButtonBitmap = 57;
constexpr UINT kStrCycleTip = 43671;

// One cache serves every window of this class and both OnPaint and Print. Its bitmap may therefore
// hold another window's picture, which is why a paint copies out just the part it has drawn.
CMemDCCache& MultiChartMemDC() {
  static CMemDCCache cache;
  return cache;
}

// Without a font the text is measured in whatever font the DC has selected; without a DC the size
// is zero.
CSize TextSize(CDC* dc, CFontRef* font, const CString& text) {
  if (!dc) return CSize(0, 0);
  return font ? font->CalcTextSize(dc, text) : dc->GetTextExtent(text);
}

}  // namespace

// ---- Scale and paging (free functions) -----------------------------------------------------

MultiChartScale CalcMultiChartScale(double rangeTop, double rangeBottom) {
  // Values are hundredths of a percent, so 300 stands for 3%. A range of 237 to -237 becomes a
  // scale of 300 to -300 with grid lines at 300, 0 and -300.
  MultiChartScale s;
  // With no range at all the default scale goes back. Draw and DrawGrid take an equal top and
  // bottom as the sign that there is nothing to scale.
  if (rangeTop == 0 && rangeBottom == 0) return s;
  int top = static_cast<int>(std::trunc(rangeTop)), bottom = static_cast<int>(std::trunc(rangeBottom));
  // A flat range would leave no height to divide by, so it is opened by 1% each way: 0.4 and -0.4
  // both truncate to 0 and give 100 and -100.
  if (top == bottom) {
    const int t = top;
    top = t + 100;
    bottom = t - 100;
  } else {
    // Rounds up to a whole percent. Integer division cuts towards zero, so just a positive value
    // needs the extra step: 250 becomes 300, while -250 becomes -200.
    if (top % 100 != 0) top = (top > 0 ? top / 100 + 1 : top / 100) * 100;
    // The mirror case, rounded down: -250 becomes -300 and 250 becomes 200.
    if (bottom % 100 != 0) bottom = (bottom < 0 ? bottom / 100 - 1 : bottom / 100) * 100;
  }
  s.top = top;
  s.bottom = bottom;
  s.grid[0] = top;
  s.grid[1] = (top + bottom) / 2;
  s.grid[2] = bottom;
  return s;
}

CString FormatMultiChartLabel(int value) {
  char text[32];
  // Whole percents lose their decimals: 300 gives "3%", 150 gives "1.50%" and -50 gives "-0.50%".
  // CalcLabelWidth measures this same text, so a change of format also moves the cells.
  if (value % 100 != 0) std::snprintf(text, sizeof text, "%.2f%%", value * 0.01);
  else std::snprintf(text, sizeof text, "%.f%%", value * 0.01);
  return text;
}

int StepMultiChartPage(int code, int pos, int track, int count, int page, BOOL horizontal, BOOL cycle,
                       BOOL fromKeyboard) {
  // Positions are list rows, not page numbers, and the steps below may overshoot, since the final
  // clamp pulls them back. With 20 symbols and 6 to a page the last start is 19 - 6 + 1 = 14.
  const int maximum = count - 1;
  int p = pos;
  switch (code) {
    // A line step moves by one symbol, not by one grid row, so every cell shows its neighbour's
    // symbol afterwards.
    case SB_LINEUP: p = pos - 1; break;
    case SB_LINEDOWN:
      if (!horizontal || page + pos <= maximum) p = pos + 1;
      break;
    case SB_PAGEUP: p = pos - page; break;
    // With 20 symbols and 6 to a page, page downs run 0, 6, 12, then 18 clamped to 14. From 14 the
    // sum 20 passes the last row 19, so a cycling view goes back to 0.
    case SB_PAGEDOWN:
      // The cycle timer goes round to the first page once no further page can be shown; a page
      // down from the keyboard stops at the last page.
      if (pos + page <= maximum) p = pos + page;
      else if (cycle && pos != 0 && !fromKeyboard) p = 0;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = track; break;
    // A horizontal bar sends its left and right end codes with the same values as these two. They
    // are handled as single steps here, not as jumps to the ends.
    case SB_TOP:
      if (horizontal) p = pos - 1;
      break;
    case SB_BOTTOM:
      if (horizontal && page + pos <= maximum) p = pos + 1;
      break;
    default: break;
  }
  // The inner maximum keeps the upper bound at zero when the list is empty or shorter than a page;
  // std::clamp needs a low bound that does not exceed the high one.
  return std::clamp(p, 0, std::max(0, maximum - page + 1));
}

// ---- Window --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMultiChartBase, CToolPaneBase)

BEGIN_MESSAGE_MAP(CMultiChartBase, CToolPaneBase)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
  ON_COMMAND(kMultiChartCycleButton, OnCycleCommand)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMultiChartBase::CMultiChartBase() = default;

// OnDestroy has normally removed the marks already, in which case the second call finds an empty
// set. The list reference held in m_list is given back here.
CMultiChartBase::~CMultiChartBase() {
  UnregisterAlertMarks();
  if (m_list) m_list->Release();
  m_list = nullptr;
}

// Null when the parent is of another class. Pool and mode data are both reached through here, so
// each caller has to cope with null from them too.
CMultiChartPaneWnd* CMultiChartBase::GetPane() const { return dynamic_cast<CMultiChartPaneWnd*>(GetParent()); }

// The pool belongs to the pane, not to this window; keys found in it are borrowed and are not
// released here.
CStockkeyPoolMgr* CMultiChartBase::GetPool() const {
  CMultiChartPaneWnd* pane = GetPane();
  return pane ? &pane->GetStockKeyPool() : nullptr;
}

CMultiChartModeData* CMultiChartBase::GetModeData() {
  CMultiChartPaneWnd* pane = GetPane();
  return pane ? pane->GetMultiChartModeData() : nullptr;
}

CColorScheme* CMultiChartBase::GetScheme() { return GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr; }

// The child controls start hidden and without size; LayoutScrollBars places and shows them once
// the list proves longer than a page. A return of -1 makes the creation of the window fail.
int CMultiChartBase::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CColorScheme* scheme = GetScheme();
  const int style = scheme ? scheme->GetStyle() : 0;
  const RECT none = {0, 0, 0, 0};
  // Both bars carry the same control ID. They are told apart by the message they send, vertical or
  // horizontal, and OnVScroll and OnHScroll each check that their direction is the current one.
  if (!m_vScroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, none, this, kMultiChartScrollId, nullptr, style)) return -1;
  if (!m_hScroll.Create(nullptr, nullptr, WS_CHILD, none, this, kMultiChartScrollId, nullptr, style)) return -1;
  if (!m_cycleButton.Create("", WS_CHILD | BS_CENTER | BS_OWNERDRAW, none, this, kMultiChartCycleButton)) return -1;
  m_cycleButton.SetBitmap(kButtonBitmap, 16, 16, 6, RGB(192, 192, 192));
  m_cycleButton.SetNoFocus(TRUE);
  if (!m_buttonTip.Create(this)) return -1;
  CString tip;
  tip.LoadString(kStrCycleTip);
  m_buttonTip.AddWindowTool(&m_cycleButton, tip);
  // A second tip window, separate from the button's. SyncAlertMarks hands it to the alert manager
  // and PreTranslateMessage feeds it mouse moves.
  m_relayTip = std::make_unique<CGoxToolTip>();
  if (!m_relayTip->Create(this)) return -1;
  // Lets MFC ask OnToolHitTest for the tips of lines and badges, which have no child window of
  // their own.
  EnableToolTips(TRUE);
  for (auto& c : m_cells) c.Reset(scheme, FALSE);
  m_markCell.Reset(scheme, FALSE);
  return 0;
}

// ---- Visible window ------------------------------------------------------------------------

int CMultiChartBase::GetListCount() const { return m_list ? m_list->GetCount() : 0; }

// The smallest of list length, grid size and the fixed cell array, so a result used as a loop
// bound stays within m_cells. A list of 4 in a 3 by 3 grid gives 4, a list of 50 gives 9.
int CMultiChartBase::GetVisibleCount() {
  CMultiChartModeData* s = GetModeData();
  if (!s) return 0;
  const int page = s->GetRow() * s->GetCol(), count = GetListCount();
  return std::min(std::min(count, page), kMultiChartCells);
}

// Not a plain getter: a stored start that lies outside the list, for example after the list has
// shrunk, is set back to 0 in the mode data as well.
int CMultiChartBase::GetFirstIndex() {
  CMultiChartModeData* s = GetModeData();
  if (!s) return 0;
  if (s->GetScreenStart() < GetListCount() && s->GetScreenStart() >= 0) return s->GetScreenStart();
  s->SetScreenStart(0);
  return 0;
}

// Stores the row unchecked. Callers clamp it beforehand, and GetFirstIndex corrects one outside
// the list at the next read.
void CMultiChartBase::SetFirstIndex(int index) {
  if (CMultiChartModeData* s = GetModeData()) s->SetScreenStart(index);
}

BOOL CMultiChartBase::IsMarkOn() {
  CMultiChartModeData* s = GetModeData();
  return s && s->GetMark() ? TRUE : FALSE;
}

BOOL CMultiChartBase::IsVolChartOn() {
  CMultiChartModeData* s = GetModeData();
  return s && s->GetVolChart() ? TRUE : FALSE;
}

// FALSE covers both a row outside the list and a row whose symbol is empty. For a row outside the
// list the caller's text is left as it was.
BOOL CMultiChartBase::GetListSymbol(int row, CString* text) const {
  if (!m_list || row < 0 || row >= m_list->GetCount()) return FALSE;
  m_list->GetSymbolID(row, *text, FALSE);
  return text->IsEmpty() ? FALSE : TRUE;
}

// Goes from position to row to symbol to pooled key. Any of these can be missing, so callers test
// for null and leave the cell out.
CStockKey* CMultiChartBase::GetCellKey(int position) {
  CStockkeyPoolMgr* pool = GetPool();
  if (!m_list || !pool || position < 0 || position >= GetVisibleCount()) return nullptr;
  const int row = GetFirstIndex() + position;
  CString symbol;
  // The visible count does not take the first row into account. With 20 symbols, a start of 18 and
  // position 3 the row would be 21, past the end, and the cell has no key.
  if (row >= GetListCount() || !GetListSymbol(row, &symbol)) return nullptr;
  return pool->GetPoolStockKey(symbol);
}

CStockKey* CMultiChartBase::GetMarkKey() {
  CMultiChartModeData* s = GetModeData();
  CStockkeyPoolMgr* pool = GetPool();
  if (!s || !pool || s->GetMarkID().IsEmpty()) return nullptr;
  return pool->GetPoolStockKey(s->GetMarkID());
}

// A linear search that compares exactly, case included, and stops at the first match if a symbol
// is listed twice. The index is -1 when nothing is found.
BOOL CMultiChartBase::FindListIndex(const CString& symbol, int* index) {
  *index = -1;
  const int n = GetListCount();
  for (int i = 0; i < n; ++i) {
    CString s;
    if (GetListSymbol(i, &s) && s == symbol) {
      *index = i;
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Pool and list -------------------------------------------------------------------------

void CMultiChartBase::LoadList() {
  CMultiChartModeData* s = GetModeData();
  CStockMgr* mgr = CStockMgr::Get();
  // The old reference goes before anything can return early. If no new list can be made m_list
  // stays null, which counts as an empty list everywhere below.
  if (m_list) m_list->Release();
  m_list = nullptr;
  if (!s || !mgr) return;
  CStockList* list = nullptr;
  // Both the return value and the pointer are tested, so m_list never holds a list from a call
  // that reported failure.
  if (mgr->CreateStockListFor(s->GetListID(TRUE), &list, 1) && list) m_list = list;
}

// Swaps the pooled keys of the previous page for those of the present one. It must run after the
// list or the first row has changed and before any step that calls GetCellKey for the new page.
void CMultiChartBase::PoolVisibleSymbols() {
  CStockkeyPoolMgr* pool = GetPool();
  if (!m_list || !pool || !GetModeData()) return;
  // The symbols added last time are remembered by name, because by now the list or the start row
  // may no longer lead back to them.
  for (const std::string& sym : m_pooled) pool->DelPoolStockKey(sym.c_str());
  m_pooled.clear();
  const int first = GetFirstIndex(), end = std::min(first + GetVisibleCount(), GetListCount());
  for (int row = first; row < end; ++row) {
    CString symbol;
    if (!GetListSymbol(row, &symbol)) continue;
    CStockKey* key = pool->AddPoolStockKey(symbol, 0, 1, 1, 0);
    // Recorded even when no key came back, so every add is answered by one delete at the next
    // change of page.
    m_pooled.emplace_back(static_cast<LPCSTR>(symbol));
    if (key) {
      key->UpdateQuote();
      key->UpdateTick(TS_MINUTE, 0, 0);
    }
  }
}

// TRUE means that a key for the mark symbol is in the pool and its data has been requested;
// ReloadMarkAndRedraw sets the mark's trading periods on that condition.
BOOL CMultiChartBase::PoolMarkSymbol() {
  CMultiChartModeData* s = GetModeData();
  CStockkeyPoolMgr* pool = GetPool();
  if (!s || !pool || s->GetMarkID().IsEmpty()) return FALSE;
  // Removed under the remembered name: the mode data may already carry the new mark symbol at this
  // point.
  if (!m_pooledMark.empty()) pool->DelPoolStockKey(m_pooledMark.c_str());
  CStockKey* key = pool->AddPoolStockKey(s->GetMarkID(), 0, 1, 1, 0);
  m_pooledMark = static_cast<LPCSTR>(s->GetMarkID());
  if (!key) return FALSE;
  key->UpdateQuote();
  key->UpdateTick(TS_MINUTE, 0, 0);
  return TRUE;
}

// ---- Trading periods -----------------------------------------------------------------------

void CMultiChartBase::GetTradePeriods(CStockKey* key, BOOL forMark, int* date, int* start, int* end) {
  // Fills three arrays of two entries, in seconds of the day for start and end. Unused periods
  // stay zero, so an equal start and end means there is no such period.
  for (int j = 0; j < 2; ++j) date[j] = start[j] = end[j] = 0;
  if (!key) return;
  const int type = key->GetSymbolType();
  const bool longType = type == 2 || type == 3 || type == 4 || type == 11 || type == 15;
  // Minutes added after the close. The conditional binds last: 10 applies when a mark is shown and
  // this is an ordinary cell, or when the type is one of the five listed, otherwise 7.
  const int extension = (!forMark && IsMarkOn()) || longType ? 10 : 7;
  int periods = 0;
  for (int i = 0; i < 2; ++i) {
    // Opening and closing time are packed as HHMMHHMM. For 9001200 the halves are 900 and 1200:
    // the start is 9 * 3600 = 32400 and the end, with 7 minutes added, (7 + 720) * 60 = 43620.
    const int t = key->GetTradeTime(i);
    if (t <= 0 || t == kMarker) break;
    const int hhmm0 = t / 10000, hhmm1 = t % 10000;
    start[i] = (hhmm0 / 100) * 3600 + (hhmm0 % 100) * 60;
    end[i] = (extension + hhmm1 / 100 * 60 + hhmm1 % 100) * 60;
    ++periods;
  }
  // The extra minutes belong after the last period alone. With two periods the first gives them
  // back: 43620 - 420 = 43200, which is 12:00 again.
  if (periods == 2) end[0] -= extension * 60;
  CString text;
  key->GetFieldString(SF_DATE, text, 1);
  // Both periods start out on the quote's own date. The two fields read next replace it one by one
  // where they hold a different, usable date.
  date[0] = date[1] = std::atoi(text);
  CString d1, d2;
  key->GetFieldString(124, d1, 0);
  key->GetFieldString(125, d2, 0);
  if (d1 != "--" && d1 != text && !d1.IsEmpty()) date[0] = std::atoi(d1);
  if (d2 != "--" && d2 != text && !d2.IsEmpty()) date[1] = std::atoi(d2);
}

// A negative position means the mark's cell. Any other position indexes m_cells directly, so it
// has to come from the range of visible cells.
void CMultiChartBase::SetCellTradePeriods(CStockKey* key, int position) {
  int date[2], start[2], end[2];
  GetTradePeriods(key, position < 0, date, start, end);
  CMultiChartCell& cell = position < 0 ? m_markCell : m_cells[position];
  cell.SetTradePeriods(date[0], start[0], end[0], date[1], start[1], end[1]);
}

// Runs after pooling, since it works through the keys, and before the scale is computed, since
// MarkOverlapsVisible reads the periods stored here for the mark.
void CMultiChartBase::SetAllTradePeriods() {
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i)
    if (CStockKey* key = GetCellKey(i)) SetCellTradePeriods(key, i);
  if (IsMarkOn())
    if (CStockKey* mark = GetMarkKey()) SetCellTradePeriods(mark, -1);
}

// ---- Shared scale --------------------------------------------------------------------------

BOOL CMultiChartBase::MarkOverlapsVisible() {
  // The mark takes part in the shared scale when at least one visible symbol has the same date and
  // a trading period that overlaps one of the mark's. Otherwise its range could stretch the scale
  // for a line no cell shows.
  CStockKey* mark = GetMarkKey();
  if (!mark) return FALSE;
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i) {
    CStockKey* key = GetCellKey(i);
    if (!key || key->GetField(SF_DATE) != mark->GetField(SF_DATE)) continue;
    for (int j = 0; j < 2; ++j) {
      int date, start, end;
      m_markCell.GetTradePeriod(j, &date, &start, &end);
      // An equal start and end is an unused period and cannot overlap anything.
      if (start != end && m_cells[i].OverlapsTradePeriod(date, start, end)) return TRUE;
    }
  }
  return FALSE;
}

// With scan the series are read through again; without it the ranges already kept in the cells are
// joined, which is enough after OnDataNotify has updated the cells it touched.
void CMultiChartBase::MergeRanges(BOOL scan) {
  int hi = 0, lo = 0;
  auto merge = [&](CMultiChartCell& cell, CStockKey* key) {
    if (scan) cell.ScanRange(key, nullptr);
    int h, l;
    // A cell that has no range yet contributes nothing, so it does not pull the scale towards
    // zero.
    if (!cell.GetRangePercent(key, &h, &l)) return;
    // Zero for both limits stands for "nothing merged so far", so the first real range is taken
    // over whole.
    if (hi == 0 && lo == 0) {
      hi = h;
      lo = l;
    } else {
      hi = std::max(hi, h);
      lo = std::min(lo, l);
    }
  };
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i)
    if (CStockKey* key = GetCellKey(i)) merge(m_cells[i], key);
  if (IsMarkOn())
    if (CStockKey* mark = GetMarkKey(); mark && MarkOverlapsVisible()) merge(m_markCell, mark);
  // Makes the range symmetric so that zero stays in the middle: limits of 120 and -340 give 340
  // and -340, which CalcMultiChartScale then rounds to 400 and -400.
  m_rangeTop = std::max(hi, -lo);
  m_rangeBottom = -m_rangeTop;
}

// Reports whether the limits moved. If they did, every cell's lines shift, so OnDataNotify then
// repaints the whole window and not just the touched cells.
BOOL CMultiChartBase::CalcGridLines() {
  const MultiChartScale s = CalcMultiChartScale(m_rangeTop, m_rangeBottom);
  const BOOL changed = s.top != m_scale.top || s.bottom != m_scale.bottom;
  m_scale = s;
  if (changed) m_fullRedraw = TRUE;
  return changed;
}

// The scale is blanked before it is computed, so the result compares with a default scale and not
// with the one shown before. The callers here ignore it and invalidate the window themselves.
BOOL CMultiChartBase::RecomputeScale() {
  m_scale = MultiChartScale();
  MergeRanges(TRUE);
  const BOOL changed = CalcGridLines();
  CalcLabelWidth(nullptr);
  return changed;
}

// Needs the scale to be current, and must run before Layout, which places the cells to the right
// of a column of this width.
void CMultiChartBase::CalcLabelWidth(CDC* given) {
  CMultiChartModeData* s = GetModeData();
  if (!s || !m_hWnd) return;
  CClientDC client(this);
  CDC* dc = given ? given : &client;
  CFontRef* small = s->GetSmallerFont(1);
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  int width = 0;
  // The three grid values plus two zeros: the column is at least as wide as "0%" whatever the
  // scale holds.
  const int slots[5] = {m_scale.grid[0], m_scale.grid[1], m_scale.grid[2], 0, 0};
  for (int v : slots) width = std::max(width, static_cast<int>(TextSize(dc, small, FormatMultiChartLabel(v)).cx));
  m_labelWidth = width;
}

// ---- Volumes -------------------------------------------------------------------------------

BOOL CMultiChartBase::CalcCellVolume(CStockKey* key, int position) {
  CMultiChartCell& cell = m_cells[position];
  // Old volumes go first, so a cell whose new ones cannot be built does not keep those of an
  // earlier symbol. The three steps run from left to right and stop at the first that fails.
  cell.ClearVolumes();
  return cell.BuildMinuteVolumes(key) && cell.CalcMaxVolume() && cell.CalcVolumeScale(nullptr);
}

void CMultiChartBase::CalcAllVolumes() {
  const int n = GetVisibleCount();
  // Runs over the whole array and not just the visible cells, so positions left over from a larger
  // grid or a longer list are emptied too.
  for (int i = 0; i < kMultiChartCells; ++i) {
    CStockKey* key = i < n ? GetCellKey(i) : nullptr;
    if (key) CalcCellVolume(key, i);
    else m_cells[i].ClearVolumes();
  }
}

// ---- Life ----------------------------------------------------------------------------------

void CMultiChartBase::ResetCells() {
  m_scale = MultiChartScale();
  m_labelWidth = 0;
  // With no columns or rows Layout refuses to work. Callers must set both again from the mode data
  // before RelayoutTitles, or no cell gets a place.
  m_cols = m_rows = 0;
  CColorScheme* scheme = GetScheme();
  for (auto& c : m_cells) c.Reset(scheme, FALSE);
  m_markCell.Reset(scheme, FALSE);
}

// Order matters throughout: the pool is filled before periods are read from its keys, periods come
// before the scale, and the scale sets the label width that the final layout uses.
void CMultiChartBase::InitChart() {
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  OnColorSetChange();
  ResetCells();
  // A list that is already there is kept; Reload is the way to get a new one.
  if (!m_list) LoadList();
  PoolVisibleSymbols();
  if (IsMarkOn()) PoolMarkSymbol();
  else ResetMarkCell();
  LayoutScrollBars();
  m_cols = s->GetCol();
  m_rows = s->GetRow();
  SetAllTradePeriods();
  RecomputeScale();
  if (IsVolChartOn()) CalcAllVolumes();
  RelayoutTitles();
  if (m_hWnd) Invalidate();
}

// Reads the list anew. With keepPosition the view stays with the symbol that stood in the first
// cell, wherever it has moved to; without it the view returns to the first page.
void CMultiChartBase::Reload(BOOL keepPosition) {
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  CString remembered;
  const int oldFirst = GetFirstIndex();
  // Must be read before LoadList, which releases the list this row refers to.
  if (keepPosition) GetListSymbol(oldFirst, &remembered);
  ResetCells();
  LoadList();
  int row = -1;
  // If the symbol still stands in the same row the old start is kept, even when it is not a
  // multiple of the page size. A moved symbol leads to the page that contains it, a vanished one
  // to row 0.
  if (keepPosition && !remembered.IsEmpty() && FindListIndex(remembered, &row))
    SetFirstIndex(row == oldFirst ? oldFirst : PageStartFor(remembered));
  else
    SetFirstIndex(0);
  PoolVisibleSymbols();
  // Tabs are refreshed after the new list is in place and the start row is settled.
  if (CMultiChartPaneWnd* pane = GetPane())
    if (CPaneFrame* frame = pane->GetPaneFrame()) frame->RefreshTabs(pane);
  LayoutScrollBars();
  m_cols = s->GetCol();
  m_rows = s->GetRow();
  SetAllTradePeriods();
  RecomputeScale();
  if (IsVolChartOn()) CalcAllVolumes();
  RelayoutTitles();
  if (m_hWnd) Invalidate();
}

// For changes that affect text sizes but not the data: scale and ranges stay as they are.
void CMultiChartBase::RelayoutLabels() {
  CalcLabelWidth(nullptr);
  RelayoutTitles();
  if (m_hWnd) Invalidate();
}

void CMultiChartBase::RescaleAndRedraw() {
  RecomputeScale();
  RelayoutTitles();
  if (m_hWnd) Invalidate();
}

void CMultiChartBase::ApplyGridSize() {
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  // A start row chosen for the old grid need not suit the new page size, so a new grid begins at
  // the top of the list.
  SetFirstIndex(0);
  m_cols = s->GetCol();
  m_rows = s->GetRow();
  for (auto& c : m_cells) c.Reset(GetScheme(), FALSE);
  PoolVisibleSymbols();
  SetAllTradePeriods();
  RecomputeScale();
  if (IsVolChartOn()) CalcAllVolumes();
  LayoutScrollBars();
  RelayoutTitles();
  if (m_hWnd) Invalidate();
}

void CMultiChartBase::RecalcVolumesAndRedraw() {
  CalcAllVolumes();
  if (m_hWnd) Invalidate();
}

void CMultiChartBase::ReloadMarkAndRedraw() {
  m_markCell.ClearRange();
  // The new mark may trade at other hours, so its periods are set before RecomputeScale decides
  // whether it overlaps the visible symbols.
  if (PoolMarkSymbol()) SetCellTradePeriods(GetMarkKey(), -1);
  RecomputeScale();
  RelayoutTitles();
  if (m_hWnd) Invalidate();
}

void CMultiChartBase::ResetMarkCell() { m_markCell.Reset(GetScheme(), FALSE); }

// Stores the width in the ordinary cells without repainting; it shows at the next paint.
void CMultiChartBase::SetLineWidth(int w) {
  for (auto& c : m_cells) c.SetLineWidth(w);
}

void CMultiChartBase::OnColorSetChange() {
  CColorScheme* scheme = GetScheme();
  (void)scheme;
  if (m_hWnd) Invalidate();
}

// Throws away the buffered data of each visible symbol and asks for it again, while list and page
// stay as they are.
void CMultiChartBase::OnRefresh() {
  ResetCells();
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i)
    if (CStockKey* key = GetCellKey(i)) {
      // Clearing comes before the requests, so that old data is not mixed with what they bring in.
      key->ClearBuffer(1);
      key->UpdateQuote();
      key->UpdateData(1);
      key->UpdateTick(TS_MINUTE, 0, 0);
    }
  if (CStockKey* mark = GetMarkKey()) {
    mark->ClearBuffer(1);
    mark->UpdateQuote();
    mark->UpdateData(1);
  }
  LayoutScrollBars();
  // ResetCells above set both to zero; without this the layout below would fail.
  if (CMultiChartModeData* s = GetModeData()) {
    m_cols = s->GetCol();
    m_rows = s->GetRow();
  }
  SetAllTradePeriods();
  RecomputeScale();
  RelayoutTitles();
  if (m_hWnd) {
    Invalidate();
    // Paints at once instead of waiting for the next paint message.
    UpdateWindow();
  }
}

// ---- Data notifications --------------------------------------------------------------------

BOOL CMultiChartBase::ConcernsKey(CStockKey* key, const char* symbol) const {
  // A notice may name a symbol by either of the key's two IDs, in any case of letters. A notice
  // without a symbol concerns no key.
  if (!key || !symbol) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  return strcasecmp(symbol, id) == 0 || strcasecmp(symbol, readId) == 0;
}

// Gives a notice to each visible key, updates the cells it concerns and then chooses the smallest
// repaint that is still correct. The value returned is the answer of the last visible key asked.
LRESULT CMultiChartBase::OnDataNotify(int kind, LPARAM data) {
  CMultiChartModeData* s = GetModeData();
  if (!s) return 0;
  if (kind == HALPS_EXCHCHANGE || kind == HALPS_STATUS) {
    // A new trading day, or the quote source (re)started: every cell is read anew.
    if (IsMarkOn()) {
      m_markCell.ClearRange();
      PoolMarkSymbol();
    } else
      ResetMarkCell();
    Reload(TRUE);
    return 0;
  }
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  const char* symbol = rec ? rec->Symbol() : nullptr;
  // Tells whether the notice is about the minute series. Kind 6 names one series at offset 20; the
  // others hold a count there and the series as 16-bit values from offset 24, so a count of 3 is
  // read at 24, 26 and 28. The size test keeps a large count from reading past the record.
  auto hasMinutes = [&](void) {
    if (!rec) return false;
    if (kind == 6) return rec->GetInt16(20) == TS_MINUTE;
    const int count = rec->GetInt32(20);
    for (int i = 0; i < count && 24 + 2 * i + 2 <= HALP_NOTIFY_SIZE; ++i)
      if (rec->GetInt16(24 + 2 * i) == TS_MINUTE) return true;
    return false;
  };
  LRESULT result = 0;
  BOOL any = FALSE, rescale = FALSE, reload = FALSE;
  std::vector<int> dirty;
  bool tickOnly[kMultiChartCells] = {};  // a deal at the end of the line: its strip is repainted
  RECT strips[kMultiChartCells] = {};
  bool titleOnly[kMultiChartCells] = {};  // only the title lines are measured and repainted
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i) {
    CStockKey* key = GetCellKey(i);
    if (!key) continue;
    // Every visible key sees the notice, even one about another symbol; the branches below then
    // decide whether this cell has to change.
    const int r = key->OnHalpSDataNotify(kind, data);
    result = r;
    BOOL touched = FALSE;
    CMultiChartCell& cell = m_cells[i];
    if (kind == 2 && r) {
      cell.ClearRange();
      SetCellTradePeriods(key, i);
      touched = rescale = TRUE;
    } else if (kind == 3 && ConcernsKey(key, symbol)) {
      cell.Reset(GetScheme(), TRUE);
      key->UpdateQuote();
      SetCellTradePeriods(key, i);
      touched = rescale = TRUE;
    } else if ((kind == 4 || kind == 5) && ConcernsKey(key, symbol) && hasMinutes()) {
      // New deals extend the kept range without a full scan. The scale is marked for change when
      // the range grew; otherwise the strip at the end of the line will do.
      BOOL changed = FALSE;
      cell.UpdateRangeFromLastTick(key, &changed);
      touched = TRUE;
      if (changed) rescale = TRUE;
      tickOnly[i] = true;
    } else if ((kind == 4 || kind == 5) && ConcernsKey(key, symbol) && rec && rec->GetInt32(20) == 0) {
      // Every series of the symbol began again: its title is measured anew, its line and the
      // scale wait for the series' own notices.
      titleOnly[i] = true;
      dirty.push_back(i);
      any = TRUE;
      // Skips the strip and the volumes, which would be worked out from a series that has not been
      // filled again yet.
      continue;
    } else if (kind == 6 && ConcernsKey(key, symbol) && hasMinutes()) {
      // The series as a whole was replaced, so its range is read through from the start and the
      // cell is repainted whole.
      cell.ScanRange(key, nullptr);
      touched = rescale = TRUE;
    } else if ((kind == 13 || kind == 14) && r) {
      // Noted and carried out after the loop: reloading here would replace the list and the pooled
      // keys while the loop still walks over them.
      reload = TRUE;
    }
    if (touched) {
      any = TRUE;
      // Fetched now and kept for the repaint choice further down, after scale and title modes are
      // known.
      strips[i] = cell.TakeChangedStrip(key);
      if (IsVolChartOn()) {
        // Kept so that a change of the volume scale can be noticed once the volumes are rebuilt.
        const long long before = cell.GetVolumeScale();
        CalcCellVolume(key, i);
        // A new volume scale redraws every bar of the cell.
        if (cell.GetVolumeScale() != before) tickOnly[i] = false;
      }
      dirty.push_back(i);
    }
  }
  if (IsMarkOn())
    if (CStockKey* mark = GetMarkKey()) {
      const int r = mark->OnHalpSDataNotify(kind, data);
      if ((kind == 2 && r) || ((kind >= 3 && kind <= 6) && ConcernsKey(mark, symbol))) {
        if (kind == 2 || kind == 3) SetCellTradePeriods(mark, -1);
        // Deals extend the mark's range cheaply; the other kinds need a full scan. A change to the
        // mark asks for a rescale, since its range may be part of the shared one.
        if (kind == 4 || kind == 5) m_markCell.UpdateRangeFromLastTick(mark, nullptr);
        else m_markCell.ScanRange(mark, nullptr);
        any = rescale = TRUE;
      }
    }
  // A list that still is up to date makes the reload needless. Otherwise everything is rebuilt
  // from the first page, and the cell changes gathered above no longer matter.
  if (reload && !(m_list && m_list->IsUpToDate())) {
    Reload(FALSE);
    return result;
  }
  if (!any || !m_hWnd) return result;
  BOOL scaleChanged = FALSE;
  if (rescale) {
    // The ranges were brought up to date in the loop, so they are joined without another scan.
    MergeRanges(FALSE);
    scaleChanged = CalcGridLines();
    if (scaleChanged) CalcLabelWidth(nullptr);
  } else {
    MergeRanges(FALSE);
    scaleChanged = CalcGridLines();
  }
  const int oldMode = m_titleMode;
  // The set gathers cells over several notices until a paint takes place; EndPaintFlags empties
  // it.
  m_dirtySet.insert(dirty.begin(), dirty.end());
  if (!dirty.empty()) {
    // Only the touched cells measure their titles again; the grid takes the widest mode.
    CClientDC dc(this);
    for (int i : dirty)
      if (CStockKey* key = GetCellKey(i)) m_cells[i].CalcTitleMode(&dc, key, s, s->GetFont(1), s->GetFont(0));
    // The kept modes of untouched cells count as well, so that the whole grid shares one title
    // height.
    int mode = 0;
    for (int i = 0; i < n; ++i)
      if (GetCellKey(i)) mode = std::max(mode, m_cells[i].GetTitleMode());
    m_titleMode = mode;
  }
  CMultiChartPaneWnd* pane = GetPane();
  // While the splitter is dragged the data is taken in but not drawn; the pane is told that a
  // refresh is due.
  if (pane && pane->IsPageSplitterTracking()) {
    pane->SetNeedRefresh(TRUE);
    return result;
  }
  // A new scale moves every line and a new title mode changes every title, so repainting single
  // cells would leave the others out of step.
  if (scaleChanged || oldMode != m_titleMode) {
    Invalidate();
    return result;
  }
  for (int i : dirty) {
    const CMultiChartCell& cell = m_cells[i];
    if (titleOnly[i]) {
      RECT title = cell.GetTitleArea(m_titleMode != 0);
      InvalidateRect(&title, FALSE);
      continue;
    }
    if (tickOnly[i]) {
      // The strip of the plot that changed, the title lines and the same strip of the volume
      // area, each on its own: the rest of the cell is unchanged.
      const RECT& strip = strips[i];
      RECT title = cell.GetTitleArea(TRUE);
      InvalidateRect(&strip, FALSE);
      InvalidateRect(&title, FALSE);
      if (IsVolChartOn()) {
        // The volume area is narrowed to the columns of the strip: an area from 100 to 300 with a
        // strip from 250 to 260 repaints 250 to 260. Nothing is invalidated if the two do not
        // meet.
        RECT vol = cell.GetVolumeRect();
        vol.left = std::max(vol.left, strip.left);
        vol.right = std::min(vol.right, strip.right);
        if (vol.right > vol.left && vol.bottom > vol.top) InvalidateRect(&vol, FALSE);
      }
      continue;
    }
    RECT r = m_cells[i].GetCellRect();
    // The first column takes its row's labels along.
    if (m_cols > 0 && i % m_cols == 0) r.left = 0;
    InvalidateRect(&r, FALSE);
  }
  return result;
}

LRESULT CMultiChartBase::OnSymbolListChange(WPARAM wParam, LPARAM notice) {
  // The notice is a pointer to an int code. Code 4 reloads an outdated list and writes its ID back
  // to the settings, code 26 just repaints, and others are ignored.
  if (wParam != 3 || !notice) return 0;
  const int code = *reinterpret_cast<const int*>(notice);
  if (code == 4 && GetModeData() && m_list && !m_list->IsUpToDate()) {
    Reload(FALSE);
    CListID id;
    m_list->GetListID(id);
    GetModeData()->SetListID(&id);
    RefreshMultiChartListName(GetModeData());
    if (CMultiChartPaneWnd* pane = GetPane()) pane->SetModified(1);
    Invalidate();
  } else if (code == 26) {
    Invalidate();
  }
  return 0;
}

// ---- Layout --------------------------------------------------------------------------------

BOOL CMultiChartBase::IsHorizontalMode() {
  // True for a single row whose list does not fit the page. The view then scrolls sideways; in
  // other paged grids the vertical bar is used.
  CMultiChartModeData* s = GetModeData();
  return s && s->GetRow() == 1 && s->GetRow() * s->GetCol() < GetListCount();
}

// Gives each cell its place from the client area, the fonts and the label width. FALSE means that
// nothing could be placed, and callers must then leave titles and charts alone.
BOOL CMultiChartBase::Layout(CDC* given, const RECT& client) {
  CMultiChartModeData* s = GetModeData();
  if (!s || client.right <= client.left || client.bottom <= client.top || m_cols <= 0 || m_rows <= 0) return FALSE;
  CClientDC own(this);
  CDC* dc = given ? given : &own;
  CFontRef* small = s->GetSmallerFont(1);
  CFontRef* large = s->GetLargerFont(0);
  if (!small || !large) return FALSE;
  CFontSelector fs(dc, small->GetFont());
  RECT rect = client;
  // Leaves a margin of one pixel on each side; the next step widens the left one by the width of a
  // short text.
  rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  rect.left += static_cast<int>(TextSize(dc, small, "0.").cx);
  if (rect.left > rect.right) return FALSE;
  if (IsHorizontalMode()) rect.bottom -= kBar;
  const BOOL paged = GetListCount() > s->GetRow() * s->GetCol();
  // One pixel is kept between rows: 302 pixels for 3 rows give (302 - 3 + 1) / 3 = 100 each. The
  // minimum of 20 can make the rows run past the window, but never gives a height of zero or less.
  const int height = std::max((static_cast<int>(rect.bottom - rect.top) - m_rows + 1) / m_rows, 20);
  const int width = std::max(
      (static_cast<int>(rect.right - rect.left) - m_labelWidth - m_cols - (paged ? kBar : 0) + 1) / m_cols, 30);
  for (int r = 0; r < 5; ++r) m_rowLabels[r] = RECT{};
  // There are five label boxes, so further rows would get none. DrawGrid stops at the same limit.
  for (int r = 0; r < m_rows && r < 5; ++r)
    m_rowLabels[r] = {rect.left, rect.top + r * (height + 1), rect.left + m_labelWidth, rect.top + r * (height + 1) + height};
  // The first column starts half a time label to the left of the label column's end, so the cell
  // box overlaps that column slightly.
  const int w5 = static_cast<int>(TextSize(dc, small, "00:00").cx);
  const int x0 = rect.left + m_labelWidth - w5 / 2 + 1;
  const int visible = GetVisibleCount();
  for (int i = 0; i < kMultiChartCells; ++i) {
    CMultiChartCell& cell = m_cells[i];
    const int r = i / std::max(1, m_cols), c = i % std::max(1, m_cols);
    if (i >= visible || r >= m_rows) {
      // Positions without a symbol get an empty box, so that no place from an earlier, fuller page
      // is left behind.
      cell.SetHorzRange(0, 0);
      cell.SetVertRange(0, 0);
      continue;
    }
    // Later columns start one pixel earlier than the plain grid would put them. With x0 at 0 and a
    // width of 100 the cells cover 0 to 100, 100 to 200 and 201 to 301. Rows are treated the same
    // way.
    const int left = c == 0 ? x0 : x0 + c * (width + 1) - 1;
    const int top = r == 0 ? static_cast<int>(rect.top) : static_cast<int>(rect.top) + r * (height + 1) - 1;
    cell.SetHorzRange(left, left + width);
    cell.SetVertRange(top, top + height);
  }
  // A symbol under a trading mark or a quote status shows its badge before the name.
  for (int i = 0; i < visible; ++i) m_cells[i].SetShowBadge(CMultiChartCell::HasStatusBadge(GetCellKey(i)));
  // Measured on a Chinese character, so the title line has room for names in that script and not
  // just for Latin letters.
  const int h = static_cast<int>(TextSize(dc, large, "國").cy);
  for (int i = 0; i < visible; ++i) m_cells[i].CalcLayout(dc, small, h + 1, IsVolChartOn());
  return TRUE;
}

// The widest mode that any visible title asks for applies to all, so that titles look alike over
// the grid. The cells must have been laid out first.
void CMultiChartBase::CalcTitleModes(CDC* dc) {
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  int mode = 0;
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i)
    if (CStockKey* key = GetCellKey(i)) mode = std::max(mode, m_cells[i].CalcTitleMode(dc, key, s, s->GetFont(1), s->GetFont(0)));
  m_titleMode = mode;
}

void CMultiChartBase::RelayoutTitles() {
  // Reset first, so a failed layout leaves the plainest mode and not one from an earlier grid.
  m_titleMode = 0;
  if (!m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  CClientDC dc(this);
  if (Layout(&dc, client)) CalcTitleModes(&dc);
}

// ---- Painting ------------------------------------------------------------------------------

namespace {
bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }
}  // namespace

// Tells PaintLogText whether to report a full paint. It does not steer the painting itself, which
// follows the clip.
BOOL CMultiChartBase::NeedsFullRedraw() const {
  const int n = const_cast<CMultiChartBase*>(this)->GetVisibleCount();
  return m_dirtySet.empty() || static_cast<int>(m_dirtySet.size()) >= n || m_labelWidth != m_prevLabelWidth ||
         m_fullRedraw || m_wholeArea;
}

CString CMultiChartBase::PaintLogText(int ms) const {
  CString text;
  if (NeedsFullRedraw()) {
    text.Format("MChart fnOnDraw ReDraw All ([%d]millisecs)!", ms);
    return text;
  }
  CString ids;
  int count = 0;
  // Lists the IDs with commas between them. It reads the dirty set, so the text has to be made
  // before EndPaintFlags empties it.
  for (int i : m_dirtySet) {
    CString id;
    if (CStockKey* key = const_cast<CMultiChartBase*>(this)->GetCellKey(i)) key->GetID(id);
    ids += (count++ ? "," : "") + id;
  }
  text.Format("MChart fnOnDraw Draw %d (%s) Charts ([%d]millisecs)!", count, static_cast<LPCSTR>(ids), ms);
  return text;
}

void CMultiChartBase::EndPaintFlags() {
  m_prevLabelWidth = m_labelWidth;
  m_fullRedraw = m_wholeArea = FALSE;
  m_dirtySet.clear();
}

void CMultiChartBase::OnPaint() {
  // A slow paint is logged when the program logs its performance, with the cells it drew.
  IPaintHost* host = GetPaintHost();
  const bool timed = host && host->IsPerformanceLogging();
  const auto started = std::chrono::steady_clock::now();
  // Its destructor runs on each way out of OnPaint. As it is declared before the region and the
  // paint DC it is destroyed after them, so the time includes the copy to the screen and the end
  // of the paint.
  struct Timing {
    CMultiChartBase* self;
    IPaintHost* host;
    bool timed;
    std::chrono::steady_clock::time_point started;
    bool painted = false;
    ~Timing() {
      // A paint with nothing to repaint keeps the cells waiting for the next one.
      if (!painted) return;
      const long long ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
      // Paints of up to 10 milliseconds are not worth a line in the log.
      if (timed && ms > 10)
        if (CGoxLog* log = host->GetAppLog())
          (*log)(64).Write("%s", static_cast<LPCSTR>(self->PaintLogText(static_cast<int>(ms))));
      self->EndPaintFlags();
    }
  } timing{this, host, timed, started};
  // The parts to repaint as they were invalidated: a deal's strip and title lines of each cell,
  // not the box around all of them.
  CRgn update;
  // GetUpdateRgn copies into a region that must already exist, hence the empty one.
  update.CreateRectRgn(0, 0, 0, 0);
  // Must come before the paint DC is made: BeginPaint validates the window, and the exact shape of
  // the update region would be lost.
  const int kind = GetUpdateRgn(&update, FALSE);
  CPaintDC paint(this);
  // Nothing to repaint: nothing is drawn and the cells stay due for the next paint.
  if (kind == NULLREGION && (paint.m_ps.rcPaint.right <= paint.m_ps.rcPaint.left ||
                             paint.m_ps.rcPaint.bottom <= paint.m_ps.rcPaint.top))
    return;
  timing.painted = true;
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0) return;
  // The bitmap covers the whole client area, so drawing uses the same coordinates with it as
  // without it.
  CDC* mem = MultiChartMemDC().GetMemDC(client.right, client.bottom, FALSE);
  // Without a memory DC the picture is drawn straight to the window; it may flicker but is
  // complete.
  if (!mem) {
    Draw(&paint);
    DrawToolFeedback(&paint);
    return;
  }
  RECT clip = paint.m_ps.rcPaint;
  // A paint from the corner on redraws the whole picture.
  if (clip.left == 0 && clip.top == 0) m_wholeArea = TRUE;
  if (clip.right <= clip.left || clip.bottom <= clip.top) clip = client;
  // Only the part to repaint is drawn: a deal invalidates its own cell alone.
  const int saved = mem->SaveDC();
  // The cached DC outlives this paint. The save above and the restore below keep this clip from
  // cutting into the next picture drawn on it.
  mem->IntersectClipRect(&clip);
  // A simple region equals its bounding box, which the clip already covers. With several pieces
  // Draw needs the region itself to find the part that falls in each cell.
  if (kind == COMPLEXREGION) {
    mem->SelectClipRgn(&update, RGN_AND);
    m_paintRgn = &update;
  }
  Draw(mem);
  // The current tool's feedback goes back over the picture it was drawn on.
  DrawToolFeedback(mem);
  // The pointer refers to a local region, so it must not survive this call.
  m_paintRgn = nullptr;
  mem->RestoreDC(saved);
  // Copies the clip box and no more, since the rest of the shared bitmap was not drawn this time.
  paint.BitBlt(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, mem, clip.left, clip.top, SRCCOPY);
}

// Draws from back to front: background, titles, axes and grid, frames, volumes, lines, titles
// again and the user's drawings. A later step covers an earlier one, so the order decides what
// stays readable.
void CMultiChartBase::Draw(CDC* dc) {
  CMultiChartModeData* s = GetModeData();
  if (!dc || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  CColorScheme* scheme = GetScheme();
  RECT clip;
  // Without a usable clip box the whole client area counts as the part to draw.
  if (dc->GetClipBox(&clip) == NULLREGION || clip.right <= clip.left || clip.bottom <= clip.top) clip = client;
  dc->FillSolidRect(&clip, scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0));
  // The layout is made anew for the DC at hand, because text sizes depend on it.
  if (!s || !Layout(dc, client)) return;
  const int n = GetVisibleCount();
  // Cells outside the part to repaint are left alone.
  bool in[kMultiChartCells] = {};
  // Of each plot, the boxes of what is repainted: above, the rows that the second title line
  // covers, and below them the rest of the plot (a deal's strip), so that the line is drawn
  // only where it is repainted.
  RECT plotPart[kMultiChartCells][2] = {};
  for (int i = 0; i < n; ++i) {
    CRect both;
    in[i] = both.IntersectRect(&m_cells[i].GetCellRect(), &clip) != FALSE;
    if (!in[i]) continue;
    RECT line1, line2;
    m_cells[i].GetTitleRects(&line1, &line2);
    const RECT& plot = m_cells[i].GetPlotRect();
    // Splits the plot at the lower edge of the second title line, held inside the plot. A plot
    // from 20 to 120 with a line ending at 35 gives 20 to 35 and 35 to 120; a line ending at 10
    // gives an empty upper part.
    const LONG split = std::clamp(line2.bottom, plot.top, plot.bottom);
    const RECT bands[2] = {{plot.left, plot.top, plot.right, split}, {plot.left, split, plot.right, plot.bottom}};
    for (int b = 0; b < 2; ++b) {
      CRect part;
      part.IntersectRect(&bands[b], &clip);
      if (m_paintRgn && !part.IsRectEmpty()) {
        // Cuts the part down to the box of what is really invalid in it; an empty result means
        // that no line is drawn in this band.
        CRgn rgn;
        rgn.CreateRectRgnIndirect(&part);
        if (rgn.CombineRgn(&rgn, m_paintRgn, RGN_AND) == NULLREGION) part.SetRectEmpty();
        else rgn.GetRgnBox(&part);
      }
      plotPart[i][b] = part;
    }
  }
  // Points to a local array for DrawGrid to read. It is set back to null below, before any return
  // that follows.
  m_clipCells = in;
  CFontRef* small = s->GetSmallerFont(1);
  bool eod[kMultiChartCells] = {};
  for (int i = 0; i < n; ++i) eod[i] = IsEndOfDayOnly(GetCellKey(i)) != FALSE;
  m_eodCells = eod;
  for (int i = 0; i < n; ++i)
    if (in[i] && !eod[i]) m_cells[i].FillPlotBackground(dc);
  // The titles go under the lines (their second line filled on the chart's colour) and again
  // over them, so that the fields there stay readable where a line crosses them.
  DrawTitles(dc, clip, in, TRUE);
  for (int i = 0; i < n; ++i)
    if (in[i] && !eod[i] && GetCellKey(i)) m_cells[i].DrawTimeAxis(dc, small);
  DrawGrid(dc);
  m_eodCells = nullptr;
  for (int i = 0; i < n; ++i)
    if (in[i] && !eod[i]) m_cells[i].DrawFrame(dc);
  if (IsVolChartOn())
    for (int i = 0; i < n; ++i)
      if (in[i]) m_cells[i].DrawVolumeBars(dc);
  m_clipCells = nullptr;
  // No scale means that no line can be placed, yet the titles are still worth showing.
  if (m_scale.top == m_scale.bottom) {
    DrawTitles(dc, clip, in, FALSE);
    return;
  }
  for (int b = 0; b < 2; ++b) {
    if (IsMarkOn())
      if (CStockKey* mark = GetMarkKey(); mark && mark->GetTickCurrentIndex(TS_MINUTE) > 0)
        for (int i = 0; i < n; ++i)
          if (CStockKey* key = GetCellKey(i);
              in[i] && key && HasArea(plotPart[i][b]) && key->GetField(SF_DATE) == mark->GetField(SF_DATE))
            m_cells[i].DrawMarkLine(dc, mark, key, m_scale.top, m_scale.bottom, &plotPart[i][b]);
    // In each band the symbols' own lines come after the mark lines and so lie on top of them.
    for (int i = 0; i < n; ++i)
      if (CStockKey* key = GetCellKey(i); in[i] && key && HasArea(plotPart[i][b]))
        m_cells[i].DrawPriceLine(dc, key, m_scale.top, m_scale.bottom, &plotPart[i][b]);
  }
  DrawTitles(dc, clip, in, FALSE);
  // The drawings lie over the lines, as on the other charts.
  DrawCellTools(dc, in);
}

void CMultiChartBase::DrawTitles(CDC* dc, const RECT& clip, const bool* in, BOOL under) {
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  const BOOL reserveMarks = !IsFullScreen2();
  const int n = GetVisibleCount();
  // Turns false when a symbol cannot be read from the list. The alert marks are then left as they
  // are, since a partial set would look as if symbols had gone away.
  bool complete = true;
  // Every visible title is laid out (its name and alert square placed); each draws only where
  // it meets the clip.
  for (int i = 0; i < n; ++i) {
    if (CStockKey* key = GetCellKey(i)) {
      m_cells[i].SetReserveAlertMark(reserveMarks);
      m_cells[i].DrawTitle(dc, key, s, m_titleMode, s->GetFont(1), s->GetFont(0), clip, under);
    } else {
      // The list knows the symbol but the pool has no key for it yet, so the cell shows the bare
      // symbol as its title.
      CString text;
      if (!GetListSymbol(GetFirstIndex() + i, &text)) {
        complete = false;
        break;
      }
      m_cells[i].DrawTitleText(dc, text, s->GetFont(0), clip);
    }
  }
  if (complete) SyncAlertMarks(dc, in);
}

// Without a key the answer is FALSE. Where it is TRUE, Draw leaves out the cell's plot background,
// time axis, grid lines and frame.
BOOL CMultiChartBase::IsEndOfDayOnly(CStockKey* key) {
  return key && CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(SF_MARKETSTATE)));
}

void CMultiChartBase::DrawGrid(CDC* dc) {
  CMultiChartModeData* s = GetModeData();
  CFontRef* small = s ? s->GetSmallerFont(1) : nullptr;
  if (!small || m_scale.top == m_scale.bottom || m_cols <= 0) return;
  CColorScheme* scheme = GetScheme();
  CFontSelector fs(dc, small->GetFont());
  const int fontH = static_cast<int>(TextSize(dc, small, "0").cy);
  const int visible = GetVisibleCount();
  const COLORREF oldBack = dc->SetBkColor(scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0));
  const COLORREF oldText = dc->GetTextColor();
  for (int r = 0; r < m_rows && r < 5; ++r) {
    // The first cell of a row stands for all of them: the cells of a row share top and height, so
    // one y value serves the label and every line.
    const int first = r * m_cols;
    if (first >= visible) break;
    int previous = 0;
    bool havePrevious = false;
    for (int v : m_scale.grid) {
      if (v > m_scale.top || v < m_scale.bottom) continue;
      // Grid values have to fall from top to bottom; a repeated value ends the row instead of
      // being drawn twice.
      if (havePrevious && v >= previous) break;
      previous = v;
      havePrevious = true;
      const CMultiChartCell& cell = m_cells[first];
      const RECT& plot = cell.GetPlotRect();
      const int plotH = plot.bottom - plot.top;
      // A plot no taller than one line of text gets neither label nor grid line.
      if (plotH <= fontH) continue;
      const int y = m_cells[first].PercentToY(v, m_scale.top, m_scale.bottom);
      // In a low plot the zero label would run into its neighbours, so just its line is drawn.
      // With text 12 pixels high that holds up to a height of 24.
      if (plotH > 2 * fontH || v != 0) {
        const int color = v > 0 ? kColUp : v < 0 ? kColDown : kColZero;
        dc->SetTextColor(scheme ? scheme->GetColor(color) : RGB(255, 255, 255));
        // Centres the label on its line: text of 12 pixels at y = 50 takes 44 to 56.
        RECT lr = {m_rowLabels[r].left, y - fontH / 2, m_rowLabels[r].right, y - fontH / 2 + fontH};
        lr.top = std::max(lr.top, m_rowLabels[r].top);
        lr.bottom = std::min(lr.bottom, m_rowLabels[r].bottom);
        // A label cut by the end of its row is moved inwards to its full height. With a row top of
        // 10 and a line at 10, the box 4 to 16 is cut to 10 to 16 and then becomes 10 to 22.
        if (lr.bottom - lr.top < fontH) {
          if (lr.top == m_rowLabels[r].top) lr.bottom = lr.top + fontH;
          else lr.top = lr.bottom - fontH;
        }
        dc->DrawText(FormatMultiChartLabel(v), &lr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
      }
      for (int c = 0; c < m_cols; ++c) {
        const int i = first + c;
        // Leaves out positions past the last symbol, cells outside the clip and those shown at the
        // end of the day only. Null arrays mean that nothing is left out for that reason.
        if (i < visible && (!m_clipCells || m_clipCells[i]) && !(m_eodCells && m_eodCells[i]))
          m_cells[i].DrawHorzGridLine(dc, y);
      }
    }
  }
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CMultiChartBase::Print(CDC* dc, int) {
  if (!dc || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  const BOOL preview = GetPaintHost() && GetPaintHost()->IsInPrintPreview(this);
  // No clip is set on this DC and no update region is given, so Draw covers every visible cell.
  CDC* mem = MultiChartMemDC().GetMemDC(client.right, client.bottom, preview ? FALSE : TRUE);
  if (!mem) {
    Draw(dc);
    return;
  }
  Draw(mem);
  BlitInTiles(dc, mem, client.left, client.top, client.right, client.bottom, preview);
}

// ---- Scroll bars and paging ----------------------------------------------------------------

void CMultiChartBase::LayoutScrollBars() {
  CMultiChartModeData* s = GetModeData();
  if (!m_hWnd || !m_vScroll.m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  const int count = GetListCount();
  const BOOL paged = s && count > s->GetRow() * s->GetCol();
  // If all symbols fit on the page there is nothing to scroll or to cycle through, so the controls
  // go away and the timer stops.
  if (!s || !paged) {
    m_vScroll.ShowWindow(SW_HIDE);
    m_hScroll.ShowWindow(SW_HIDE);
    m_cycleButton.ShowWindow(SW_HIDE);
    KillTimer(kMultiChartCycleTimer);
    return;
  }
  // The cycle button takes the lower right corner, and whichever bar is shown ends just before it.
  const int x = client.right - kBar, y = client.bottom - kBar;
  if (IsHorizontalMode()) {
    m_vScroll.ShowWindow(SW_HIDE);
    m_hScroll.MoveWindow(0, y, std::max(0, x), kBar);
    m_hScroll.ShowWindow(SW_SHOW);
  } else {
    m_hScroll.ShowWindow(SW_HIDE);
    m_vScroll.MoveWindow(x, 0, kBar, std::max(0, y));
    m_vScroll.ShowWindow(SW_SHOW);
  }
  m_cycleButton.MoveWindow(x, y, kBar, kBar);
  m_cycleButton.ShowWindow(SW_SHOW);
  UpdateScrollInfo();
  // Starts the timer again with the same ID, which replaces the running one; a change of size thus
  // begins a new interval.
  ApplyCycleMode();
}

void CMultiChartBase::UpdateScrollInfo() {
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  // With the last row as maximum and the page as thumb size, the bar's own end position is maximum
  // - page + 1, for example 19 - 6 + 1 = 14. StepMultiChartPage clamps to the same value.
  si.nMax = std::max(0, GetListCount() - 1);
  si.nPage = static_cast<UINT>(s->GetRow() * s->GetCol());
  si.nPos = si.nTrackPos = GetFirstIndex();
  (IsHorizontalMode() ? m_hScroll : m_vScroll).SetScrollInfo(&si, TRUE);
}

// Brings the button and the timer in line with the setting, which is what counts; callers change
// the setting first.
void CMultiChartBase::ApplyCycleMode() {
  CMultiChartModeData* s = GetModeData();
  if (!s || !m_hWnd) return;
  if (s->GetCycleMode()) {
    s->SetCycleMode(1);
    m_cycleButton.SetCheck(1);
    // The setting is in seconds and the timer takes milliseconds: 10 becomes 10000.
    SetTimer(kMultiChartCycleTimer, static_cast<UINT>(s->GetCycleTime()) * 1000, nullptr);
  } else {
    m_cycleButton.SetCheck(0);
    KillTimer(kMultiChartCycleTimer);
  }
  if (m_cycleButton.m_hWnd) m_cycleButton.Invalidate();
}

// Flips the setting itself and lets the button follow, the reverse of OnCycleCommand. The focus
// goes to the pane afterwards.
void CMultiChartBase::OnCycleButton() {
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  s->SetCycleMode(s->GetCycleMode() ? 0 : 1);
  ApplyCycleMode();
  if (CMultiChartPaneWnd* pane = GetPane()) pane->SetFocus();
}

void CMultiChartBase::OnCycleCommand() {
  // The two-state button has already flipped its face; the setting follows it.
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  s->SetCycleMode(m_cycleButton.GetCheck() ? 1 : 0);
  ApplyCycleMode();
  if (CMultiChartPaneWnd* pane = GetPane()) pane->SetFocus();
}

// Expects the new first row to be stored already. The symbols of the new page are pooled first
// because all later steps work through their keys.
void CMultiChartBase::AfterPageChange() {
  PoolVisibleSymbols();
  SetAllTradePeriods();
  RecomputeScale();
  if (IsVolChartOn()) CalcAllVolumes();
  UpdateScrollInfo();
  RelayoutTitles();
  Invalidate();
}

void CMultiChartBase::ScrollPage(int code, BOOL fromKeyboard) {
  CMultiChartModeData* s = GetModeData();
  if (!s) return;
  const BOOL horizontal = IsHorizontalMode();
  // A single row that is not in horizontal mode holds the whole list, so there is no other page.
  if (!horizontal && s->GetRow() == 1) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  // The track position is read from the bar itself, as the scroll message carries just 16 bits of
  // it.
  si.fMask = SIF_ALL;
  (horizontal ? m_hScroll : m_vScroll).GetScrollInfo(&si);
  const int old = GetFirstIndex();
  const int p = StepMultiChartPage(code, old, si.nTrackPos, GetListCount(), s->GetRow() * s->GetCol(), horizontal,
                                   s->GetCycleMode(), fromKeyboard);
  // At either end of the list nothing moves, which spares the pooling and rescaling of an
  // unchanged page.
  if (p == old) return;
  SetFirstIndex(p);
  AfterPageChange();
}

void CMultiChartBase::OnVScroll(UINT code, UINT, CScrollBar*) {
  if (!IsHorizontalMode()) ScrollPage(static_cast<int>(code), FALSE);
}

void CMultiChartBase::OnHScroll(UINT code, UINT, CScrollBar*) {
  if (IsHorizontalMode()) ScrollPage(static_cast<int>(code), FALSE);
}

void CMultiChartBase::ScrollByKey(UINT key) {
  CMultiChartModeData* s = GetModeData();
  // If the whole list is on the page, the keys have nothing to move.
  if (!s || GetListCount() <= s->GetRow() * s->GetCol()) return;
  const BOOL horizontal = IsHorizontalMode();
  // With one column, left and right act like up and down. In a vertical grid with more columns
  // they are ignored.
  const BOOL oneColumn = s->GetCol() == 1;
  switch (key) {
    case VK_PRIOR: ScrollPage(SB_PAGEUP, TRUE); break;
    case VK_NEXT: ScrollPage(SB_PAGEDOWN, TRUE); break;
    case VK_UP: ScrollPage(SB_LINEUP, TRUE); break;
    case VK_DOWN: ScrollPage(SB_LINEDOWN, TRUE); break;
    case VK_LEFT:
      if (horizontal || oneColumn) ScrollPage(SB_LINEUP, TRUE);
      break;
    case VK_RIGHT:
      if (horizontal || oneColumn) ScrollPage(SB_LINEDOWN, TRUE);
      break;
    default: break;
  }
}

void CMultiChartBase::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // A key of the tool that holds a drawing of the cells (Delete removes the selected one).
  if (IsPaneToolWnd() && RouteKeyToTool(WM_KEYDOWN, key, repeat, flags)) return;
  ScrollByKey(key);
}

void CMultiChartBase::OnTimer(UINT_PTR id) {
  CMultiChartModeData* s = GetModeData();
  if (id != kMultiChartCycleTimer || !s || !m_list || !s->GetCycleMode()) return;
  if (GetListCount() <= s->GetRow() * s->GetCol()) return;
  // Passed as not coming from the keyboard, which is what allows the step from the last page back
  // to the first.
  ScrollPage(SB_PAGEDOWN, FALSE);
}

void CMultiChartBase::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A size of zero, as when the window is minimised, would push the controls to negative
  // positions, so it is passed over.
  if (cx > 0 && cy > 0) LayoutScrollBars();
}

void CMultiChartBase::GotoSymbol(const CString& symbol) {
  CMultiChartModeData* s = GetModeData();
  int row = -1;
  if (!s || !FindListIndex(symbol, &row)) return;
  const int first = GetFirstIndex();
  // A symbol that is already on the page leaves the view as it is. With a start of 6 and 6 to a
  // page that covers rows 6 to 11.
  if (row >= first && row <= first + s->GetRow() * s->GetCol() - 1) return;
  SetFirstIndex(PageStartFor(symbol));
  AfterPageChange();
}

// Rounds the symbol's row down to a multiple of the page. With 6 to a page and 20 symbols, row 13
// gives 12, while row 19 gives 18 and is held at 14 so that the last page is full. An unknown
// symbol gives 0.
int CMultiChartBase::PageStartFor(const CString& symbol) {
  CMultiChartModeData* s = GetModeData();
  if (!s || !m_list) return 0;
  // At least 1, because the row is divided by it.
  const int page = std::max(1, s->GetRow() * s->GetCol());
  int row = -1;
  FindListIndex(symbol, &row);
  const int start = row < 0 ? 0 : row / page * page;
  return std::clamp(start, 0, std::max(0, GetListCount() - page));
}

// ---- Mouse ---------------------------------------------------------------------------------

int CMultiChartBase::CellAt(POINT pt) {
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i)
    if (CRect(m_cells[i].GetCellRect()).PtInRect(pt)) return i;
  return -1;
}

// Hover means that the mouse is on a symbol's name, not just in its cell. Clicks, double clicks
// and the context menu all take their cell from here.
int CMultiChartBase::GetHoverCell() const {
  for (int i = 0; i < kMultiChartCells; ++i)
    if (m_cells[i].IsHover()) return i;
  return -1;
}

void CMultiChartBase::OnMouseMove(UINT flags, CPoint point) {
  // Windows sends a leave message once per request. The flag avoids asking again at every move,
  // and OnMouseLeave clears it so that the next entry asks anew.
  if (!m_trackingLeave) {
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    m_trackingLeave = ::TrackMouseEvent(&tme);
  }
  if (!GetModeData()) return;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->OnMarkMouse(0, m_hWnd, &point, 0);
  UpdateNameHover(point);
  // The drawing tools follow the mouse too (a drawing being dragged, a tool's status text).
  if (IsPaneToolWnd()) CToolPaneBase::OnMouseMove(flags, point);
}

void CMultiChartBase::UpdateNameHover(CPoint point) {
  const int prev = GetHoverCell();
  const int c = CellAt(point);
  // Ends the hover of one cell and repaints its first title line alone. A cell that is not in
  // hover causes no repaint.
  auto clear = [this](int i) {
    if (i < 0 || !m_cells[i].IsHover()) return;
    m_cells[i].SetHover(FALSE);
    RECT line1, line2;
    m_cells[i].GetTitleRects(&line1, &line2);
    InvalidateRect(&line1, FALSE);
  };
  if (c < 0) return;
  RECT line1, line2;
  m_cells[c].GetTitleRects(&line1, &line2);
  // An empty title line means that the cell has not been laid out with a title, so there is no
  // name to be on.
  if (line1.right <= line1.left) return;
  if (CRect(line1).PtInRect(point) && GetCellKey(c)) {
    // Inside the title line the name's own rectangle decides; the rest of the line ends the hover
    // of this cell.
    const BOOL on = CRect(m_cells[c].GetNameRect()).PtInRect(point);
    if (on && c != prev) clear(prev);
    // Repaints on a change and not on every move of the mouse.
    if (on != m_cells[c].IsHover()) {
      m_cells[c].SetHover(on);
      InvalidateRect(&line1, FALSE);
      UpdateWindow();
    }
  } else {
    clear(prev);
  }
}

LRESULT CMultiChartBase::OnMouseLeave(WPARAM, LPARAM) {
  // The request for this message is used up, so the next mouse move has to make a new one.
  m_trackingLeave = FALSE;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->OnMarkMouseLeave(m_hWnd);
  const int prev = GetHoverCell();
  if (prev >= 0) {
    m_cells[prev].SetHover(FALSE);
    RECT line1, line2;
    m_cells[prev].GetTitleRects(&line1, &line2);
    InvalidateRect(&line1, FALSE);
  }
  return 1;
}

void CMultiChartBase::OnLButtonDown(UINT flags, CPoint point) {
  // A press on a drawing is the selection tool's (it picks and drags the drawing); anywhere
  // else it is the cell's, and the tool does not take it.
  if (IsPaneToolWnd() && RouteMouseToTool(WM_LBUTTONDOWN, flags, point.x, point.y)) return;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr())
    for (const AlertSymbolItem& m : m_alertMarks)
      if (CRect(m.rect).PtInRect(point)) {
        // Tells the manager of the press on its mark. Only the search ends here: the press goes on
        // to the hover test below.
        mgr->OnMarkMouse(1, m_hWnd, &point, 0);
        break;
      }
  const int c = GetHoverCell();
  CMultiChartPaneWnd* pane = GetPane();
  if (c < 0 || !pane) return;
  if (CStockKey* key = GetCellKey(c)) {
    CString id;
    key->GetID(id);
    pane->SyncSymbolToPage(&id, FALSE, TRUE, CString(), -1);
  }
}

// Three sources in order of rank: the page view's own cursor, then the current drawing tool, then
// the plain arrow.
BOOL CMultiChartBase::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  CMultiChartPaneWnd* pane = GetPane();
  CPageViewWnd* view = pane ? pane->GetPageViewWnd() : nullptr;
  HCURSOR cursor = nullptr;
  if (view && view->GetSettingCursor(&cursor) && cursor) {
    ::SetCursor(cursor);
    return TRUE;
  }
  CDrawToolMgr* mgr = GetToolMgr();
  if (mgr && CanUseTool(-1) && mgr->OnSetCursor(this, hit, message)) return TRUE;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::OnSetCursor(wnd, hit, message);
}

void CMultiChartBase::OnLButtonDblClk(UINT, CPoint) {
  const int c = GetHoverCell();
  CMultiChartPaneWnd* pane = GetPane();
  if (c < 0 || !pane) return;
  if (CStockKey* key = GetCellKey(c)) {
    CString id;
    key->GetID(id);
    pane->OpenSymbolChart(id);
  }
}

// Null means that no menu is shown, which is the case unless the mouse is on a name with a pooled
// key. The cell is remembered in m_contextCell in either case.
CMenu* CMultiChartBase::BuildContextMenu(CPoint* point, CMenu& menu) {
  const int c = GetHoverCell();
  m_contextCell = c;
  CStockKey* key = c >= 0 ? GetCellKey(c) : nullptr;
  if (!key) return nullptr;
  RECT line1, line2;
  m_cells[c].GetTitleRects(&line1, &line2);
  // The menu opens at the lower left corner of the title line, whatever the position of the mouse.
  CPoint pt(line1.left, line1.bottom);
  ClientToScreen(&pt);
  *point = pt;
  CString id;
  key->GetID(id);
  // The main frame's menu of the symbol, with the item that adds it to a watch list.
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  HMENU frameMenu = source ? source->CreateSymbolMenu(key, id) : nullptr;
  if (frameMenu) {
    // Once attached, the handle belongs to the caller's menu object. If that fails nobody owns it,
    // so it is destroyed here.
    if (!menu.Attach(frameMenu)) {
      ::DestroyMenu(frameMenu);
      return nullptr;
    }
  } else if (!menu.CreatePopupMenu()) {
    return nullptr;
  }
  CString add;
  add.LoadString(40031);
  menu.AppendMenu(MF_STRING, 6120, add);
  if (CMultiChartPaneWnd* pane = GetPane()) {
    CString list;
    pane->GetListIDString(&list);
    pane->NotifySelectedSymbol(id, list, CString());
  }
  return &menu;
}

// ---- Tips and alert marks ------------------------------------------------------------------

BOOL CMultiChartBase::IsFullScreen2() {
  IPaintHost* host = GetPaintHost();
  return host && host->IsFullScreenNoToolBar(host->FindOwnerFrame(this));
}

// Compares the marks now on the page with those registered before, and tells the alert manager
// just the differences: gone, moved or new.
void CMultiChartBase::SyncAlertMarks(CDC* dc, const bool* drawn) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  IAlertInspectSink* bar = mgr && m_hWnd ? GetQuoteAlertBar(this) : nullptr;
  if (!bar) return;
  std::vector<AlertSymbolItem> now;
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i) {
    CStockKey* key = GetCellKey(i);
    const AlertSymbolItem& item = m_cells[i].GetAlertItem();
    CString id;
    if (key) key->GetID(id);
    // A cell can still hold the alert item of the symbol it showed before; the comparison with the
    // key's ID keeps such an item out.
    if (key && !item.strSymbol.IsEmpty() && item.strSymbol == id) now.push_back(item);
  }
  const BOOL full2 = IsFullScreen2();
  auto find = [](const std::vector<AlertSymbolItem>& v, const CString& symbol) -> const AlertSymbolItem* {
    for (const AlertSymbolItem& x : v)
      if (x.strSymbol == symbol) return &x;
    return nullptr;
  };
  std::vector<AlertSymbolItem> added, moved;
  for (const AlertSymbolItem& x : now) {
    const AlertSymbolItem* was = find(m_alertMarks, x.strSymbol);
    if (!was) added.push_back(x);
    else if (std::memcmp(&was->rect, &x.rect, sizeof(RECT)) != 0)
      moved.push_back(x);
  }
  // A symbol paged away takes its mark along, so no click lands on a mark no cell shows.
  for (const AlertSymbolItem& x : m_alertMarks)
    if (!find(now, x.strSymbol)) mgr->RemoveMarks(m_hWnd, x.strSymbol);
  // Full screen without tool bars shows no marks, so none are added or moved, though those that
  // left the page are still removed.
  if (!full2) {
    if (!moved.empty()) mgr->UpdateMarks(m_hWnd, &moved, 1, 0);
    if (!added.empty()) mgr->AddMarks(m_hWnd, &added, 0, bar, m_relayTip.get());
  }
  m_alertMarks = now;
  // Kept apart from m_hWnd, which may already be cleared when the destructor takes the marks back.
  m_hAlertWnd = m_hWnd;
  if (full2 || !dc) return;
  // Draws the marks of the repainted cells alone, as the others are still on the screen.
  std::vector<AlertSymbolItem> shown;
  for (int i = 0; i < n; ++i)
    if (drawn[i])
      if (const AlertSymbolItem* x = find(now, m_cells[i].GetAlertItem().strSymbol)) shown.push_back(*x);
  if (!shown.empty()) mgr->DrawMarks(m_hWnd, dc, &shown, 0);
}

// May be called twice, from OnDestroy and from the destructor: the first call empties the set and
// clears the handle.
void CMultiChartBase::UnregisterAlertMarks() {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr && m_hAlertWnd)
    for (const AlertSymbolItem& x : m_alertMarks) mgr->RemoveMarks(m_hAlertWnd, x.strSymbol);
  m_alertMarks.clear();
  m_hAlertWnd = nullptr;
}

void CMultiChartBase::OnDestroy() {
  // Done before the base class handles the message, while the window still exists.
  UnregisterAlertMarks();
  CToolPaneBase::OnDestroy();
}

int CMultiChartBase::HitTestStatusIcon(POINT pt, RECT* rect) {
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i) {
    const RECT& b = m_cells[i].GetBadgeRect();
    if (m_cells[i].GetShowBadge() && CRect(b).PtInRect(pt)) {
      // The rectangle is optional and is filled on a hit alone.
      if (rect) *rect = b;
      return i;
    }
  }
  return -1;
}

// Packs cell and lines into one number: (cell + 1) * 100, plus 1 for the symbol's own line and 10
// for the mark's. Both lines in the third cell give 311; -1 means no line.
int CMultiChartBase::HitTestLines(const RECT& rect) {
  // Without a scale no lines are drawn, so none can be hit.
  if (m_scale.top == m_scale.bottom) return -1;
  CStockKey* mark = IsMarkOn() ? GetMarkKey() : nullptr;
  const int n = GetVisibleCount();
  for (int i = 0; i < n; ++i) {
    CStockKey* key = GetCellKey(i);
    if (!key) continue;
    // The probe's centre is the point the mouse is at.
    const POINT at{(rect.left + rect.right - 1) / 2, (rect.top + rect.bottom - 1) / 2};
    // A market shown at the end of the day only has no line to meet.
    BOOL own = FALSE, bench = FALSE;
    if (!CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(SF_MARKETSTATE))))
      m_cells[i].HitTestPriceLine(nullptr, key, m_scale.top, m_scale.bottom, at, rect, FALSE, &own);
    // The same date test as in Draw, so that a mark line which is not shown gives no tip.
    if (mark && key->GetField(SF_DATE) == mark->GetField(SF_DATE))
      m_cells[i].HitTestPriceLine(key, mark, m_scale.top, m_scale.bottom, at, rect, TRUE, &bench);
    if (own || bench) return (i + 1) * 100 + (own ? 1 : 0) + (bench ? 10 : 0);
  }
  return -1;
}

INT_PTR CMultiChartBase::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  auto* self = const_cast<CMultiChartBase*>(this);
  // A probe of 3 by 3 pixels around the mouse; the right and bottom edges are exclusive.
  RECT rect = {point.x - 1, point.y - 1, point.x + 2, point.y + 2};
  INT_PTR id = 0;
  // The tip follows the mouse along a line in steps of three pixels.
  if (const int c = self->HitTestLines(rect); c > 0)
    id = static_cast<INT_PTR>(c) * 10000 + (point.y / 3) % 100 * 100 + (point.x / 3) % 100;
  RECT badge;
  if (self->HitTestStatusIcon(point, &badge) >= 0) {
    // A badge wins over a line beneath it. Its ID of 1 lies far below the line IDs, which
    // GetTipText relies on.
    id = 1;
    rect = badge;
  }
  if (id && pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(id);
    // The text is asked for later through a notice, which OnNotify answers.
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    pTI->rect = rect;
  }
  return id;
}

CString CMultiChartBase::GetTipText(UINT_PTR id, POINT cursor) {
  CString text;
  // Takes the line ID apart. For 311 at the point (100, 50) it is 3110000 + 1600 + 33 = 3111633:
  // dividing by 1000000 gives 3, the third cell; 311 is odd, so the symbol's name is shown, and 31
  // is odd, so the mark's name follows on a new line.
  if (id > 1000000) {
    const int position = static_cast<int>(id / 1000000) - 1;
    CStockKey* key = position < kMultiChartCells ? GetCellKey(position) : nullptr;
    if (key && (id / 10000) % 2 == 1) key->GetName(text);
    if ((id / 100000) % 2 == 1)
      if (CStockKey* mark = GetMarkKey()) {
        CString name;
        mark->GetName(name);
        text = text.IsEmpty() ? name : text + "\r\n" + name;
      }
  }
  // The badge is found again from the cursor and not from the ID, and its text replaces any line
  // text.
  const int icon = HitTestStatusIcon(cursor);
  if (icon >= 0)
    if (CStockKey* key = GetCellKey(icon)) text = CMultiChartCell::GetStatusTip(key);
  return text;
}

BOOL CMultiChartBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || (hdr->code != TTN_NEEDTEXTA && hdr->code != TTN_NEEDTEXTW)) return CWnd::OnNotify(wParam, lParam, pResult);
  CToolTipCtrl* tip = AfxGetThreadToolTip();
  if (!tip) return FALSE;
  // Setting a maximum width is also what lets a tool tip show more than one line, which the two
  // names need.
  tip->SetMaxTipWidth(500);
  POINT cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  const CString text = GetTipText(hdr->idFrom, cursor);
  // Names may run past the notice's own buffer: the text goes in one of ours.
  if (hdr->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    // Asks for the length first. The given length leaves out the terminator, so the buffer gets
    // one more element, already zero.
    const int n = text.IsEmpty() ? 0 : ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    std::vector<WCHAR> wide(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), wide.data(), n);
    // The tip reads the text after this handler has returned, so it must live in a member and not
    // in a local buffer.
    m_tipWide.assign(wide.begin(), wide.end());
    info->lpszText = m_tipWide.data();
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    m_tipNarrow = static_cast<LPCSTR>(text);
    info->lpszText = m_tipNarrow.data();
  }
  if (pResult) *pResult = 0;
  return TRUE;
}

BOOL CMultiChartBase::PreTranslateMessage(MSG* msg) {
  // Mouse moves are all that is passed on; the message then takes its normal way in any case.
  if (msg && msg->message == WM_MOUSEMOVE && m_relayTip && m_relayTip->m_hWnd) m_relayTip->RelayEvent(msg);
  return CWnd::PreTranslateMessage(msg);
}
