// The option pane's spread view: its controls and price-gap selector, its rows of two legs and
// their values as quotes come, the changed-cell highlights, its layout and painting.

#include "miratholm/panes/option/COptionPaneWnd.h"
#include "miratholm/panes/option/CSpreadQuoteGridWnd.h"

#include "miratholm/panes/option/COptContractWnd.h"
#include "miratholm/panes/option/COptQuotePaneWnd.h"
#include "miratholm/panes/option/OptionProducts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "clientlibs/goxExcelAp/goxExcelAp.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

#include "miratholm/panes/option/OptionPaneShared.h"

using namespace option_pane;

// ---- The spread view --------------------------------------------------------------------------

void COptionPaneWnd::CreateSpreadControls() {
  // Controls are born hidden and without size; the layout places them and shows those the current
  // view needs.
  const RECT none = {0, 0, 0, 0};
  // Two groups of automatic radio buttons: calls or puts, bull or bear.
  const struct {
    CButton* button;
    UINT id;
    UINT caption;
    DWORD group;
  } radios[] = {{&m_rbCall, kIdSpreadCall, 43401, WS_GROUP},
                {&m_rbPut, kIdSpreadPut, 43402, 0},
                {&m_rbBull, kIdSpreadBull, 43409, WS_GROUP},
                {&m_rbBear, kIdSpreadBear, 43410, 0}};
  // WS_GROUP on the first button of each pair keeps the pairs apart. Without it on the bull
  // button, choosing bull or bear would clear the choice of calls or puts.
  for (const auto& r : radios)
    r.button->Create(ResText(r.caption), WS_CHILD | BS_AUTORADIOBUTTON | r.group, none, this, r.id);
  m_cbGap.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, none, this, kIdSpreadGap);
  m_cbGroup.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, none, this, kIdGroupSelector);
  m_cbSpreadMonth.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, none, this, kIdSpreadMonth);
  m_cbProduct.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, none, this, kIdProductSelector);
  m_cbSideCall.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, none, this, kIdSideCall);
  m_cbSidePut.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, none, this, kIdSidePut);
  m_cbLinked.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, none, this, kIdLinkedSelector);
  FillSideCombos();
}

void COptionPaneWnd::ShowSpreadQuoteType() {
  if (!m_rbCall.m_hWnd) return;
  const bool calls = SpreadOnCalls(m_spreadType);
  // Types 1 and 3 are the bull spreads, 2 and 4 the bear ones, the numbering OnSpreadRadio builds.
  const bool bull = m_spreadType == 1 || m_spreadType == 3;
  // All four are set by hand, since setting a check from code does not clear the other button of
  // the group as a click does.
  m_rbCall.SetCheck(calls ? BST_CHECKED : BST_UNCHECKED);
  m_rbPut.SetCheck(calls ? BST_UNCHECKED : BST_CHECKED);
  m_rbBull.SetCheck(bull ? BST_CHECKED : BST_UNCHECKED);
  m_rbBear.SetCheck(bull ? BST_UNCHECKED : BST_CHECKED);
}

void COptionPaneWnd::FillPriceGapSelector() {
  if (!m_cbGap.m_hWnd) return;
  m_cbGap.ResetContent();
  for (int d = 1; d <= kSpreadMaxDistance; ++d) {
    const int item = m_cbGap.AddString(CString(std::to_string(d).c_str()));
    // The distance travels as item data, which OnSpreadGap reads back, so the shown text could
    // change without harm.
    m_cbGap.SetItemData(item, static_cast<DWORD_PTR>(d));
  }
  // The list is unsorted, so distance d stands at index d - 1. m_spreadGap must lie between 1 and
  // kSpreadMaxDistance for an item to be selected.
  m_cbGap.SetCurSel(m_spreadGap - 1);
}

// One handler for the four buttons: it reads the state of both groups and does not need to know
// which was clicked.
void COptionPaneWnd::OnSpreadRadio(UINT) {
  // 1108 with 1106: bull calls; 1108 alone: bull puts; 1106 alone: bear calls; else bear puts.
  const bool calls = m_rbCall.GetCheck() == BST_CHECKED;
  const bool bull = m_rbBull.GetCheck() == BST_CHECKED;
  const int type = bull ? (calls ? 1 : 3) : (calls ? 2 : 4);
  // A click on the button already chosen ends here and costs no rebuild.
  if (type == m_spreadType) return;
  m_spreadType = type;
  if (COptionModeData* md = GetOptionModeData()) md->SetSpreadQuoteType(type);
  RebuildSpreadView();
  RedrawGrids();
}

void COptionPaneWnd::OnSpreadMonth() {
  // The header's choice is the strike selector's too: the same text there, then the month.
  const int sel = m_cbSpreadMonth.GetCurSel();
  // The list's index is used as the month's index below, so the items must stand in the order of
  // m_chain.Months().
  if (sel < 0) return;
  CString text;
  m_cbSpreadMonth.GetLBText(sel, text);
  if (m_cbGroup.GetSafeHwnd()) {
    const int same = m_cbGroup.FindStringExact(-1, text);
    // Selecting from code sends no change notice, so the strike selector's own handler does not
    // run and the month is switched once, below.
    if (same >= 0) m_cbGroup.SetCurSel(same);
  }
  if (sel != m_month) SelectMonth(sel);
  RedrawGrids();
}

void COptionPaneWnd::OnSpreadGap() {
  const int item = m_cbGap.GetCurSel();
  if (item < 0) return;
  const int gap = static_cast<int>(m_cbGap.GetItemData(item));
  // Turns away a choice that changes nothing and a value outside the range the rows can be built
  // for.
  if (gap == m_spreadGap || gap < 1 || gap > kSpreadMaxDistance) return;
  m_spreadGap = gap;
  if (COptionModeData* md = GetOptionModeData()) md->SetPriceGapInfo(CString(std::to_string(gap).c_str()));
  RebuildSpreadView();
  RedrawGrids();
}

// Builds the row list anew from the month, the side and the distance. Outside the spread view it
// just empties the list. Call it after any of the three has changed, as OnSpreadRadio and
// OnSpreadGap do.
void COptionPaneWnd::RebuildSpreadView() {
  m_spreadRows.clear();
  if (!IsSpreadView()) return;
  if (m_month >= 0 && m_month < static_cast<int>(m_chain.Months().size()))
    for (SpreadRowDef& d :
         BuildSpreadRows(m_chain.Months()[static_cast<size_t>(m_month)], SpreadOnCalls(m_spreadType), m_spreadGap))
      m_spreadRows.push_back({std::move(d), {}});
  // The subscription follows the new rows, which computes the rows in view.
  ScrollTo(m_top);
}

// Fills the rows without comparing, so nothing lights up when the user scrolls or switches. With
// inView set it computes the rows on the screen alone: m_top at 5, 10 visible and 12 rows in all
// gives rows 5 to 11.
void COptionPaneWnd::RecalcSpreadRows(bool inView) {
  const int n = static_cast<int>(m_spreadRows.size());
  const int first = inView ? std::max(m_top, 0) : 0;
  const int last = inView ? std::min(first + std::max(m_visibleRows, 1), n) : n;
  for (int r = first; r < last; ++r) CalcSpreadRow(m_spreadRows[static_cast<size_t>(r)], false, 0);
  PushSpreadRows();
}

// Translates a row into the grid's own form. Colours stay scheme indexes and are resolved when the
// cell is painted.
CSpreadRow COptionPaneWnd::SpreadGridRow(size_t r) const {
  const SpreadRow& from = m_spreadRows[r];
  CSpreadRow row;
  row.index = from.def.index;
  for (const std::string* t : {&from.def.lowId, &from.def.highId, &from.def.lowStrike, &from.def.highStrike})
    row.texts.emplace_back(t->c_str());
  for (const SpreadCell& c : from.cells) {
    CSpreadCell cell;
    cell.text = c.text.c_str();
    cell.highlight = c.highlight ? 1 : 0;
    cell.textColor = c.color;
    cell.backColor = c.back;
    // Any background other than the pane's own is marked opaque; the grid's DrawCell fills the box
    // behind a price only for such a cell.
    cell.backMode = c.back != kColBack ? OPAQUE : TRANSPARENT;
    cell.changeTime = c.changeTime;
    row.cells.push_back(cell);
  }
  return row;
}

// The grid paints from its own copy, so a change in m_spreadRows stays unseen until it is pushed
// here or, for single rows and cells, through SetRow and SetCellText. The top row goes along
// because the grid counts from it.
void COptionPaneWnd::PushSpreadRows() {
  if (!m_gridSpread) return;
  std::vector<CSpreadRow> rows;
  rows.reserve(m_spreadRows.size());
  for (size_t r = 0; r < m_spreadRows.size(); ++r) rows.push_back(SpreadGridRow(r));
  m_gridSpread->SetTopRow(std::max(m_top, 0));
  m_gridSpread->SetRows(rows);
  if (m_gridSpread->GetSafeHwnd()) m_gridSpread->Invalidate(TRUE);
}

// Computes a row's cells from its two legs' quotes. With compare set, a cell whose text differs
// from before is highlighted; without it the old highlights are dropped and now is not used.
void COptionPaneWnd::CalcSpreadRow(SpreadRow& row, bool compare, long long now) {
  CStockKey* low = OptionKey(row.def.lowId);
  CStockKey* high = OptionKey(row.def.highId);
  // A leg not held yet keeps the row's cells as they are.
  if (!low || !high) return;
  auto quote = [](CStockKey* key) {
    SpreadLegQuote q;
    CString t;
    key->GetFieldString(SF_BID, t);
    q.bid = t.GetString();
    key->GetFieldString(SF_ASK, t);
    q.ask = t.GetString();
    key->GetFieldString(SF_BIDVOL1, t);
    q.bidSize = t.GetString();
    key->GetFieldString(SF_ASKVOL1, t);
    q.askSize = t.GetString();
    return q;
  };
  const std::array<SpreadCellText, kSpreadColumns> texts = ComputeSpreadTexts(m_spreadType, row.def, quote(low), quote(high));
  // Which leg is bought depends on the spread type. The ask is then checked on the bought leg and
  // the bid on the sold one, the prices at which each could be traded.
  const bool longLow = SpreadLongsLowerStrike(m_spreadType);
  CStockKey* longKey = longLow ? low : high;
  CStockKey* shortKey = longLow ? high : low;
  for (int c = 0; c < kSpreadColumns; ++c) {
    SpreadCell cell;
    cell.text = texts[static_cast<size_t>(c)].text;
    cell.color = texts[static_cast<size_t>(c)].color;
    if (c == kSpreadLongAsk || c == kSpreadShortBid) {
      // A price at its limit shows on the limit's background.
      CStockKey* key = c == kSpreadLongAsk ? longKey : shortKey;
      const long v = key->GetField(c == kSpreadLongAsk ? SF_ASK : SF_BID);
      // The limits are tested on the number, not on the text. A price that is missing or not above
      // zero, or a cell that shows "--", gets no limit colour.
      if (cell.text != "--" && !IsNoValue(v) && v > 0) {
        const long up = key->GetField(SF_UPLIMIT), down = key->GetField(SF_DOWNLIMIT);
        // A missing limit is ruled out first, so that a placeholder value is not taken for a price
        // at its limit.
        if (!IsNoValue(up) && v == up) cell.back = kColLimitUp;
        else if (!IsNoValue(down) && v == down) cell.back = kColLimitDown;
      }
    }
    SpreadCell& old = row.cells[static_cast<size_t>(c)];
    // The shown texts are compared, so a quote that changes without altering what the user reads
    // lights nothing up.
    if (compare && strcasecmp(old.text.c_str(), cell.text.c_str()) != 0) {
      cell.highlight = true;
      cell.changeTime = now + 1;
    } else if (compare) {
      // An unchanged text carries over a highlight still running and its time; otherwise the next
      // update of either leg would put it out early.
      cell.highlight = old.highlight;
      cell.changeTime = old.changeTime;
    }
    old = std::move(cell);
  }
}

// Recomputes the rows that have the symbol as a leg, including those scrolled out of view. The
// search goes on after a match, because one contract may be the lower leg of one row and the
// higher leg of another.
void COptionPaneWnd::OnSpreadSymbolUpdate(const std::string& symbol, long long now) {
  if (!IsSpreadView()) return;
  bool changed = false;
  for (size_t r = 0; r < m_spreadRows.size(); ++r) {
    SpreadRow& row = m_spreadRows[r];
    if (strcasecmp(row.def.lowId.c_str(), symbol.c_str()) != 0 && strcasecmp(row.def.highId.c_str(), symbol.c_str()) != 0)
      continue;
    CalcSpreadRow(row, true, now);
    if (m_gridSpread) m_gridSpread->SetRow(static_cast<int>(r), SpreadGridRow(r));
    changed = true;
  }
  // One repaint after the loop covers however many rows have changed.
  if (changed && m_hWnd) RedrawGrids();
}

void COptionPaneWnd::ExpireSpreadHighlights(long long now) {
  bool changed = false;
  // Rows above m_top are passed over and keep their highlight flag for now.
  for (size_t r = static_cast<size_t>(std::max(m_top, 0)); r < m_spreadRows.size(); ++r)
    for (size_t c = 0; c < m_spreadRows[r].cells.size(); ++c) {
      SpreadCell& cell = m_spreadRows[r].cells[c];
      // A change at now = 100 was stored as 101. At 101 the test reads 102 < 103 and the highlight
      // stays; at 102 it reads 103 < 103 and the highlight goes.
      if (!cell.highlight || now + 1 < cell.changeTime + 2) continue;
      cell.highlight = false;
      changed = true;
      if (m_gridSpread) m_gridSpread->SetCellText(static_cast<int>(r), static_cast<int>(c), SpreadGridRow(r).cells[c]);
    }
  if (changed && m_hWnd) RedrawGrids();
}

void COptionPaneWnd::LayoutSpreadControls() {
  LayoutSelectors();
  // The month or strike is chosen right of the product selector; the spread view has its own.
  if (m_cbGroup.GetSafeHwnd()) {
    if (!IsSpreadView()) {
      COptionModeData* md = GetOptionModeData();
      CFontRef* font = md ? md->GetFont(1) : nullptr;
      if (font && font->GetFont()) m_cbGroup.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetFont()), FALSE);
      // The height given to a drop-down list includes its opened part: one row for the closed box
      // and ten for the list.
      m_cbGroup.MoveWindow(m_tabsLeft, m_rcToolbar.top + m_rowHeight, 120, m_rowHeight * 11, FALSE);
      m_cbGroup.ShowWindow(SW_SHOWNA);
    } else {
      m_cbGroup.ShowWindow(SW_HIDE);
    }
  }
  CWnd* controls[] = {&m_rbCall, &m_rbPut, &m_rbBull, &m_rbBear, &m_cbGap, &m_cbSpreadMonth};
  // The controls are created together, so the first radio button's handle stands for them all.
  // Leaving the view also clears the label's rectangle and m_spreadLeft, so neither keeps a stale
  // place.
  if (!IsSpreadView() || !m_rbCall.m_hWnd) {
    m_rcSpreadLabel = {0, 0, 0, 0};
    m_spreadLeft = 0;
    for (CWnd* w : controls)
      if (w->m_hWnd) w->ShowWindow(SW_HIDE);
    return;
  }
  // The strip's second row, at the right: four radio buttons, the label, the distance.
  const int g = kSpreadUnit, w = 4 * kSpreadUnit;
  const int top = m_rcToolbar.top + m_rowHeight, h = m_rowHeight;
  // The strip's width: four buttons of w + g, the label of w, a gap of 2 and the selector's 50. As
  // w is 4g this comes to 6w + 52; a unit of 12 gives 340. A narrow toolbar starts the strip at
  // its left edge instead.
  int x = std::max(static_cast<int>(m_rcToolbar.right) - (6 * w + 52), static_cast<int>(m_rcToolbar.left));
  m_spreadLeft = x;
  COptionModeData* md = GetOptionModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  for (CButton* b : {&m_rbCall, &m_rbPut, &m_rbBull, &m_rbBear}) {
    b->MoveWindow(x, top, w, h, FALSE);
    if (font && font->GetFont()) b->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetFont()), FALSE);
    b->ShowWindow(SW_SHOWNA);
    b->Invalidate(FALSE);
    x += w + g;
  }
  m_rcSpreadLabel = {x, top, x + w, top + h};
  // Sizes the opened list for ten items: a font height of 14 and a row of 20 give 20 + 10 * 16 =
  // 180.
  const int itemHeight = (font ? font->GetHeight() : 12) + 2;
  if (font && font->GetFont()) m_cbGap.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetFont()), FALSE);
  m_cbGap.MoveWindow(m_rcSpreadLabel.right + 2, top, 50, h + 10 * itemHeight, FALSE);
  m_cbGap.ShowWindow(SW_SHOWNA);
  m_cbGap.Invalidate(FALSE);
  // The month selector stands in the grid header's middle group, which places it.
  if (m_cbSpreadMonth.m_hWnd) {
    CFontRef* digits = md ? md->GetFont(1) : nullptr;
    if (digits && digits->GetFont()) m_cbSpreadMonth.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(digits->GetFont()), FALSE);
    m_cbSpreadMonth.ShowWindow(SW_SHOWNA);
    m_cbSpreadMonth.Invalidate(FALSE);
  }
}

// Answers for every child control that asks, not just the radio buttons, since neither wnd nor
// kind is tested.
HBRUSH COptionPaneWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!scheme || !dc) return CPaneWnd::OnCtlColor(dc, wnd, kind);
  // The radio buttons sit on the pane's own background, in its text colour.
  const COLORREF back = scheme->GetColor(kColBack);
  // Windows paints with the brush after this method has returned, so it must be a member and not a
  // local. It is made again only when the scheme's background has changed.
  if (!m_ctlBrush.m_hObject || m_ctlBrushColor != back) {
    m_ctlBrush.DeleteObject();
    m_ctlBrush.CreateSolidBrush(back);
    m_ctlBrushColor = back;
  }
  dc->SetTextColor(scheme->GetColor(kColText));
  dc->SetBkColor(back);
  return static_cast<HBRUSH>(m_ctlBrush.m_hObject);
}


// ---- The spread grid ---------------------------------------------------------------------------

void COptionPaneWnd::UpdateSpreadGrid() {
  if (!m_hWnd) return;
  if (!IsSpreadView()) {
    // The window is destroyed while its object is still whole; the object goes after it.
    if (m_gridSpread && m_gridSpread->GetSafeHwnd()) m_gridSpread->DestroyWindow();
    m_gridSpread.reset();
    return;
  }
  if (!m_gridSpread) {
    // The grid stays in a local until its window exists. If Create fails, m_gridSpread remains
    // null and the next call tries again.
    auto grid = std::make_unique<CSpreadQuoteGridWnd>();
    if (!grid->Create(this, RECT{0, 0, 0, 0}, CSpreadQuoteGridWnd::kId)) return;
    // The month selector stands over the grid's header: the grid paints around it.
    grid->ModifyStyle(0, WS_CLIPSIBLINGS);
    grid->InitGridLayout();
    // Two levels: the group titles above, the columns' own captions below.
    grid->SetHeaderRows(2);
    grid->SetColumnDirection(1);
    // The member must be set before the next two calls, which both return at once while
    // m_gridSpread is null.
    m_gridSpread = std::move(grid);
    SetupSpreadColumns();
    PushSpreadRows();
  }
}

void COptionPaneWnd::SetupSpreadColumns() {
  COptionModeData* md = GetOptionModeData();
  if (!m_gridSpread || !md) return;
  CClientDC dc(this);
  CFontRef* text = md->GetFont(0);
  // Titles are measured in the font the grid's header is drawn with; a change of that font needs
  // this set-up again.
  CFontSelector fs(&dc, text ? text->GetFont() : nullptr);
  const int u = std::max(static_cast<int>(dc.GetTextExtent(Acp("國")).cx), 1);
  CStringArray titles;
  CUIntArray computed;
  std::vector<CSpreadHeaderDef> defs;
  for (int c = 0; c < kSpreadColumns; ++c) {
    const SpreadColumnDef& def = kSpreadColumnDefs[c];
    const CString title = ResText(def.title);
    titles.Add(title);
    // The wider of the title plus 0.8 of a character and the column's own number of characters.
    // With u = 16, a title of 48 asks for 60 and a column of 5 units for 80, so 80 is taken.
    computed.Add(static_cast<UINT>(std::max(static_cast<int>(dc.GetTextExtent(title).cx + 0.8 * u), def.units * u)));
    CSpreadHeaderDef d;
    // The title's id is kept beside its text, since OrderRowAt knows its column by that id.
    d.titleId = static_cast<int>(def.title);
    d.level = 1;
    d.columns = {c};
    defs.push_back(d);
  }
  // Widths the user kept for every column win over the measured ones.
  const CUIntArray& stored = md->GetSpreadQuoteGridColWidth();
  // A stored list of another length belongs to a different set of columns and is passed over, as
  // it is while automatic widths are on.
  const bool useStored = !m_autoWidth && stored.GetSize() == kSpreadColumns;
  m_gridSpread->SetAutoColumnWidth(useStored ? 0 : 1);
  m_gridSpread->SetColumnDefs(defs);
  // The buying leg, the month (its selector), the selling leg over the bottom level's captions.
  CSpreadHeaderDef buy, month, sell;
  buy.titleId = 43417;
  buy.columns = {kSpreadLongAsk, kSpreadLongAskSize};
  // Kind 2 is a group that carries a window instead of a title: DrawHeader gives it no caption,
  // and LayoutHeaderGroups moves the window over it.
  month.kind = 2;
  month.child = &m_cbSpreadMonth;
  month.columns = {kSpreadLongStrike, kSpreadShortStrike};
  month.minWidth = static_cast<int>(computed[kSpreadLongStrike] + computed[kSpreadShortStrike]) - 2;
  if (m_cbSpreadMonth.GetSafeHwnd()) {
    CRect rc;
    m_cbSpreadMonth.GetClientRect(&rc);
    // This height feeds the grid's LevelHeight, so the header grows until the selector fits in it.
    month.height = rc.Height();
  }
  sell.titleId = 43421;
  sell.columns = {kSpreadShortBid, kSpreadShortBidSize};
  m_gridSpread->SetHeaderGroups({buy, month, sell});
  m_gridSpread->SetColumns(titles, computed, useStored ? stored : computed);
  m_gridSpread->SetFitMode(1);
  m_gridSpread->ScrollToColumn(0);
  SaveColumnWidths();
}
