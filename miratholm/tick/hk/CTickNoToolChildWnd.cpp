/*
 * Lets go of the drawing tool on the hosting pane's chart, matches data records to a symbol and
 * draws an open frame. A click passes from OnLButtonDown through ReleaseHostChartTool to
 * FindHostingTickPane, and goes no further when no host is found. The shared helpers are static
 * and get the window, key or scheme as arguments, so windows with another base class can use them
 * too.
 */
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

#include <cstring>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/hk/CHKModuleViewWnd.h"
#include "miratholm/tick/hk/CTickHKWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickNoToolChildWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickNoToolChildWnd, CTickChildWnd)
  ON_MESSAGE(0x607, OnToolBroadcast)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CTickPaneWnd* CTickNoToolChildWnd::FindHostingTickPane(CTickChildWnd* wnd) {
  CTickPaneWnd* nearest = wnd ? wnd->FindOwnerTickPane(nullptr) : nullptr;
  if (!nearest) return nullptr;
  // Only the outer pane needs a window: the nearest one is climbed from in every case.
  CWnd* up = nearest->GetParent();
  if (dynamic_cast<CHKModuleViewWnd*>(up)) up = up->GetParent();
  // The view may sit in the tick pane's Hong Kong sub-window, one window further down.
  if (dynamic_cast<CTickHKWnd*>(up)) up = up->GetParent();
  // A cast of a null or unrelated window gives null, so a chain that breaks off at any step ends
  // in the fallback to the nearest pane.
  auto* outer = dynamic_cast<CTickPaneWnd*>(up);
  return outer && outer != nearest && outer->GetSafeHwnd() ? outer : nearest;
}

BOOL CTickNoToolChildWnd::ReleaseHostChartTool(CTickChildWnd* wnd) {
  CTickPaneWnd* host = FindHostingTickPane(wnd);
  if (!host) return FALSE;
  if (CTickChildWnd* chart = host->GetChartWnd(); chart && chart->GetSafeHwnd()) {
    chart->ReleaseTool();
    chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  return TRUE;
}

BOOL CTickNoToolChildWnd::NotifyConcerns(CStockKey* key, LPARAM data) {
  if (!key || !data) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const auto* text = reinterpret_cast<const char*>(data);
  // The symbol takes at most the first 20 bytes and may fill them without a terminator, so strnlen
  // bounds the read.
  const CString sym(text, static_cast<int>(strnlen(text, 20)));
  return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
}

void CTickNoToolChildWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (ReleaseHostChartTool(this)) CWnd::OnLButtonDown(flags, pt);
}

void CTickNoToolChildWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CTickNoToolChildWnd::DrawOpenFrame(CDC* dc, CColorScheme* scheme, const RECT& rc) {
  if (!dc || !scheme) return;
  const COLORREF c = scheme->GetColor(70);
  CPen thin(PS_SOLID, 1, c), thick(PS_SOLID, 2, c);
  CPen* old = dc->SelectObject(&thick);
  dc->MoveTo(rc.left, rc.bottom);
  dc->LineTo(rc.left, rc.top);
  // Changing the pen keeps the current position, so the next LineTo joins on where the last one
  // ended.
  dc->SelectObject(&thin);
  dc->LineTo(rc.right, rc.top);
  dc->SelectObject(&thick);
  dc->LineTo(rc.right, rc.bottom);
  // Puts the previous pen back before thin and thick are destroyed, since GDI cannot delete a pen
  // that is still selected.
  dc->SelectObject(old);
}
