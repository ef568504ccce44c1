#include "clientlibs/goxUI/COwnerDrawCaptionDlg.h"

#include <algorithm>

CCaptionRect::CCaptionRect(const CWnd& wnd) : CRect(0, 0, 0, 0) {
  HWND h = wnd.GetSafeHwnd();
  if (!h || (::GetWindowLongA(h, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return;
  RECT wr;
  ::GetWindowRect(h, &wr);
  POINT client = {0, 0};
  ::ClientToScreen(h, &client);
  // The frame is as thick at the top as at the side; the client area starts below the caption.
  const int border = client.x - wr.left, clientTop = client.y - wr.top;
  SetRect(border, border, (wr.right - wr.left) - border, clientTop);
  if (bottom < top) bottom = top;
}

IMPLEMENT_DYNAMIC(COwnerDrawCaptionDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(COwnerDrawCaptionDlg, CXTResizeDialog)
  ON_WM_NCPAINT()
  ON_WM_NCACTIVATE()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

COwnerDrawCaptionDlg::COwnerDrawCaptionDlg(HICON hIcon, UINT nIDTemplate, CWnd* pParentWnd, UINT nFlags)
    : CXTResizeDialog(nIDTemplate, pParentWnd, nFlags), m_hCaptionIcon(hIcon) {
  NONCLIENTMETRICSA ncm = {};
  ncm.cbSize = sizeof ncm;
  if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
    m_fntCaption.CreateFontIndirect(&ncm.lfCaptionFont);
  } else {
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    m_fntCaption.CreateFontIndirect(&lf);
  }
}

COwnerDrawCaptionDlg::~COwnerDrawCaptionDlg() = default;

BOOL COwnerDrawCaptionDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  if (m_hCaptionIcon) {
    SetIcon(m_hCaptionIcon, TRUE);
    SetIcon(m_hCaptionIcon, FALSE);
  }
  if (!m_ToolTip.GetSafeHwnd()) m_ToolTip.Create(this, 0);
  SetToolTips();
  return TRUE;
}

void COwnerDrawCaptionDlg::SetToolTips() {}

BOOL COwnerDrawCaptionDlg::PreTranslateMessage(MSG* pMsg) {
  if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(pMsg);
  return CXTResizeDialog::PreTranslateMessage(pMsg);
}

void COwnerDrawCaptionDlg::DrawTitleBarDetail(BOOL bActive, CDC* pDC) {
  CCaptionRect cap(*this);
  if (cap.IsRectEmpty()) return;
  pDC->FillSolidRect(&cap, ::GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  CRect text = cap;
  text.left += 4;
  if (m_hCaptionIcon) {
    const int size = std::min(16, (int)cap.Height());
    ::DrawIconEx(pDC->GetSafeHdc(), cap.left + 2, cap.top + (cap.Height() - size) / 2, m_hCaptionIcon, size, size, 0, nullptr, DI_NORMAL);
    text.left = cap.left + 2 + size + 3;
  }
  CString title;
  GetWindowText(title);
  if (title.IsEmpty()) return;
  CFont* old = pDC->SelectObject(&m_fntCaption);
  int mode = pDC->SetBkMode(TRANSPARENT);
  COLORREF colour = pDC->SetTextColor(::GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  pDC->DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SetTextColor(colour);
  pDC->SetBkMode(mode);
  pDC->SelectObject(old);
}

void COwnerDrawCaptionDlg::RedrawCaption() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return;
  CWindowDC dc(this);
  DrawTitleBarDetail(m_bCaptionActive, &dc);
}

void COwnerDrawCaptionDlg::OnNcPaint() {
  Default();
  RedrawCaption();
}

BOOL COwnerDrawCaptionDlg::OnNcActivate(BOOL bActive) {
  m_bCaptionActive = bActive;
  BOOL r = (BOOL)Default();
  RedrawCaption();
  return r;
}

LRESULT COwnerDrawCaptionDlg::OnNcHitTest(CPoint point) {
  LRESULT hit = Default();
  switch (hit) {
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTHELP:
      return HTCAPTION;
    default:
      return hit;
  }
}

LRESULT COwnerDrawCaptionDlg::OnSetText(WPARAM, LPARAM) {
  LRESULT r = Default();
  RedrawCaption();
  return r;
}
