/*
 * Shows a colour on a button and lets the user change it from a grid that opens below. A mouse
 * release reaches OnShowPopup as a message the picker sends to itself, and OnShowPopup creates the
 * pop-up and holds its pointer in m_pPopup while it is open. The pop-up belongs to itself:
 * destroying its window deletes the object. So each ending goes through Choose, which destroys the
 * window first and then calls OnPopupClosed on the picker, where the pointer is cleared and the
 * parent told.
 */
#include "platform/xtp/CXTColorPicker.h"

#include "platform/xtp/CXTPPaintManager.h"

namespace {

// The standard colours of the grid, eight to a row.
const COLORREF kColors[] = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255)};
const int kCols = 8, kCell = 18, kPad = 4, kDefaultRow = 22;

}  // namespace

IMPLEMENT_DYNAMIC(CXTColorPicker, CWnd)

BEGIN_MESSAGE_MAP(CXTColorPicker, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(XTWM_SHOWCOLORPOPUP, OnShowPopup)
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTColorPicker::CXTColorPicker() = default;

CXTColorPicker::~CXTColorPicker() {
  if (m_pPopup && m_pPopup->GetSafeHwnd()) m_pPopup->DestroyWindow();
}

// Changes the colour without telling the parent; the notification comes from OnPopupClosed. Before
// the window exists the colour is only stored.
void CXTColorPicker::SetColor(COLORREF clr) {
  m_clrColor = clr;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// SendMessage returns only after the parent has handled the code, so state the parent may read
// must be set before this call.
void CXTColorPicker::Notify(UINT nCode) {
  if (HWND parent = ::GetParent(m_hWnd))
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

void CXTColorPicker::OnLButtonUp(UINT nFlags, CPoint point) {
  // The button's own release first (it clears its pushed state).
  Default();
  CRect rc;
  GetClientRect(&rc);
  // A release outside the button, after dragging off it, or on a disabled button opens nothing.
  if (rc.PtInRect(point) && IsWindowEnabled()) SendMessage(XTWM_SHOWCOLORPOPUP);
  (void)nFlags;
}

LRESULT CXTColorPicker::OnShowPopup(WPARAM, LPARAM) {
  // One pop-up at a time: a request while one is open is answered with 0 and changes nothing.
  if (m_pPopup) return 0;
  CRect rc;
  GetWindowRect(&rc);
  // CLR_DEFAULT tells the pop-up that there is no default colour, which leaves out its default
  // row.
  m_pPopup = new CXTColorPopup(this, m_clrColor, (m_dwPopup & CPS_XT_DEFAULT) ? m_clrDefault : CLR_DEFAULT);
  if (!m_pPopup->Show(rc)) m_pPopup = nullptr;  // it deleted itself
  return 1;
}

void CXTColorPicker::OnPopupClosed(BOOL bChosen, COLORREF clr) {
  // The pop-up object is already deleted here, so the pointer goes before the parent is told; its
  // handler may then ask for a new pop-up.
  m_pPopup = nullptr;
  if (bChosen) {
    // Stored before Notify, so that a parent calling GetColor in its handler gets the new colour.
    SetColor(clr);
    Notify(CPN_XT_SELENDOK);
  } else {
    Notify(CPN_XT_SELENDCANCEL);
  }
}

void CXTColorPicker::OnDestroy() {
  if (m_pPopup && m_pPopup->GetSafeHwnd()) m_pPopup->DestroyWindow();
  m_pPopup = nullptr;
  CWnd::OnDestroy();
}

void CXTColorPicker::Draw(CDC* pDC) {
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  CRect rc;
  GetClientRect(&rc);
  BOOL enabled = IsWindowEnabled();
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  pDC->Draw3dRect(rc, pm->m_clrBarBorder, pm->m_clrBarBorder);
  // The swatch left of a strip with the drop mark.
  CRect swatch(rc.left + 4, rc.top + 4, rc.right - 16, rc.bottom - 4);
  // CLR_DEFAULT stands for the default colour. If that is CLR_DEFAULT too, there is no colour to
  // show and the swatch gets the button face, as it does when disabled.
  COLORREF shown = m_clrColor == CLR_DEFAULT ? m_clrDefault : m_clrColor;
  if (!swatch.IsRectEmpty()) {
    pDC->FillSolidRect(swatch, enabled && shown != CLR_DEFAULT ? shown : ::GetSysColor(COLOR_BTNFACE));
    pDC->Draw3dRect(swatch, pm->m_clrBarText, pm->m_clrBarText);
  }
  int cx = rc.right - 9, cy = rc.top + rc.Height() / 2;
  // The drop mark is three one-pixel rows of width 5, 3 and 1. In a client area 60 wide cx is 51,
  // so they cover x 49-53, 50-52 and 51.
  for (int k = 0; k < 3; ++k) pDC->FillSolidRect(cx - 2 + k, cy - 1 + k, 5 - 2 * k, 1, enabled ? pm->m_clrBarText : pm->m_clrDisabledText);
}

void CXTColorPicker::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTColorPicker::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}

// ---- The pop-up -----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTColorPopup, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTColorPopup::CXTColorPopup(CXTColorPicker* pPicker, COLORREF clrCurrent, COLORREF clrDefault)
    : m_pPicker(pPicker), m_clrCurrent(clrCurrent), m_clrDefault(clrDefault) {}

int CXTColorPopup::GetColorCount() const { return static_cast<int>(sizeof kColors / sizeof kColors[0]); }

// Any negative index gives the default colour. There is no upper check: n must be below
// GetColorCount().
COLORREF CXTColorPopup::GetColorAt(int n) const { return n < 0 ? m_clrDefault : kColors[n]; }

CRect CXTColorPopup::GetCellRect(int n) const {
  // The grid moves down by 24 pixels when there is a default row. Cell 16 is then row 2, column 0,
  // with top 28 + 2 * 18 = 64, so its rectangle is (4, 64, 22, 82).
  int top = kPad + (m_clrDefault != CLR_DEFAULT ? kDefaultRow + 2 : 0);
  // Without a default colour the rectangle is empty, so OnLButtonUp cannot hit it and Draw skips
  // it.
  if (n < 0) return m_clrDefault != CLR_DEFAULT ? CRect(kPad, kPad, kPad + kCols * kCell, kPad + kDefaultRow) : CRect();
  int r = n / kCols, c = n % kCols;
  return CRect(kPad + c * kCell, top + r * kCell, kPad + (c + 1) * kCell, top + (r + 1) * kCell);
}

BOOL CXTColorPopup::Show(const CRect& rcPickerScreen) {
  // Rounded up so that a part-filled last row still gets its height. The 40 colours make 5 rows,
  // and the window is 152 by 98, or 122 high with the default row.
  int rows = (GetColorCount() + kCols - 1) / kCols;
  int w = 2 * kPad + kCols * kCell, h = 2 * kPad + rows * kCell + (m_clrDefault != CLR_DEFAULT ? kDefaultRow + 2 : 0);
  CRect rc(rcPickerScreen.left, rcPickerScreen.bottom, rcPickerScreen.left + w, rcPickerScreen.bottom + h);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "", WS_POPUP | WS_BORDER, rc, m_pPicker, 0)) {
    delete this;
    return FALSE;
  }
  ShowWindow(SW_SHOWNA);
  // The focus brings Escape to OnKeyDown, and losing it later is what closes the pop-up in
  // OnKillFocus.
  SetFocus();
  return TRUE;
}

void CXTColorPopup::Choose(BOOL bChosen, COLORREF clr) {
  // Destroying the window can take the focus away and lead back here through OnKillFocus. The flag
  // lets only the first call end the pop-up and report.
  if (m_bDone) return;
  m_bDone = TRUE;
  // Copied to a local because no member may be touched once DestroyWindow has deleted this object.
  CXTColorPicker* picker = m_pPicker;
  DestroyWindow();  // deletes this
  picker->OnPopupClosed(bChosen, clr);
}

void CXTColorPopup::OnLButtonUp(UINT, CPoint point) {
  if (GetCellRect(-1).PtInRect(point)) return Choose(TRUE, m_clrDefault);
  // A click on the margin around the cells matches nothing and leaves the pop-up open.
  for (int i = 0; i < GetColorCount(); ++i)
    if (GetCellRect(i).PtInRect(point)) return Choose(TRUE, kColors[i]);
}

void CXTColorPopup::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) return Choose(FALSE, 0);
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTColorPopup::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  // Losing the focus counts as leaving without a choice. Choose deletes this object, so nothing
  // may follow it.
  if (!m_bDone) Choose(FALSE, 0);
}

void CXTColorPopup::Draw(CDC* pDC) {
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, RGB(0xFF, 0xFF, 0xFF));
  CRect def = GetCellRect(-1);
  if (!def.IsRectEmpty()) {
    pDC->FillSolidRect(def, m_clrDefault);
    pDC->Draw3dRect(def, pm->m_clrBarBorder, pm->m_clrBarBorder);
  }
  for (int i = 0; i < GetColorCount(); ++i) {
    CRect c = GetCellRect(i);
    // The highlight runs along the outer edge of the 18-pixel cell, while the colour is drawn 3
    // pixels further in, as a 12-pixel square, and so leaves it visible. A current colour that is
    // not in the table marks no cell.
    if (kColors[i] == m_clrCurrent) pDC->Draw3dRect(c, pm->m_clrHighlightBorder, pm->m_clrHighlightBorder);
    c.DeflateRect(3, 3);
    pDC->FillSolidRect(c, kColors[i]);
    pDC->Draw3dRect(c, pm->m_clrBarBorder, pm->m_clrBarBorder);
  }
}

void CXTColorPopup::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTColorPopup::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}
