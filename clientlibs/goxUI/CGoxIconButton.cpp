/*
 * Draws picture buttons over owner-drawn window buttons, with an optional toggle state or an
 * image-list picture. SetBitmap copies a bitmap strip into m_pixels, and Paint later builds the
 * button from that copy, the display style and the theme. DrawItem and Printing of the icon button
 * both end in Paint, so screen and page share one drawing path. Its subclass changes the look
 * through CurrentCell, ShowsPressed and ShowsChecked, while the setters store state and invalidate
 * the window if there is one.
 */
#include "clientlibs/goxUI/CGoxIconButton.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGoxIconButton, CButton)
IMPLEMENT_DYNCREATE(CGoxTwoStateBtn, CGoxIconButton)
IMPLEMENT_DYNCREATE(CGoxModeIcon, CButton)

BEGIN_MESSAGE_MAP(CGoxTwoStateBtn, CGoxIconButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

// FillSolidRect leaves its colour behind as the DC's background colour, so the old one is put back
// for whatever draws next.
void Line(CDC* dc, int x, int y, int cx, int cy, COLORREF c) {
  COLORREF old = dc->GetBkColor();
  dc->FillSolidRect(x, y, cx, cy, c);
  dc->SetBkColor(old);
}

// A two-pixel 3D edge: raised (light top-left) or sunken.
void Edge(CDC* dc, const CRect& r, bool sunken) {
  COLORREF lt = ::GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  COLORREF rb = ::GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
  COLORREF rb2 = ::GetSysColor(sunken ? COLOR_BTNFACE : COLOR_BTNSHADOW);
  Line(dc, r.left, r.top, r.Width(), 1, lt);
  Line(dc, r.left, r.top, 1, r.Height(), lt);
  Line(dc, r.left, r.bottom - 1, r.Width(), 1, rb);
  Line(dc, r.right - 1, r.top, 1, r.Height(), rb);
  // The inner dark line needs more than 2 pixels each way; in a smaller rectangle it would have no
  // length or fall on the outer edge.
  if (r.Width() > 2 && r.Height() > 2) {
    Line(dc, r.left + 1, r.bottom - 2, r.Width() - 2, 1, rb2);
    Line(dc, r.right - 2, r.top + 1, 1, r.Height() - 2, rb2);
  }
}

// The button type is one value within BS_TYPEMASK, not a set of flags, so the whole field is
// replaced. Without a window nothing happens, and PreSubclassWindow makes the call again once
// there is one.
void ToOwnerDraw(CButton* b) {
  if (b->m_hWnd != nullptr && (b->GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) b->ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

}  // namespace

CGoxIconButton::CGoxIconButton() = default;
CGoxIconButton::~CGoxIconButton() = default;

void CGoxIconButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ToOwnerDraw(this);
}

// Members change after the size check and the pixel read have both passed, so a failed call keeps
// the earlier picture.
BOOL CGoxIconButton::SetBitmap(UINT nBitmapID, int cx, int cy, int nIndex, COLORREF crTransparent) {
  if (cx <= 0 || cy <= 0 || nIndex < 0) return FALSE;
  HBITMAP hbm = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(nBitmapID));
  if (hbm == nullptr) return FALSE;
  BITMAP info = {};
  ::GetObjectA(hbm, sizeof info, &info);
  // The cell must fit whole: cell 3 of width 16 needs a strip at least 64 pixels wide.
  bool ok = info.bmWidth >= cx * (nIndex + 1) && info.bmHeight >= cy;
  if (ok) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for top-down rows, and 32-bit rows have no padding, so pixel (x, y)
    // is at y * width + x.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> bits((size_t)info.bmWidth * cy);
    HDC screen = ::GetDC(nullptr);
    ok = ::GetDIBits(screen, hbm, 0, (UINT)cy, bits.data(), &bi, DIB_RGB_COLORS) == cy;
    ::ReleaseDC(nullptr, screen);
    if (ok) {
      m_pixels.resize(bits.size());
      // DIB pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
      for (size_t i = 0; i < bits.size(); i++) m_pixels[i] = RGB((bits[i] >> 16) & 0xFF, (bits[i] >> 8) & 0xFF, bits[i] & 0xFF);
      m_nStripWidth = info.bmWidth;
      m_nCellWidth = cx;
      m_nCellHeight = cy;
      m_nCell = nIndex;
      m_nCells = info.bmWidth / cx;
      // The top byte is dropped because the stored pixels have none and Paint compares the two
      // values exactly.
      m_crTransparent = crTransparent & 0xFFFFFF;
    }
  }
  ::DeleteObject(hbm);
  ToOwnerDraw(this);
  if (ok && m_hWnd != nullptr) Invalidate();
  return ok;
}

void CGoxIconButton::SetDisplayStyle(int nStyle, BOOL bRedraw) {
  m_nStyle = nStyle;
  if (bRedraw && m_hWnd != nullptr) Invalidate();
}

void CGoxIconButton::Paint(CDC* pDC, const CRect& rc, UINT state) {
  // ODS_SELECTED is a press in progress; ShowsPressed adds a state that lasts after the release.
  const bool pressed = (state & ODS_SELECTED) || ShowsPressed();
  const bool disabled = (state & ODS_DISABLED) != 0;
  if (m_pTheme != nullptr && (m_nStyle != 16 || pressed)) {
    const BOOL checked = ShowsChecked();
    // The press goes to the theme as pressed and the lasting state as checked, so the theme can
    // tell them apart.
    m_pTheme->DrawButtonBackground(pDC, rc, FALSE, (state & ODS_SELECTED) != 0, !disabled, checked);
  } else {
    Line(pDC, rc.left, rc.top, rc.Width(), rc.Height(), ::GetSysColor(COLOR_BTNFACE));
    if (m_nStyle != 16 || pressed) Edge(pDC, rc, pressed);
  }
  const int shift = pressed && (m_pTheme == nullptr || m_pTheme->IsIconAnimated()) ? 1 : 0;
  CString caption;
  if (m_nStyle == 1) GetWindowText(caption);
  int x = rc.left + (rc.Width() - m_nCellWidth) / 2;
  if (m_nStyle == 1 && !caption.IsEmpty()) x = rc.left + 4;
  const int y = rc.top + (rc.Height() - m_nCellHeight) / 2;
  const int cell = CurrentCell();
  if (!m_pixels.empty() && cell < m_nCells) {
    const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
    for (int j = 0; j < m_nCellHeight; j++)
      for (int i = 0; i < m_nCellWidth; i++) {
        // In a 64-pixel strip, j 2, cell 3 of width 16 and i 5 give 2 * 64 + 3 * 16 + 5 = 181.
        COLORREF c = m_pixels[(size_t)j * m_nStripWidth + cell * m_nCellWidth + i];
        if (c == m_crTransparent) continue;
        pDC->SetPixel(x + i + shift, y + j + shift, disabled ? grey : c);
      }
  }
  if (m_nStyle == 1 && !caption.IsEmpty()) {
    // With rc.left 0 and a 16-pixel cell, x is 4 and the text starts at 24, or at 25 when shifted.
    CRect text(x + m_nCellWidth + 4 + shift, rc.top + shift, rc.right - 2, rc.bottom + shift);
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColor = pDC->SetTextColor(::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    pDC->DrawText(caption, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
  }
  if ((state & ODS_FOCUS) && !m_bNoFocus) {
    CRect focus = rc;
    focus.DeflateRect(3, 3);
    ::DrawFocusRect(pDC->m_hDC, &focus);
  }
}

void CGoxIconButton::SetTheme(CXTButtonTheme* pTheme) {
  // Resetting to the pointer already held would delete the theme and leave the button pointing at
  // it.
  if (pTheme == m_pTheme.get()) return;
  m_pTheme.reset(pTheme);
  if (m_hWnd != nullptr) Invalidate();
}

void CGoxIconButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  Paint(dc, CRect(lpDIS->rcItem), lpDIS->itemState);
}

void CGoxIconButton::Printing(CDC* pDC) {
  if (pDC == nullptr || m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  // Focus and a held mouse button are left out; a two-state button in state 1 still prints pressed
  // because Paint asks ShowsPressed.
  Paint(pDC, rc, IsWindowEnabled() ? 0 : ODS_DISABLED);
}

void CGoxTwoStateBtn::SetState(int nState) {
  m_nState = nState ? 1 : 0;
  if (m_hWnd != nullptr) Invalidate();
}

BOOL CGoxTwoStateBtn::OnClicked() {
  SetState(!m_nState);
  return FALSE;  // the parent hears the click too
}

void CGoxModeIcon::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ToOwnerDraw(this);
}

void CGoxModeIcon::SetImage(CImageList* pImages, int nIndex, int cx, int cy) {
  // The pointer is kept for later painting, so the list must live as long as the icon may draw.
  m_pImages = pImages;
  m_nImage = nIndex;
  m_cx = cx;
  m_cy = cy;
  ToOwnerDraw(this);
  if (m_hWnd != nullptr) Invalidate();
}

// A click does not change the check; the caller sets and clears it here.
void CGoxModeIcon::SetCheck(BOOL bCheck) {
  m_bChecked = bCheck ? TRUE : FALSE;
  if (m_hWnd != nullptr) Invalidate();
}

void CGoxModeIcon::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  const bool down = m_bChecked || (lpDIS->itemState & ODS_SELECTED);
  Line(dc, rc.left, rc.top, rc.Width(), rc.Height(), ::GetSysColor(m_bChecked ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  Edge(dc, rc, down);
  if (m_pImages != nullptr) {
    const int s = down ? 1 : 0;
    m_pImages->Draw(dc, m_nImage, CPoint(rc.left + (rc.Width() - m_cx) / 2 + s, rc.top + (rc.Height() - m_cy) / 2 + s), ILD_TRANSPARENT);
  }
}
