/*
 * Shows a timed pop-up tip. ShowTipWindow cancels the tip before it, stores the style, sizes and
 * places the window, then calls Appear at once or through the show timer. Appear starts the elapse
 * and tracking timers, and both of them end in HideTipWindow, which stops all three timers.
 * CalcTipSize and Draw walk the same title and Lines() with the same Border, Shadow and margins,
 * so a change to the layout in one must be made in the other.
 */
#include "platform/xtp/CXTTipWindow.h"

#include <algorithm>

#include "platform/user/input.h"
#include "platform/user/monitor.h"

IMPLEMENT_DYNAMIC(CXTTipWindow, CWnd)

BEGIN_MESSAGE_MAP(CXTTipWindow, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kShowTimer = 1, kElapseTimer = 2, kTrackTimer = 3;
constexpr UINT kTrackPeriod = 100;
}  // namespace

CXTTipWindow::CXTTipWindow() : m_crBack(::GetSysColor(COLOR_INFOBK)), m_crText(::GetSysColor(COLOR_INFOTEXT)) {
  // Both fonts start from the stock GUI font and differ only in weight.
  LOGFONTA lf = {};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  m_fntText.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fntTitle.CreateFontIndirect(&lf);
}

CXTTipWindow::~CXTTipWindow() {
  if (m_hWnd) DestroyWindow();
}

BOOL CXTTipWindow::Create(CWnd* pParentWnd) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "", WS_POPUP, CRect(0, 0, 1, 1), pParentWnd, 0);
}

void CXTTipWindow::SetTipColors(COLORREF crBack, COLORREF crText) {
  m_crBack = crBack;
  m_crText = crText;
  if (m_hWnd) Invalidate(FALSE);
}

void CXTTipWindow::SetTipText(LPCTSTR lpszTitle, LPCTSTR lpszText, BOOL bRedraw) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  m_strText = lpszText ? lpszText : "";
  if (bRedraw && m_hWnd) Invalidate(FALSE);
}

std::vector<CString> CXTTipWindow::Lines() const {
  std::vector<CString> out;
  CString line;
  for (int i = 0; i < m_strText.GetLength(); i++) {
    char c = m_strText[i];
    if (c == '\r') continue;
    if (c == '\n') {
      out.push_back(line);
      line.Empty();
    } else {
      line += c;
    }
  }
  // The last line has no break after it, so it is added here. A trailing break adds no blank row:
  // "a\n" gives one line, while "a\n\nb" gives three.
  if (!line.IsEmpty() || out.empty()) out.push_back(line);
  // An empty text yields no lines at all, so a tip with only a title gets no blank row below it.
  if (m_strText.IsEmpty()) out.clear();
  return out;
}

CSize CXTTipWindow::CalcTipSize(CDC* pDC) {
  int w = 0, h = 0;
  auto measure = [&](CFont* font, const CString& s) {
    CFont* old = pDC->SelectObject(font);
    // A blank line is measured as a space to get a row's height; it does not count towards the
    // width.
    CSize sz = pDC->GetTextExtent(s.IsEmpty() ? CString(" ") : s);
    pDC->SelectObject(old);
    if (!s.IsEmpty()) w = std::max(w, (int)sz.cx);
    // The spacing goes between rows only, so the first row is skipped. Three rows of 13 with a
    // spacing of 1 give 13 + 1 + 13 + 1 + 13 = 41.
    if (h > 0) h += m_nLineSpace;
    h += sz.cy;
  };
  if (!m_strTitle.IsEmpty()) measure(&m_fntTitle, m_strTitle);
  for (const CString& line : Lines()) measure(&m_fntText, line);
  const int edge = Border() + std::max(0, (int)m_sizeMargin.cx), vedge = Border() + std::max(0, (int)m_sizeMargin.cy);
  // With the default margin of 4 and a thin border, text of 100 by 41 gives 110 by 51; a shadow
  // makes it 114 by 55.
  return CSize(w + 2 * edge + Shadow(), h + 2 * vedge + Shadow());
}

void CXTTipWindow::Draw(CDC* pDC) {
  CSize size = CalcTipSize(pDC);
  const int shadow = Shadow();
  CRect body(0, 0, size.cx - shadow, size.cy - shadow);
  if (shadow) {
    COLORREF shade = (m_dwStyle & TWS_XT_ALPHASHADOW) ? RGB(200, 200, 200) : RGB(128, 128, 128);
    // The strips are first filled with the window colour, then shaded from an offset, which leaves
    // the top right and bottom left corners unshaded.
    pDC->FillSolidRect(CRect(size.cx - shadow, 0, size.cx, size.cy), ::GetSysColor(COLOR_WINDOW));
    pDC->FillSolidRect(CRect(0, size.cy - shadow, size.cx, size.cy), ::GetSysColor(COLOR_WINDOW));
    pDC->FillSolidRect(CRect(body.right, shadow, size.cx, size.cy), shade);
    pDC->FillSolidRect(CRect(shadow, body.bottom, size.cx, size.cy), shade);
  }
  pDC->FillSolidRect(&body, m_crBack);
  CBrush frame(RGB(0, 0, 0));
  CRect edge = body;
  for (int i = 0; i < Border(); i++) {
    pDC->FrameRect(&edge, &frame);
    edge.DeflateRect(1, 1);
  }
  int x = Border() + std::max(0, (int)m_sizeMargin.cx), y = Border() + std::max(0, (int)m_sizeMargin.cy);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldColour = pDC->SetTextColor(m_crText);
  auto line = [&](CFont* font, const CString& s) {
    CFont* old = pDC->SelectObject(font);
    pDC->TextOut(x, y, s);
    y += pDC->GetTextExtent(s.IsEmpty() ? CString(" ") : s).cy + m_nLineSpace;
    pDC->SelectObject(old);
  };
  if (!m_strTitle.IsEmpty()) line(&m_fntTitle, m_strTitle);
  for (const CString& s : Lines()) line(&m_fntText, s);
  pDC->SetTextColor(oldColour);
  pDC->SetBkMode(oldMode);
}

BOOL CXTTipWindow::ShowTipWindow(const CRect& rectCtrl, const CPoint& point, DWORD dwTipStyle, int nDelay, int nElapse,
                                 BOOL bCenterHorz, BOOL bShowTip) {
  if (!m_hWnd) return FALSE;
  // Stops the timers of the previous tip; otherwise its elapse timer could hide the new one early.
  HideTipWindow();
  // Must be set before CalcTipSize, which reads the style through Border and Shadow.
  m_dwStyle = dwTipStyle;
  m_nElapse = std::max(0, nElapse);
  CWnd* parent = GetParent() ? GetParent() : GetOwner();
  m_rcCtrl = rectCtrl;
  CPoint at = point;
  if (parent) {
    // Kept in screen coordinates because the tracking timer compares it with GetCursorPos.
    parent->ClientToScreen(&m_rcCtrl);
    parent->ClientToScreen(&at);
  }
  CClientDC dc(this);
  CSize size = CalcTipSize(&dc);
  const int pointY = at.y;
  at.y += ::GetSystemMetrics(SM_CYCURSOR) > 0 ? ::GetSystemMetrics(SM_CYCURSOR) : 20;
  if (bCenterHorz) at.x -= size.cx / 2;
  CRect work;
  if (::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) && !work.IsRectEmpty()) {
    // The outer max lets the left edge win when the tip is wider than the work area.
    at.x = std::max((int)work.left, std::min(at.x, (int)work.right - (int)size.cx));
    // With the point at 1000, a cursor height of 32, a tip height of 50 and a work area ending at
    // 1040, 1032 + 50 is too low, so the top becomes 950.
    if (at.y + size.cy > work.bottom) at.y = pointY - size.cy;  // above the point instead
    at.y = std::max((int)work.top, std::min(at.y, (int)work.bottom - (int)size.cy));
  }
  SetWindowPos(&CWnd::wndTopMost, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
  if (!bShowTip) return TRUE;
  if (nDelay > 0) SetTimer(kShowTimer, (UINT)nDelay, nullptr);
  else Appear();
  return TRUE;
}

void CXTTipWindow::Appear() {
  ShowWindow(SW_SHOWNOACTIVATE);
  Invalidate(FALSE);
  // The time runs from the moment the tip appears, so nDelay does not shorten it.
  if (m_nElapse > 0) SetTimer(kElapseTimer, (UINT)m_nElapse, nullptr);
  SetTimer(kTrackTimer, kTrackPeriod, nullptr);
}

void CXTTipWindow::HideTipWindow() {
  if (!m_hWnd) return;
  KillTimer(kShowTimer);
  KillTimer(kElapseTimer);
  KillTimer(kTrackTimer);
  if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CXTTipWindow::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kShowTimer:
      // Window timers repeat, so this one is stopped to fire once.
      KillTimer(kShowTimer);
      Appear();
      return;
    case kElapseTimer:
      HideTipWindow();
      return;
    case kTrackTimer: {
      CPoint pt;
      if (::GetCursorPos(&pt) && !m_rcCtrl.PtInRect(pt)) HideTipWindow();
      return;
    }
    default:
      CWnd::OnTimer(nIDEvent);
  }
}

void CXTTipWindow::OnDestroy() {
  HideTipWindow();
  CWnd::OnDestroy();
}

// Draw fills the background itself, so erasing first would only add flicker.
BOOL CXTTipWindow::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTTipWindow::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}
