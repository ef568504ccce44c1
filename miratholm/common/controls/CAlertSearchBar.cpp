/*
 * Lays out and paints the search strip and decides when a search runs. Typing only sets a pending
 * flag; a repeating timer turns that flag into a posted message, which ends in SearchNow. An
 * emptied box, a mode click with text in the box and a text set by the program reach SearchNow
 * without the timer. SearchNow reads the mode and the text from the controls at that moment, so a
 * caller changes the mode before the text.
 */
#include "miratholm/common/controls/CAlertSearchBar.h"

#include <cstdlib>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CToolTipCtrl.h"

BEGIN_MESSAGE_MAP(CAlertSearchBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(CAlertSearchBar::kMsgSearchNow, OnSearchNow)
  ON_BN_CLICKED(CAlertSearchBar::kIdClear, OnClear)
  ON_EN_CHANGE(CAlertSearchBar::kIdEdit, OnEditChange)
  ON_COMMAND_RANGE(CAlertSearchBar::kIdCode, CAlertSearchBar::kIdName, OnModeButton)
END_MESSAGE_MAP()

namespace {

CColorScheme* SchemeOf(CWnd* wnd) {
  IPaintHost* host = GetPaintHost();
  return host ? host->GetColorScheme(wnd) : nullptr;
}

// The weights add up to 1000, so the result runs from 0 for black to 255 for white.
int Luma(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

// The scheme's text colour, or black or white where it would not show on the face.
COLORREF Readable(COLORREF text, COLORREF face) {
  // A grey text of 150 on a grey face of 200 differs by only 50, so it is replaced; the face lies
  // above 128, and the text turns black.
  if (std::abs(Luma(text) - Luma(face)) >= 96) return text;
  return Luma(face) > 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

void CAlertSearchBar::CModeButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect rc(lpDIS->rcItem);
  CColorScheme* scheme = SchemeOf(GetParent());
  const COLORREF face = scheme ? scheme->GetColor(m_bPressed ? 481 : 480) : ::GetSysColor(COLOR_BTNFACE);
  const COLORREF text = Readable(scheme ? scheme->GetColor(m_bPressed ? 483 : 482) : ::GetSysColor(COLOR_BTNTEXT), face);
  dc->FillSolidRect(&rc, face);
  CBrush border(m_border);
  dc->FrameRect(&rc, &border);
  CString caption;
  GetWindowText(caption);
  CRect inner = rc;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(text);
  CFont* font = GetFont();
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  dc->DrawText(caption, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The context belongs to the caller, so the font, text colour and background mode go back as
  // they were found.
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

CAlertSearchBar::CAlertSearchBar() = default;
CAlertSearchBar::~CAlertSearchBar() = default;

BOOL CAlertSearchBar::Create(CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

int CAlertSearchBar::OnCreate(LPCREATESTRUCT lpcs) {
  // A return of -1 makes the creation of the window fail, here as for each child below.
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // Without a colour scheme the bar wears the system's colours.
  CColorScheme* scheme = SchemeOf(this);
  const DWORD button = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  if (!m_code.Create(Text(kStrCode), button, CRect(0, 0, 0, 0), this, kIdCode) ||
      !m_name.Create(Text(kStrName), button, CRect(0, 0, 0, 0), this, kIdName))
    return -1;
  m_code.m_border = m_name.m_border = scheme ? scheme->GetColor(480) : ::GetSysColor(COLOR_BTNSHADOW);
  // The bar starts in mode 0. One of the two flags has to be set from the start, since GetMode
  // looks only at the name button's.
  m_code.m_bPressed = TRUE;
  if (!m_clear.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kIdClear)) return -1;
  m_clear.SetBitmap(26082, 16, 16, 0, RGB(255, 0, 255));
  m_clear.SetNoFocus(TRUE);
  m_clear.SetCheck(0);
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kIdEdit)) return -1;
  m_edit.SetLimitText(50);
  m_font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
  m_edit.SetFont(&m_font);
  // The timer repeats until OnDestroy, and typing does not restart it: an edit is picked up by the
  // next tick, up to 700 ms later.
  SetTimer(kTimerSearch, kWaitMs, nullptr);
  return 0;
}

void CAlertSearchBar::OnDestroy() {
  KillTimer(kTimerSearch);
  CWnd::OnDestroy();
}

// Measures a sample text in the buttons' font and adds 129 pixels of fixed room: a sample 40 wide
// gives 2 * 40 + 129 = 209. Layout subtracts the same 129 to get the sample's width back, so the
// two numbers must change together.
int CAlertSearchBar::GetMinWidth() {
  CClientDC dc(this);
  CFont* font = m_code.GetSafeHwnd() ? m_code.GetFont() : nullptr;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const int w = static_cast<int>(dc.GetTextExtent(CString(ACP("國國 "))).cx);
  if (old) dc.SelectObject(old);
  return 2 * w + 129;
}

void CAlertSearchBar::GetPreferredSize(RECT& rect) const { rect = CRect(0, 0, 205, 18); }

void CAlertSearchBar::Layout(int cx, int cy) {
  // The edit is the last child OnCreate makes, so its handle shows that all four exist.
  if (!m_edit.GetSafeHwnd()) return;
  const BOOL room = cx >= GetMinWidth() && cy >= 2;
  for (CWnd* w : {static_cast<CWnd*>(&m_code), static_cast<CWnd*>(&m_name), static_cast<CWnd*>(&m_clear), static_cast<CWnd*>(&m_edit)})
    w->ShowWindow(room ? SW_SHOW : SW_HIDE);
  if (!room) return;
  const int w = (GetMinWidth() - 129) / 2;
  // The children are placed from the right edge. With cx 300 and w 40 the code button spans 89 to
  // 132, the name button 132 to 175, the box 176 to 284 and the clear button 284 to 300.
  m_code.MoveWindow(cx - 2 * w - 131, 2, w + 3, cy - 4);
  m_name.MoveWindow(cx - w - 128, 2, w + 3, cy - 4);
  m_edit.MoveWindow(cx - 124, 3, 108, cy - 6);
  m_clear.MoveWindow(cx - 16, 3, 16, cy - 6);
}

void CAlertSearchBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout(cx, cy);
  Invalidate(FALSE);
}

void CAlertSearchBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = SchemeOf(this);
  dc.FillSolidRect(&rc, scheme ? scheme->GetColor(20) : ::GetSysColor(COLOR_BTNFACE));
  CRect band = rc;
  // The band leaves two rows above and below: a bar 22 high gets it from 2 to 20. At a height of 4
  // or less nothing is left to fill.
  band.DeflateRect(0, 2);
  if (!band.IsRectEmpty()) dc.FillSolidRect(&band, scheme ? scheme->GetColor(484) : ::GetSysColor(COLOR_WINDOW));
}

int CAlertSearchBar::GetMode() const { return m_name.m_bPressed ? 1 : 0; }

// Sets both flags from one value, which keeps exactly one button pressed. It only repaints; the
// callers start the search.
void CAlertSearchBar::SetMode(int mode) {
  if (mode != 0 && mode != 1) return;
  m_code.m_bPressed = mode == 0;
  m_name.m_bPressed = mode == 1;
  if (m_code.GetSafeHwnd()) m_code.Invalidate(FALSE);
  if (m_name.GetSafeHwnd()) m_name.Invalidate(FALSE);
}

void CAlertSearchBar::SetModeAndText(int mode, const CString& text) {
  SetMode(mode);
  if (!m_edit.GetSafeHwnd()) return;
  CString now;
  m_edit.GetWindowText(now);
  if (now == text) {
    // No change notice follows an unchanged text: the search runs here.
    SearchNow();
    return;
  }
  // Tells OnEditChange that the coming change is not typing. SetWindowText raises that notice
  // before it returns, and the handler clears the flag again.
  m_bProgramText = TRUE;
  m_edit.SetWindowText(text);
}

void CAlertSearchBar::SetToolTip(CToolTipCtrl* pToolTip) {
  m_pToolTip = pToolTip;
  if (m_pToolTip == nullptr || !m_pToolTip->GetSafeHwnd()) return;
  m_pToolTip->AddTool(&m_code, Text(kTipCode));
  m_pToolTip->AddTool(&m_name, Text(kTipName));
}

void CAlertSearchBar::SetButtonFont(CFont* pFont, BOOL bRedraw) {
  if (m_code.GetSafeHwnd()) m_code.SetFont(pFont, bRedraw);
  if (m_name.GetSafeHwnd()) m_name.SetFont(pFont, bRedraw);
}

void CAlertSearchBar::OnColorChange() {
  // Without a scheme the border keeps the colour it had.
  if (CColorScheme* scheme = SchemeOf(this)) m_code.m_border = m_name.m_border = scheme->GetColor(481);
  if (m_code.GetSafeHwnd()) m_code.Invalidate(FALSE);
  if (m_name.GetSafeHwnd()) m_name.Invalidate(FALSE);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CAlertSearchBar::OnModeButton(UINT nID) {
  SetMode(nID == kIdName ? 1 : 0);
  CString text;
  m_edit.GetWindowText(text);
  // An empty box has nothing to look up, so the click then changes the mode alone.
  if (!text.IsEmpty()) SearchNow();
}

void CAlertSearchBar::OnEditChange() {
  CString text;
  m_edit.GetWindowText(text);
  // This search covers the current text, so the pending mark is dropped too; otherwise the next
  // tick would repeat it.
  if (m_bProgramText || text.IsEmpty()) {
    m_bProgramText = FALSE;
    m_bPending = FALSE;
    SearchNow();
  } else {
    m_bPending = TRUE;
  }
  // The check mirrors whether the box holds text, and OnClear depends on that.
  m_clear.SetCheck(text.IsEmpty() ? 0 : 1);
  m_clear.Invalidate(FALSE);
}

void CAlertSearchBar::OnClear() {
  // The button's own click turned its state over: it was on while the box held text.
  if (m_clear.GetCheck() == 0) m_edit.SetWindowText("");
  m_clear.SetCheck(0);
  m_clear.Invalidate(FALSE);
}

void CAlertSearchBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerSearch) return;
  if (m_bPending) {
    // Cleared before posting, so one burst of typing gives one search and idle ticks give none.
    m_bPending = FALSE;
    PostMessage(kMsgSearchNow, 0, 0);
  }
}

LRESULT CAlertSearchBar::OnSearchNow(WPARAM, LPARAM) {
  SearchNow();
  return 0;
}

// The listener is not owned. With none set the request is dropped, not kept for later.
void CAlertSearchBar::SearchNow() {
  if (m_pListener == nullptr) return;
  CString text;
  if (m_edit.GetSafeHwnd()) m_edit.GetWindowText(text);
  m_pListener->OnSearch(GetMode(), text);
}

BOOL CAlertSearchBar::PreTranslateMessage(MSG* pMsg) {
  // The box takes every key while it has the focus (none starts the page's symbol entry).
  if (m_edit.GetSafeHwnd() && ::GetFocus() == m_edit.m_hWnd && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
