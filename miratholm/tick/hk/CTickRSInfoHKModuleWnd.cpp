/*
 * Fits the base class's price-level list into a module: it works out where the rows and the scroll
 * column lie and turns quote notifications into loads and repaints. Notifications enter through
 * OnHalpDataNotify, where ConcernsSymbol or the mine flag decides whether they matter. A full load
 * fetches the items first, then measures the columns, sets the scroll bar and repaints. Apart from
 * a plain left click, the mouse messages handled here bypass the base class's handlers.
 */
#include "miratholm/tick/hk/CTickRSInfoHKModuleWnd.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickRSInfoHKModuleWnd, CTickRSInfoWnd)

BEGIN_MESSAGE_MAP(CTickRSInfoHKModuleWnd, CTickRSInfoWnd)
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(0x607, OnToolBroadcast)
  ON_MESSAGE(0x659, OnContainerRefresh)
END_MESSAGE_MAP()

namespace {
constexpr int kLevels = 2;  // database and information type of the named levels
}

RECT CTickRSInfoHKModuleWnd::GetListRect(CDC* dc, BOOL withHeader) {
  RECT rc;
  GetClientRect(&rc);
  rc.left += 1, rc.top += 1, rc.right -= 1, rc.bottom -= 1;
  // The scroll bar's room, except where the frame's second full-screen mode puts it outside.
  if (GetTickModeData() && !IsFrameInFullScreenMode2(this)) rc.right -= 16;
  // The rows start one pixel below the header text: a font height of 14 moves the top from 1 to
  // 16. A negative height counts as 0.
  if (!withHeader) rc.top += std::max(GetFontHeight(dc, 0, FALSE, TRUE), 0) + 1;
  return rc;
}

// The column keeps its 16 pixels in both modes. In a client area 200 wide it spans 184 to 200, or
// 203 to 219 when shifted out of sight.
RECT CTickRSInfoHKModuleWnd::GetButtonRect() {
  RECT rc;
  GetClientRect(&rc);
  // The second full-screen mode hides the column: it lies 3 pixels past the right edge.
  const LONG shift = GetTickModeData() && IsFrameInFullScreenMode2(this) ? 16 + 3 : 0;
  return RECT{rc.right - 16 + shift, rc.top, rc.right + shift, rc.bottom};
}

BOOL CTickRSInfoHKModuleWnd::ConcernsSymbol(WPARAM kind, LPARAM data) {
  CStockKey* key = GetStockKey();
  // The kind is tested before data is read as a pointer to text, so other kinds never get that
  // far.
  if (!key || !data || (kind != 3 && kind != 4 && kind != 5 && kind != 8)) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  // Every record of these kinds starts with the symbol text (at most 19 characters and a NUL).
  const auto* text = reinterpret_cast<const char*>(data);
  const CString sym(text, static_cast<int>(strnlen(text, 20)));
  // Either of the key's two names may match. An empty read ID is left out, as it would equal a
  // record with an empty symbol.
  return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
}

// Spares the header. A device context is needed because the header's height is measured from the
// font.
void CTickRSInfoHKModuleWnd::InvalidateRows() {
  CClientDC dc(this);
  const RECT rows = GetListRect(&dc, FALSE);
  InvalidateRect(&rows, TRUE);
}

void CTickRSInfoHKModuleWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return;
  switch (kind) {
    case HALPS_EXCHCHANGE: case HALPS_EXCHSYMBOLCHANGE:
      if (!mine) return;
      // This branch only asks for the levels again. The items and the picture stay until a later
      // notification loads them.
      key->UpdateDBData(kLevels, "");
      CStockKey::AddInfoData(kLevels);
      return;
    case HALPS_SUNRISE: {
      if (!ConcernsSymbol(kind, data)) return;
      // The zeroed structure with SIF_ALL resets range, page and position together, which needs an
      // existing scroll bar window.
      if (m_scroll.m_hWnd) {
        SCROLLINFO zero = {};
        zero.cbSize = sizeof zero;
        zero.fMask = SIF_ALL;
        m_scroll.SetScrollInfo(&zero, TRUE);
      }
      ClearItems();
      key->UpdateDBData(kLevels, "");
      LoadItems();
      MeasureColumns();
      UpdateScroll(2);
      Invalidate(TRUE);
      return;
    }
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK:
      // The item is updated only for the shown symbol, and when that update reports FALSE nothing
      // is repainted.
      if (!ConcernsSymbol(kind, data) || !UpdateCurrentItem()) return;
      // The levels come once the server has worked them out: asked again while there are none.
      if (GetItems().size() <= 1) LoadItems();
      UpdateScroll(4);
      InvalidateRows();
      return;
    case 8:
      if (!mine) return;
      LoadItems();
      MeasureColumns();
      UpdateScroll(4);
      InvalidateRows();
      return;
    case HALPS_INFOCHANGE:
      if (mine) Invalidate(TRUE);
      return;
    default:
      return;
  }
}

LRESULT CTickRSInfoHKModuleWnd::OnContainerRefresh(WPARAM, LPARAM) {
  if (m_hWnd && IsWindowVisible()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return 0;
}

void CTickRSInfoHKModuleWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

BOOL CTickRSInfoHKModuleWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  return CWnd::OnSetCursor(wnd, hit, message);
}

void CTickRSInfoHKModuleWnd::OnLButtonDblClk(UINT flags, CPoint pt) { CWnd::OnLButtonDblClk(flags, pt); }

void CTickRSInfoHKModuleWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (CTickNoToolChildWnd::ReleaseHostChartTool(this)) CTickRSInfoWnd::OnLButtonDown(flags, pt);
}
