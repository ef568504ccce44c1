/*
 * Creates the bar's child controls, arranges them in rows that adapt to the width, and paints the
 * background behind them in a scheme colour. OnCreate makes the children with empty rectangles;
 * each WM_SIZE then runs RecalcLayout, which takes the owner's fonts, hands them to the children
 * and measures text with them to find the places. A click and the Tab key both end in m_nSel, but
 * the owner is called only from OnCommand. The children's colour messages share m_brBack, so it
 * has to exist for as long as they paint.
 */
#include "miratholm/common/controls/CRadioBarWnd.h"

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr UINT kStrCaption = 60203;
constexpr UINT kStrFirstButton = 60204;
// Button labels have consecutive ids, 60204 + index, so index 4 gives 60208. RecalcLayout sizes
// all the buttons by this one label.
constexpr UINT kStrLastButton = 60208;
constexpr UINT kStrDate = 60323;
constexpr UINT kStrTitle = 60324;
constexpr int kBack = 20, kText = 21;

CMemDCCache& PrintCache() {
  static CMemDCCache cache;
  return cache;
}

CSize Extent(CDC& dc, const CString& text) {
  CSize size(0, 0);
  ::GetTextExtentPoint32A(dc.GetSafeHdc(), text, text.GetLength(), &size);
  return size;
}

}  // namespace

IMPLEMENT_DYNCREATE(CbtnWnd, CWnd)

BEGIN_MESSAGE_MAP(CbtnWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

IRadioBarOwner* CbtnWnd::Owner() const { return dynamic_cast<IRadioBarOwner*>(GetParent()); }

int CbtnWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  // WS_GROUP on the first button alone puts all of them in one group, within which a click on one
  // auto radio button clears the others.
  for (int i = 0; i < kRadioBarButtons; ++i)
    m_btnChoice[i].Create(LoadResString(kStrFirstButton + static_cast<UINT>(i)),
                          WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), none, this,
                          IDC_RADIOBAR_FIRST + static_cast<UINT>(i));
  if (!m_stcCaption.Create(LoadResString(kStrCaption), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this,
                           IDC_RADIOBAR_CAPTION) ||
      !m_stcDate.Create(LoadResString(kStrDate) + "--/--/--", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this,
                        IDC_RADIOBAR_DATE) ||
      !m_stcTitle.Create(LoadResString(kStrTitle), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this, IDC_RADIOBAR_TITLE))
    return -1;
  if (m_nSel >= 0 && m_nSel < kRadioBarButtons) m_btnChoice[m_nSel].SetCheck(BST_CHECKED);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  // Without a scheme there is no colour for the brush, and -1 makes the creation of the window
  // fail.
  if (!scheme) return -1;
  m_brBack.CreateSolidBrush(scheme->GetColor(kBack));
  return 0;
}

void CbtnWnd::OnDestroy() {
  CWnd::OnDestroy();
  for (CWnd* w : {static_cast<CWnd*>(&m_stcDate), static_cast<CWnd*>(&m_stcTitle), static_cast<CWnd*>(&m_stcCaption)})
    if (w->m_hWnd) w->DestroyWindow();
  // Deleting the brush leaves m_brBack empty, so the same object can go through OnCreate again.
  m_brBack.DeleteObject();
  for (CButton& b : m_btnChoice)
    if (b.m_hWnd) b.DestroyWindow();
}

void CbtnWnd::OnColorSchemeChanged() {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  // Without a scheme the old brush stays in use.
  if (!scheme) return;
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(scheme->GetColor(kBack));
}

void CbtnWnd::SetDateText(const CString& date) {
  if (!m_stcDate.m_hWnd) return;
  const CString text = LoadResString(kStrDate) + date;
  CString now;
  m_stcDate.GetWindowText(now);
  if (now != text) m_stcDate.SetWindowText(text);
}

void CbtnWnd::ApplyFonts(CFont* text, CFont* larger) {
  if (!text || !text->GetSafeHandle()) return;
  // WM_SETFONT passes a handle and no ownership, so the fonts must live as long as the children
  // draw with them.
  const WPARAM handle = reinterpret_cast<WPARAM>(text->GetSafeHandle());
  SendMessage(WM_SETFONT, handle, TRUE);
  auto give = [](CWnd& w, WPARAM font) {
    if (!w.m_hWnd) return;
    w.SendMessage(WM_SETFONT, font, TRUE);
    w.Invalidate();
  };
  give(m_stcCaption, handle);
  give(m_stcDate, handle);
  for (CButton& b : m_btnChoice) give(b, handle);
  // The title falls back to the text font when the larger one has no handle.
  give(m_stcTitle, larger && larger->GetSafeHandle() ? reinterpret_cast<WPARAM>(larger->GetSafeHandle()) : handle);
}

// Works from top to bottom: title, date, then caption and buttons, each row one and a half text
// heights tall. Even without move it sends the fonts to the children and updates m_rcLayout. The
// font is NULL, and the result empty, if the parent does not implement IRadioBarOwner.
CRect* CbtnWnd::RecalcLayout(CRect* out, int left, int top, int right, int, BOOL move) {
  out->SetRectEmpty();
  IRadioBarOwner* owner = Owner();
  CFontRef* textRef = owner ? owner->GetRadioBarFont(FALSE) : nullptr;
  if (!textRef || !m_hWnd) return out;
  CFontRef* largerRef = owner->GetRadioBarFont(TRUE);
  CFont* text = textRef->GetFont();
  CFont* larger = largerRef ? largerRef->GetFont() : nullptr;
  if (text && larger) ApplyFonts(text, larger);
  const int width = right - left;
  CClientDC dc(this);
  CFont* old = larger && larger->GetSafeHandle() ? dc.SelectObject(larger) : nullptr;
  // Title row, centred unless it needs the whole width.
  CString title;
  if (m_stcTitle.m_hWnd) m_stcTitle.GetWindowText(title);
  // The width of "22" serves as the margin unit, measured here in the larger font and again below
  // in the text font.
  const CSize t = Extent(dc, title), big = Extent(dc, "22");
  const int y0 = big.cy / 2, y1 = y0 + t.cy + t.cy / 2;
  if (move && m_stcTitle.m_hWnd) {
    if (t.cx + big.cx > width) {
      m_stcTitle.MoveWindow(left, y0, width, y1 - y0);
    } else {
      // With width 600, a title of 100 and a margin unit of 20, x is 240 and the right margin 260.
      const int x = (width - t.cx - big.cx) / 2;
      m_stcTitle.MoveWindow(x, y0, t.cx, y1 - y0);
    }
  }
  CFont* before = text && text->GetSafeHandle() ? dc.SelectObject(text) : nullptr;
  // The first SelectObject that ran returned the DC's own font; that one is put back at the end.
  if (!old) old = before;
  // The date is measured with a sample of full length, so the label does not shift when the date
  // changes.
  const CSize m = Extent(dc, "22"), d = Extent(dc, LoadResString(kStrDate) + "9999/99/99"),
              c = Extent(dc, LoadResString(kStrCaption)), b = Extent(dc, LoadResString(kStrLastButton));
  // Date row, right-aligned unless it needs the whole width.
  const int y2 = y1 + d.cy + d.cy / 2;
  if (move && m_stcDate.m_hWnd) {
    if (d.cx + m.cx > width)
      m_stcDate.MoveWindow(left, y1, width, y2 - y1);
    else
      m_stcDate.MoveWindow(right - d.cx - m.cx, y1, d.cx + m.cx - m.cx / 2, y2 - y1);  // ends at right - m.cx / 2
  }
  // Button rows: the caption, then the buttons wrapping at the width.
  const int h = b.cy + b.cy / 2;
  int y = y2;
  if (move && m_stcCaption.m_hWnd) m_stcCaption.MoveWindow(m.cx, y2, c.cx + m.cx / 2, h);
  const int bw = b.cx + 20, step = bw + m.cx / 2;
  int x = c.cx + 2 * m.cx;
  for (CButton& button : m_btnChoice) {
    // With c.cx 50, m.cx 14 and b.cx 46, step is 73 and x starts at 78. At width 300 three buttons
    // fit (224 + 73 = 297); the fourth goes to x 14 in the next row. The test comes before
    // placing, so even the first button can drop below the caption, and a button wider than the
    // bar still gets a row of its own.
    if (x + step > width) {
      y += h;
      x = m.cx;
    }
    if (move && button.m_hWnd) button.MoveWindow(x, y, bw, h);
    m_rcLayout.SetRect(x, y, x + bw, y + h);
    x += step;
  }
  out->SetRect(left, top, width, y + h);
  if (old) dc.SelectObject(old);
  return out;
}

void CbtnWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  CRect used;
  RecalcLayout(&used, 0, 0, cx, cy, TRUE);
}

void CbtnWnd::DrawBackground(CDC* dc) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (!scheme) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, scheme->GetColor(kBack));
}

void CbtnWnd::OnPaint() {
  CPaintDC dc(this);
  // OnEraseBkgnd paints nothing, so the background on screen depends on this call.
  PaintBackgroundOffScreen(this, &dc, [this](CDC* target) { DrawBackground(target); });
}

HBRUSH CbtnWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CWnd::OnCtlColor(dc, wnd, ctlColor);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  // Radio buttons ask for their colours with CTLCOLOR_STATIC too, so buttons and labels both get
  // the bar's background. The system does not free the returned brush; it stays owned by m_brBack.
  if (scheme && (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_STATIC)) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(scheme->GetColor(kText));
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
  }
  return brush;
}

BOOL CbtnWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= IDC_RADIOBAR_FIRST && id < IDC_RADIOBAR_FIRST + kRadioBarButtons) {
    // Stored before the call, so an owner that asks GetSelection in OnPeriodSelected gets the new
    // index.
    m_nSel = static_cast<int>(id - IDC_RADIOBAR_FIRST);
    if (IRadioBarOwner* owner = Owner()) owner->OnPeriodSelected(m_nSel);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// Subtracting 11035 gives the focused button's index plus one, and the remainder wraps it: 11036
// gives 1, 11040 gives 5 % 5 = 0. A bar with id 10009 gives -1026 % 5 = -1 and nothing changes.
void CbtnWnd::SelectNextButton() {
  CWnd* focus = GetFocus();
  if (!focus) return;
  // The remainder keeps the sign of the dividend: from the bar itself it is negative.
  const int k = (focus->GetDlgCtrlID() - static_cast<int>(IDC_RADIOBAR_FIRST - 1)) % kRadioBarButtons;
  if (k < 0 || k >= kRadioBarButtons || !m_btnChoice[k].m_hWnd) return;
  // The old button is cleared through m_nSel, so m_nSel must follow the check mark at every
  // change.
  if (m_nSel >= 0 && m_nSel < kRadioBarButtons) m_btnChoice[m_nSel].SetCheck(BST_UNCHECKED);
  m_btnChoice[k].SetFocus();
  m_btnChoice[k].SetCheck(BST_CHECKED);
  m_nSel = k;
}

BOOL CbtnWnd::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg) return FALSE;
  // The space character goes through the dialog handling; Tab is consumed even when no button
  // could be selected, and other messages continue to normal dispatch.
  if (pMsg->message == WM_CHAR && pMsg->wParam == VK_SPACE) return ::IsDialogMessageA(m_hWnd, pMsg);
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    SelectNextButton();
    return TRUE;
  }
  return FALSE;
}

void CbtnWnd::PrintTo(CDC* dc, int) {
  PrintWindowWithChildren(this, dc, PrintCache(), [this](CDC* target) { DrawBackground(target); });
}
