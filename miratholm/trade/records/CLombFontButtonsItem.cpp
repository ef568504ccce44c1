#include "miratholm/trade/records/CLombFontButtonsItem.h"

#include <cstring>
#include <string>

#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRow.h"

CLombFontButtonsItem::CLombFontButtonsItem(CPtrArray* pButtons, int nStyle) : CLombButtonsItem(pButtons, nStyle) {
  LOGFONT lf{};
  lf.lfHeight = 12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::string face = Utf8ToAcp("新細明體");
  std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
  m_font.CreateFontIndirect(&lf);
}

int CLombFontButtonsItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  // Without buttons or a font the cell looks as the plain one.
  if (GetButtonCount() == 0 || m_font.GetSafeHandle() == nullptr) return CLombButtonsItem::Draw(pDrawArgs);
  CDC* dc = pDrawArgs->pDC;
  const CRect cell = pDrawArgs->rcItem;
  // The frames reach one pixel over the row's top line, as the plain cell's.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(CRect(cell.left, cell.top - 1, cell.right, cell.bottom));
  XTP_REPORTRECORDITEM_METRICS metrics;
  if (pDrawArgs->pRow != nullptr) pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) dc->FillSolidRect(cell, metrics.clrBackground);
  CXTPReportPaintManager* paint = pDrawArgs->pControl->GetPaintManager();
  CFont* old = dc->SelectObject(&m_font);
  dc->SetBkMode(TRANSPARENT);
  const COLORREF text = GetTextColor() != XTP_REPORT_COLOR_DEFAULT ? GetTextColor() : ::GetSysColor(COLOR_BTNTEXT);
  int x = cell.left;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    if (b == nullptr) continue;
    b->rc = CRect(x, cell.top, x + m_nButtonWidth, cell.bottom);
    x += m_nButtonWidth;
    const BOOL down = b->bPressed || i == m_nPressed;
    dc->FillSolidRect(b->rc, ::GetSysColor(COLOR_BTNFACE));
    CRect inner = b->rc;
    if (b->bFramed && down) {
      dc->Draw3dRect(b->rc, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_WINDOW));
      inner.DeflateRect(1, 1);
    } else if (b->bFramed) {
      dc->Draw3dRect(inner, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_3DDKSHADOW));
      inner.DeflateRect(1, 1);
      dc->Draw3dRect(inner, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_BTNSHADOW));
      inner.DeflateRect(1, 1);
    }
    if (b->nImage != -1) {
      DrawButtonImage(paint, dc, pDrawArgs->pControl, inner, b->nImage);
      continue;
    }
    CRect caption = b->rc;
    if (down) caption.OffsetRect(1, 1);
    dc->SetTextColor(text);
    dc->DrawText(b->strCaption, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  dc->SelectObject(old);
  dc->RestoreDC(saved);
  return x - cell.left;
}
