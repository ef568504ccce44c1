/*
 * Draws rows of small buttons inside report cells and turns clicks on them into notifications to
 * the report's parent. In the common row a paint stores each button's rectangle, a press tests the
 * point against those rectangles and marks the button, and the click then reports what is marked.
 * Variants change the placing, the look or which buttons are shown. The point-keeping variants
 * store the press position instead, work out the pressed look at each paint and give the owner the
 * click position rather than a button id.
 */
#include "miratholm/trade/grid/CLombButtonRows.h"

#include <vector>

#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CQuickRecItemButton, CLombBaseRecItem)

CXTPImageManager* GetSharedImageManager(BOOL bSmall) {
  // Kept to the process's end, as the shared painter.
  static CXTPImageManager* sets[2] = {nullptr, nullptr};
  // Slot 1 holds the small set and slot 0 the large one. The reference lets the creation below
  // fill the slot itself, so later calls return the same object; callers share it and must not
  // delete it.
  CXTPImageManager*& set = sets[bSmall ? 1 : 0];
  if (set == nullptr) {
    set = new CXTPImageManager;
    set->SetIcons(bSmall ? 76 : 74, bSmall ? 16 : 32, RGB(192, 192, 192));
  }
  return set;
}

// ---- The common row ----------------------------------------------------------------------------

CLombButtonRow::CLombButtonRow(CPtrArray* pButtons, int nWidth)
    : m_pButtons(pButtons != nullptr ? pButtons : new CPtrArray), m_nWidth(nWidth) {
  SetEditable(FALSE);
}

// The row owns both the array and its entries, so each entry must come from new and belong to one
// row only. The array holds untyped pointers, and the cast is what makes delete run on the real
// type.
CLombButtonRow::~CLombButtonRow() {
  for (INT_PTR i = 0; i < m_pButtons->GetSize(); ++i) delete static_cast<CellButtonInfo*>(m_pButtons->GetAt(i));
  delete m_pButtons;
  m_pButtons = nullptr;
}

int CLombButtonRow::GetButtonCount() const { return static_cast<int>(m_pButtons->GetSize()); }

// Returns null for an index out of range as well as for an empty entry, which is why the loops
// check the result before using it.
CellButtonInfo* CLombButtonRow::GetButton(int i) const {
  return i >= 0 && i < GetButtonCount() ? static_cast<CellButtonInfo*>(m_pButtons->GetAt(i)) : nullptr;
}

// Places the buttons from the left edge at a fixed width, without clipping to the cell. A null
// entry takes no room: with width 20 and the second of three entries null, the other two start at
// 0 and 20.
void CLombButtonRow::Layout(const CRect& rcCell) {
  int x = rcCell.left;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    if (b == nullptr) continue;
    b->rc = CRect(x, rcCell.top, x + m_nWidth, rcCell.bottom);
    x += m_nWidth;
  }
}

void CLombButtonRow::FillCell(CDC* pDC, const CRect& rcCell, XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  XTP_REPORTRECORDITEM_METRICS metrics;
  if (pDrawArgs->pRow != nullptr) pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);
  // The default colour is a marker rather than a paintable colour; in that case the cell's present
  // background is left as it is.
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) pDC->FillSolidRect(rcCell, metrics.clrBackground);
}

void CLombButtonRow::DrawFrame(CDC* pDC, const CRect& rc, BOOL bSunken) {
  if (bSunken) {
    pDC->Draw3dRect(rc, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
    return;
  }
  pDC->Draw3dRect(rc, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_3DDKSHADOW));
  CRect inner = rc;
  inner.DeflateRect(1, 1);
  pDC->Draw3dRect(inner, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
}

// The icon set follows the button's size: a width up to 19 or a height up to 17 is enough for the
// small one, so a 24 by 17 button takes small icons and a 24 by 18 button large ones. The icon is
// centred, and the return value is its width, or 0 for a button without an image.
int CLombButtonRow::DrawButtonImage(CDC* pDC, CXTPReportControl*, const CRect& rc, CellButtonInfo* pButton) {
  if (pButton->nImage < 0) return 0;
  CXTPImageManager* images = GetSharedImageManager(rc.Width() <= 19 || rc.Height() <= 17);
  const CSize size = images->GetIconSize();
  images->Draw(pDC, pButton->nImage, CPoint(rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2),
               !pButton->bEnabled);
  return size.cx;
}

int CLombButtonRow::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  CDC* dc = pDrawArgs->pDC;
  const CRect cell = pDrawArgs->rcItem;
  FillCell(dc, cell, pDrawArgs);
  if (GetButtonCount() == 0) {
    // An empty row of the focused, selected row looks as any selected cell.
    if (pDrawArgs->pRow != nullptr && pDrawArgs->pRow->IsSelected() && ::GetFocus() == pDrawArgs->pControl->GetSafeHwnd())
      return CLombBaseRecItem::Draw(pDrawArgs);
    return 0;
  }
  // Layout must come before the loop, which draws from the stored rectangles and skips the empty
  // ones. The same rectangles serve the hit test of later mouse messages.
  Layout(cell);
  int right = cell.left;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    if (b == nullptr || !IsShown(i) || b->rc.IsRectEmpty()) continue;
    dc->FillSolidRect(b->rc, ::GetSysColor(COLOR_BTNFACE));
    if (b->bFramed) DrawFrame(dc, b->rc, b->bPressed);
    CRect image = b->rc;
    // Only the picture moves by a pixel when pressed; the stored rectangle stays put, so the hit
    // area does not shift.
    if (b->bPressed) image.OffsetRect(1, 1);
    DrawButtonImage(dc, pDrawArgs->pControl, image, b);
    right = b->rc.right > right ? b->rc.right : right;
  }
  return right - cell.left;
}

void CLombButtonRow::OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl*) {
  // The flags value is compared as a whole, as a press or release signal, so ordinary mouse moves
  // change nothing. A press on a disabled button leaves it unpressed, and with exclusive pressing
  // a press elsewhere also releases the other shown buttons.
  if (nFlags == kLombPressFlag) {
    for (int i = 0; i < GetButtonCount(); ++i) {
      CellButtonInfo* b = GetButton(i);
      if (b == nullptr || !IsShown(i)) continue;
      if (b->rc.PtInRect(point)) b->bPressed = b->bEnabled;
      else if (PressIsExclusive()) b->bPressed = FALSE;
    }
  } else if (nFlags == kLombReleaseFlag) {
    for (int i = 0; i < GetButtonCount(); ++i)
      if (CellButtonInfo* b = GetButton(i)) b->bPressed = FALSE;
  }
}

// No hit test happens here: the click goes to whichever shown buttons the earlier press marked.
// The owner's answer is kept in m_lastAnswer, which is 0 when nothing was sent.
void CLombButtonRow::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  m_lastAnswer = 0;
  if (pClickArgs == nullptr || pClickArgs->pControl == nullptr) return;
  CXTPReportControl* control = pClickArgs->pControl;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    if (b == nullptr || !b->bPressed || !IsShown(i)) continue;
    // Cleared before the owner is told, so a repaint while it handles the command shows the button
    // released.
    b->bPressed = FALSE;
    if (!b->bEnabled) continue;
    // The point is only a carrier here: x holds the button's command id and y is unused.
    CPoint command(b->nId, 0);
    CXTPReportRow* row = GetRecord() != nullptr ? control->GetRows()->Find(GetRecord()) : nullptr;
    m_lastAnswer = control->SendMessageToParent(row, this, pClickArgs->pColumn, kNotifyCellButton, &command);
    // The owner that took this button's command stops the others.
    if (m_lastAnswer != 0) return;
  }
}

// ---- Labels ------------------------------------------------------------------------------------

CLombTextButtonsItem::CLombTextButtonsItem(CPtrArray* pButtons, int nWidth) : CLombButtonRow(pButtons, nWidth) {
  LOGFONT lf{};
  lf.lfHeight = 12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  const std::string face = Utf8ToAcp("新細明體");
  // The structure starts zeroed and one byte is held back, so the face name stays terminated even
  // if it is cut.
  strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
  m_font.CreateFontIndirect(&lf);
}

CLombTextButtonsItem::~CLombTextButtonsItem() = default;

void CLombTextButtonsItem::Layout(const CRect& rcCell) {
  CRect area = rcCell;
  // A cell taller than one line keeps its buttons one line high, centred.
  if (m_nTextHeight > 0 && rcCell.Height() / m_nTextHeight != 1) {
    // Leaves the text height plus 4 pixels. With a text height of 12, a cell of 40 gets an inset
    // of 12 and buttons 16 high; a cell of 20 counts as one line and is used whole. A cell too low
    // for the text gives a negative inset, which is ignored.
    const int inset = (rcCell.Height() - m_nTextHeight - 4) / 2;
    if (inset > 0) area.DeflateRect(0, inset);
  }
  CLombButtonRow::Layout(area);
}

int CLombTextButtonsItem::DrawButtonImage(CDC* pDC, CXTPReportControl*, const CRect& rc, CellButtonInfo* pButton) {
  CFont* old = m_font.GetSafeHandle() ? pDC->SelectObject(&m_font) : nullptr;
  pDC->SetTextColor(::GetSysColor(pButton->bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  pDC->SetBkMode(TRANSPARENT);
  // Measured while the label font is selected. Layout has already run for this paint, so a new
  // height takes effect at the next one.
  m_nTextHeight = pDC->GetTextExtent(Utf8ToAcp("國").c_str()).cy;
  CRect label = rc;
  label.DeflateRect(0, 2);
  pDC->DrawText(pButton->strCaption, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  const int width = pDC->GetTextExtent(pButton->strCaption).cx;
  // The earlier font goes back because m_font belongs to this item and must not stay selected in
  // the context after the item is gone.
  if (old != nullptr) pDC->SelectObject(old);
  return width;
}

// ---- Optional buttons ----------------------------------------------------------------------------

CLombOptionalButtonsItem::CLombOptionalButtonsItem(CPtrArray* pButtons, int nWidth) : CLombButtonRow(pButtons, nWidth) {
  // Sized once, from the buttons present at construction. IsShown answers FALSE for an index
  // beyond this list, so a button added to the array later would stay hidden.
  m_shown.assign(static_cast<size_t>(GetButtonCount()), TRUE);
}

void CLombOptionalButtonsItem::SetButtonShown(int i, BOOL bShown) {
  if (i < 0 || i >= GetButtonCount()) return;
  m_shown[static_cast<size_t>(i)] = bShown;
  if (!bShown) {
    // Drops a press in progress and the old hit area, so a button hidden between press and click
    // does not come back pressed when shown again.
    GetButton(i)->bPressed = FALSE;
    GetButton(i)->rc.SetRectEmpty();
  }
}

BOOL CLombOptionalButtonsItem::IsShown(int i) const {
  return i >= 0 && i < static_cast<int>(m_shown.size()) ? m_shown[static_cast<size_t>(i)] : FALSE;
}

void CLombOptionalButtonsItem::FillCell(CDC* pDC, const CRect& rcCell, XTP_REPORTRECORDITEM_DRAWARGS*) {
  pDC->FillSolidRect(rcCell, ::GetSysColor(COLOR_BTNFACE));
}

void CLombOptionalButtonsItem::Layout(const CRect& rcCell) {
  int shown = 0;
  for (int i = 0; i < GetButtonCount(); ++i)
    if (GetButton(i) != nullptr && IsShown(i)) ++shown;
  int x = rcCell.left;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    if (b == nullptr) continue;
    if (!IsShown(i)) {
      b->rc.SetRectEmpty();
      continue;
    }
    // One shown button takes the cell; the others stand side by side.
    b->rc = shown == 1 ? rcCell : CRect(x, rcCell.top, x + m_nWidth, rcCell.bottom);
    // A button without an image does not move the position on, so the next shown one starts at the
    // same x.
    if (b->nImage >= 0) x += m_nWidth;
  }
}

// ---- Spaced buttons ------------------------------------------------------------------------------

void CLombSpacedButtonsItem::FillCell(CDC* pDC, const CRect& rcCell, XTP_REPORTRECORDITEM_DRAWARGS*) {
  pDC->FillSolidRect(rcCell, ::GetSysColor(COLOR_BTNFACE));
}

void CLombSpacedButtonsItem::Layout(const CRect& rcCell) {
  int x = rcCell.left;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    if (b == nullptr) continue;
    // Each button fills half its slot and the other half is the gap: with a width of 20, buttons
    // with images cover 0 to 10, 20 to 30 and so on.
    b->rc = CRect(x, rcCell.top, x + m_nWidth / 2, rcCell.bottom);
    if (b->nImage >= 0) x += m_nWidth;
  }
}

// ---- Icons ---------------------------------------------------------------------------------------

int CLombIconButtonsItem::DrawButtonImage(CDC* pDC, CXTPReportControl*, const CRect& rc, CellButtonInfo* pButton) {
  if (pButton->nImage < 0) return 0;
  CXTPImageManager* images = GetSharedImageManager(m_nIconSize == 16);
  const CSize size = images->GetIconSize();
  // The icon must be strictly smaller than the button both ways, or nothing is drawn: a 16-pixel
  // icon needs at least 17 by 17. That leaves room for the one-pixel offset from the left.
  if (images->GetCount() == 0 || size.cx >= rc.Width() || size.cy >= rc.Height()) return 0;
  images->Draw(pDC, pButton->nImage, CPoint(rc.left + 1, rc.top + (rc.Height() - size.cy) / 2), !pButton->bEnabled);
  return size.cx + 1;
}

// ---- Rows that keep the press point --------------------------------------------------------------

int CLombPointButtonsItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  CXTPReportControl* control = pDrawArgs->pControl;
  CPoint origin(0, 0);
  CXTPReportRow* row = GetRecord() != nullptr ? control->GetRows()->Find(GetRecord()) : nullptr;
  // The owner is told before anything is laid out or drawn, so changes it makes to the buttons
  // show in this same paint.
  control->SendMessageToParent(row, this, pDrawArgs->pColumn, kNotifyCellPaint, &origin);
  // The owner may have changed the buttons: they are pressed where the press point lies.
  for (int i = 0; i < GetButtonCount(); ++i)
    if (CellButtonInfo* b = GetButton(i)) b->bPressed = FALSE;
  Layout(pDrawArgs->rcItem);
  // The pressed state lives only for the length of this paint. It is derived from the stored press
  // point and needs the rectangles just laid out; the loop at the end clears it again, leaving
  // m_ptPress as the lasting record.
  for (int i = 0; i < GetButtonCount(); ++i)
    if (CellButtonInfo* b = GetButton(i)) b->bPressed = b->bFramed && b->bEnabled && b->rc.PtInRect(m_ptPress);
  CDC* dc = pDrawArgs->pDC;
  FillCell(dc, pDrawArgs->rcItem, pDrawArgs);
  int right = pDrawArgs->rcItem.left;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    if (b == nullptr) continue;
    if (b->bFramed) {
      dc->FillSolidRect(b->rc, ::GetSysColor(COLOR_BTNFACE));
      DrawFrame(dc, b->rc, b->bPressed);
      DrawButtonImage(dc, control, b->rc, b);
    } else if (!m_bRowBack) {
      dc->FillSolidRect(b->rc, ::GetSysColor(COLOR_BTNFACE));
    }
    right = b->rc.right;
  }
  for (int i = 0; i < GetButtonCount(); ++i)
    if (CellButtonInfo* b = GetButton(i)) b->bPressed = FALSE;
  return right - pDrawArgs->rcItem.left;
}

void CLombPointButtonsItem::OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl*) {
  // The point (-1, -1) stands for no press. Storing the point instead of a button keeps the press
  // meaningful when the owner swaps the buttons at the next paint.
  if (nFlags == kLombPressFlag) m_ptPress = point;
  else if (nFlags == kLombReleaseFlag) m_ptPress = CPoint(-1, -1);
}

void CLombPointButtonsItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  m_lastAnswer = 0;
  m_ptPress = CPoint(-1, -1);
  if (pClickArgs == nullptr || pClickArgs->pControl == nullptr || GetButtonCount() == 0) return;
  CPoint pt = pClickArgs->ptClient;
  // A click on a disabled button, where the row last drew it, is nobody's.
  for (int i = 0; i < GetButtonCount(); ++i)
    if (const CellButtonInfo* b = GetButton(i); b != nullptr && !b->bEnabled && b->rc.PtInRect(pt)) return;
  CXTPReportRow* row = GetRecord() != nullptr ? pClickArgs->pControl->GetRows()->Find(GetRecord()) : nullptr;
  // Unlike the common row, this sends the click's client position under the same notification
  // code, not a command id, and sends it even when no button was hit. The owner has to find the
  // button from the point.
  m_lastAnswer = pClickArgs->pControl->SendMessageToParent(row, this, pClickArgs->pColumn, kNotifyCellButton, &pt);
}

void CLombPointButtonsItem2::FillCell(CDC* pDC, const CRect& rcCell, XTP_REPORTRECORDITEM_DRAWARGS*) {
  pDC->FillSolidRect(rcCell, ::GetSysColor(COLOR_BTNFACE));
}

int CLombPointButtonsItem2::DrawButtonImage(CDC* pDC, CXTPReportControl*, const CRect& rc, CellButtonInfo* pButton) {
  if (pButton->nImage < 0) return 0;
  CXTPImageManager* images = GetSharedImageManager(m_nIconSize == 16);
  const CSize size = images->GetIconSize();
  if (images->GetCount() == 0 || size.cx >= rc.Width() || size.cy >= rc.Height()) return 0;
  images->Draw(pDC, pButton->nImage, CPoint(rc.left + 1, rc.top + (rc.Height() - size.cy) / 2), !pButton->bEnabled);
  return size.cx + 1;
}

// ---- The quick report's buttons ----------------------------------------------------------------

CString CQuickRecItemButton::GetButtonTooltip(const CRect& rcCell, CPoint pt, CRect* pArea) const {
  const int count = GetButtonCount();
  if (count == 0 || !rcCell.PtInRect(pt)) return CString();
  // The cell is split evenly by button count, whatever the drawn widths are. The division rounds
  // down: a cell 50 wide with 3 buttons gives slices of 16, and the last 2 pixels have no tooltip.
  const int slice = rcCell.Width() / count;
  for (int i = 0; i < count; ++i) {
    const CRect area(rcCell.left + i * slice, rcCell.top, rcCell.left + (i + 1) * slice, rcCell.bottom);
    if (!area.PtInRect(pt) || GetButton(i) == nullptr) continue;
    if (pArea) *pArea = area;
    CString text;
    // The button's command id doubles as the id of its tooltip string in the resources.
    text.LoadString(static_cast<UINT>(GetButton(i)->nId));
    return text;
  }
  return CString();
}
