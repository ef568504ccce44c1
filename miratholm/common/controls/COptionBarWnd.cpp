/*
 * Builds, lays out, paints and prints a bar of three labels and a group of radio buttons. OnCreate
 * makes the children without a size; RecalcLayout then measures their texts and places them, on
 * every resize and whenever the owner calls it. A click arrives in OnCommand, which records the
 * choice and passes it to the parent, and Tab takes the same path by imitating a click. Screen and
 * print output share DrawBackground.
 */
#include "miratholm/common/controls/COptionBarWnd.h"

#include <algorithm>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr UINT kStrTitle = 60201;
constexpr UINT kStrDate = 60202;
constexpr UINT kStrCaption = 60203;
// The buttons take consecutive string ids from here, 60204 to 60208.
constexpr UINT kStrFirstButton = 60204;

// One memory DC for the printing of every bar of this kind.
CMemDCCache& PrintCache() {
  static CMemDCCache cache;
  return cache;
}

// Builds a separate font from the description of the source, so the bar does not depend on how
// long the owner's font lives. Children that still use the old handle must get WM_SETFONT right
// afterwards, as both setters do.
void CopyFont(CFont* from, CFont& to) {
  LOGFONT lf{};
  from->GetLogFont(&lf);
  to.DeleteObject();
  to.CreateFontIndirect(&lf);
}

}  // namespace

IMPLEMENT_DYNCREATE(CCtrlWnd, CWnd)

BEGIN_MESSAGE_MAP(CCtrlWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

int CCtrlWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  m_stcTitle.Create(LoadResString(kStrTitle), WS_CHILD | WS_VISIBLE, none, this, IDC_OPTBAR_TITLE);
  m_stcDate.Create(LoadResString(kStrDate), WS_CHILD | WS_VISIBLE | SS_ENDELLIPSIS, none, this, IDC_OPTBAR_DATE);
  m_stcCaption.Create(LoadResString(kStrCaption), WS_CHILD | WS_VISIBLE, none, this, IDC_OPTBAR_CAPTION);
  // WS_GROUP on the first button alone makes all five one group, in which checking one
  // automatically clears the others.
  for (int i = 0; i < kOptionBarButtons; ++i)
    m_buttons[i].Create(LoadResString(kStrFirstButton + static_cast<UINT>(i)),
                        WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), none, this,
                        IDC_OPTBAR_FIRST + static_cast<UINT>(i));
  m_brBack.CreateSolidBrush(m_crBack);
  const CString face = GetFontMgr()->GetSystemFaceName();
  // The size is in tenths of a point, so both fonts start at 12 point.
  m_fontTitle.CreatePointFont(120, face);
  m_fontText.CreatePointFont(120, face);
  // Matches the initial m_nSel of 0. BM_SETCHECK raises no click notification, so the parent hears
  // nothing.
  m_buttons[0].SendMessage(BM_SETCHECK, BST_CHECKED, 0);
  return 0;
}

void CCtrlWnd::SetTitleFont(CFont* font) {
  if (!font || !font->GetSafeHandle()) return;
  CopyFont(font, m_fontTitle);
  if (m_stcTitle.m_hWnd) m_stcTitle.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontTitle.GetSafeHandle()), TRUE);
}

// Changes the fonts but moves nothing; the owner calls RecalcLayout afterwards to fit the children
// to the new text sizes.
void CCtrlWnd::SetTextFont(CFont* font) {
  if (!font || !font->GetSafeHandle()) return;
  CopyFont(font, m_fontText);
  const WPARAM handle = reinterpret_cast<WPARAM>(m_fontText.GetSafeHandle());
  for (CWnd* child : {static_cast<CWnd*>(&m_stcDate), static_cast<CWnd*>(&m_stcCaption)})
    if (child->m_hWnd) child->SendMessage(WM_SETFONT, handle, TRUE);
  for (CButton& b : m_buttons)
    if (b.m_hWnd) b.SendMessage(WM_SETFONT, handle, TRUE);
}

void CCtrlWnd::SetBackgroundColor(COLORREF color) {
  m_crBack = color;
  // OnCtlColor hands this brush to the children, so it is replaced together with m_crBack to keep
  // labels and bar in one colour.
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(color);
  if (m_hWnd) Invalidate();
}

void CCtrlWnd::SetTextColor(COLORREF color) {
  m_crText = color;
  if (m_hWnd) Invalidate();
}

void CCtrlWnd::SetDateText(const CString& date) {
  if (m_stcDate.m_hWnd) m_stcDate.SetWindowText(LoadResString(kStrDate) + date);
}

CSize CCtrlWnd::Measure(CWnd* child, CFont* font, const CString& text) {
  CSize size(0, 0);
  CWindowDC dc(child);
  // With no usable font, old stays null and the text is measured in the font the DC already has.
  CFont* old = font && font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
  ::GetTextExtentPoint32A(dc.GetSafeHdc(), text, text.GetLength(), &size);
  if (old) dc.SelectObject(old);
  return size;
}

void CCtrlWnd::RecalcLayout() {
  // Can be reached before the window or its children exist; there is nothing to place then.
  if (!m_hWnd || !m_stcTitle.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  CString title;
  m_stcTitle.GetWindowText(title);
  const CSize t = Measure(&m_stcTitle, &m_fontTitle, title);
  m_stcTitle.MoveWindow((width - t.cx) / 2, 20, t.cx, t.cy);
  // Measured with a sample date, so the label's place does not depend on the date shown and
  // SetDateText needs no new layout.
  const CSize d = Measure(&m_stcDate, &m_fontText, LoadResString(kStrDate) + "9999/99/99");
  const int dateHeight = d.cy;
  m_stcDate.MoveWindow(width - d.cx - 20, t.cy + 30, std::min<int>(d.cx, width), dateHeight);
  // The caption, then the buttons, in rows that wrap at the client width.
  int x = 20, y = t.cy + dateHeight + 40, h = 0;
  CWnd* row[1 + kOptionBarButtons] = {&m_stcCaption};
  for (int i = 0; i < kOptionBarButtons; ++i) row[1 + i] = &m_buttons[i];
  for (CWnd* child : row) {
    CString text;
    child->GetWindowText(text);
    const CSize s = Measure(child, &m_fontText, text);
    const int w = s.cx + 25;
    h = s.cy + 2;
    // At width 260, children 100, 90 and 80 wide start at 20 and 120, but the third would end at
    // 290, so it goes to x 20 one row down.
    if (x + w > width) {
      y += h;
      x = 20;
    }
    child->MoveWindow(x, y, w, h);
    x += w;
  }
  m_rcUsed = client;
  // Only the bottom differs from the client rectangle, and it can lie above or below the real
  // client edge.
  m_rcUsed.bottom = y + h + 10;
  Invalidate();
}

void CCtrlWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CCtrlWnd::DrawBackground(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, m_crBack);
}

void CCtrlWnd::OnPaint() {
  CPaintDC dc(this);
  // OnEraseBkgnd paints nothing, so the whole background has to be filled here.
  PaintBackgroundOffScreen(this, &dc, [this](CDC* target) { DrawBackground(target); });
}

HBRUSH CCtrlWnd::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_crText);
  // The bar keeps ownership of the brush; the control only paints with it.
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

void CCtrlWnd::Choose(int i) {
  m_nSel = i;
  for (int k = 0; k < kOptionBarButtons; ++k)
    if (m_buttons[k].m_hWnd) m_buttons[k].SendMessage(BM_SETCHECK, k == i ? BST_CHECKED : BST_UNCHECKED, 0);
}

BOOL CCtrlWnd::OnCommand(WPARAM wParam, LPARAM) {
  const UINT id = LOWORD(wParam);
  if (id >= IDC_OPTBAR_FIRST && id < IDC_OPTBAR_FIRST + kOptionBarButtons) {
    // The selection is stored before the parent is told, so a parent that reads GetSelection in
    // its handler sees the new one. Id 3206 gives index 3.
    Choose(static_cast<int>(id - IDC_OPTBAR_FIRST));
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, id, 0);
  }
  return FALSE;
}

BOOL CCtrlWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    // Steps from 4 back to 0. The two mouse messages make the button report a click, so OnCommand
    // runs as for a real one.
    m_nSel = m_nSel >= kOptionBarButtons - 1 ? 0 : m_nSel + 1;
    CButton& b = m_buttons[m_nSel];
    if (b.m_hWnd) {
      b.SendMessage(WM_LBUTTONDOWN, 0, 0);
      b.SendMessage(WM_LBUTTONUP, 0, 0);
    }
  }
  // FALSE even for Tab, so the key still gets its usual handling.
  return FALSE;
}

void CCtrlWnd::PrintTo(CDC* dc, int) {
  // Every bar prints through the one shared cache, with the same background routine as on screen.
  PrintWindowWithChildren(this, dc, PrintCache(), [this](CDC* target) { DrawBackground(target); });
}
