/*
 * Paints the button by stretching one cell of the loaded strip over its rectangle and drawing a 3D
 * frame on top. DrawItem handles full repaints through DrawCell, while the mouse handlers redraw
 * just the frame through Frame. LoadImage has to succeed first, since DrawCell returns at once
 * without a bitmap.
 */
#include "miratholm/common/style/CStripCellButton.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"

BEGIN_MESSAGE_MAP(CStripCellButton, CButton)
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CStripCellButton::LoadImage() { return m_bitmap.GetSafeHandle() != nullptr || m_bitmap.LoadBitmap(kStripBitmap); }

void CStripCellButton::DrawItem(LPDRAWITEMSTRUCT item) {
  if (item == nullptr) return;
  DrawCell(CDC::FromHandle(item->hDC), CRect(item->rcItem), GetPaintHost()->GetColorScheme(this),
           static_cast<UINT>(GetDlgCtrlID()));
}

void CStripCellButton::DrawCell(CDC* dc, const CRect& rc, CColorScheme* scheme, UINT id) {
  if (dc == nullptr || scheme == nullptr || rc.IsRectEmpty() || m_bitmap.GetSafeHandle() == nullptr) return;
  const bool enabled = !m_hWnd || IsWindowEnabled() != FALSE;
  CDC mem;
  if (!mem.CreateCompatibleDC(dc)) return;
  CBitmap* old = mem.SelectObject(&m_bitmap);
  // Column 2 of a disabled button, for example, is read from x 32, y 9 of the strip.
  dc->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, StripColumn(id, scheme->GetStyle()) * kCellWidth,
                 enabled ? 0 : kCellHeight, kCellWidth, kCellHeight, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so the strip is taken out for the next
  // drawing.
  mem.SelectObject(old);
  if (enabled) dc->Draw3dRect(&rc, scheme->GetColor(52), scheme->GetColor(53));
}

void CStripCellButton::Frame(bool pressed) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (scheme == nullptr) return;
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // Swapping the two edge colours turns the raised look into the sunken one.
  dc.Draw3dRect(&rc, scheme->GetColor(pressed ? 53 : 52), scheme->GetColor(pressed ? 52 : 53));
}

void CStripCellButton::OnLButtonDown(UINT nFlags, CPoint point) {
  // The base handler runs first, so that the frame goes over what it paints.
  CButton::OnLButtonDown(nFlags, point);
  Frame(true);
}

void CStripCellButton::OnLButtonUp(UINT nFlags, CPoint point) {
  CButton::OnLButtonUp(nFlags, point);
  Frame(false);
  if (CWnd* parent = GetParent()) parent->SetFocus();
}
