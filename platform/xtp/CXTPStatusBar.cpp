/*
 * Lays out a row of panes in which one message pane takes the width the others leave, and paints
 * their texts or places their child windows. The frame's WM_SETTEXT and WM_GETTEXT work on the
 * message pane, while panes with an id get their text from the frame's command handlers on each
 * idle update. Changes of width, visibility or child go through RecalcLayout, which sets the
 * rectangles that drawing, hit-testing and tool tips read; text and style changes only repaint the
 * pane. The bar owns the panes but not their child windows.
 */
#include "platform/xtp/CXTPStatusBar.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/CToolTipCtrl.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

// Sets a pane's text from the frame's command UI.
class CPaneCmdUI : public CCmdUI {
 public:
  // Taking the pane's id makes DoUpdate route to the frame's update handler for that id, and the
  // handler's SetText then lands in the pane.
  explicit CPaneCmdUI(CXTPStatusBarPane* p) : m_pPane(p) { m_nID = p->GetID(); }
  // Only notes that a handler called it; the pane's own SBPS_DISABLED style is not changed from
  // here.
  void Enable(BOOL) override { m_bEnableChanged = TRUE; }
  void SetCheck(int) override {}
  void SetText(LPCTSTR lpszText) override { m_pPane->SetText(lpszText); }

 private:
  CXTPStatusBarPane* m_pPane;
};

}  // namespace

void CXTPStatusBarPane::SetText(LPCTSTR lpszText) {
  CString s = lpszText ? lpszText : "";
  // Idle updates set the same text again and again; returning early avoids a repaint each time. A
  // new text does not change the pane's width, so a longer one is cut with an ellipsis.
  if (s == m_strText) return;
  m_strText = s;
  if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->InvalidateRect(m_rcPane, FALSE);
}

// A negative width becomes 0. The message pane stores its width too, but the layout does not use
// it.
void CXTPStatusBarPane::SetWidth(int nWidth) {
  m_nWidth = std::max(0, nWidth);
  if (m_pBar) m_pBar->RecalcLayout();
}

void CXTPStatusBarPane::SetVisible(BOOL bVisible) {
  m_bVisible = bVisible;
  if (m_pBar) m_pBar->RecalcLayout();
}

void CXTPStatusBarPane::SetStyle(UINT nStyle) {
  if (nStyle == m_nStyle) return;
  m_nStyle = nStyle;
  if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->InvalidateRect(m_rcPane, FALSE);
}

void CXTPStatusBarPane::SetEnabled(BOOL bEnabled) {
  // Enabling is one bit of the style; the other bits are kept, and SetStyle repaints only if the
  // bit really changed.
  SetStyle(bEnabled ? (m_nStyle & ~static_cast<UINT>(SBPS_DISABLED)) : (m_nStyle | SBPS_DISABLED));
}

// RecalcLayout makes the window a child of the bar and fits it into the pane. While a child is set
// the pane's text is not drawn; NULL brings the text back.
void CXTPStatusBarPane::SetChild(CWnd* pWnd) {
  m_pChild = pWnd;
  if (m_pBar) m_pBar->RecalcLayout();
}

int CXTPStatusBarPane::GetIndex() const {
  if (!m_pBar) return -1;
  for (int i = 0; i < m_pBar->GetPaneCount(); ++i)
    if (m_pBar->GetPane(i) == this) return i;
  return -1;
}

CXTPStatusBar* CXTPStatusBarPaneWnd::GetStatusBar() const { return dynamic_cast<CXTPStatusBar*>(GetParent()); }

BEGIN_MESSAGE_MAP(CXTPStatusBar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTPStatusBar::CXTPStatusBar() {
  LOGFONT lf = {};
  CXTPPaintManager::XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
  m_font.CreateFontIndirect(&lf);
}

CXTPStatusBar::~CXTPStatusBar() {
  // The window goes first, while the panes still exist, because messages sent during its
  // destruction can reach handlers that read m_panes.
  if (GetSafeHwnd()) DestroyWindow();
  for (auto* p : m_panes) delete p;
}

BOOL CXTPStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  // CBRS_BOTTOM is a control bar flag and not a window style, so it is removed. The empty
  // rectangle is enough, since the frame's WM_SIZEPARENT gives the bar its place, and
  // WS_CLIPCHILDREN keeps Draw from painting over the panes' windows.
  if (!CreateEx(0, cls, "", (dwStyle & ~CBRS_BOTTOM) | WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
  SetFont(&m_font, FALSE);
  return TRUE;
}

// A negative count or a missing array is refused and the present panes stay. Otherwise all panes
// are deleted, so pane pointers obtained earlier are no longer valid. A count of 0 is accepted and
// empties the bar.
BOOL CXTPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) return FALSE;
  for (auto* p : m_panes) delete p;
  m_panes.clear();
  for (int i = 0; i < nIDCount; ++i) AddIndicator(lpIDArray[i]);
  return TRUE;
}

// An index below 0 or beyond the end appends the pane.
CXTPStatusBarPane* CXTPStatusBar::AddIndicator(UINT nID, int nIndex) {
  auto* p = new CXTPStatusBarPane;
  p->m_pBar = this;
  p->m_nID = nID;
  if (nID) {
    CString s;
    if (s.LoadString(nID)) p->m_strText = s;
  }
  // A text pane is as wide as its first text.
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, m_font.GetSafeHandle());
  SIZE sz = {};
  ::GetTextExtentPoint32A(screen, p->m_strText, p->m_strText.GetLength(), &sz);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  // Text 63 pixels wide gives a pane of 73, and text 20 wide gives the minimum of 40. An id of 0
  // or one without a string also gives 40.
  p->m_nWidth = std::max<int>(40, sz.cx + 10);
  if (nIndex < 0 || nIndex > GetPaneCount()) nIndex = GetPaneCount();
  m_panes.insert(m_panes.begin() + nIndex, p);
  RecalcLayout();
  return p;
}

// Removes and deletes the first pane with the id; later ones with the same id stay.
BOOL CXTPStatusBar::RemoveIndicator(UINT nID) {
  auto it = std::find_if(m_panes.begin(), m_panes.end(), [nID](auto* p) { return p->GetID() == nID; });
  if (it == m_panes.end()) return FALSE;
  delete *it;
  m_panes.erase(it);
  RecalcLayout();
  return TRUE;
}

CXTPStatusBarPane* CXTPStatusBar::GetPane(int nIndex) const {
  return nIndex >= 0 && nIndex < GetPaneCount() ? m_panes[static_cast<size_t>(nIndex)] : nullptr;
}

// An unknown id becomes index -1, for which GetPane returns null.
CXTPStatusBarPane* CXTPStatusBar::FindPane(UINT nID) const { return GetPane(CommandToIndex(nID)); }

int CXTPStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < GetPaneCount(); ++i)
    if (m_panes[static_cast<size_t>(i)]->GetID() == nIDFind) return i;
  return -1;
}

BOOL CXTPStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL) {
  CXTPStatusBarPane* p = GetPane(nIndex);
  if (!p) return FALSE;
  p->SetText(lpszNewText);
  return TRUE;
}

CString CXTPStatusBar::GetPaneText(int nIndex) const {
  CXTPStatusBarPane* p = GetPane(nIndex);
  return p ? p->GetText() : CString();
}

void CXTPStatusBar::SetPaneWidth(int nIndex, int cxWidth) {
  if (CXTPStatusBarPane* p = GetPane(nIndex)) p->SetWidth(cxWidth);
}

// The font's height plus 8 pixels, but at least m_nMinHeight. Measured on the screen's DC, so the
// bar's own window is not involved.
int CXTPStatusBar::Height() const {
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, m_font.GetSafeHandle());
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(screen, &tm);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  return std::max<int>(m_nMinHeight, tm.tmHeight + 8);
}

// Example with a client width of 300 and the panes message, 50 and 60: the last pane gets 238 to
// 298, the one before it 186 to 236, and the message pane 2 to 184. The 2 pixel gaps hold the
// separator lines.
void CXTPStatusBar::RecalcLayout() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // Every pane keeps its width but the message pane (the pane without an id, else the first),
  // which takes the rest: the panes before it from the left, those after it from the right.
  const int stretch = MessagePaneIndex();
  int left = rc.left + 2;
  for (int i = 0; i < stretch && i < GetPaneCount(); ++i) {
    CXTPStatusBarPane* p = m_panes[static_cast<size_t>(i)];
    if (!p->m_bVisible) {
      p->m_rcPane.SetRectEmpty();
    } else {
      p->m_rcPane = CRect(left, rc.top + 2, std::min<int>(rc.right, left + p->m_nWidth), rc.bottom - 1);
      left = p->m_rcPane.right + 2;
    }
  }
  int x = rc.right - 2;
  for (int i = GetPaneCount() - 1; i > stretch; --i) {
    CXTPStatusBarPane* p = m_panes[static_cast<size_t>(i)];
    if (!p->m_bVisible) {
      p->m_rcPane.SetRectEmpty();
    } else {
      // When room runs out, a pane is cut at the left limit, and those still to be placed come out
      // empty, which Draw skips.
      p->m_rcPane = CRect(std::max<int>(left, x - p->m_nWidth), rc.top + 2, x, rc.bottom - 1);
      x = p->m_rcPane.left - 2;
    }
  }
  // The message pane goes last, since both limits are known only now. It gets a rectangle even
  // when hidden, so users of m_rcPane must check m_bVisible as well.
  if (CXTPStatusBarPane* middle = GetPane(stretch)) middle->m_rcPane = CRect(left, rc.top + 2, std::max<int>(left, x), rc.bottom - 1);
  for (auto* p : m_panes) {
    if (!p->m_pChild || !p->m_pChild->GetSafeHwnd()) continue;
    // The pane's rectangle is in the bar's client coordinates, so the window must be a child of
    // the bar before it is placed. The test avoids a new SetParent on every layout.
    if (::GetParent(p->m_pChild->GetSafeHwnd()) != m_hWnd) ::SetParent(p->m_pChild->GetSafeHwnd(), m_hWnd);
    CRect r = p->m_rcPane;
    r.DeflateRect(1, 1);
    ::SetWindowPos(p->m_pChild->GetSafeHwnd(), nullptr, r.left, r.top, r.Width(), r.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | (p->m_bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  Invalidate(FALSE);
}

void CXTPStatusBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Takes a strip off the bottom of the room the frame still has. With a bottom of 400 and a height
// of 21 the bar gets 379 to 400 and 379 is left for the others. A hidden bar takes nothing.
LRESULT CXTPStatusBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!lp || !(GetStyle() & WS_VISIBLE)) return 0;
  int h = Height();
  // The rectangle must be built before lp->rect.bottom is lowered on the next line, or the bar
  // would sit one height too high.
  CRect rc(lp->rect.left, lp->rect.bottom - h, lp->rect.right, lp->rect.bottom);
  lp->rect.bottom -= h;
  AfxRepositionWindow(lp, m_hWnd, &rc);
  return 0;
}

LRESULT CXTPStatusBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  auto* frame = dynamic_cast<CFrameWnd*>(GetParent());
  if (!frame) return 0;
  // Runs over a copy of the list, because an update handler that adds a pane would change m_panes
  // during the loop. Panes with id 0 are no command and are skipped; the message pane's text comes
  // by WM_SETTEXT.
  for (auto* p : std::vector<CXTPStatusBarPane*>(m_panes)) {
    if (p->GetID() == 0) continue;
    CPaneCmdUI ui(p);
    ui.DoUpdate(frame, FALSE);
  }
  (void)wParam;
  return 0;
}

// The frame's message text is the first pane's.
LRESULT CXTPStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  // MessagePaneIndex returns 0 even for an empty bar, so a pane must exist before it is used as an
  // index.
  if (GetPaneCount() == 0) AddIndicator(0);
  m_panes[static_cast<size_t>(MessagePaneIndex())]->SetText(reinterpret_cast<LPCTSTR>(lParam));
  return TRUE;
}

int CXTPStatusBar::MessagePaneIndex() const {
  // The message pane is the one without an id; a bar without one shows messages in its first.
  int i = CommandToIndex(0);
  return i >= 0 ? i : 0;
}

LRESULT CXTPStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  CString s = GetPaneText(MessagePaneIndex());
  if (!lParam || wParam == 0) return 0;
  // The buffer size in wParam includes the terminator. "Ready" with a size of 4 copies "Rea" and
  // the zero, and returns 3.
  int n = std::min<int>(s.GetLength(), static_cast<int>(wParam) - 1);
  std::memcpy(reinterpret_cast<char*>(lParam), static_cast<LPCTSTR>(s), static_cast<size_t>(n));
  reinterpret_cast<char*>(lParam)[n] = '\0';
  return n;
}

// With a parent the result is TRUE whatever the frame answers, so the bar's own command handling
// is used only without one.
BOOL CXTPStatusBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The panes' windows talk to the frame.
  if (CWnd* parent = GetParent()) return ::SendMessage(parent->GetSafeHwnd(), WM_COMMAND, wParam, lParam) == 0 || TRUE;
  return CWnd::OnCommand(wParam, lParam);
}

// Unlike OnCommand, this passes the frame's answer back through pResult, since many notifications
// depend on it.
BOOL CXTPStatusBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd* parent = GetParent()) {
    *pResult = ::SendMessage(parent->GetSafeHwnd(), WM_NOTIFY, wParam, lParam);
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CXTPStatusBar::Draw(CDC* pDC) {
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, pm->m_clrBarFace);
  pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, pm->m_clrBarBorder);
  CFont* old = pDC->SelectObject(&m_font);
  pDC->SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < m_panes.size(); ++i) {
    CXTPStatusBarPane* p = m_panes[i];
    if (!p->m_bVisible || p->m_rcPane.IsRectEmpty()) continue;
    if (i > 0) pDC->FillSolidRect(p->m_rcPane.left - 1, p->m_rcPane.top + 2, 1, p->m_rcPane.Height() - 4, pm->m_clrBarBorder);
    // A pane with a child gets its separator but no text, as the child window covers its place.
    if (p->m_pChild) continue;
    DrawPaneEntry(pDC, static_cast<int>(i), p->m_rcPane);
  }
  pDC->SelectObject(old);
}

void CXTPStatusBar::DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem) {
  CXTPStatusBarPane* p = GetPane(nIndex);
  // A disabled pane is left blank unless m_bDrawDisabledText is set. Then it is drawn in the
  // system's grey, which overrides the pane's own colour.
  if (!p || (!p->IsEnabled() && !m_bDrawDisabledText)) return;
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  // A text colour of -1 means that the pane has none of its own and follows the theme.
  COLORREF clr = p->m_clrText != (COLORREF)-1 ? p->m_clrText : pm->m_clrBarText;
  if (!p->IsEnabled()) clr = ::GetSysColor(COLOR_GRAYTEXT);
  pDC->SetTextColor(clr);
  rcItem.DeflateRect(4, 0);
  pDC->DrawText(p->m_strText, rcItem, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// The gaps between panes belong to none, so a point there gives -1.
int CXTPStatusBar::HitTestPane(CPoint point) const {
  for (int i = 0; i < GetPaneCount(); ++i) {
    const CXTPStatusBarPane* p = m_panes[static_cast<size_t>(i)];
    if (p->m_bVisible && p->m_rcPane.PtInRect(point)) return i;
  }
  return -1;
}

INT_PTR CXTPStatusBar::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  // The base class is asked first, so that a tool it finds goes before the pane's tip.
  INT_PTR hit = CWnd::OnToolHitTest(point, pTI);
  if (hit >= 1) return hit;
  const CXTPStatusBarPane* p = GetPane(HitTestPane(point));
  // The id serves as the tool's number and 0 cannot name one, so a pane without an id shows no
  // tip, even if it has a tip text.
  if (!p || p->GetID() == 0 || p->m_strTooltip.IsEmpty()) return -1;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = p->GetID();
    pTI->rect = p->m_rcPane;
    pTI->lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(p->m_strTooltip));
  }
  return p->GetID();
}

void CXTPStatusBar::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPStatusBar::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}
