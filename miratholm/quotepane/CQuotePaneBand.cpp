/*
 * Fills, draws and handles the mouse for the band above the pane's grids: the list combo box, the
 * list's name and two text links. The link rectangles and hover flags are shared state: mouse
 * moves set the flags and invalidate the rectangles, Draw underlines the hovered link, and the
 * cursor and click handlers read the same fields. Draw also empties the edit-list rectangle when
 * the loaded list is not a user list, which switches that link off for the mouse as well. A colour
 * change fetches the scheme again and then repaints the controls that depend on it.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>
#include <initializer_list>


#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/CModeData.h"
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

// ---- Title band ----------------------------------------------------------------------------

void CQuotePaneWnd::FillListCombo() {
  CQuoteModeData* settings = GetQuoteModeData();
  CStockMgr* mgr = StockMgr();
  // If something is missing, the combo box keeps its old entries and its enabled state.
  if (!settings || !mgr || !m_cbGroup.m_hWnd) return;
  CGoxSymbolListMgr* lists = mgr->GetSymbolListMgr();
  CListID* id = settings->GetListID(FALSE);
  if (!lists || !id) return;
  m_cbGroup.ResetContent();
  // m_listComboIDs runs parallel to the combo box: one ID is pushed for each AddString, so both
  // are emptied together. Position i in one matches item i in the other only as long as the box
  // appends its strings and does not sort them.
  m_listComboIDs.clear();
  const int type = id->GetType();
  if (type == LISTID_USER || type == LISTID_ACCOUNT || type == LISTID_DEFAULT) {
    // Account lists are asked for as type 6; user and default lists share type 1.
    const int listType = type == LISTID_ACCOUNT ? 6 : 1;
    for (int i = 0; i < lists->GetGoxSymbolListCount(listType); ++i) {
      GoxSymbolListInfo info{};
      // A failed read ends the loop but keeps the entries added so far, names and IDs still in
      // step.
      if (!lists->GetGoxSymbolListInfo(i, &info, listType)) break;
      const int item = m_cbGroup.AddString(info.szName);
      m_listComboIDs.push_back(info.szID);
      if (id->GetID() == info.szID) m_cbGroup.SetCurSel(item);
    }
  } else if (type == LISTID_GROUP || type == LISTID_SPECIAL) {
    // The ID has the form "set,code": "A,7" gives set "A", whose groups fill the box, and code
    // "7", the group to select. Without a comma the whole text is the set and the code is empty.
    const CString text = id->GetID();
    const int comma = text.Find(',');
    const CString set = comma >= 0 ? text.Left(comma) : text, code = comma >= 0 ? text.Mid(comma + 1) : CString();
    const int kind = type == LISTID_GROUP ? 1 : 3;
    int handle = 0;
    if (lists->GetGroupHandle(kind, set, &handle, 0)) {
      for (int i = 0; i < lists->GetGroupCount(kind, handle); ++i) {
        HalpGroupInfo info{};
        if (!lists->GetGroupInfo(kind, handle, i, &info)) break;
        const int item = m_cbGroup.AddString(info.szName);
        m_listComboIDs.push_back(info.szID);
        if (code == info.szID) m_cbGroup.SetCurSel(item);
      }
    }
  }
  // When no entry matched the settings' ID, the first one is shown. This changes only the
  // selection in the box; the settings keep their ID.
  if (m_cbGroup.GetCount() > 0 && m_cbGroup.GetCurSel() < 0) m_cbGroup.SetCurSel(0);
  // The closed field names the entry now selected, not a choice made before the refill.
  m_cbGroup.SetCurSelString(nullptr);
  // The drop-down shows every name whole, however narrow the box is.
  int widest = 150;
  {
    CClientDC dc(this);
    for (int i = 0; i < m_cbGroup.GetCount(); ++i) {
      CString text;
      m_cbGroup.GetLBText(i, text);
      widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
  }
  m_cbGroup.SetDroppedWidth(static_cast<UINT>(widest));
  m_cbGroup.EnableWindow(!settings->GetLockSymbol());
}

// Puts the list's name before the base title, so a list "Tech" in a pane titled "Quotes" gives
// "Tech Quotes". A list without a name leaves the base title alone.
CString CQuotePaneWnd::GetTitle(BOOL activeTab) {
  CString title = CPaneWnd::GetTitle(activeTab);
  CQuoteModeData* settings = GetQuoteModeData();
  CListID* id = settings ? settings->GetListID(FALSE) : nullptr;
  if (id && !id->GetName().IsEmpty()) title = id->GetName() + " " + title;
  return title;
}

// Paints from back to front: the background over the whole client area, the grid separators, then
// the band's text. The separators come before the early returns because they are needed even when
// the title is hidden.
void CQuotePaneWnd::Draw(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  const COLORREF back = m_pColorScheme ? m_pColorScheme->GetColor(kBandBack) : RGB(0, 0, 0);
  const COLORREF text = m_pColorScheme ? m_pColorScheme->GetColor(kBandText) : RGB(255, 255, 255);
  dc->FillSolidRect(&rc, back);
  CQuoteModeData* settings = GetQuoteModeData();
  DrawGridSeparators(dc);
  if (!settings || !settings->GetShowTitle() || !m_pTextFont) return;
  CListID* id = settings->GetListID(FALSE);
  if (id && id->GetType() == LISTID_BASEATTR) return;
  CFont* font = m_pTextFont->GetFont();
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(text);
  CListID loaded;
  // The link depends on the list actually loaded, which is asked for separately from the ID in the
  // settings.
  if (m_pStockList) m_pStockList->GetListID(loaded);
  // Only the user's own lists have the edit-list link.
  if (loaded.GetType() != LISTID_USER) m_rcEditListLink.SetRectEmpty();
  // A link under the list combo box is not drawn; the frame's second full-screen mode shows none.
  CRect combo(0, 0, 0, 0);
  if (m_cbGroup.m_hWnd && m_cbGroup.IsWindowVisible()) {
    m_cbGroup.GetWindowRect(&combo);
    ScreenToClient(&combo);
  }
  const bool links = !IsFrameInFullScreenMode2(this);
  // True for a link that has a rectangle and does not touch the combo box.
  auto clear = [&combo](const CRect& link) {
    CRect overlap;
    return !link.IsRectEmpty() && !overlap.IntersectRect(&link, &combo);
  };
  if (links && m_pStockList && loaded.GetType() == LISTID_USER && clear(m_rcEditListLink)) {
    CRect r = m_rcEditListLink;
    dc->DrawText(LoadText(IDS_QUOTE_EDIT_LIST), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (m_bEditListHover) dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, text);
    dc->FillSolidRect(r.right + 2, r.top + 1, 1, r.Height() - 2, text);
  }
  if (links && clear(m_rcEditTitleLink)) {
    CRect r = m_rcEditTitleLink;
    dc->DrawText(LoadText(IDS_QUOTE_EDIT_TITLE), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (m_bEditTitleHover) dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, text);
  }
  // The list's name between the combo box and the links.
  const int band = GetTitleBandHeight();
  // The name gets the space from 6 pixels right of the combo box to the leftmost link. With the
  // box ending at 200 and the edit-list link starting at 400, that is 206 to 400. Without an
  // edit-list link it runs on to the edit-title link, and if no width is left nothing is drawn.
  CRect name(combo.right + 6, 0, m_rcEditListLink.IsRectEmpty() ? m_rcEditTitleLink.left : m_rcEditListLink.left,
             band);
  // A special list is titled by its basket's own name; the combo box names every other list.
  CString listName;
  if (auto* special = dynamic_cast<CSpecialList*>(m_pStockList)) listName = special->GetBasketName();
  if (!listName.IsEmpty() && name.right > name.left) {
    CFont* titleFont = m_pTitleFont ? m_pTitleFont->GetFont() : nullptr;
    // The name is the last text drawn, so the text font need not be selected again before the
    // original font is restored.
    if (titleFont) dc->SelectObject(titleFont);
    dc->DrawText(listName, &name, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  if (old) dc->SelectObject(old);
}

void CQuotePaneWnd::DrawGridSeparators(CDC* dc) {
  // Grids that draw no lines of their own are told apart by a line in the gap below and right
  // of each, but for the last matrix row and column.
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pColorScheme || GetSysParam().GetGridLineType() != 0) return;
  const COLORREF line = m_pColorScheme->GetColor(IsFrameInFullScreenMode2(this) ? 2 : 0);
  const QuoteGridShape shape = QuoteGridShapeOf(settings);
  for (int r = 0; r < shape.rows; ++r)
    for (int c = 0; c < shape.columns; ++c) {
      const int i = shape.IndexOf(r, c);
      // A matrix cell may have no grid, or one whose window does not exist yet; such cells get no
      // lines.
      if (i < 0 || i >= static_cast<int>(m_grids.size()) || !m_grids[static_cast<size_t>(i)]->m_hWnd) continue;
      CRect grid;
      m_grids[static_cast<size_t>(i)]->GetWindowRect(&grid);
      ScreenToClient(&grid);
      // A rectangle's bottom and right lie just outside it, so the lines fall in the gap and not
      // on the grid. In a 2 x 2 matrix the top left grid gets both lines, the top right only the
      // lower one, the bottom left only the right one and the bottom right none.
      if (r < shape.rows - 1) dc->FillSolidRect(grid.left, grid.bottom, grid.Width(), 1, line);
      if (c < shape.columns - 1) dc->FillSolidRect(grid.right, grid.top, 1, grid.Height(), line);
    }
}

void CQuotePaneWnd::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows reports a leave only once per request, so tracking is asked for again on each move.
  // Without it OnMouseLeave would not run and a link could stay underlined.
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&track);
  const bool list = m_rcEditListLink.PtInRect(point) != FALSE, title = m_rcEditTitleLink.PtInRect(point) != FALSE;
  // Only a link whose hover state changes is invalidated, which avoids a repaint on every move.
  // InvalidateRect merely queues the paint, so Draw sees the flags set below.
  if (list != m_bEditListHover) InvalidateRect(&m_rcEditListLink, FALSE);
  if (title != m_bEditTitleHover) InvalidateRect(&m_rcEditTitleLink, FALSE);
  m_bEditListHover = list;
  m_bEditTitleHover = title;
  CPaneWnd::OnMouseMove(nFlags, point);
}

BOOL CQuotePaneWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  HCURSOR cursor = nullptr;
  CPageViewWnd* view = GetPageViewWnd();
  // While the page view supplies a cursor of its own, the links leave the cursor to the base
  // class.
  if (view && view->GetSettingCursor(&cursor)) return CPaneWnd::OnSetCursor(pWnd, nHitTest, message);
  // Over a title-band link: the scheme's link cursor (the system hand where it has none).
  if (GetQuoteModeData() && !IsFrameInFullScreenMode2(this) && (m_bEditListHover || m_bEditTitleHover) &&
      m_pColorScheme) {
    const UINT id = static_cast<UINT>(m_pColorScheme->GetStyleCursorId());
    cursor = ::LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
    if (!cursor) cursor = ::LoadCursorA(nullptr, IDC_HAND);
    if (cursor) {
      ::SetCursor(cursor);
      // TRUE ends the processing of the message, so the default handling does not replace the link
      // cursor.
      return TRUE;
    }
  }
  return CPaneWnd::OnSetCursor(pWnd, nHitTest, message);
}

// Clears both hover flags and queues both links for repainting, so that neither keeps its
// underline once the mouse is outside the pane.
LRESULT CQuotePaneWnd::OnMouseLeave(WPARAM, LPARAM) {
  m_bEditListHover = m_bEditTitleHover = false;
  InvalidateRect(&m_rcEditListLink, FALSE);
  InvalidateRect(&m_rcEditTitleLink, FALSE);
  return 0;
}

// The scheme pointer is replaced first because the steps after it take their colours from it. The
// combo boxes get their new colours before they are invalidated, so they are not repainted with
// the old ones.
LRESULT CQuotePaneWnd::OnColorSetChange(WPARAM, LPARAM) {
  if (!IsReady()) return 0;
  m_pColorScheme = GetPaintHost()->GetColorScheme(this);
  for (CButton* b : std::initializer_list<CButton*>{&m_btnColLeft, &m_btnColRight, &m_btnCycle, &m_btnPartialSort})
    if (b->m_hWnd) b->Invalidate(FALSE);
  RepaintGrids(FALSE);
  Invalidate(FALSE);
  SetComboColours();
  for (CComboBox* combo : {&m_cbGroupType, &m_cbGroup})
    if (combo->m_hWnd) combo->Invalidate(FALSE);
  // The remainder brings the style into the range 0 to 2; style 4 is passed as 1.
  if (m_pColorScheme && m_scrollBar.m_hWnd) m_scrollBar.ColorSetChange(m_pColorScheme->GetStyle() % 3);
  return 0;
}

// Gives both combo boxes the same three colours; without a scheme they keep the ones they have.
void CQuotePaneWnd::SetComboColours() {
  if (!m_pColorScheme) return;
  for (CGoxCustomizeComboBox* combo : {&m_cbGroupType, &m_cbGroup}) {
    combo->SetComboBackClr(m_pColorScheme->GetColor(50));
    combo->SetComboForeClr(m_pColorScheme->GetColor(56));
    combo->SetComboBorderClr(m_pColorScheme->GetColor(52));
  }
}

// The heights are plain numbers taken from the text font, so this has to run again when that font
// changes. A font height of 14 gives 16 for the closed field and for the items. A box without a
// window is skipped.
void CQuotePaneWnd::SetComboItemHeights() {
  if (!m_pTextFont) return;
  for (CGoxCustomizeComboBox* combo : {&m_cbGroupType, &m_cbGroup}) {
    if (!combo->m_hWnd) continue;
    if (CFont* font = m_pTextFont->GetFont()) combo->SetFont(font, FALSE);
    // -1 is the closed field, 0 the items of the list.
    combo->SetItemHeight(-1, static_cast<UINT>(m_pTextFont->GetHeight() + 2));
    combo->SetItemHeight(0, static_cast<UINT>(m_pTextFont->GetHeight() + 2));
  }
}

void CQuotePaneWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  // The link rectangles may still be filled in this mode although the links are not drawn, so the
  // mode is tested before them.
  if (IsFrameInFullScreenMode2(this)) {
    // No links in the frame's second full-screen mode.
  } else if (!m_rcEditListLink.IsRectEmpty() && m_rcEditListLink.PtInRect(point)) {
    OnEditListLink();
  } else if (!m_rcEditTitleLink.IsRectEmpty() && m_rcEditTitleLink.PtInRect(point)) {
    OnEditTitleLink();
  }
  // The base class gets the click in every case, after a link's action has returned.
  CPaneWnd::OnLButtonDown(nFlags, point);
}
