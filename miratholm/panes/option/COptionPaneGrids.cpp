// The option pane's side of its two grids: the columns and their widths, the split of the body
// around the strikes, the column arrows, and what the grids ask of the pane.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "miratholm/panes/option/OptionPaneShared.h"
#include "miratholm/panes/option/CSpreadQuoteGridWnd.h"
#include "platform/mfc/CDC.h"

using namespace option_pane;

namespace {
// The measuring unit of the title margins: one full-width character.
CString Unit() { return Acp("國"); }

// Returns 0 when there is no DC or font, so callers' sums shrink to their fixed paddings instead
// of failing. The DC's former font goes back before the return, which keeps the pane's font from
// staying selected in a DC that may outlive it.
int TextWidthIn(CDC* dc, CFontRef* font, const CString& text) {
  if (!dc || !font || !font->GetFont()) return 0;
  CFont* old = dc->SelectObject(font->GetFont());
  const int w = static_cast<int>(dc->GetTextExtent(text).cx);
  dc->SelectObject(old);
  return w;
}

// The sample text gives a column a least width, so it does not collapse while its quotes are empty
// or short. Single ids are tried before the ranges: 144 has its own sample and lies in neither
// range, while 143 matches nothing and takes the default.
const char* WidthTemplate(UINT field) {
  switch (field) {
    case 37: case 52: case 272: case 273: return "999999";
    case 51: return "999";
    case 78: return "999.999";
    case 79: return "+99.99";
    case 114: return "9999.99";
    case 144: return "9.9999";
    case 151: return "+9999.99";
    default: break;
  }
  if ((field >= 137 && field <= 142) || (field >= 145 && field <= 148)) return "99.9999";
  if (field >= COptionPaneWnd::kArbFirst && field <= COptionPaneWnd::kArbLast) return "9999999";
  return "999.99";
}
}  // namespace

// Splits the body's width into call side, strike column and put side. With arbitrage on, a width
// of 700 and a middle of 100 give 200 for the calls and the remaining 400 for the puts, which also
// hold the parity columns.
void COptionPaneWnd::SplitGridArea(const RECT& area, int middle, bool arbitrage, RECT* call, RECT* mid, RECT* put) {
  const int w = area.right - area.left;
  int c = 0, e = 0;
  if (arbitrage) {
    c = std::max((w - middle) / 3, 0);
  } else {
    // An odd pixel goes to the middle so that both sides stay equal: width 701 and middle 100 give
    // 300, 101 and 300. If the area is narrower than the middle, both sides become empty and the
    // middle is cut at the area's right edge.
    const int d = w - middle;
    c = std::max(d >= 0 ? d / 2 : 0, 0);
    e = std::max(w - 2 * c - middle, 0);
  }
  *call = {area.left, area.top, area.left + c, area.bottom};
  *mid = {call->right, area.top, std::min(call->right + middle + e, static_cast<int>(area.right)), area.bottom};
  *put = {mid->right, area.top, std::max(mid->right, area.right), area.bottom};
}

// ---- Measuring ----------------------------------------------------------------------------

int COptionPaneWnd::MeasureColumnTitle(CDC* dc, UINT field) {
  COptionModeData* md = GetOptionModeData();
  CFontRef* text = md ? md->GetFont(0) : nullptr;
  CString title = ColumnTitle(field);
  // The percent sign counts for the measurement; RebuildColumns hands the grids the title as
  // ColumnTitle returns it.
  if (field == SF_CHANGEPCT) title += "%";
  // The margin is 0.8 of a full-width character, and the sum is cut to whole pixels: a 40 pixel
  // title with a 16 pixel unit gives 52.8, so 52.
  return static_cast<int>(TextWidthIn(dc, text, title) + 0.8 * TextWidthIn(dc, text, Unit()));
}

// In grid mode the passed text is not measured: seven nines stand in for it, so all contract
// columns get the same least width whatever their titles are.
int COptionPaneWnd::MeasureCellText(CDC* dc, const CString& text) {
  COptionModeData* md = GetOptionModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  return static_cast<int>(0.8 * TextWidthIn(dc, font, Unit())) +
         TextWidthIn(dc, font, m_gridMode ? CString("9999999") : text);
}

// The width covers the field's template and the present value of each subscribed contract.
// Contracts outside m_subscribed do not count, so the result can change as the subscription
// follows the visible rows.
int COptionPaneWnd::MeasureColumnWidth(CDC* dc, UINT field) {
  COptionModeData* md = GetOptionModeData();
  CFontRef* digit = md ? md->GetFont(2) : nullptr;
  int widest = TextWidthIn(dc, digit, CString(WidthTemplate(field)));
  for (const std::string& id : m_subscribed) {
    CStockKey* key = OptionKey(id);
    if (!key) continue;
    CString t;
    if (field >= kArbFirst) t = "99999";
    else if (field == 1) t = id.c_str();
    else if (field == SF_PRICE) (key->GetFieldString(SF_PRICE, t, 0), t += "s");
    else if (field == SF_CHANGE) (key->GetFieldString(SF_CHANGE, t, 1), t += "8");
    else if (field == SF_CHANGEPCT) key->GetFieldString(SF_CHANGEPCT, t, 2);
    else key->GetFieldString(static_cast<int>(field), t, 0);
    widest = std::max(widest, TextWidthIn(dc, digit, t));
  }
  // Half a zero's width plus 4 pixels of air: a widest text of 48 with an 8 pixel zero gives 56.
  return widest + TextWidthIn(dc, digit, CString("0")) / 2 + 4;
}

int COptionPaneWnd::MeasureMiddleColumn(CDC* dc) {
  COptionModeData* md = GetOptionModeData();
  if (!md || !dc) return 0;
  CFontRef* f = md->GetFont(0);
  CFontRef* g = md->GetFont(2);
  // Room for one full-width character and 2 pixels at each side: a 16 pixel character makes this
  // 36.
  const int b = 2 * (TextWidthIn(dc, f, Unit()) + 2);
  const bool byMonth = m_chainType == 1 || md->GetFieldType() == 1;
  const CString label = ResText(byMonth ? 43403 : 43404);
  const int sample = TextWidthIn(dc, g, CString(byMonth ? "0000/00W0 " : "0000 ")) + 30;
  int w = std::max(TextWidthIn(dc, f, label), sample);
  // The middle column must hold its label, a sample row text and the bordered heading, whichever
  // is widest. In grid mode it carries the field names, so every title in m_columns is measured as
  // well.
  w = std::max(w, b + TextWidthIn(dc, g, CString(byMonth ? "" : "0000/00 ")));
  if (m_gridMode)
    for (UINT id : m_columns) w = std::max(w, b + TextWidthIn(dc, g, ColumnTitle(id)));
  return w;
}

// ---- Columns ------------------------------------------------------------------------------

void COptionPaneWnd::SetAutoColumnWidth(bool on) {
  // The pane and both grids keep this flag alike. RebuildColumns reads the pane's copy, and while
  // it is on the stored widths are passed over.
  m_autoWidth = on;
  m_gridCall.SetAutoColumnWidth(on ? 1 : 0);
  m_gridPut.SetAutoColumnWidth(on ? 1 : 0);
}

// The id is written only when the result is TRUE. Without any month there are no columns to
// report, even if m_fieldIds is already filled.
BOOL COptionPaneWnd::GetColumnField(int index, UINT* id) const {
  if (m_chain.Months().empty() || index < 0 || index >= static_cast<int>(m_fieldIds.size())) return FALSE;
  *id = m_fieldIds[static_cast<size_t>(index)];
  return TRUE;
}

// Gives the index of the sorted column, or -1 when nothing is sorted, in grid mode, or when the
// sorted field is not among the shown columns. With -1 the two outputs are left untouched, so
// callers must test the result first.
int COptionPaneWnd::GetSortMark(int* state, int* gridId) const {
  if (m_sortState == 0 || m_gridMode) return -1;
  auto it = std::find(m_fieldIds.begin(), m_fieldIds.end(), m_sortColumn);
  if (it == m_fieldIds.end()) return -1;
  *state = m_sortState;
  *gridId = m_sortCall ? static_cast<int>(COptionGridWnd::kCallId) : static_cast<int>(COptionGridWnd::kPutId);
  return static_cast<int>(it - m_fieldIds.begin());
}

void COptionPaneWnd::RebuildColumns() {
  COptionModeData* md = GetOptionModeData();
  // The field list is renewed before the window check, so the index lookups that use it are right
  // even while the grids do not exist yet.
  m_fieldIds = m_columns;
  // The parity fields go to the end. The call grid leaves them out, and this order lets one index
  // mean the same field in both grids for the columns they share.
  if (m_showArbitrage)
    for (UINT a = kArbFirst; a <= kArbLast; ++a) m_fieldIds.push_back(a);
  if (!md || !m_gridCall.GetSafeHwnd() || !m_gridPut.GetSafeHwnd()) return;
  // The spread view's columns are its grid's own.
  if (IsSpreadView()) {
    SetupSpreadColumns();
    return;
  }
  CClientDC dc(this);
  CStringArray callTitles, putTitles;
  CUIntArray callComputed, putComputed;
  if (m_gridMode) {
    // A column a month of the strike: every column as wide as the widest field.
    int w0 = 0;
    for (UINT id : m_fieldIds) w0 = std::max(w0, MeasureColumnWidth(&dc, id));
    const int n = RowCount();
    for (int c = 0; c < n; ++c) {
      // In grid mode each chain row becomes a column, headed by its label or, where the label is
      // empty, by its strike.
      const OptionChainRow& row = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(c)];
      const CString title = row.label.empty() ? StrikeText(row.strike) : CString(row.label.c_str());
      const UINT w = static_cast<UINT>(std::max(MeasureCellText(&dc, title), w0));
      callTitles.Add(title);
      putTitles.Add(title);
      callComputed.Add(w);
      putComputed.Add(w);
    }
  } else {
    for (UINT id : m_fieldIds) {
      const UINT w = static_cast<UINT>(std::max(MeasureColumnTitle(&dc, id), MeasureColumnWidth(&dc, id)));
      // Parity columns belong to the put grid alone, so the call grid gets fewer columns while
      // they are shown.
      if (id < kArbFirst) {
        callTitles.Add(ColumnTitle(id));
        callComputed.Add(w);
      }
      putTitles.Add(ColumnTitle(id));
      putComputed.Add(w);
    }
  }
  // The stored widths count only while they still match the columns.
  const CUIntArray& storedCall = md->GetCallGridColWidth();
  const CUIntArray& storedPut = md->GetPutGridColWidth();
  // Both sides must match in count, or both fall back to measured widths: ten stored call widths
  // against eleven columns also discard the put widths. This keeps widths saved for another set of
  // fields off the wrong columns.
  const bool stored = !m_autoWidth && storedCall.GetSize() == callComputed.GetSize() &&
                      storedPut.GetSize() == putComputed.GetSize();
  SetAutoColumnWidth(!stored);
  for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) {
    g->SetTransposed(m_gridMode ? TRUE : FALSE);
    g->SetSortMarks(m_gridMode ? FALSE : TRUE);
  }
  m_gridCall.SetColumns(callTitles, callComputed, stored ? storedCall : callComputed);
  m_gridPut.SetColumns(putTitles, putComputed, stored ? storedPut : putComputed);
  // The remembered first column may come from a longer list, so it is limited for each grid: 9
  // with six columns scrolls to 5, and a grid without columns gets 0.
  const int first = std::max(md->GetFirstCol(), 0);
  for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) {
    g->SetFitMode(md->GetGridAlign() == 2 ? 2 : 1);
    g->ScrollToColumn(std::min(first, std::max(g->GetColumnCount() - 1, 0)));
  }
  // Storing the widths now in use brings the saved counts in line with the columns, so a later
  // rebuild with automatic widths off can accept them.
  SaveColumnWidths();
}

void COptionPaneWnd::SaveColumnWidths() {
  COptionModeData* md = GetOptionModeData();
  if (!md) return;
  if (IsSpreadView()) {
    CUIntArray spread;
    if (m_gridSpread) m_gridSpread->GetCurrentWidths(spread);
    // An empty list is not stored, so a call made before the spread grid has columns does not wipe
    // the saved widths.
    if (spread.GetSize() > 0) md->SetSpreadQuoteGridColWidth(spread);
    return;
  }
  CUIntArray call, put;
  m_gridCall.GetCurrentWidths(call);
  m_gridPut.GetCurrentWidths(put);
  // Neither grid has columns yet: the saved widths are kept. If just one is empty, both lists are
  // still stored as a pair.
  if (call.GetSize() == 0 && put.GetSize() == 0) return;
  md->SetCallGridColWidth(call);
  md->SetPutGridColWidth(put);
}

void COptionPaneWnd::OnFitColumnWidths() {
  // This has to come before RebuildColumns, which would otherwise take the stored widths again
  // whenever their counts match.
  SetAutoColumnWidth(true);
  if (IsSpreadView()) {
    // The spread columns measured afresh: the kept widths give way.
    if (COptionModeData* md = GetOptionModeData()) md->SetSpreadQuoteGridColWidth(CUIntArray());
    SetupSpreadColumns();
    SaveColumnWidths();
  }
  RebuildColumns();
  LayoutGrids();
  RedrawGrids();
}

// The grids reuse the NMHDR members: wParam tells the kind of event, code carries a column index
// or the drag state, and idFrom carries a new width. Notices from other windows, and the handled
// ones too, go on to the base class.
BOOL COptionPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  COptionModeData* md = GetOptionModeData();
  if (!hdr || !md) return CPaneWnd::OnNotify(wParam, lParam, pResult);
  const bool fromGrid = hdr->hwndFrom == m_gridCall.GetSafeHwnd() || hdr->hwndFrom == m_gridPut.GetSafeHwnd();
  if (fromGrid) {
    const bool call = hdr->hwndFrom == m_gridCall.GetSafeHwnd();
    const int index = static_cast<int>(hdr->code);
    switch (wParam) {
      case GRIDN_HEADERCLICK:
        if (m_gridMode) {
          // A month's column: its contracts become the detail windows'.
          SelectChainRow(index);
        } else if (index >= 0 && index < static_cast<int>(m_fieldIds.size())) {
          SortByColumn(call, m_fieldIds[static_cast<size_t>(index)]);
        }
        RedrawGrids();
        break;
      // Both grids are told of a drag on either one. While it lasts, OnContextMenu opens nothing
      // and RefreshDerivedValues holds back its cell repaints.
      case GRIDN_TRACK:
        m_gridCall.SetTracking(hdr->code ? TRUE : FALSE);
        m_gridPut.SetTracking(hdr->code ? TRUE : FALSE);
        SetAutoColumnWidth(false);
        break;
      // The index is checked against each grid's own count, so a parity column, whose index lies
      // past the call grid's end, is widened on the put side alone.
      case GRIDN_COLUMNWIDTH: {
        const int width = static_cast<int>(hdr->idFrom);
        // The two sides share their columns: a width taken on one is the other's too.
        for (COptionGridWnd* g : {&m_gridCall, &m_gridPut})
          if (index >= 0 && index < g->GetColumnCount()) g->SetColumnWidthAndStore(index, width);
        md->SetGridAlign(1);
        for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) {
          g->SetFitMode(1);
          g->RecalcLayout();
          g->Invalidate(TRUE);
        }
        // With automatic widths off, the next RebuildColumns keeps what the user dragged.
        // SaveColumnWidths below reads the widths back from the grids, so it must follow the loops
        // that set them.
        SetAutoColumnWidth(false);
        MarkPageModified(2);
        LayoutGrids();
        SaveColumnWidths();
        break;
      }
      default: break;
    }
  }
  return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

// ---- Placing the grids and their arrows -----------------------------------------------------

void COptionPaneWnd::PlaceGrids(const RECT& call, const RECT& put) {
  const bool spread = IsSpreadView();
  struct {
    COptionGridWnd* grid;
    RECT rc;
  } grids[] = {{&m_gridCall, call}, {&m_gridPut, put}};
  for (auto& g : grids) {
    if (!g.grid->GetSafeHwnd()) continue;
    // A side with an empty rectangle is hidden and not moved, and so are both sides in the spread
    // view. SW_SHOWNA shows a grid without activating it.
    const bool show = !spread && g.rc.right > g.rc.left && g.rc.bottom > g.rc.top;
    if (show) g.grid->MoveWindow(g.rc.left, g.rc.top, g.rc.right - g.rc.left, g.rc.bottom - g.rc.top, TRUE);
    g.grid->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  }
}

// The arrow ids must stay consecutive and in the order of m_arrows, because the distance from the
// first id serves as the array index here and in LayoutGrids.
bool COptionPaneWnd::IsArrowShown(UINT id) const {
  if (id < kIdArrowCallFwd || id > kIdArrowPutBack) return false;
  const CButton& b = m_arrows[id - kIdArrowCallFwd];
  return b.GetSafeHwnd() && b.IsWindowVisible();
}

// Places the column arrows; PlaceGrids moves the grids themselves. It reads which columns are
// visible, so it must run after any scrolling or change of widths.
void COptionPaneWnd::LayoutGrids() {
  auto hide = [&](UINT id) {
    CButton& b = m_arrows[id - kIdArrowCallFwd];
    if (!b.GetSafeHwnd()) return;
    b.MoveWindow(0, 0, 0, 0, FALSE);
    b.ShowWindow(SW_HIDE);
  };
  auto put = [&](UINT id, const RECT& cell, bool rightEnd) {
    CButton& b = m_arrows[id - kIdArrowCallFwd];
    if (!b.GetSafeHwnd() || cell.right <= cell.left) {
      hide(id);
      return;
    }
    // The forward arrow sits at the right end but leaves 16 pixels at the left for the back arrow:
    // a cell from 100 to 130 puts it at 114, one from 100 to 120 at 116.
    const int x = rightEnd ? std::max(cell.right - 16, cell.left + 16) : cell.left;
    b.MoveWindow(x, cell.top, 16, cell.bottom - cell.top, TRUE);
    b.ShowWindow(SW_SHOWNA);
  };
  if (IsSpreadView() || m_fieldIds.empty() || RowCount() == 0) {
    for (UINT id = kIdArrowCallFwd; id <= kIdArrowPutBack; ++id) hide(id);
    return;
  }
  // The arrows of a side whose columns all show are hidden; the others sit at the ends of the
  // side's header cell. With the parity columns each grid scrolls on its own; otherwise both
  // scroll together and the shown grid's columns decide.
  struct Side {
    COptionGridWnd* grid;
    UINT fwd, back;
    const RECT* head;
  };
  // Parity columns make the two grids differ in column count, so each side's arrows must follow
  // its own grid. In grid mode the columns are contracts and both sides match again.
  const bool apart = m_showArbitrage && !m_gridMode;
  COptionGridWnd& lead = m_showType == 3 ? m_gridPut : m_gridCall;
  const Side sides[] = {{apart ? &m_gridCall : &lead, kIdArrowCallFwd, kIdArrowCallBack, &m_rcHeadCall},
                        {apart ? &m_gridPut : &lead, kIdArrowPutFwd, kIdArrowPutBack, &m_rcHeadPut}};
  for (const Side& side : sides) {
    const int count = side.grid->GetColumnCount();
    int whole = 0;
    const int last = side.grid->GetLastVisibleColumn(whole);
    // The last column must be wholly in view to hide the arrow; if it is partly cut off, the arrow
    // stays so that the user can still reach the rest.
    if (count == 0 || (last == count - 1 && whole)) hide(side.fwd);
    else if (last >= 0) put(side.fwd, *side.head, true);
    const int first = side.grid->GetFirstVisibleColumn(whole);
    if (count == 0 || (first == 0 && whole)) hide(side.back);
    else if (first >= 0) put(side.back, *side.head, false);
  }
}

void COptionPaneWnd::ScrollColumnsForward(BOOL redraw) {
  COptionModeData* md = GetOptionModeData();
  if (!md) return;
  // The alignment is stored with the settings because RebuildColumns sets the grids' fit mode from
  // it. Both grids get the same command, which keeps shared columns in step.
  md->SetGridAlign(2);
  for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) {
    g->SetFitMode(2);
    g->OnScrollCommand(ID_GRID_PAGE_RIGHT);
  }
  // The call grid's position stands for both sides, and RebuildColumns scrolls back to it.
  md->SetFirstCol(m_gridCall.GetFirstColumn());
  LayoutGrids();
  MarkPageModified(2);
  if (redraw) RedrawGrids();
}

void COptionPaneWnd::ScrollColumnsBack(BOOL redraw) {
  COptionModeData* md = GetOptionModeData();
  if (!md) return;
  md->SetGridAlign(1);
  // Going back moves by a step where going forward moves by a page, and the fit mode returns to 1
  // before the scroll.
  for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) {
    g->SetFitMode(1);
    g->OnScrollCommand(ID_GRID_STEP_LEFT);
  }
  md->SetFirstCol(m_gridCall.GetFirstColumn());
  LayoutGrids();
  MarkPageModified(2);
  if (redraw) RedrawGrids();
}

void COptionPaneWnd::OnArrow(UINT id) {
  const bool forward = id == kIdArrowCallFwd || id == kIdArrowPutFwd;
  if (m_showArbitrage && !m_gridMode) {
    // The put grid holds the parity columns too: each side scrolls on its own, and the page
    // keeps no column position for them.
    COptionGridWnd& g = id == kIdArrowCallFwd || id == kIdArrowCallBack ? m_gridCall : m_gridPut;
    g.SetFitMode(forward ? 2 : 1);
    g.OnScrollCommand(forward ? ID_GRID_PAGE_RIGHT : ID_GRID_STEP_LEFT);
    LayoutGrids();
    MarkPageModified(2);
    g.Invalidate(FALSE);
  } else if (forward) {
    ScrollColumnsForward(TRUE);
  } else {
    ScrollColumnsBack(TRUE);
  }
  // The click gave the focus to the arrow button; the pane takes it back.
  SetFocus();
}

void COptionPaneWnd::RedrawGrids() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  for (COptionGridWnd* g : {&m_gridCall, &m_gridPut})
    if (g->GetSafeHwnd()) g->Invalidate(FALSE);
  if (m_gridSpread && m_gridSpread->GetSafeHwnd()) m_gridSpread->Invalidate(FALSE);
}

// The point is in the pane's client coordinates, and the local point counts from the grid window's
// corner. It is written only on a hit. Hidden grids are skipped, so a side that is not shown
// cannot be found.
COptionGridWnd* COptionPaneWnd::GridAt(CPoint point, CPoint* local) const {
  for (const COptionGridWnd* g : {&m_gridCall, &m_gridPut}) {
    if (!g->GetSafeHwnd() || !g->IsWindowVisible()) continue;
    CRect rc;
    g->GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (!rc.PtInRect(point)) continue;
    *local = CPoint(point.x - rc.left, point.y - rc.top);
    return const_cast<COptionGridWnd*>(g);
  }
  return nullptr;
}

// ---- What the grids ask ---------------------------------------------------------------------

BOOL COptionPaneWnd::GetGridCellText(bool call, int chainRow, UINT field, CColorScheme* scheme, CString* text,
                                     COLORREF* color, bool* marked) {
  if (chainRow < 0 || chainRow >= RowCount() || !scheme) return FALSE;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(chainRow)];
  const std::string& id = call ? r.callId : r.putId;
  CStockKey* key = OptionKey(id);
  // A strike may have a contract on one side only. The empty side answers FALSE and leaves text,
  // colour and mark as the caller set them.
  if (id.empty()) return FALSE;
  *text = CellText(chainRow, call, field);
  *color = field >= kArbFirst ? scheme->GetColor(kColText) : CellColor(scheme, key, field);
  *marked = IsMarkedAt(chainRow, call, field);
  return TRUE;
}

CString COptionPaneWnd::GridRowSymbol(bool call, int chainRow) const {
  if (chainRow < 0 || chainRow >= RowCount()) return CString();
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(chainRow)];
  return CString((call ? r.callId : r.putId).c_str());
}

void COptionPaneWnd::SelectChainRow(int chainRow) {
  // In the spread view the rows are numbered apart from the chain's, so a chain row cannot be
  // selected there.
  if (IsSpreadView() || chainRow < 0 || chainRow >= RowCount()) return;
  SelectRowContracts(chainRow);
  UpdateDetailWindows();
  RedrawGrids();
}

// A test needs just a yes from one handler. For a real offer the order matters: the arbitrage and
// spread handlers go before the plain one, and the first that accepts ends the chain.
BOOL COptionPaneWnd::OfferGridCell(CPoint point, BOOL test) {
  if (test) return OfferCellToTradePane(point, TRUE) || OfferArbitrageCell(point, TRUE) || OfferSpreadCell(point, TRUE);
  return OfferArbitrageCell(point, FALSE) || OfferSpreadCell(point, FALSE) || OfferCellToTradePane(point, FALSE);
}

// ---- Derived values -----------------------------------------------------------------------

bool COptionPaneWnd::IsDerivedField(UINT field) { return field == 114 || field == 151 || (field >= 137 && field <= 144); }

// Each text is kept by contract and field, so repeated painting does not run the model again. The
// "--" of a missing key is kept too, and stays until the entry is erased.
CString COptionPaneWnd::DerivedValue(CStockKey* key, const std::string& id, UINT field) {
  auto it = m_derived.find({id, field});
  if (it != m_derived.end()) return it->second;
  CString text("--");
  if (key) key->GetOptFieldString(static_cast<int>(field), UnderlyingKey(), -2147483648.0, text, 0);
  ++m_derivedComputed;
  m_derived[{id, field}] = text;
  return text;
}

int COptionPaneWnd::OnProductDataNotify(int subKind) {
  return subKind == 14 || subKind == 15 ? RefreshDerivedValues() : 0;
}

int COptionPaneWnd::RefreshDerivedValues() {
  static const UINT kRefreshed[] = {137, 138, 139, 140, 144, 265, 266, 267, 143, 142, 271, 272, 273};
  std::vector<std::pair<UINT, int>> shown;  // field id, its column index
  for (UINT f : kRefreshed) {
    // Fields that are not among the columns are dropped here, so no model work is spent on them.
    auto at = std::find(m_fieldIds.begin(), m_fieldIds.end(), f);
    if (at != m_fieldIds.end()) shown.emplace_back(f, static_cast<int>(at - m_fieldIds.begin()));
  }
  if (shown.empty() || RowCount() == 0 || IsSpreadView()) return 0;
  int first = 0, end = 0;
  ShownChainRows(&first, &end);
  const int last = end - 1;
  // Under an open menu or sheet, or while a column is dragged, the values are recomputed and the
  // repaint waits for the hold to end.
  const bool held = m_cycleHeld || m_gridCall.IsTracking() || m_gridPut.IsTracking();
  // HoldCycling(false) finds this flag and redraws the grids once when a menu or sheet closes.
  if (held) m_refreshPending = true;
  int cells = 0;
  for (int i = first; i <= last; ++i) {
    const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(i)];
    struct {
      const std::string& id;
      COptionGridWnd& grid;
    } sides[] = {{r.callId, m_gridCall}, {r.putId, m_gridPut}};
    for (auto& side : sides) {
      if (side.id.empty()) continue;
      CStockKey* key = OptionKey(side.id);
      const bool call = &side.grid == &m_gridCall;
      for (const auto& [field, column] : shown) {
        // Without the erase, DerivedValue would return the old text from the map.
        m_derived.erase({side.id, field});
        DerivedValue(key, side.id, field);
        // The grids paint the figure from the row's cache entry: that field of it is figured again.
        UpdateDerivedEntry(i, call, FALSE, static_cast<int>(field));
        ++cells;
        // The cell was counted above, so the result includes cells whose repaint is held back.
        // Repaint positions count from the first shown line: with m_top at 5, chain row 7 and
        // column 3 become cell (2, 3).
        if (held) continue;
        // Grid mode shows a field a row and a contract a column.
        if (m_gridMode) side.grid.InvalidateCellRect(column - m_top, i);
        else side.grid.InvalidateCellRect(i - m_top, column);
      }
    }
  }
  return cells;
}

// ---- The derived-quote caches --------------------------------------------------------------

namespace {

// The smallest int marks a missing figure, so zero and ordinary negative values remain usable.
constexpr int kNoValue = std::numeric_limits<int>::min();

}  // namespace

// The notice holds 25 ids of 16 bits from byte 24 on, so at least 74 bytes must be readable. All
// slots are compared, with no end marker: a slot holding 0 matches a query for field 0.
BOOL COptionPaneWnd::IsFieldInChangeList(WPARAM kind, const void* data, int field) {
  if (kind != 5 || !data) return FALSE;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (int i = 0; i < 25; ++i) {
    int16_t id = 0;
    // Copying the bytes avoids reading a 16-bit value through a pointer that may not be aligned
    // for it.
    std::memcpy(&id, bytes + 24 + 2 * i, sizeof id);
    if (id == field) return TRUE;
  }
  return FALSE;
}

// The contract's own spot comes first if the pool has its key; otherwise the pane's underlying
// serves. A null option gives null and not the underlying.
CStockKey* COptionPaneWnd::SpotKeyOf(CStockKey* option) const {
  if (!option) return nullptr;
  CString spot;
  if (option->GetSpotID(spot, 0) && !spot.IsEmpty())
    if (CStockKey* key = m_poolUnderlying.GetPoolStockKey(spot)) return key;
  return UnderlyingKey();
}

void COptionPaneWnd::CalcInnerAndTimeValue(int chainRow, bool call, int* inner, CString* innerText, int* timeValue,
                                           CString* timeText) const {
  *inner = *timeValue = kNoValue;
  innerText->Empty();
  timeText->Empty();
  if (chainRow < 0 || chainRow >= RowCount() || IsSpreadView()) return;
  const bool shown = std::find(m_columns.begin(), m_columns.end(), 114u) != m_columns.end() ||
                     std::find(m_columns.begin(), m_columns.end(), 151u) != m_columns.end();
  // The two figures are worked out only while column 114 or 151 is chosen, which spares the model
  // calls. The outputs were reset above, so every early return leaves the markers and empty texts.
  if (!shown) return;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(chainRow)];
  CStockKey* key = OptionKey(call ? r.callId : r.putId);
  CStockKey* spot = SpotKeyOf(key);
  if (!key || !spot) return;
  // A value the model cannot give reads "--": it stays the no-value marker.
  auto figure = [&](int field, CString* text) {
    const double v = key->GetOptFieldString(field, spot, -2147483648.0, *text, 0);
    // The number is rounded to the nearest whole, halves away from zero, so 12.5 becomes 13 and
    // -12.5 becomes -13. The text keeps the form the model gave it.
    return std::isfinite(v) && *text != "--" && !text->IsEmpty() ? static_cast<int>(std::lround(v)) : kNoValue;
  };
  *inner = figure(114, innerText);
  // Without an inner value the time value is not asked for, and both markers stand.
  if (*inner == kNoValue) return;
  *timeValue = figure(151, timeText);
}

void COptionPaneWnd::RebuildDerivedCaches() {
  if (!m_callCache) m_callCache = std::make_unique<CDerivedQuoteCache>();
  if (!m_putCache) m_putCache = std::make_unique<CDerivedQuoteCache>();
  CUIntArray fields;
  for (UINT f : m_columns)
    if (f < kArbFirst) fields.Add(f);
  int first = 0, last = 0;
  ShownChainRows(&first, &last);
  for (bool call : {true, false}) {
    CDerivedQuoteCache* cache = call ? m_callCache.get() : m_putCache.get();
    CStringArray ids;
    std::vector<int> rows;
    std::vector<std::pair<int, int>> values;
    std::vector<std::pair<CString, CString>> texts;
    for (int r = first; r < last; ++r) {
      const OptionChainRow& row = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(r)];
      const std::string& id = call ? row.callId : row.putId;
      // Rows without a key are skipped before anything is added, which keeps the four lists
      // parallel. The chain row is recorded because positions then differ: if row 6 has no key,
      // rows 5 and 7 sit at places 0 and 1.
      if (!OptionKey(id)) continue;
      int inner, timeValue;
      CString innerText, timeText;
      CalcInnerAndTimeValue(r, call, &inner, &innerText, &timeValue, &timeText);
      ids.Add(CString(id.c_str()));
      rows.push_back(r);
      values.emplace_back(inner, timeValue);
      texts.emplace_back(innerText, timeText);
    }
    // Rows out of view keep no entry (the cache leaves an empty list's rows alone).
    cache->Clear();
    if (!ids.IsEmpty())
      cache->BuildForOptionChain(&m_poolOptions, &m_poolUnderlying, ids, fields, rows.data(), values, texts, TRUE,
                                 -2147483648.0);
  }
}

// Gives a half-open range: 20 rows, m_top at 18 and five visible rows give 18 to 20. A visible
// count of 0 is taken as one row, grid mode takes every row, and the spread view gives an empty
// range.
void COptionPaneWnd::ShownChainRows(int* first, int* end) const {
  const int n = IsSpreadView() ? 0 : RowCount();
  *first = m_gridMode ? 0 : std::clamp(m_top, 0, n);
  *end = m_gridMode ? n : std::min(*first + std::max(m_visibleRows, 1), n);
}

// Refreshes entries that exist and adds none: a row newly scrolled into view needs
// RebuildDerivedCaches first.
void COptionPaneWnd::UpdateShownEntries() {
  int first = 0, end = 0;
  ShownChainRows(&first, &end);
  for (int r = first; r < end; ++r)
    for (bool call : {true, false}) UpdateDerivedEntry(r, call, FALSE);
}

BOOL COptionPaneWnd::UpdateDerivedEntry(int chainRow, bool call, BOOL price48Changed, int onlyField) {
  CDerivedQuoteCache* cache = call ? m_callCache.get() : m_putCache.get();
  // Entries are found by chain row, so after a change of row order the caches must be rebuilt, or
  // a contract's figures would land in another's entry.
  if (!cache || !cache->FindEntry(chainRow)) return FALSE;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(chainRow)];
  CStockKey* key = OptionKey(call ? r.callId : r.putId);
  if (!key) return FALSE;
  int inner, timeValue;
  CString innerText, timeText;
  CalcInnerAndTimeValue(chainRow, call, &inner, &innerText, &timeValue, &timeText);
  // Every field of the entry, without a spot price of the notice's own.
  cache->UpdateOptionEntry(key, SpotKeyOf(key), chainRow, nullptr, inner, timeValue, innerText, timeText,
                           price48Changed, onlyField, -2147483648.0);
  return TRUE;
}

// Parity marks are kept by contract and field, so they follow a contract when rows are reordered;
// a changeTime of 0 means no mark. Other fields ask the side's cache by row, and without a cache
// nothing is marked.
bool COptionPaneWnd::IsMarkedAt(int chainRow, bool call, UINT field) const {
  if (field >= kArbFirst) {
    if (chainRow < 0 || chainRow >= RowCount()) return false;
    const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(chainRow)];
    auto it = m_marks.find({call ? r.callId : r.putId, field});
    return it != m_marks.end() && it->second.changeTime != 0;
  }
  const CDerivedQuoteCache* cache = call ? m_callCache.get() : m_putCache.get();
  return cache && cache->IsCellChanged(chainRow, static_cast<int>(field)) > 0;
}
