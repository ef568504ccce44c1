/*
 * Shows a small popup balloon with an optional icon, title and text, its tail pointing at an
 * anchor. Create measures the content, picks the side of the anchor with room, makes the window
 * and cuts it to the balloon's shape; OnPaint then lays the content out inside the m_box that
 * Create left. Both rely on Measure, so the painted layout fits the window. A click or the timeout
 * destroys the window.
 */
#include "platform/mfc/CBalloonHelp.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

BEGIN_MESSAGE_MAP(CBalloonHelp, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CBalloonHelp::~CBalloonHelp() {
  // Done here, while the object is still a whole CBalloonHelp, so messages sent during the
  // destruction find its members alive.
  if (m_hWnd) DestroyWindow();
}

void CBalloonHelp::MakeFonts() {
  // The fonts are made once and serve later calls of Create too.
  if (m_bodyFont.GetSafeHandle()) return;
  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof ncm;
  LOGFONT lf{};
  if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) lf = ncm.lfStatusFont;
  else ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  m_bodyFont.CreateFontIndirect(&lf);
  // Only the weight changes, so the title keeps the face and height of the body text.
  lf.lfWeight = FW_BOLD;
  m_titleFont.CreateFontIndirect(&lf);
}

// Returns the box with its margins but without the tail; titleSize leaves out the icon. A 16-pixel
// icon, a 100x13 title and a 150x26 body give a width of max(100 + 16 + kGap, 150) + 2 * kMargin
// and a height of 16 + kGap + 26 + 2 * kMargin.
CSize CBalloonHelp::Measure(CDC* dc, CSize* titleSize, CSize* bodySize) {
  *titleSize = CSize(0, 0);
  *bodySize = CSize(0, 0);
  const int iconSide = m_icon ? ::GetSystemMetrics(SM_CXSMICON) : 0;
  CFont* old = dc->SelectObject(&m_titleFont);
  if (!m_title.IsEmpty()) {
    CRect r(0, 0, 0, 0);
    dc->DrawText(m_title, &r, DT_CALCRECT | DT_NOPREFIX);
    *titleSize = CSize(r.Width(), r.Height());
  }
  dc->SelectObject(&m_bodyFont);
  if (!m_content.IsEmpty()) {
    CRect r(0, 0, 0, 0);
    dc->DrawText(m_content, &r, DT_CALCRECT | DT_NOPREFIX);
    *bodySize = CSize(r.Width(), r.Height());
  }
  dc->SelectObject(old);
  const int titleWidth = titleSize->cx + (iconSide ? iconSide + kGap : 0);
  const int titleHeight = std::max(static_cast<int>(titleSize->cy), iconSide);
  const int gap = titleHeight && bodySize->cy ? kGap : 0;
  return CSize(std::max(titleWidth, static_cast<int>(bodySize->cx)) + 2 * kMargin,
               titleHeight + gap + bodySize->cy + 2 * kMargin);
}

BOOL CBalloonHelp::Create(const CString& title, const CString& content, const CPoint& anchor, UINT, CWnd* parent,
                          const CString& url, UINT timeout, HICON icon) {
  // Needs a parent with a window, and refuses while this balloon already has one.
  if (!parent || !parent->GetSafeHwnd() || m_hWnd) return FALSE;
  m_title = title;
  m_content = content;
  m_url = url;
  m_icon = icon;
  // A timeout of 0 keeps the value m_timeout already has.
  if (timeout) m_timeout = timeout;
  MakeFonts();
  m_anchor = anchor;
  parent->ClientToScreen(&m_anchor);
  CSize titleSize, bodySize, box;
  {
    // No window exists yet, so the text is measured on the screen's DC.
    CClientDC dc(nullptr);
    box = Measure(&dc, &titleSize, &bodySize);
  }
  // Leaves room for the tail beside the rounded corners, however short the text.
  box.cx = std::max(static_cast<int>(box.cx), 2 * kCorner + 2 * kTail);
  const int width = box.cx, height = box.cy + kTail;
  // Above and right of the anchor, unless the work area ends there.
  RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  m_below = m_anchor.y - height < work.top;
  // Flips only if the right side overflows and the left side has room. With a work area from 0 to
  // 1920, an anchor at x 1900 and a width of 200, it flips as long as kTail is under 180.
  m_left = m_anchor.x - kTail + width > work.right && m_anchor.x + kTail - width >= work.left;
  // Flipped left, the tail keeps to the box's right end, which keeps inside the work area.
  const int left = m_left ? std::min(static_cast<int>(m_anchor.x) + kTail, static_cast<int>(work.right)) - width
                          : m_anchor.x - kTail;
  const int top = m_below ? m_anchor.y : m_anchor.y - height;
  // In client coordinates, without the strip of kTail rows the tail takes. The popup has no
  // border, so the same numbers serve the window region below.
  m_box = m_below ? CRect(0, kTail, width, height) : CRect(0, 0, width, box.cy);
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "",
                WS_POPUP, left, top, width, height, parent->GetSafeHwnd(), nullptr))
    return FALSE;
  // The box and its tail are the window's shape: the tail a pixel wide at its tip, on the anchor
  // (or as near as the window reaches), widening to its base on the box's edge.
  const int tipX = std::clamp(static_cast<int>(m_anchor.x) - left, 1, width - 2);
  // Unflipped, left is the anchor's x - kTail, so tipX is kTail and baseX is 2 * kTail + 1. The
  // base lies a pixel inside the box, so that the two regions overlap and join.
  const int baseX = m_left ? tipX - kTail : tipX + 1 + kTail;
  const int tipY = m_below ? 0 : height, baseY = m_below ? m_box.top + 1 : m_box.bottom - 1;
  // The points run round the outline, right base corner before left; in the other order the sides
  // would cross.
  POINT tail[4] = {{tipX, tipY}, {tipX + 1, tipY}, {m_left ? tipX + 1 : baseX, baseY}, {m_left ? baseX : tipX, baseY}};
  CRgn shape, tailRgn;
  shape.CreateRoundRectRgn(m_box.left, m_box.top, m_box.right + 1, m_box.bottom + 1, kCorner, kCorner);
  tailRgn.CreatePolygonRgn(tail, 4, ALTERNATE);
  // The result is detached from shape when it goes to the window, because the system owns a region
  // once SetWindowRgn has taken it.
  shape.CombineRgn(&shape, &tailRgn, RGN_OR);
  ::SetWindowRgn(m_hWnd, static_cast<HRGN>(shape.Detach()), FALSE);
  ShowWindow(SW_SHOWNOACTIVATE);
  if (m_timeout) SetTimer(kTimeoutTimer, m_timeout, nullptr);
  return TRUE;
}

void CBalloonHelp::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, m_background);
  // The frame follows the shape: the box's rounded outline and the tail's two sides.
  HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies into a region that must already exist; the copy stays ours to delete.
  if (::GetWindowRgn(m_hWnd, shape) != ERROR) {
    CBrush frame(m_foreground);
    ::FrameRgn(dc.GetSafeHdc(), shape, static_cast<HBRUSH>(frame.GetSafeHandle()), 1, 1);
  }
  ::DeleteObject(shape);
  CSize titleSize, bodySize;
  Measure(&dc, &titleSize, &bodySize);
  int x = m_box.left + kMargin, y = m_box.top + kMargin;
  const int iconSide = m_icon ? ::GetSystemMetrics(SM_CXSMICON) : 0;
  if (m_icon) ::DrawIconEx(dc.GetSafeHdc(), x, y, m_icon, iconSide, iconSide, 0, nullptr, DI_NORMAL);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_foreground);
  CFont* old = dc.SelectObject(&m_titleFont);
  const int titleHeight = std::max(static_cast<int>(titleSize.cy), iconSide);
  if (!m_title.IsEmpty()) {
    CRect r(x + (iconSide ? iconSide + kGap : 0), y, m_box.right - kMargin, y + titleHeight);
    dc.DrawText(m_title, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // The same condition as the gap in Measure; if they differed, the body would not fit the box.
  if (titleHeight && bodySize.cy) y += titleHeight + kGap;
  dc.SelectObject(&m_bodyFont);
  if (!m_content.IsEmpty()) {
    CRect r(x, y, m_box.right - kMargin, m_box.bottom - kMargin);
    dc.DrawText(m_content, &r, DT_LEFT | DT_NOPREFIX);
  }
  dc.SelectObject(old);
}

void CBalloonHelp::OnTimer(UINT_PTR id) {
  if (id != kTimeoutTimer) {
    CWnd::OnTimer(id);
    return;
  }
  KillTimer(kTimeoutTimer);
  DestroyWindow();
}

void CBalloonHelp::OnLButtonDown(UINT, CPoint) { DestroyWindow(); }

void CBalloonHelp::OnRButtonDown(UINT, CPoint) { DestroyWindow(); }

// The balloon takes no activation, yet the click is still delivered, so the button handlers can
// close it.
int CBalloonHelp::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
