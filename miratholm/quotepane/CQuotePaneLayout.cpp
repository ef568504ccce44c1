/*
 * Works out how the quote pane divides its client area between the title band, one or more grids
 * showing consecutive slices of a single list, and a strip of scroll controls at the right edge.
 * The first visible row lives in the mode settings, and grid top rows, scroll bar and cursor grid
 * are derived from it. Sizes flow from OnSize through Layout to the grids. Scrolling by wheel, bar
 * or cycle timer flows through OnVScroll to ScrollTo, which stores the new start before refreshing
 * whatever reads it. Most measurements use m_cxClient and m_cyClient, so those must be current
 * before Layout runs.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/QuoteColumnFit.h"
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/quotepane/QuotePaneParts.h"

using namespace quote_pane;

namespace {

// Width of each combo in the title band; with both showing, the second starts at 156, after a gap
// of 6.
constexpr int kComboWidth = 150;
// Width of the right-hand strip and side of its square buttons. ColumnsOverflow gives the same 16
// pixels back as a literal, so the two have to change together.
constexpr int kScrollWidth = 16;

}  // namespace

// ---- Geometry ------------------------------------------------------------------------------

int CQuotePaneWnd::GetScreenStart() {
  CQuoteModeData* settings = GetQuoteModeData();
  return settings ? settings->GetScreenStart() : 0;
}

// Data rows one grid can show. A negative height means the current client height less the title
// band; Layout passes its own height while it is still arranging. The area is shared by the grid
// rows and each loses 2 pixels: 620 over 2 rows leaves 308 per grid. A result of 0 means there is
// nothing to measure yet, which Layout and the relayout timer take as the cue to try again.
int CQuotePaneWnd::GetLines(int gridAreaHeight) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (m_grids.empty() || !settings) return 0;
  if (gridAreaHeight < 0) gridAreaHeight = m_cyClient - GetTitleBandHeight();
  const int rows = std::max(1, settings->GetRow());
  if (gridAreaHeight / rows - 2 <= 0) return 0;
  return m_grids[0]->GetVisibleRowCount(gridAreaHeight / rows - 2);
}

// A fresh snapshot on each call, so it goes stale once grids, rows or sizes change. The grid count
// is kept at 1 or more even while no grid exists.
CScreenGeometry CQuotePaneWnd::Geometry(int gridAreaHeight) {
  CScreenGeometry geo;
  geo.nLines = GetLines(gridAreaHeight);
  geo.nGrids = std::max(1, static_cast<int>(m_grids.size()));
  geo.nRowCount = GetShownRowCount();
  return geo;
}

int CQuotePaneWnd::GetRowsPerScreen() { return Geometry().RowsPerScreen(); }

// An index, not a count: it is 0 for an empty list as well as for a list of one row.
int CQuotePaneWnd::GetLastRow() const { return std::max(GetShownRowCount() - 1, 0); }

int CQuotePaneWnd::GetTitleBandHeight() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitleFont) return 0;
  // The closed field's rectangle, kept while the list is dropped down (the window then covers
  // the list as well), and never lower than the field's item height. Its height counts before
  // the layout has given it a width, so that the band is as high from the first layout on.
  if (m_cbGroup.m_hWnd && !m_cbGroup.GetDroppedState()) m_cbGroup.GetComboRect(m_rcListCombo);
  // The combo's rectangle is refreshed before the checks that return 0 for a hidden band, so
  // m_rcListCombo stays current even while no band is shown.
  int h = std::max(m_rcListCombo.Height(), 0);
  if (m_cbGroup.m_hWnd) h = std::max(h, m_cbGroup.GetItemHeight(-1));
  if (!settings->GetShowTitle()) return 0;
  CListID* id = settings->GetListID(FALSE);
  if (id && id->GetType() == LISTID_BASEATTR) return 0;
  return std::max(m_pTitleFont->GetHeight() + 4, h);
}

// Gives each grid its slice of the screen: with 20 lines and a start of 40, three grids begin at
// rows 40, 60 and 80. The start is read from the settings, so it has to be stored there first. A
// grid already at its row is left alone.
void CQuotePaneWnd::SetGridTopRows() {
  const int lines = GetLines();
  const int start = GetScreenStart();
  for (int g = 0; g < static_cast<int>(m_grids.size()); ++g) {
    CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
    if (grid->GetFirstRow() != start + g * lines) grid->SetFirstRow(start + g * lines);
  }
  ShowCursorInGrids();
}

void CQuotePaneWnd::UpdateScrollBar() {
  if (!m_scrollBar.m_hWnd) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  si.nMin = 0;
  // The range counts rows and the page is a whole screen of all grids, so Windows stops the thumb
  // at nMax - nPage + 1: 100 rows at 40 a screen end at position 60.
  si.nMax = GetLastRow();
  si.nPage = static_cast<UINT>(std::max(GetRowsPerScreen(), 0));
  si.nPos = GetScreenStart();
  m_scrollBar.SetScrollInfo(&si, TRUE);
}

void CQuotePaneWnd::ScrollTo(int start) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  CScreenGeometry geo = Geometry();
  // Clamping comes before the comparison, so a request past the end while already at the end does
  // not count as a move and causes no new subscription. The grids are repainted either way.
  start = geo.ClampStart(start);
  const bool moved = start != settings->GetScreenStart();
  settings->SetScreenStart(start);
  SetGridTopRows();
  UpdateScrollBar();
  if (moved) SubscribeVisibleRows(start, FALSE);
  RepaintGrids(FALSE);
}

// Rebuilds the whole arrangement from top to bottom; the order matters, as the band height fixes
// the grid area, the area fixes the line count, and that decides which controls take width from
// the grids. The full flag also renews the subscription for the visible rows; callers that only
// changed column widths pass FALSE.
void CQuotePaneWnd::Layout(int cx, int cy, BOOL full) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || cx <= 0 || cy <= 0) return;
  const int band = GetTitleBandHeight();
  CListID* id = settings->GetListID(FALSE);
  const bool showCombos = settings->GetShowTitle() && !(id && id->GetType() == LISTID_BASEATTR);
  if (m_cbGroup.m_hWnd) {
    const bool groups = m_cbGroupType.GetCount() > 0 && settings->GetSelectedGroup()->GetSize() > 0;
    if (groups) {
      // A drop-down combo's window height includes its opened list, hence seven bands high
      // although only the closed field shows in the band.
      m_cbGroupType.MoveWindow(0, 0, kComboWidth, 7 * band, FALSE);
      m_cbGroup.MoveWindow(kComboWidth + 6, 0, kComboWidth, 7 * band, FALSE);
    } else {
      m_cbGroupType.MoveWindow(0, 0, 0, 0, FALSE);
      m_cbGroup.MoveWindow(0, 0, kComboWidth, 7 * band, FALSE);
    }
    m_cbGroupType.ShowWindow(showCombos && groups ? SW_SHOW : SW_HIDE);
    m_cbGroup.ShowWindow(showCombos ? SW_SHOW : SW_HIDE);
    // The band under the combos is painted afresh; a combo that neither moved nor changed its
    // showing gets no paint of its own and would show as a blank strip.
    if (showCombos) m_cbGroup.Invalidate(FALSE);
    if (showCombos && groups) m_cbGroupType.Invalidate(FALSE);
  }
  // The links at the right of the band.
  m_rcEditListLink.SetRectEmpty();
  // Both links stay empty when there is no band or font. Otherwise they are laid out from the
  // right edge inwards: at a width of 800 with texts of 60 and 50 pixels, the title link spans 734
  // to 794 and the list link 678 to 728.
  m_rcEditTitleLink.SetRectEmpty();
  if (m_pTextFont && band > 0) {
    CClientDC dc(this);
    const CString title = LoadText(IDS_QUOTE_EDIT_TITLE), list = LoadText(IDS_QUOTE_EDIT_LIST);
    const int wt = m_pTextFont->CalcTextSizeCached(&dc, title).cx;
    const int wl = m_pTextFont->CalcTextSizeCached(&dc, list).cx;
    m_rcEditTitleLink.SetRect(cx - 6 - wt, 0, cx - 6, band);
    m_rcEditListLink.SetRect(m_rcEditTitleLink.left - 6 - wl, 0, m_rcEditTitleLink.left - 6, band);
  }
  RECT band_rc{0, 0, cx, band};
  InvalidateRect(&band_rc, FALSE);

  const int areaTop = band;
  int areaHeight = cy - band;
  int areaWidth = cx;
  if (m_pTitle) {
    CScreenGeometry geo = Geometry(areaHeight);
    // A pane made while its main frame is being made has no lines yet: it tries again shortly
    // (a few times: a pane outside any frame never gets lines).
    if (geo.nLines == 0 && !m_grids.empty() && m_nRelayoutTries < 20 && !m_bRelayoutPosted) {
      // The flag keeps a second relayout message from being posted while one is pending. The count
      // of tries is shared with the relayout timer, so both together stay within 20.
      m_bRelayoutPosted = true;
      ++m_nRelayoutTries;
      PostMessage(WM_QUOTE_RELAYOUT);
    }
    if (geo.nLines > 0 && !geo.RowsOverflow()) settings->SetScreenStart(0);
    settings->SetScreenStart(geo.ClampStart(settings->GetScreenStart()));
    // Depends on the start row just clamped, so it cannot move above that step.
    m_nCurGrid = geo.CursorGrid(settings->GetScreenStart(), m_nCurRow);
    // The column buttons at the top of the right edge, half a header each.
    const bool columns = ColumnsOverflow(cx);
    // Stays 0 without column buttons, which lets the scroll bar begin at the very top of the grid
    // area.
    const int header = columns && !m_grids.empty() ? m_grids[0]->GetHeaderHeight() : 0;
    if (columns) {
      m_btnColLeft.MoveWindow(cx - kScrollWidth, areaTop, kScrollWidth, header / 2, FALSE);
      m_btnColRight.MoveWindow(cx - kScrollWidth, areaTop + header / 2, kScrollWidth, header / 2, FALSE);
    }
    m_btnColLeft.ShowWindow(columns ? SW_SHOW : SW_HIDE);
    m_btnColRight.ShowWindow(columns ? SW_SHOW : SW_HIDE);
    const bool partial = WantsPartialSortButton();
    if (geo.RowsOverflow()) {
      areaWidth -= kScrollWidth;
      // From top to bottom: column buttons, scroll bar, partial sort button, cycle button. With an
      // area of 400, a header of 20 and all of them showing, the bar gets 348 pixels, the partial
      // sort button sits at 368 and the cycle button at 384. When nothing is left for the bar, it
      // and both buttons below it are hidden.
      const int scrollHeight = areaHeight - header - kScrollWidth - (partial ? kScrollWidth : 0);
      m_scrollBar.MoveWindow(areaWidth, areaTop + header, kScrollWidth, std::max(scrollHeight, 0), FALSE);
      m_btnCycle.MoveWindow(areaWidth, areaTop + areaHeight - kScrollWidth, kScrollWidth, kScrollWidth, FALSE);
      if (partial)
        m_btnPartialSort.MoveWindow(areaWidth, areaTop + areaHeight - 2 * kScrollWidth, kScrollWidth, kScrollWidth, FALSE);
      const bool shown = scrollHeight > 0;
      m_scrollBar.ShowWindow(shown ? SW_SHOW : SW_HIDE);
      m_btnCycle.ShowWindow(shown ? SW_SHOW : SW_HIDE);
      m_btnPartialSort.ShowWindow(shown && partial ? SW_SHOW : SW_HIDE);
      UpdateScrollBar();
    } else {
      m_scrollBar.ShowWindow(SW_HIDE);
      m_btnCycle.ShowWindow(SW_HIDE);
      // Even with all rows fitting, the strip is kept free if any button still needs it; the
      // partial sort button then moves up to just below the column buttons.
      if (columns || partial) areaWidth -= kScrollWidth;
      if (partial) m_btnPartialSort.MoveWindow(cx - kScrollWidth, areaTop + header, kScrollWidth, kScrollWidth, FALSE);
      m_btnPartialSort.ShowWindow(partial ? SW_SHOW : SW_HIDE);
    }
  }
  if (full) SubscribeVisibleRows(GetScreenStart(), FALSE);
  if (settings->GetSortColumn() >= 0) IsFieldShown(settings->GetSortColumn(), TRUE);

  // Without widths the columns fit what they show, and keep fitting as values arrive.
  CUIntArray* widths = settings->GetColumnWidths();
  // A zero in the first or last entry counts as no widths at all, the same as an empty array.
  const bool noWidths = !widths || widths->GetSize() == 0 || widths->GetAt(0) == 0 ||
                        widths->GetAt(widths->GetSize() - 1) == 0;
  if (noWidths) {
    settings->SetAutoWidthPending(1);
    // Setting the timer again under the same id restarts it rather than adding another, so
    // repeated layouts are harmless.
    SetTimer(kQuoteFitTimer, 3000, nullptr);
  }
  PlaceQuoteGrids(m_grids, QuoteGridShapeOf(settings), areaWidth, areaHeight, areaTop);
  for (CQuoteGridWnd* grid : m_grids) grid->ShowWindow(SW_SHOW);
  // Fitting follows the placing of the grids, and the top rows come last, from the start row
  // settled above.
  if (noWidths) FitColumns(true);
  SetGridTopRows();
}

bool CQuotePaneWnd::ColumnsOverflow(int width) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle) return false;
  // Room for one grid's columns: its share of the width less 18, or less 2 when no scroll bar is
  // needed. At 820 pixels with two grids side by side that is 392 or 408, so columns totalling 400
  // overflow only in the first case. A total equal to the room still fits.
  int room = width / std::max(1, settings->GetColumn()) - 18;
  if (!Geometry().RowsOverflow()) room += 16;
  CUIntArray* widths = settings->GetColumnWidths();
  int sum = 0;
  for (int i = 0; widths && i < widths->GetSize(); ++i)
    if ((sum += static_cast<int>(widths->GetAt(i))) > room) return true;
  return false;
}

// Judges by the first grid alone and reads its actual client width and scroll position, so it has
// to run after Layout has placed the grids. Both buttons end up disabled when there are too few
// fields to scroll.
void CQuotePaneWnd::EnableColumnButtons() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle || m_grids.empty()) return;
  CQuoteGridWnd* grid = m_grids[0];
  CUIntArray* widths = settings->GetColumnWidths();
  const int entries = widths ? static_cast<int>(widths->GetSize()) : 0;
  // Titles can have more columns than stored widths; a missing width counts as 0 instead of
  // reading past the array.
  auto width = [&](int c) { return c >= 0 && c < entries ? static_cast<int>(widths->GetAt(c)) : 0; };
  const int fields = m_pTitle->GetCount();
  const int home = GetDefaultFirstCol();
  BOOL back = FALSE, forward = FALSE;
  if (fields != home && fields > m_nFixedCols + (m_bShowMessageField ? 0 : 1)) {
    const int first = grid->GetFirstColumn();
    CRect client;
    grid->GetClientRect(&client);
    const int room = client.Width();
    int before = 0;  // the columns before the default first scrolled one
    for (int c = 0; c < home; ++c) before += width(c);
    RECT rc{};
    grid->GetColumnRect(first, &rc);
    // Reach is where the last column would end at the present scroll position. If the first
    // scrolled column ends at 180 and later ones are 120, 120 and 100 wide, it is 520, so a grid
    // 500 wide can still go forward.
    int reach = rc.right;
    const int last = fields + (m_bShowMessageField ? 1 : 0);
    for (int c = first + 1; c < last; ++c) {
      if (c >= entries) {
        // A message column without a width yet is as wide as its header's text.
        if (m_bShowMessageField) {
          CClientDC dc(this);
          QuoteFitContext context;
          context.settings = settings;
          context.dc = &dc;
          context.textFont = m_pTextFont;
          context.digitFont = m_pDigitFont;
          reach += CQuoteColumnFit(context).GetMessageTextWidth(kMessageFieldId, LoadText(42058));
        }
        break;
      }
      reach += width(c);
    }
    forward = room < reach;
    // Back from a later column always; at the first scrollable one only while it is scrolled
    // part way and fits whole beside the columns before it.
    back = first != grid->GetFixedColumns() || (rc.right - width(first) < before && width(first) + before < room);
  }
  m_btnColLeft.EnableWindow(back);
  m_btnColRight.EnableWindow(forward);
}

// Layout reserves space by this answer, so a change in the list type, the subtitles or the group
// row count shows only after the next layout.
bool CQuotePaneWnd::WantsPartialSortButton() {
  const int type = CurrentListID().GetType();
  return m_bShowSubTitle && (type == LISTID_DEFAULT || type == LISTID_USER) && m_nGroupRowCount > 0;
}

void CQuotePaneWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item) {
  if (!item) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  CRect rc(item->rcItem);
  // The column buttons show their arrows from the arrow strip.
  if ((static_cast<UINT>(nIDCtl) & 0xFFFF) == IDC_QUOTE_COLUMN_BACK || (static_cast<UINT>(nIDCtl) & 0xFFFF) == IDC_QUOTE_COLUMN_FORWARD) {
    CQuoteArrowButton& button = (static_cast<UINT>(nIDCtl) & 0xFFFF) == IDC_QUOTE_COLUMN_BACK ? m_btnColLeft : m_btnColRight;
    button.Draw(dc, rc, m_pColorScheme);
    return;
  }
  // The two-state buttons draw themselves.
  CPaneWnd::OnDrawItem(nIDCtl, item);
}

void CQuotePaneWnd::OnSize(UINT nType, int cx, int cy) {
  CPaneWnd::OnSize(nType, cx, cy);
  // A pane on a desktop in the background is laid out when its desktop comes forward.
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !GetCommonHost()->IsInActiveChildFrame(this)) return;
  // Stored before Layout, because the default line count is taken from m_cyClient. A background
  // pane returns above and keeps its old size.
  m_cxClient = cx;
  m_cyClient = cy;
  if (IsReady()) Layout(cx, cy, TRUE);
  if (m_pTitle) EnableColumnButtons();
}

// The common path for the scroll bar, the mouse wheel and the cycle timer. It moves the screen,
// not the cursor row; the previous row is set equal to the current one first, so no cursor move is
// left recorded.
void CQuotePaneWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  m_nPrevRow = m_nCurRow;
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList) return;
  int code = -1;
  switch (nSBCode) {
    case SB_LINEUP: code = kLineUp; break;
    case SB_LINEDOWN: code = kLineDown; break;
    case SB_PAGEUP: code = kPageUp; break;
    case SB_PAGEDOWN: code = kPageDown; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: code = kThumbPosition; break;
    default: return;
  }
  const int start =
      ScrollTarget(Geometry(), settings->GetScreenStart(), code, static_cast<int>(nPos), settings->GetCycleMode() != 0);
  // A target outside the list is dropped, and the cursor notification still follows.
  if (start >= 0 && start <= GetLastRow()) ScrollTo(start);
  OnCursorMoved(FALSE);
}

BOOL CQuotePaneWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
  // Only whole wheel notches count, and one message turns one page whatever its size: 120 and 240
  // both page up once, while 60 returns FALSE.
  if (!Geometry().RowsOverflow() || zDelta == 0 || zDelta % WHEEL_DELTA != 0) return FALSE;
  SendMessage(WM_VSCROLL, zDelta < 0 ? SB_PAGEDOWN : SB_PAGEUP, reinterpret_cast<LPARAM>(m_scrollBar.m_hWnd));
  return TRUE;
}
