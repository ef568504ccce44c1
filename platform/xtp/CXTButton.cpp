#include "platform/xtp/CXTButton.h"

#include "platform/controls/controls.h"
#include "platform/xtp/CXTPPaintManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTButton, CWnd)

BEGIN_MESSAGE_MAP(CXTButton, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
  ON_MESSAGE(BM_SETSTATE, OnStateChange)
  ON_MESSAGE(BM_SETCHECK, OnStateChange)
END_MESSAGE_MAP()

CXTButton::CXTButton() = default;

CXTButton::~CXTButton() { FreeBitmap(); }

BOOL CXTButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("Button", lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

DWORD CXTButton::SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw) {
  DWORD old = m_dwxStyle;
  m_dwxStyle = dwxStyle;
  if (bRedraw && GetSafeHwnd()) Invalidate(FALSE);
  return old;
}

void CXTButton::FreeBitmap() {
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

BOOL CXTButton::SetIcon(CSize size, HICON hIcon, HICON hIconPushed, BOOL bRedraw) {
  FreeBitmap();
  m_hIcon = hIcon;
  m_hIconPushed = hIconPushed;
  m_szImage = hIcon ? size : CSize(0, 0);
  if (bRedraw && GetSafeHwnd()) Invalidate(FALSE);
  return hIcon != nullptr;
}

BOOL CXTButton::SetBitmap(CSize size, UINT nID, BOOL bRedraw) {
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0, 0));
  if (!bmp) return FALSE;
  BOOL ok = SetBitmap(size, bmp, bRedraw);
  if (!ok) ::DeleteObject(bmp);
  return ok;
}

BOOL CXTButton::SetBitmap(CSize size, HBITMAP hBitmap, BOOL bRedraw) {
  if (!hBitmap) return FALSE;
  FreeBitmap();
  m_hIcon = m_hIconPushed = nullptr;
  m_hBitmap = hBitmap;  // owned from here
  m_szImage = size;
  if (bRedraw && GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

void CXTButton::SetFontEx(CFont* pFont) {
  m_pFont = pFont;
  if (GetSafeHwnd() && pFont) SetFont(pFont, TRUE);
}

int CXTButton::GetCheck() const {
  return GetSafeHwnd() ? static_cast<int>(const_cast<CXTButton*>(this)->SendMessage(BM_GETCHECK)) : 0;
}

void CXTButton::SetCheck(int nCheck) {
  if (GetSafeHwnd()) SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

LRESULT CXTButton::OnStateChange(WPARAM, LPARAM) {
  LRESULT r = Default();
  Invalidate(FALSE);
  return r;
}

void CXTButton::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bHot) {
    m_bHot = TRUE;
    Invalidate(FALSE);
  }
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CXTButton::OnMouseLeave() {
  m_bTracking = FALSE;
  m_bHot = FALSE;
  Invalidate(FALSE);
  Default();
}

void CXTButton::DrawButton(CDC* pDC) {
  if (!pDC) return;
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
  dis.itemAction = ODA_DRAWENTIRE;
  const UINT state = static_cast<UINT>(SendMessage(BM_GETSTATE));
  if (state & BST_PUSHED) dis.itemState |= ODS_SELECTED;
  if (state & BST_CHECKED) dis.itemState |= ODS_CHECKED;
  if (!IsWindowEnabled()) dis.itemState |= ODS_DISABLED;
  if (::GetFocus() == m_hWnd) dis.itemState |= ODS_FOCUS;
  dis.hwndItem = m_hWnd;
  dis.hDC = pDC->GetSafeHdc();
  CRect rc;
  GetClientRect(&rc);
  dis.rcItem = rc;
  DrawItem(&dis);
}

void CXTButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || !lpDIS->hDC) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  CRect rc(lpDIS->rcItem);
  BOOL enabled = IsWindowEnabled() && !(lpDIS->itemState & ODS_DISABLED);
  UINT state = static_cast<UINT>(SendMessage(BM_GETSTATE));
  BOOL pushed = (state & BST_PUSHED) != 0 || (lpDIS->itemState & ODS_SELECTED) != 0;
  BOOL checked = (state & BST_CHECKED) != 0 || (lpDIS->itemState & ODS_CHECKED) != 0;
  BOOL hot = m_bHot && enabled;
  COLORREF face = m_clrFace != CLR_DEFAULT ? m_clrFace : ::GetSysColor(COLOR_BTNFACE);
  if (enabled && (pushed || (checked && (m_dwxStyle & BS_XT_HILITEPRESSED)))) face = pm->m_clrPressed;
  else if (hot) face = pm->m_clrHighlight;
  else if (checked) face = pm->m_clrChecked;
  pDC->FillSolidRect(rc, face);
  // Flat buttons show a border only under the mouse; the others always.
  BOOL border = !(m_dwxStyle & BS_XT_FLAT) || hot || pushed;
  if (border) {
    COLORREF edge = hot || pushed ? pm->m_clrHighlightBorder : pm->m_clrBarBorder;
    pDC->Draw3dRect(rc, edge, edge);
  }
  CString text;
  GetWindowText(text);
  CFont* font = m_pFont ? m_pFont : CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
  if (!font || !font->GetSafeHandle()) font = pm->GetRegularFont();
  CFont* old = pDC->SelectObject(font);
  CString shown = CXTPPaintManager::StripMnemonics(text);
  CSize textSize = text.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(shown);
  BOOL image = m_hIcon || m_hBitmap;
  BOOL rows = (m_dwxStyle & BS_XT_TWOROWS) != 0;
  int gap = image && !text.IsEmpty() ? m_nImageGap : 0;
  int contentW = rows ? std::max<int>(m_szImage.cx, textSize.cx) : (image ? m_szImage.cx : 0) + gap + textSize.cx;
  int contentH = rows ? (image ? m_szImage.cy : 0) + gap + textSize.cy : std::max<int>(m_szImage.cy, textSize.cy);
  const CRect area = GetCaptionArea(rc);
  int x = area.left + (area.Width() - contentW) / 2, y = area.top + (area.Height() - contentH) / 2;
  if (pushed) {
    ++x;
    ++y;
  }
  if (image) {
    int ix = rows ? rc.left + (rc.Width() - m_szImage.cx) / 2 + (pushed ? 1 : 0) : x;
    int iy = rows ? y : rc.top + (rc.Height() - m_szImage.cy) / 2 + (pushed ? 1 : 0);
    if (m_hIcon) {
      HICON icon = pushed && m_hIconPushed ? m_hIconPushed : m_hIcon;
      ::DrawIconEx(pDC->GetSafeHdc(), ix, iy, icon, m_szImage.cx, m_szImage.cy, 0, nullptr, DI_NORMAL);
    } else {
      CDC mem;
      mem.CreateCompatibleDC(pDC);
      HGDIOBJ ob = ::SelectObject(mem.GetSafeHdc(), m_hBitmap);
      // Light grey is the bitmaps' transparent colour.
      for (int py = 0; py < m_szImage.cy; ++py)
        for (int px = 0; px < m_szImage.cx; ++px) {
          COLORREF c = ::GetPixel(mem.GetSafeHdc(), px, py);
          if (c != RGB(192, 192, 192) && c != CLR_INVALID) pDC->SetPixelV(ix + px, iy + py, c);
        }
      ::SelectObject(mem.GetSafeHdc(), ob);
    }
  }
  if (!text.IsEmpty()) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(!enabled ? pm->m_clrDisabledText : m_clrText != CLR_DEFAULT ? m_clrText : pm->m_clrBarText);
    CRect t = rows ? CRect(rc.left + m_nBorderGap, y + (image ? m_szImage.cy : 0) + gap, rc.right - m_nBorderGap, rc.bottom)
                   : CRect(x + (image ? m_szImage.cx + gap : 0), rc.top,
                           std::min<int>(rc.right - m_nBorderGap, area.right) + (pushed ? 1 : 0), rc.bottom + (pushed ? 2 : 0));
    pDC->DrawText(text, t, (rows ? DT_CENTER | DT_TOP : DT_LEFT | DT_VCENTER) | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  pDC->SelectObject(old);
  if ((m_dwxStyle & BS_XT_SHOWFOCUS) && ((lpDIS->itemState & ODS_FOCUS) || ::GetFocus() == m_hWnd)) {
    CRect f = rc;
    f.DeflateRect(3, 3);
    pDC->SetTextColor(pm->m_clrBarText);
    pDC->SetBkColor(face);
    pDC->DrawFocusRect(f);
  }
}

void CXTButton::OnPaint() {
  CPaintDC dc(this);
  DrawButton(&dc);
}

LRESULT CXTButton::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) DrawButton(dc);
  return 0;
}
