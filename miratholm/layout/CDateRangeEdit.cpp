/*
 * Works out a date range, shows it as text in an edit box, and lays out, paints and prints the bar
 * that holds this box with a caption and a drop-down button. The range lives in six numbers, start
 * then end as year, month and day; the two setters fill them and Show writes them to the box. The
 * bar creates its children without a size and places them in OnSize. DrawFace paints the
 * background and caption for both the screen and the printer.
 */
#include "miratholm/layout/CDateRangeEdit.h"

#include <cstdio>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTPCommandBars.h"

#include "platform/mfc/afxmsg.h"

// Adds to the Gregorian rule that years divisible by 3200 are not leap years: 2024 and 2000 are,
// 1900 and 3200 are not.
BOOL IsLeapYear(int year) {
  if (year % 4 == 0 && year % 100 != 0) return TRUE;
  return year % 100 == 0 && year % 400 == 0 && year % 3200 != 0;
}

// The caller's buffer must hold 36 bytes. The usual text takes 23 characters and the terminator;
// the remainders limit the digits, so even odd values fit both 16-byte parts.
void FormatDateRange(int y1, int m1, int d1, int y2, int m2, int d2, char* out) {
  char start[16];
  char end[16];
  std::snprintf(start, sizeof start, "%04d/%02d/%02d", y1 % 100000, m1 % 100, d1 % 100);
  std::snprintf(end, sizeof end, "%04d/%02d/%02d", y2 % 100000, m2 % 100, d2 % 100);
  std::snprintf(out, 36, "%s - %s", start, end);
}

BEGIN_MESSAGE_MAP(CDateRangeEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CDateRangeEdit::SetRange(int type, int year, int month, int day) {
  // Arguments out of range leave the old range and its text untouched.
  if (month < 1 || month > 12 || day < 1 || day > 31 || type < 1 || type > 10) return;
  int y = year, m = month, d = day;
  const auto monthsBack = [&](int n) {
    // Equal counts as crossing the year too, since there is no month 0: three months back from
    // March is December of the year before.
    if (m <= n) {
      y -= 1;
      m += 12 - n;
    } else {
      m -= n;
    }
  };
  switch (type) {
    case 1: monthsBack(1); break;
    case 2: monthsBack(2); break;
    case 3: monthsBack(3); break;
    case 4: monthsBack(6); break;
    case 5: m = 1; d = 1; break;
    // Types 6 to 10 go back 1 to 5 years.
    default: y -= type - 5; break;
  }
  // Going back can land on a day the month doesn't have. From 31 March 2024, type 1 gives 31
  // February, which becomes 30 and then 29. Type 5 starts on 1 January and needs no correction.
  if (type != 5) {
    const bool shortMonth = (m % 2 == 0 && m <= 7) || (m % 2 == 1 && m >= 8);
    if (d == 31 && shortMonth) d = 30;
    if (m == 2 && d > 28) d = IsLeapYear(y) ? 29 : 28;
  }
  const int range[6] = {y, m, d, year, month, day};
  for (int i = 0; i < 6; ++i) m_range[i] = range[i];
  Show();
}

void CDateRangeEdit::SetRangeFromTimes(const CTime& start, const CTime& end) {
  const int range[6] = {start.GetYear(), start.GetMonth(), start.GetDay(), end.GetYear(), end.GetMonth(), end.GetDay()};
  for (int i = 0; i < 6; ++i) m_range[i] = range[i];
  Show();
}

void CDateRangeEdit::Show() {
  char text[40];
  FormatDateRange(m_range[0], m_range[1], m_range[2], m_range[3], m_range[4], m_range[5], text);
  // Without a window only the six numbers change.
  if (m_hWnd) SetWindowText(text);
}

void CDateRangeEdit::PrintTo(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  rc.bottom += 2;
  dc->Draw3dRect(&rc, RGB(192, 192, 192), RGB(255, 255, 255));
  rc.DeflateRect(1, 1);
  char text[64] = {};
  FormatDateRange(m_range[0], m_range[1], m_range[2], m_range[3], m_range[4], m_range[5], text);
  CFont font;
  font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetBkColor(RGB(255, 255, 255));
  dc->SetBkMode(OPAQUE);
  dc->DrawText(text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The local font has to be out of the DC before it is destroyed at the end of the method.
  dc->SelectObject(old);
}

// ---- The bar ----

BEGIN_MESSAGE_MAP(CDateRangeBar, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_BN_CLICKED(CDateRangeBar::kButtonId, OnDropDown)
END_MESSAGE_MAP()

CDateRangeBar::CDateRangeBar() {
  m_editFont.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  m_labelFont.CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

CDateRangeBar::~CDateRangeBar() {
  // Destroyed here, while the object is still a CDateRangeBar, so that its own OnDestroy runs.
  if (m_hWnd) DestroyWindow();
}

int CDateRangeBar::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Returning -1 makes the creation of the whole bar fail.
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kButtonId)) return -1;
  m_button.SetBitmap(57, 16, 16, 10, RGB(192, 192, 192));
  if (!m_edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | ES_CENTER, CRect(0, 0, 0, 0), this, kEditId)) return -1;
  m_edit.SetFont(&m_editFont);
  return 0;
}

void CDateRangeBar::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_editFont);
  const int width = dc.GetTextExtent("9999/99/99 - 9999/99/99").cx;
  dc.SelectObject(&m_labelFont);
  CString caption;
  caption.LoadString(kCaptionId);
  const int label = dc.GetTextExtent(caption).cx;
  dc.SelectObject(old);
  // The box sits at the right edge. With cx 300 and a text width of 140 it runs from 150 to 296.
  m_rcEdit = RECT{cx - 4 - width - 6, 2, cx - 4, cy - 2};
  if (m_edit.m_hWnd)
    m_edit.SetWindowPos(nullptr, m_rcEdit.left, m_rcEdit.top, m_rcEdit.right - m_rcEdit.left, m_rcEdit.bottom - m_rcEdit.top,
                        SWP_NOZORDER | SWP_NOACTIVATE);
  // Starts at 24, clear of the button, which covers 4 to 20.
  m_rcLabel = RECT{24, 3, 24 + label + 4, cy - 1};
  if (m_button.m_hWnd) m_button.SetWindowPos(nullptr, 4, 2, 16, 16, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDateRangeBar::DrawFace(CDC* dc) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (scheme == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, scheme->GetColor(20));
  CString caption;
  caption.LoadString(kCaptionId);
  CFont* old = dc->SelectObject(&m_labelFont);
  dc->SetTextColor(scheme->GetColor(378));
  dc->SetBkMode(TRANSPARENT);
  RECT label = m_rcLabel;
  dc->DrawText(caption, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(old);
}

void CDateRangeBar::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  // Drawn off screen and copied in one step, which avoids flicker.
  DrawFace(&mem);
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before both are destroyed.
  mem.SelectObject(oldBitmap);
  // The copy spans the whole client area, so the children are asked to draw themselves again.
  if (m_button.m_hWnd) m_button.Invalidate();
  if (m_edit.m_hWnd) m_edit.Invalidate();
}

void CDateRangeBar::Print(CDC* dc, int scale) {
  // Without a colour scheme the children are left out as well, not just the face.
  if (GetPaintHost()->GetColorScheme(this) == nullptr) return;
  DrawFace(dc);
  if (m_button.m_hWnd) {
    CRect b;
    m_button.GetWindowRect(&b);
    ScreenToClient(&b);
    // The viewport origin counts in device units, so the child's offset is multiplied by scale.
    // The button then draws as if at 0, 0, and the old origin is put back for the next child.
    const CPoint old = dc->OffsetViewportOrg(scale * b.left, scale * b.top);
    m_button.Printing(dc);
    dc->SetViewportOrg(old);
  }
  if (m_edit.m_hWnd) {
    CRect e;
    m_edit.GetWindowRect(&e);
    ScreenToClient(&e);
    const CPoint old = dc->OffsetViewportOrg(scale * e.left, scale * (e.top + 1));
    m_edit.PrintTo(dc);
    dc->SetViewportOrg(old);
  }
}

void CDateRangeBar::OnDropDown() {
  CMenu menu;
  if (!LoadLayoutMenu(kMenuId, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  CRect b;
  m_button.GetWindowRect(&b);
  CWnd* owner = GetPaintHost()->FindOwnerFrame(this);
  // Opens at the button's top left corner in screen coordinates. The menu's owner is the frame, or
  // the parent when no frame is found.
  CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, b.left, b.top, owner ? owner : GetParent());
}

// Runs for an outside destroy as well as for the one in the destructor.
void CDateRangeBar::OnDestroy() {
  // The box goes first so that it never holds a deleted font.
  if (m_edit.m_hWnd) m_edit.DestroyWindow();
  m_editFont.DeleteObject();
  m_labelFont.DeleteObject();
  CWnd::OnDestroy();
}
