// Dialog data exchange: reading and writing control values, the checks and their messages.
#include "platform/mfc/DDX.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <strings.h>
#include <string_view>

#include "platform/mfc/CWinApp.h"
#include "platform/win32/resstrings.h"

// Moves values between a dialog's controls and variables, in a direction set by
// m_bSaveAndValidate: true reads the controls, false fills them. Each DDX_ function first gets its
// control through PrepareCtrl or PrepareEditCtrl, except that DDX_Control skips this for a window
// already attached. Those two record the control in the CDataExchange, where Fail and DDV_MaxChars
// find it again, so a DDV_ check belongs directly after the DDX_ call for the same value. Refused
// input goes through FailWith, which shows the message, and then Fail, which puts the focus back
// and throws a CUserException that ends the exchange.
IMPLEMENT_DYNAMIC(CUserException, CException)

CUserException::CUserException() : CException(TRUE) {}

// Thrown as a pointer to a heap object, so a handler has to catch CUserException*, not a
// reference.
void AFXAPI AfxThrowUserException() { throw new CUserException; }

namespace {

// Control messages (the controls library names them for its users).
constexpr UINT kEM_LIMITTEXT = 0x00C5, kEM_SETSEL = 0x00B1;
constexpr UINT kBM_GETCHECK = 0x00F0, kBM_SETCHECK = 0x00F1;
constexpr UINT kCB_LIMITTEXT = 0x0141, kCB_GETCURSEL = 0x0147, kCB_SELECTSTRING = 0x014D, kCB_SETCURSEL = 0x014E,
               kCB_FINDSTRINGEXACT = 0x0158;
constexpr UINT kLB_SETCURSEL = 0x0186, kLB_GETCURSEL = 0x0188, kLB_GETTEXT = 0x0189, kLB_GETTEXTLEN = 0x018A,
               kLB_SELECTSTRING = 0x018C, kLB_FINDSTRINGEXACT = 0x01A2;
// Both control families answer -1 for "no such item" and "no selection", so one constant serves
// for both.
constexpr LRESULT kErr = -1;  // CB_ERR, LB_ERR

// The message of an id, from the string table or, when it lacks the id, in English.
CString Message(UINT id) {
  std::string_view text;
  // The table's text is a view with its own length, so the length is passed on instead of relying
  // on a terminating zero.
  if (FindResourceString(id, &text)) return CString(text.data(), static_cast<int>(text.size()));
  switch (id) {
    case IDS_PLATFORM_PARSE_INT: return "Please enter an integer.";
    case IDS_PLATFORM_PARSE_UINT: return "Please enter a positive integer.";
    case IDS_PLATFORM_PARSE_REAL: return "Please enter a number.";
    case IDS_PLATFORM_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case IDS_PLATFORM_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case IDS_PLATFORM_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
  }
  return "";
}

// %1 and %2 of a message replaced.
CString Filled(UINT id, LPCSTR one, LPCSTR two = nullptr) {
  // With the English text, the arguments "1" and "10" give "Please enter an integer between 1 and
  // 10."
  CString text = Message(id);
  text.Replace("%1", one);
  if (two != nullptr) text.Replace("%2", two);
  return text;
}

// May be marked noreturn only because Fail throws on every path; callers rely on that and use
// their parsed value without a further test.
[[noreturn]] void FailWith(CDataExchange* pDX, const CString& text) {
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  pDX->Fail();
}

CString WindowText(HWND h) {
  CString s;
  // The length excludes the terminating zero, hence n + 1 in the read below. An empty control
  // skips the read and yields an empty string.
  int n = ::GetWindowTextLengthA(h);
  if (n > 0) {
    ::GetWindowTextA(h, s.GetBufferSetLength(n), n + 1);
    s.ReleaseBuffer();
  }
  return s;
}

// Sets a control's text only when it differs, so a control that did not change neither flickers
// nor sends a change notification.
void SetWindowTextIfChanged(HWND h, LPCSTR text) {
  int n = static_cast<int>(strlen(text));
  // The cheap length comparison comes first, so the text is fetched only when the lengths agree.
  if (::GetWindowTextLengthA(h) == n && WindowText(h).Compare(text) == 0) return;
  ::SetWindowTextA(h, text);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A whole number with blanks around it; false for anything else or a value beyond
// [lo, hi]. Unsigned texts take no sign.
bool ParseInteger(const CString& text, bool isSigned, long long lo, long long hi, long long* out) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  // strtoull accepts a minus and wraps the value around, so "-1" would become a huge number; it
  // has to be refused before the conversion.
  if (!isSigned && *p == '-') return false;
  const char* digits = p + ((*p == '-' || *p == '+') ? 1 : 0);
  // Refuses an empty text and a lone sign, which the conversion would report as 0. It also keeps
  // out line breaks, which strtoll would skip but IsBlank does not count as blanks.
  if (*digits < '0' || *digits > '9') return false;
  errno = 0;
  char* end = nullptr;
  long long v;
  if (isSigned) {
    v = std::strtoll(p, &end, 10);
  } else {
    unsigned long long u = std::strtoull(p, &end, 10);
    // A larger value would turn negative in the cast and could then be compared wrongly with lo
    // and hi.
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    v = static_cast<long long>(u);
  }
  if (errno == ERANGE) return false;
  while (IsBlank(*end)) ++end;
  // Anything left after the trailing blanks refuses the whole text: "12 " gives 12, "12a" and "1
  // 2" fail.
  if (*end != '\0') return false;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Follows the same pattern as ParseInteger and leaves *out untouched on failure. The decimal
// separator is that of the current C locale, as it is for the snprintf in TextReal.
bool ParseReal(const CString& text, double* out) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  if (*p == '\0') return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(p, &end);
  // strtod also understands "inf" and "nan", which isfinite turns away; "1e999" overflows and is
  // caught by ERANGE.
  if (end == p || errno == ERANGE || !std::isfinite(v)) return false;
  while (IsBlank(*end)) ++end;
  if (*end != '\0') return false;
  *out = v;
  return true;
}

// The shared body of the whole-number DDX_Text overloads. Values travel as long long, so T's
// limits must fit in that type. The format has to be "%lld" for a signed T and "%llu" for an
// unsigned one, because the value is widened to match before printing.
template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, const char* format) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  constexpr bool isSigned = std::numeric_limits<T>::is_signed;
  if (pDX->m_bSaveAndValidate) {
    long long v;
    // The limits of T are the accepted range, so 300 typed for a BYTE is refused, not cut down to
    // 44. On refusal the variable keeps its old value.
    if (!ParseInteger(WindowText(h), isSigned, static_cast<long long>(std::numeric_limits<T>::min()),
                      static_cast<long long>(std::numeric_limits<T>::max()), &v))
      FailWith(pDX, Message(isSigned ? IDS_PLATFORM_PARSE_INT : IDS_PLATFORM_PARSE_UINT));
    value = static_cast<T>(v);
  } else {
    char buf[32];
    if (isSigned) snprintf(buf, sizeof buf, format, static_cast<long long>(value));
    else snprintf(buf, sizeof buf, format, static_cast<unsigned long long>(value));
    SetWindowTextIfChanged(h, buf);
  }
}

void TextReal(CDataExchange* pDX, int nIDC, double& value, int digits) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    if (!ParseReal(WindowText(h), &value)) FailWith(pDX, Message(IDS_PLATFORM_PARSE_REAL));
  } else {
    char buf[64];
    // The %g form drops trailing zeros, so 2.5 shows as "2.5". Digits beyond the requested
    // precision are not shown, and reading the text back yields the rounded value.
    snprintf(buf, sizeof buf, "%.*g", digits, value);
    SetWindowTextIfChanged(h, buf);
  }
}

// The text of list item i.
CString ListItemText(HWND h, int i) {
  CString s;
  LRESULT n = ::SendMessageA(h, kLB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  // Covers both an invalid index, answered with kErr, and an empty item.
  if (n == kErr || n <= 0) return s;
  ::SendMessageA(h, kLB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.GetBufferSetLength(static_cast<int>(n))));
  s.ReleaseBuffer();
  return s;
}

bool IsComboBox(HWND h) {
  char name[16];
  // A class name too long for the buffer is cut off at 15 characters and still cannot equal the 8
  // of "ComboBox".
  return ::GetClassNameA(h, name, sizeof name) > 0 && strcasecmp(name, "ComboBox") == 0;
}

// Returns when loading but throws when saving.
void FailRange(CDataExchange* pDX, UINT id, LPCSTR lo, LPCSTR hi) {
  if (!pDX->m_bSaveAndValidate) return;  // loading shows what it has; only input is refused
  FailWith(pDX, Filled(id, lo, hi));
}

}  // namespace

// ---- CDataExchange ------------------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr), m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = nullptr;
  if (m_pDlgWnd != nullptr) m_pDlgWnd->GetDlgItem(nIDC, &h);
  // A missing control or dialog ends the exchange here, so callers can use the returned handle
  // without testing it.
  if (h == nullptr) AfxThrowNotSupportedException();
  m_hWndLastControl = h;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  // Must come after PrepareCtrl, which clears the flag. Fail uses the flag to decide whether to
  // select the text.
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
    // Back to the offending control, the way the keyboard would go there.
    HWND hDlg = m_pDlgWnd != nullptr ? m_pDlgWnd->m_hWnd : nullptr;
    // WM_NEXTDLGCTL lets the dialog update its default button along with the focus, which a bare
    // SetFocus would not do. It suits only a control inside the dialog.
    if (hDlg != nullptr && ::IsChild(hDlg, m_hWndLastControl))
      ::SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)m_hWndLastControl, TRUE);
    else
      ::SetFocus(m_hWndLastControl);
    // The range 0 to -1 selects the whole text, so that typing replaces the refused entry.
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, kEM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

// ---- Texts --------------------------------------------------------------------------------------

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = WindowText(h);
  else SetWindowTextIfChanged(h, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextInteger(pDX, nIDC, value, "%lld"); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextInteger(pDX, nIDC, value, "%llu"); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextInteger(pDX, nIDC, value, "%lld"); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextInteger(pDX, nIDC, value, "%lld"); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextInteger(pDX, nIDC, value, "%llu"); }

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextReal(pDX, nIDC, value, DBL_DIG); }

// Goes through a double, shown with FLT_DIG digits: 0.1f then appears as "0.1" and not with the
// extra digits its double form carries.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  double d = value;
  TextReal(pDX, nIDC, d, FLT_DIG);
  if (pDX->m_bSaveAndValidate) {
    // A number such as 1e39 is a valid double but too large for a float, so it is refused before
    // the narrowing cast.
    if (std::fabs(d) > FLT_MAX) FailWith(pDX, Message(IDS_PLATFORM_PARSE_REAL));
    value = static_cast<float>(d);
  }
}

// ---- Buttons ------------------------------------------------------------------------------------

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageA(h, kBM_GETCHECK, 0, 0));
  } else {
    // The valid states are 0 unchecked, 1 checked and 2 indeterminate. Any other value is reset in
    // the caller's variable too, not just in the control.
    if (value < 0 || value > 2) value = 0;
    ::SendMessageA(h, kBM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  // Stays -1 when no button of the group is checked. When loading, -1 matches no index and so
  // clears them all.
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group: nIDC and the siblings after it up to the next WS_GROUP; only its radio buttons
  // count.
  int index = 0;
  // The test comes at the end because the first button normally carries WS_GROUP itself and would
  // otherwise stop the loop at once.
  do {
    if (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (value == -1 && ::SendMessageA(h, kBM_GETCHECK, 0, 0) != 0) value = index;
      } else {
        ::SendMessageA(h, kBM_SETCHECK, index == value ? 1 : 0, 0);
      }
      // Controls that are not radio buttons do not advance the index: with a label between two
      // buttons, the second button is still 1.
      ++index;
    }
    h = ::GetWindow(h, GW_HWNDNEXT);
  } while (h != nullptr && !(::GetWindowLongA(h, GWL_STYLE) & WS_GROUP));
}

// ---- Combo boxes and list boxes -----------------------------------------------------------------

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(h, kCB_GETCURSEL, 0, 0));
  else ::SendMessageA(h, kCB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Reads the text, not the selected item, so an entry typed by the user is returned even if the
    // list lacks it.
    value = WindowText(h);
  } else if (::SendMessageA(h, kCB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>((LPCSTR)value)) ==
             kErr) {
    SetWindowTextIfChanged(h, value);  // a drop-down list has no edit part and ignores it
  }
}

// Differs from DDX_CBString when loading: that one selects the first item that begins with the
// value, so "Ann" could pick "Anna", while this one needs the whole item to match. Case is ignored
// in both.
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = WindowText(h);
    return;
  }
  LRESULT i = ::SendMessageA(h, kCB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>((LPCSTR)value));
  if (i == kErr) SetWindowTextIfChanged(h, value);
  else ::SendMessageA(h, kCB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(h, kLB_GETCURSEL, 0, 0));
  else ::SendMessageA(h, kLB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    LRESULT i = ::SendMessageA(h, kLB_GETCURSEL, 0, 0);
    // No selection gives an empty string, which is thus indistinguishable from a selected empty
    // item.
    value = i == kErr ? CString() : ListItemText(h, static_cast<int>(i));
  } else if (::SendMessageA(h, kLB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>((LPCSTR)value)) ==
             kErr) {
    ::SendMessageA(h, kLB_SETCURSEL, static_cast<WPARAM>(-1), 0);  // nothing that matches: no selection
  }
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Reading the selected item involves no search, so the exact variant needs no code of its own
    // here.
    DDX_LBString(pDX, nIDC, value);
    return;
  }
  LRESULT i = ::SendMessageA(h, kLB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>((LPCSTR)value));
  ::SendMessageA(h, kLB_SETCURSEL, static_cast<WPARAM>(i == kErr ? -1 : i), 0);
}

// ---- Controls as objects ------------------------------------------------------------------------

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // The exchange runs repeatedly over a dialog's life, but a window is attached only once; later
  // passes leave here without changing the recorded last control.
  if (rControl.m_hWnd != nullptr) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(h)) AfxThrowNotSupportedException();
}

// ---- Checks -------------------------------------------------------------------------------------

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate) {
    if (value.GetLength() > nChars) {
      char n[16];
      snprintf(n, sizeof n, "%d", nChars);
      FailWith(pDX, Filled(IDS_PLATFORM_PARSE_STRING_SIZE, n));
    }
  } else if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
    HWND h = pDX->m_hWndLastControl;
    ::SendMessageA(h, IsComboBox(h) ? kCB_LIMITTEXT : kEM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // Both bounds are allowed values. The test runs in both directions, but FailRange refuses only
  // when saving.
  if (value >= minVal && value <= maxVal) return;
  char lo[16], hi[16];
  snprintf(lo, sizeof lo, "%d", minVal);
  snprintf(hi, sizeof hi, "%d", maxVal);
  FailRange(pDX, IDS_PLATFORM_PARSE_INT_RANGE, lo, hi);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (value >= minVal && value <= maxVal) return;
  char lo[16], hi[16];
  snprintf(lo, sizeof lo, "%u", minVal);
  snprintf(hi, sizeof hi, "%u", maxVal);
  FailRange(pDX, IDS_PLATFORM_PARSE_INT_RANGE, lo, hi);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  if (value >= minVal && value <= maxVal) return;
  char lo[32], hi[32];
  snprintf(lo, sizeof lo, "%ld", minVal);
  snprintf(hi, sizeof hi, "%ld", maxVal);
  FailRange(pDX, IDS_PLATFORM_PARSE_INT_RANGE, lo, hi);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  // A NaN fails both comparisons and therefore counts as out of range.
  if (value >= minVal && value <= maxVal) return;
  char lo[64], hi[64];
  snprintf(lo, sizeof lo, "%.*g", DBL_DIG, minVal);
  snprintf(hi, sizeof hi, "%.*g", DBL_DIG, maxVal);
  FailRange(pDX, IDS_PLATFORM_PARSE_REAL_RANGE, lo, hi);
}
