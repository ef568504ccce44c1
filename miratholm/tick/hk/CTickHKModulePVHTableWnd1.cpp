/*
 * Runs the price-volume table as a module that paints through a memory DC and reacts to data
 * notices by kind. Notices about the symbol fold new ticks into the table or reload it from
 * scratch, and Rebuild then derives display, zoom, layout and range before repainting. Nothing
 * happens without a stock key and a window.
 */
#include "miratholm/tick/hk/CTickHKModulePVHTableWnd1.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickHKModulePVHTableWnd1, CTickPVHTableWnd1)

BEGIN_MESSAGE_MAP(CTickHKModulePVHTableWnd1, CTickPVHTableWnd1)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(0x607, OnToolBroadcast)
  ON_MESSAGE(0x659, OnContainerRefresh)
END_MESSAGE_MAP()

void CTickHKModulePVHTableWnd1::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    // The fill comes first because the body is skipped while the pane is not ready; the buttons
    // are drawn last, on top of the body.
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    if (IsPaneReady()) DrawBody(target, box);
    DrawButtons(target);
  });
}

void CTickHKModulePVHTableWnd1::Rebuild(CStockKey* key, BOOL toCurrent) {
  BuildDisplay(key);
  ApplyZoom(FALSE);
  UpdateLayout(toCurrent);
  UpdateRange();
  if (m_hWnd) Invalidate(TRUE);
}

void CTickHKModulePVHTableWnd1::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  const void* payload = reinterpret_cast<const void*>(data);
  switch (kind) {
    case 1: case 2:
      if (!mine) return;
      key->UpdateTick(1, 0, 0);
      Invalidate(TRUE);
      return;
    case 3:
      if (!ConcernsSymbol(3, payload)) return;
      ClearSessions();
      key->UpdateTick(1, 0, 0);
      // The fold's result is ignored here: the sessions were just cleared, so the table must be
      // rebuilt even if no deals come in.
      FoldTicks(TRUE);
      LoadHistory();
      Rebuild(key, TRUE);
      return;
    case 4: case 5: {
      if (!rec || !ConcernsSymbol(static_cast<int>(kind), payload)) return;
      // Only a change that lists the deals (or every list) folds new deals in.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      bool deals = n == 0;
      // The clamp above bounds this scan, and a count of 0 or less means every list. With n = 2
      // the entries at offsets 24 and 26 are read; values 3 and 1 set deals at the second.
      for (int i = 0; i < n && !deals; ++i) deals = rec->GetInt16(24 + 2 * i) == 1;
      // The order of the tests matters: ticks are folded only when the range includes today, and
      // the rebuild follows only if the fold returns true.
      if (deals && IncludesToday(key) && FoldTicks(TRUE)) Rebuild(key, FALSE);
      return;
    }
    case 6:
      if (!rec || !ConcernsSymbol(6, payload) || rec->GetInt16(20) != 1) return;
      if (IncludesToday(key) && FoldTicks(TRUE)) Rebuild(key, FALSE);
      return;
    case 8:
      if (!mine) return;
      LoadHistory();
      BuildDisplay(key);
      ApplyZoom(FALSE);
      // The display is rebuilt at any frequency, but only frequency 2 updates the range and
      // repaints now.
      if (GetFreq() == 2) {
        UpdateRange();
        Invalidate(TRUE);
      }
      return;
    default:
      return;
  }
}

LRESULT CTickHKModulePVHTableWnd1::OnContainerRefresh(WPARAM, LPARAM) {
  if (m_hWnd && IsWindowVisible()) {
    Invalidate(TRUE);
    // Invalidate only marks the area; UpdateWindow paints it before the message returns.
    UpdateWindow();
  }
  return 0;
}

void CTickHKModulePVHTableWnd1::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CTickHKModulePVHTableWnd1::OnLButtonDown(UINT flags, CPoint pt) {
  if (CTickNoToolChildWnd::ReleaseHostChartTool(this)) CTickPVHTableWnd1::OnLButtonDown(flags, pt);
}
