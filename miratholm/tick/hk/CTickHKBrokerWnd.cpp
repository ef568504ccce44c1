/*
 * Draws the bid and ask broker queues side by side, either as a grid of several columns per side
 * or as a list with names. Layout derives headers, row height, row and column counts from the
 * client size and the fonts; RowsNeeded, IsScrollNeeded and EntryAt turn those counts into
 * entries. UpdateScrollRange has to run whenever size, mode, fonts or entries change, and it also
 * scrolls back to the top. A notification merely sets m_nDirty, so that the next DrawContent does
 * this work. Drawing in grid mode also records the cells in m_tips, from which the tooltips are
 * answered.
 */
#include "miratholm/tick/hk/CTickHKBrokerWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickHKBrokerWnd, CTickBATableHKDataWnd)

BEGIN_MESSAGE_MAP(CTickHKBrokerWnd, CTickBATableHKDataWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_BN_CLICKED(CTickHKBrokerWnd::kButtonId, OnMenuButton)
  ON_COMMAND(8641, OnGridMode)
  ON_COMMAND(8642, OnListMode)
  ON_UPDATE_COMMAND_UI_RANGE(8641, 8642, OnUpdateMode)
END_MESSAGE_MAP()

namespace {

constexpr int kScrollId = 9683;
// The width taken from the right edge while the scroll bar shows.
constexpr int kBar = 16;
constexpr UINT kStrBidHeader = 42155, kStrAskHeader = 42156;

}  // namespace

int CTickHKBrokerWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  // Made without WS_VISIBLE, since UpdateScrollRange decides whether the bar shows.
  if (!m_scroll.Create(nullptr, "", WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr, style))
    return -1;
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                       kButtonId))
    return -1;
  m_button.SetBitmap(kButtonBitmap, 16, 16, 0, RGB(127, 127, 127));
  m_button.SetNoFocus(TRUE);
  // Grid mode names the broker under the mouse.
  EnableToolTips(TRUE);
  return 0;
}

void CTickHKBrokerWnd::Layout() {
  if (!m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  CClientDC dc(this);
  const int text = GetFontHeight(&dc, 0, FALSE, FALSE);
  const int digit = GetFontHeight(&dc, 1, FALSE, FALSE);
  // Without usable font heights the former geometry stays, which also avoids dividing by zero
  // below.
  if (text <= 0 || digit <= 0) return;
  const bool bar = IsScrollNeeded() != FALSE;
  // The button column at the right, left of the scroll bar while it shows.
  const LONG right = client.right - 1 - (bar ? kBar : 0);
  m_rcButton = RECT{right - 16, client.top + 1 + 2, right, client.top + 1 + 2 + 16};
  if (m_button.m_hWnd) m_button.MoveWindow(m_rcButton.left, m_rcButton.top, 16, 16);
  // With a client 300 wide and no bar, the button takes 283 to 299 and the headers share 3 to 282:
  // the middle is 142, so they span 3 to 139 and 145 to 282.
  RECT h{client.left + 3, client.top + 3, client.right - 1 - 16 - (bar ? kBar : 0) - 1, client.top + 3 + text};
  const int mid = h.left + (h.right - h.left) / 2;
  m_rcHeader[0] = RECT{h.left, h.top, mid - 3, h.bottom};
  m_rcHeader[1] = RECT{mid + 3, h.top, h.right, h.bottom};
  // A client 200 high with both fonts 14 high leaves 200 - 24 - 14 = 162. That is room for 11
  // rows, so the spacing is (162 - 140) / 10 = 2, a row is 16 high and ten rows show. At a height
  // of 120 there are 82 pixels: five rows without spacing. A negative rest keeps the former row
  // values.
  const int avail = client.bottom - 24 - (client.top + text);
  if (avail >= 0) {
    // Room for more than ten rows spreads the spare height over the ten shown.
    m_nSpacing = avail / digit > 10 ? (avail - 10 * digit) / 10 : 0;
    m_nRowHeight = digit + m_nSpacing;
    m_nRows = std::clamp(avail / std::max(m_nRowHeight, 1), 1, 10);
  }
  if (m_nMode == kGrid) {
    const int w = GetTextWidth(&dc, 1, "0000", FALSE);
    // Each side has half the width, and a column takes four digits plus 5 pixels. With digits 28
    // wide in all, 200 pixels give 100 / 33 = 3 columns; 400 would give 6, which is cut to 4.
    int cols = (client.right - client.left) / 2 / std::max(w + 5, 1);
    if (cols > 3) cols = 4;
    m_nColumns = std::max(cols, 1);
  } else {
    m_nColumns = 2;
  }
  if (m_scroll.m_hWnd)
    m_scroll.MoveWindow(client.right - 1 - kBar, client.top + 1, kBar, std::max<int>(0, client.bottom - 2 - client.top));
}

// The length in rows of the longer side, so both sides scroll together. In the grid each full page
// adds m_nRows and the rest adds at most that: 45 entries on pages of 10 by 4 need 10 + 5 = 15
// rows.
int CTickHKBrokerWnd::RowsNeeded() const {
  const int longest = static_cast<int>(std::max(m_bidEntries.size(), m_askEntries.size()));
  if (m_nMode == kList) return longest;
  const int perPage = std::max(m_nRows * m_nColumns, 1);
  return m_nRows * (longest / perPage) + std::min(longest % perPage, m_nRows);
}

BOOL CTickHKBrokerWnd::IsScrollNeeded() const {
  const int longest = static_cast<int>(std::max(m_bidEntries.size(), m_askEntries.size()));
  if (m_nRows <= 0 || m_nColumns <= 0) return FALSE;
  // An exact fit needs no bar: 10 rows of 4 columns hold 40 entries, and the bar comes with the
  // 41st.
  return m_nMode == kGrid ? m_nRows * m_nColumns < longest : m_nRows < longest;
}

void CTickHKBrokerWnd::UpdateScrollRange() {
  // Layout comes first, as the range depends on the row and column counts it sets.
  Layout();
  m_nScroll = 0;
  if (!m_scroll.m_hWnd) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (IsScrollNeeded()) {
    // The maximum is inclusive, hence the minus 1. For 15 rows with a page of 10 the range is 0 to
    // 14, and the thumb stops at 5, the same limit OnVScroll clamps to.
    si.nMax = std::max(RowsNeeded() - 1, 0);
    si.nPage = static_cast<UINT>(m_nRows);
    m_scroll.SetScrollInfo(&si, TRUE);
    m_scroll.ShowWindow(SW_SHOWNA);
  } else {
    m_scroll.SetScrollInfo(&si, TRUE);
    m_scroll.ShowWindow(SW_HIDE);
  }
}

void CTickHKBrokerWnd::SetMode(int mode) {
  if (mode != kGrid && mode != kList) return;
  m_nMode = mode;
  UpdateScrollRange();
  if (m_hWnd) Invalidate();
}

// Grid columns are filled downwards and each is RowsNeeded long, not just a screen long. With 45
// entries in 15 rows, scrolled by 5, row 9 of column 2 is 2 * 15 + 5 + 9 = 44, the last entry. In
// list mode column 0 alone holds entries; -1 means an empty cell.
int CTickHKBrokerWnd::EntryAt(int side, int row, int column) const {
  const std::vector<CString>& e = GetEntries(side);
  const int index = m_nMode == kList ? m_nScroll + row : column * RowsNeeded() + m_nScroll + row;
  if (m_nMode == kList && column != 0) return -1;
  return index >= 0 && index < static_cast<int>(e.size()) ? index : -1;
}

void CTickHKBrokerWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  UpdateScrollRange();
}

void CTickHKBrokerWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int page = m_nRows, top = std::max(RowsNeeded() - page, 0);
  int p = m_nScroll;
  switch (code) {
    case SB_LINEUP: p -= 1; break;
    case SB_LINEDOWN: p += 1; break;
    // A page step leaves one row of the old page in view, and still moves by one when a single row
    // shows.
    case SB_PAGEUP: p -= std::max(page - 1, 1); break;
    case SB_PAGEDOWN: p += std::max(page - 1, 1); break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: p = static_cast<int>(pos); break;
    default: break;
  }
  p = std::clamp(p, 0, top);
  if (p != m_nScroll) {
    m_nScroll = p;
    if (m_scroll.m_hWnd) m_scroll.SetScrollPos(p, TRUE);
  }
  Invalidate();
}

void CTickHKBrokerWnd::OnMenuButton() {
  CMenu menu;
  if (!LoadLayoutMenu(kMenuId, menu)) return;
  if (CMenu* sub = menu.GetSubMenu(0)) {
    sub->CheckMenuItem(8641, MF_BYCOMMAND | (m_nMode == kGrid ? MF_CHECKED : MF_UNCHECKED));
    sub->CheckMenuItem(8642, MF_BYCOMMAND | (m_nMode == kList ? MF_CHECKED : MF_UNCHECKED));
    POINT pt{m_rcButton.left, m_rcButton.top};
    ClientToScreen(&pt);
    // This window owns the menu, so the chosen command comes back through its message map to
    // OnGridMode or OnListMode.
    sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
  }
  if (CTickPaneWnd* pane = FindOwnerTickPane(); pane && pane->m_hWnd) pane->SetFocus();
}

void CTickHKBrokerWnd::OnUpdateMode(CCmdUI* cmd) { cmd->SetCheck(static_cast<int>(cmd->m_nID) == (m_nMode == kGrid ? 8641 : 8642)); }

CString CTickHKBrokerWnd::TipTextAt(POINT pt) const {
  for (const Tip& t : m_tips) {
    // Right and bottom edges are outside the cell, so a point on the border of two neighbours
    // belongs to one of them.
    if (pt.x < t.cell.left || pt.x >= t.cell.right || pt.y < t.cell.top || pt.y >= t.cell.bottom) continue;
    // A level marker names no broker.
    if (t.name.Find('s') >= 0 && t.name.Find(t.side == 0 ? '-' : '+') >= 0) return CString();
    return t.name;
  }
  return CString();
}

INT_PTR CTickHKBrokerWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  for (size_t i = 0; i < m_tips.size(); ++i) {
    const RECT& c = m_tips[i].cell;
    if (point.x < c.left || point.x >= c.right || point.y < c.top || point.y >= c.bottom) continue;
    // A cell without a name counts as no tool, so no empty tip appears.
    if (TipTextAt(point).IsEmpty()) return -1;
    if (ti) {
      ti->hwnd = m_hWnd;
      ti->uId = static_cast<UINT_PTR>(i);
      // The text is fetched later: uId carries the index into m_tips, and OnNotify gets it back as
      // idFrom.
      ti->lpszText = LPSTR_TEXTCALLBACK;
      ti->rect = c;
    }
    return static_cast<INT_PTR>(i);
  }
  return -1;
}

BOOL CTickHKBrokerWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || (hdr->code != TTN_NEEDTEXTA && hdr->code != TTN_NEEDTEXTW)) return CWnd::OnNotify(wParam, lParam, result);
  const size_t i = static_cast<size_t>(hdr->idFrom);
  // A repaint rebuilds m_tips and may leave fewer cells than when the mouse was tested, so the
  // index is checked again.
  if (i >= m_tips.size()) return FALSE;
  // The cell's own top left corner lies inside it, so TipTextAt applies the same marker rule as
  // the hit test. The text is kept in a member because the ANSI branch hands out a pointer that
  // must stay valid after the return.
  m_strTip = TipTextAt(POINT{m_tips[i].cell.left, m_tips[i].cell.top}).Left(80);
  if (m_strTip.IsEmpty()) return FALSE;
  if (hdr->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    WCHAR wide[81] = {};
    // szText holds 80 characters; stopping at 79 keeps the last one for the terminator.
    int n = ::MultiByteToWideChar(CP_ACP, 0, m_strTip, m_strTip.GetLength(), wide, 79);
    if (n < 0) n = 0;
    for (int k = 0; k < n; ++k) info->szText[k] = static_cast<wchar_t>(wide[k]);
    info->szText[n] = 0;
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strTip));
  }
  if (result) *result = 0;
  // Raises the tip window without moving it or taking the activation.
  if (hdr->hwndFrom) ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void CTickHKBrokerWnd::OnSymbolChanged() {
  m_nScroll = 0;
  CTickBATableHKDataWnd::OnSymbolChanged();
  // After the base class has handled the change, so that the range is counted from the entries it
  // leaves.
  UpdateScrollRange();
  if (m_hWnd) UpdateWindow();
}

void CTickHKBrokerWnd::OnHalpDataNotify(WPARAM kind, LPARAM, BOOL mine) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CStockKey* key = pane ? pane->GetStockKey() : nullptr;
  if (!mine || !key) return;
  switch (kind) {
    case 1: case 2:
      // Asks the key for an update and leaves the drawing alone.
      key->UpdateTick(9, 0, 0);
      return;
    case 3:
      // The order matters: for symbols of another type the queue is not even reloaded.
      if (key->GetSymbolType() != 16 || !ReloadQueue()) return;
      break;
    case 4: case 5: case 6:
      // Only a queue that decoded again is worth a repaint here.
      if (!ReloadQueue()) return;
      break;
    default:
      return;
  }
  m_nDirty = 1;
  if (m_hWnd) Invalidate();
}

void CTickHKBrokerWnd::OnColorSchemeChanged() {
  if (m_scroll.m_hWnd && m_pScheme) {
    m_scroll.ColorSetChange(m_pScheme->GetStyle());
    m_scroll.Invalidate();
  }
  Invalidate();
}

// Changed settings can mean other fonts, from which the row height and columns are measured.
void CTickHKBrokerWnd::OnSettingsChanged() { UpdateScrollRange(); }

void CTickHKBrokerWnd::RedrawNow() {
  UpdateScrollRange();
  CTickBATableHKDataWnd::RedrawNow();
}

void CTickHKBrokerWnd::DrawContent(CDC* dc) {
  if (!m_pScheme || !IsPaneReady()) return;
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!text || !digit) return;
  // New entries may need another range, so it is set before any cell is placed; this also returns
  // the scroll position to the top.
  if (m_nDirty) {
    UpdateScrollRange();
    m_nDirty = 0;
  }
  RECT client;
  GetClientRect(&client);
  dc->SetBkMode(TRANSPARENT);
  // Rebuilt with every drawing, so the tips match the cells on the screen. List mode adds none and
  // therefore shows no tips.
  m_tips.clear();
  {
    CFontSelector f(dc, text->GetFont());
    for (int side = 0; side < 2; ++side) {
      RECT r = m_rcHeader[side];
      dc->FillSolidRect(&r, m_pScheme->GetColor(side == 0 ? 365 : 366));
      dc->SetTextColor(m_pScheme->GetColor(21));
      CString label;
      label.LoadString(side == 0 ? kStrBidHeader : kStrAskHeader);
      dc->DrawText(label, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
  }
  for (int side = 0; side < 2; ++side) {
    const RECT& h = m_rcHeader[side];
    const std::vector<CString>& entries = GetEntries(side);
    const std::vector<CString>& names = GetNames(side);
    const int width = h.right - h.left;
    for (int row = 0; row < m_nRows; ++row) {
      const int top = h.bottom + row * m_nRowHeight;
      for (int col = 0; col < m_nColumns; ++col) {
        const int i = EntryAt(side, row, col);
        if (i < 0) continue;
        const CString& e = entries[static_cast<size_t>(i)];
        const bool marker = e.Find('s') >= 0;
        RECT cell;
        if (m_nMode == kGrid) {
          // Whole pixels per column: a side 137 wide with four columns gives 34 each and leaves
          // one pixel at the right.
          const int cw = width / m_nColumns;
          cell = RECT{h.left + col * cw, top, h.left + (col + 1) * cw, top + m_nRowHeight};
        } else {
          cell = RECT{h.left, top, h.left + width / 3, top + m_nRowHeight};
        }
        // A level marker in its side's header colour (365 bid, 366 ask).
        dc->SetTextColor(m_pScheme->GetColor(marker ? (side == 0 ? 365 : 366) : 21));
        {
          CFontSelector f(dc, digit->GetFont());
          dc->DrawText(e, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (m_nMode == kGrid)
          m_tips.push_back(Tip{cell, side, std::atoi(e), i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : CString()});
        // The names run parallel to the entries but may be fewer, so the index is checked; a
        // marker's row keeps its name part empty.
        if (m_nMode == kList && !marker && i < static_cast<int>(names.size())) {
          RECT nameCell{h.left + width / 3, top, h.right, top + m_nRowHeight};
          CFontSelector f(dc, text->GetFont());
          dc->SetTextColor(m_pScheme->GetColor(21));
          dc->DrawText(names[static_cast<size_t>(i)], &nameCell,
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
      }
    }
  }
  DrawOpenFrame(dc, client);
}

void CTickHKBrokerWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    DrawContent(target);
  });
}

// Draws everything into the caller's DC, including the button and the scroll bar, which are
// windows of their own and not part of DrawContent.
void CTickHKBrokerWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  DrawContent(dc);
  if (m_button.m_hWnd) {
    const POINT org = dc->GetViewportOrg();
    // The viewport origin counts in device units, so the offset is scaled: a button at 283, 3 goes
    // to 566, 6 at scale 2. The old origin is put back before anything else is drawn.
    dc->SetViewportOrg(org.x + m_rcButton.left * scale, org.y + m_rcButton.top * scale);
    m_button.Printing(dc);
    dc->SetViewportOrg(org.x, org.y);
  }
  if (IsScrollNeeded() && m_scroll.m_hWnd) {
    RECT bar;
    m_scroll.GetWindowRect(&bar);
    ScreenToClient(&bar);
    const POINT org = dc->GetViewportOrg();
    dc->SetViewportOrg(org.x + bar.left * scale, org.y + bar.top * scale);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(org.x, org.y);
  }
}
