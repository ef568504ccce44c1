/*
 * Holds stateless helpers for list-style tick tables: what a table needs to scroll, to size its
 * rows, to print its child controls and to show a message instead of rows. A key press goes
 * through ScrollCodeOfKey to a scroll code, which ScrollBy applies to the bar; the bar itself
 * keeps the position. The print helpers shift the DC's origin and put it back before they return.
 */
#include "miratholm/tick/child/TickTableParts.h"

#include <algorithm>

#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChildWnd.h"

namespace tick_table {

namespace {
constexpr int kColBack = 20, kColText = 21;
}  // namespace

bool ScrollBy(CFlatScrollbar& bar, UINT code) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  bar.GetScrollInfo(&si);
  const int page = static_cast<int>(si.nPage);
  int p = si.nPos;
  switch (code) {
    case SB_LINEUP: --p; break;
    case SB_LINEDOWN: ++p; break;
    case SB_PAGEUP: p -= page - 1; break;
    case SB_PAGEDOWN: p += page - 1; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: p = si.nTrackPos; break;
    default: return false;
  }
  // The last position still shows a full page: with a range of 0 to 99 and a page of 10 it is 90.
  // The inner max keeps the upper bound from falling below nMin when the rows fit on one page, as
  // std::clamp needs ordered bounds.
  p = std::clamp(p, si.nMin, std::max(si.nMin, si.nMax - page + 1));
  if (p == si.nPos) return false;
  bar.SetScrollPos(p, TRUE);
  return true;
}

bool ScrollCodeOfKey(UINT key, UINT* code) {
  switch (key) {
    case VK_PRIOR: *code = SB_PAGEUP; return true;
    case VK_NEXT: *code = SB_PAGEDOWN; return true;
    case VK_UP: *code = SB_LINEUP; return true;
    case VK_DOWN: *code = SB_LINEDOWN; return true;
    default: return false;
  }
}

void MeasureHeights(CTickChildWnd& wnd, int* header, int* row) {
  if (!wnd.m_hWnd || !wnd.GetTickModeData()) return;
  CClientDC dc(&wnd);
  *header = wnd.GetFontHeight(&dc, 0, FALSE, TRUE);
  *row = std::max(wnd.GetFontHeight(&dc, 0, TRUE, TRUE), wnd.GetFontHeight(&dc, 1, TRUE, TRUE));
}

int RowsIn(const RECT& body, int rowHeight) {
  // Stops a division by zero; a body of 100 with rows of 18 holds 5.
  if (rowHeight <= 0) return 0;
  return std::max(0, static_cast<int>(body.bottom - body.top) / rowHeight);
}

namespace {
RECT PlaceIn(CWnd& parent, CWnd& child) {
  RECT wr;
  child.GetWindowRect(&wr);
  parent.ScreenToClient(&wr);
  return wr;
}
}  // namespace

void PrintButton(CDC* dc, CWnd& parent, CWnd& button, int scale) {
  if (!button.m_hWnd || !button.IsWindowVisible()) return;
  const RECT wr = PlaceIn(parent, button);
  // The button paints from its own (0, 0), so the origin is moved to its place. Viewport origins
  // are in device units, hence the scaling by hand.
  const CPoint old = dc->GetViewportOrg();
  dc->SetViewportOrg(old.x + wr.left * scale, old.y + wr.top * scale);
  button.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT);
  dc->SetViewportOrg(old.x, old.y);
}

void PrintScrollBar(CDC* dc, CWnd& parent, CFlatScrollbar& bar, int scale) {
  if (!bar.m_hWnd || !bar.IsWindowVisible()) return;
  const RECT wr = PlaceIn(parent, bar);
  const CPoint old = dc->GetViewportOrg();
  // A bar narrower than 16 pixels starts at its own left edge.
  dc->SetViewportOrg(old.x + std::max(wr.left, wr.right - 16) * scale, old.y + wr.top * scale);
  bar.Printing(dc);
  dc->SetViewportOrg(old.x, old.y);
}

void DrawNotice(CDC* dc, const RECT& rc, CColorScheme* scheme, CTickModeData* settings, UINT text) {
  dc->FillSolidRect(&rc, scheme->GetColor(kColBack));
  // Settings may be null here, but the scheme is used unchecked and must exist.
  CFontRef* font = settings ? settings->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(scheme->GetColor(kColText));
  RECT r = rc;
  CString s;
  s.LoadString(text);
  // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in the
  // text visible.
  dc->DrawText(s, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace tick_table
