/*
 * Turns an edit box into a number box with arrows, where a value is an integer scaled by a power
 * of ten: with two decimal places, 1250 stands for 12.5. The text in the window is the one store
 * of the value; GetValue parses it and SetValue formats it. Arrows, keys and wheel all go through
 * Step, which keeps the result in range. The dialog functions at the end move values between box
 * and variable, reporting bad input by a message and an exception.
 */
#include "clientlibs/goxUI/CGoxSpinBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "clientlibs/goxCommon/goxCommonText.h"
#include "platform/win32/resstrings.h"

IMPLEMENT_DYNCREATE(CGoxSpinBox, CEdit)
IMPLEMENT_DYNCREATE(CDeltaSpinBox, CGoxSpinBox)

BEGIN_MESSAGE_MAP(CGoxSpinBox, CEdit)
  ON_WM_CREATE()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_SIZE()
  ON_NOTIFY(UDN_DELTAPOS, 1, OnDeltaPos)
  ON_MESSAGE(WM_SETFONT, OnSetFont)
END_MESSAGE_MAP()

namespace {

constexpr int kArrowWidth = 14;
// Ten to the ninth is the largest power of ten that fits a 32-bit int, so GetDpBase cannot
// overflow.
constexpr int kMaxDP = 9;

}  // namespace

CGoxSpinBox::CGoxSpinBox() : m_nMin(0), m_nMax(100), m_nDP(0), m_bUsePrecision(false), m_bInnerMinMax(FALSE), m_nDelta(1) {}

CGoxSpinBox::~CGoxSpinBox() = default;

void CGoxSpinBox::SetRange(int nMin, int nMax) {
  // Limits given in the wrong order are swapped, because std::clamp in Step needs the low one
  // first.
  m_nMin = std::min(nMin, nMax);
  m_nMax = std::max(nMin, nMax);
}

void CGoxSpinBox::GetRange(int& nMin, int& nMax, int& nDP) const {
  nMin = m_nMin;
  nMax = m_nMax;
  nDP = m_nDP;
}

void CGoxSpinBox::SetDP(int nDP) { m_nDP = std::clamp(nDP, 0, kMaxDP); }

int CGoxSpinBox::GetDpBase(int nDP) {
  int base = 1;
  for (int i = 0; i < std::clamp(nDP, 0, kMaxDP); i++) base *= 10;
  return base;
}

void CGoxSpinBox::SetUsePrecision(bool bUse) { m_bUsePrecision = bUse; }

CString CGoxSpinBox::FormatValue(int nValue) const {
  const long long base = GetDpBase(m_nDP);
  // Widened before taking the absolute value, which for INT_MIN does not fit an int.
  const long long v = nValue;
  const long long whole = std::llabs(v) / base, part = std::llabs(v) % base;
  // The sign comes from v, as the whole part may be 0: -5 with two places gives "-0.05".
  std::string s = (v < 0 ? "-" : "") + std::to_string(whole);
  if (m_nDP > 0) {
    std::string frac = std::to_string(part);
    // The remainder loses its leading zeros as text, so 5 with two places is padded to "05".
    frac.insert(0, (size_t)m_nDP - frac.size(), '0');
    // Without fixed precision 1250 shows as "12.5" and 1200 as "12"; with it they are "12.50" and
    // "12.00".
    if (!m_bUsePrecision)
      while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) s += "." + frac;
  }
  return CString(s.c_str());
}

// Accepts an optional sign, digits and one point, with spaces around them; ".5" and "5." pass, a
// lone "-" or "." does not. nValue is written on success alone.
BOOL CGoxSpinBox::ParseValue(LPCSTR szText, int& nValue) const {
  if (szText == nullptr) return FALSE;
  std::string t(szText);
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) return FALSE;
  size_t i = 0;
  bool neg = false;
  if (t[0] == '-' || t[0] == '+') {
    neg = t[0] == '-';
    i = 1;
  }
  long double v = 0, scale = 1;
  bool digits = false, dot = false;
  for (; i < t.size(); i++) {
    char c = t[i];
    if (c == '.' && !dot) {
      dot = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (dot) {
        scale /= 10;
        v += (c - '0') * scale;
      } else {
        v = v * 10 + (c - '0');
      }
    } else {
      return FALSE;
    }
  }
  if (!digits) return FALSE;
  // Extra decimals are rounded: "12.346" with two places gives 1235.
  long double scaled = std::round(v * GetDpBase(m_nDP)) * (neg ? -1 : 1);
  // Checked while still a long double, since a cast of a value outside int's range is undefined.
  if (scaled < INT_MIN || scaled > INT_MAX) return FALSE;
  nValue = (int)scaled;
  return TRUE;
}

void CGoxSpinBox::SetValue(int nValue) {
  if (m_hWnd != nullptr) SetWindowText(FormatValue(nValue));
}

BOOL CGoxSpinBox::GetValue(int& nValue) const {
  if (m_hWnd == nullptr) return FALSE;
  CString text;
  GetWindowText(text);
  return ParseValue(text, nValue);
}

void CGoxSpinBox::Step(int nSteps) {
  int v = m_nMin;
  // Unreadable text counts as the minimum, so with range 0 to 100 and delta 1 a step up from it
  // gives 1.
  if (!GetValue(v)) v = m_nMin;
  // The sum is made in 64 bits so that a value near int's limit cannot wrap before it is clamped.
  long long next = (long long)v + (long long)nSteps * m_nDelta;
  SetValue((int)std::clamp<long long>(next, m_nMin, m_nMax));
  SetSel(0, -1);
}

// Called both on attaching and on creation; the test for an existing arrow window prevents a
// second pair.
void CGoxSpinBox::MakeArrows() {
  if (m_hWnd == nullptr || m_arrows.m_hWnd != nullptr) return;
  CRect client;
  GetClientRect(&client);
  // The arrows live inside the box, at its right; the text keeps clear of them.
  m_arrows.Create(WS_CHILD | WS_VISIBLE, CRect(client.right - kArrowWidth, 0, client.right, client.bottom), this, 1);
  // The upper limit above the lower makes the up arrow report a positive iDelta, which OnDeltaPos
  // relies on. These numbers do not limit the box's value.
  m_arrows.SetRange32(0, 100);
  SetMargins(1, kArrowWidth + 1);
}

void CGoxSpinBox::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  MakeArrows();
}

int CGoxSpinBox::OnCreate(LPCREATESTRUCT lpcs) {
  if (CEdit::OnCreate(lpcs) == -1) return -1;
  MakeArrows();
  return 0;
}

void CGoxSpinBox::OnSize(UINT nType, int cx, int cy) {
  CEdit::OnSize(nType, cx, cy);
  if (m_arrows.m_hWnd != nullptr) m_arrows.SetWindowPos(nullptr, cx - kArrowWidth, 0, kArrowWidth, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CGoxSpinBox::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // A new font resets the edit's margins; the text must still keep clear of the arrows.
  LRESULT r = Default();
  if (m_arrows.m_hWnd != nullptr) SetMargins(1, kArrowWidth + 1);
  (void)wParam;
  (void)lParam;
  return r;
}

void CGoxSpinBox::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  // The sign alone counts, so an accelerated arrow still moves one step per notification.
  Step(nm->iDelta > 0 ? 1 : -1);
  *pResult = 1;  // the box keeps its own value; the arrows' position does not move
}

void CGoxSpinBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_UP || nChar == VK_DOWN) {
    Step(nChar == VK_UP ? 1 : -1);
    // The base class is skipped, as the edit would also move the caret for these keys.
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CGoxSpinBox::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/) {
  // One step per message, however far the wheel turned.
  if (zDelta != 0) Step(zDelta > 0 ? 1 : -1);
  return TRUE;
}

namespace {

[[noreturn]] void FailBox(CDataExchange* pDX, const CString& text) {
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  // Fail throws, so code after a FailBox call does not run.
  pDX->Fail();
}

CString Table(UINT id) {
  std::string_view t;
  return FindResourceString(id, &t) ? CString(t.data(), (int)t.size()) : CString();
}

// DDX and DDV may both come here for the same box, so it is attached the first time only.
void Attach(CDataExchange* pDX, int nIDC, CGoxSpinBox& box) {
  if (box.m_hWnd == nullptr) DDX_Control(pDX, nIDC, box);
}

}  // namespace

void AFXAPI DDX_SpinBox(CDataExchange* pDX, int nIDC, CGoxSpinBox& box, int nMin, int nMax, int nDP, int& value) {
  Attach(pDX, nIDC, box);
  pDX->PrepareEditCtrl(nIDC);
  if (!box.GetUseInnerMinMax()) box.SetRange(nMin, nMax);
  // The places must be set before the text is formatted or parsed, as both scale by them.
  box.SetDP(nDP);
  if (!pDX->m_bSaveAndValidate) {
    box.SetValue(value);
    return;
  }
  int v = 0;
  // On failure the exception leaves the caller's value as it was. The range is not checked here
  // but in DDV_MinMaxSpinBox.
  if (!box.GetValue(v)) FailBox(pDX, Table(IDS_PLATFORM_PARSE_REAL));
  value = v;
}

void AFXAPI DDV_MinMaxSpinBox(CDataExchange* pDX, int nIDC, CGoxSpinBox& box, int nMin, int nMax, int nDP, int& value) {
  if (!pDX->m_bSaveAndValidate) return;
  Attach(pDX, nIDC, box);
  // Marks the control for the exchange, so that Fail can return the focus to it.
  pDX->PrepareEditCtrl(nIDC);
  int lo = nMin, hi = nMax, dp = nDP;
  // The box's own limits replace the caller's, together with its decimal places.
  if (box.GetUseInnerMinMax()) box.GetRange(lo, hi, dp);
  if (value >= lo && value <= hi) return;
  // Set first so the limits in the message are scaled properly: with one place, 5 reads "0.5".
  box.SetDP(dp);
  FailBox(pDX, goxFillMessageText(Table(IDS_PLATFORM_PARSE_REAL_RANGE), box.FormatValue(lo), box.FormatValue(hi), nullptr));
}
