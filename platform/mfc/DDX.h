// Dialog data exchange: CDataExchange, and the DDX_ and DDV_ functions a dialog's
// DoDataExchange calls to move values between its members and its controls and to check them.
//
// Loading (m_bSaveAndValidate FALSE) puts each member into its control; saving reads the
// controls back and checks them. A value that cannot be read or fails its check shows a
// message, puts the focus back on the offending control (its text selected when it is an
// edit) and ends the exchange through Fail(), which throws a CUserException that UpdateData
// catches: UpdateData then answers FALSE and the members read so far keep their new values.
//
// Numbers are read as MFC reads them: blanks before and after are allowed, nothing else; a
// value that does not fit its type is refused rather than cut down. Texts are code-page bytes;
// lengths count bytes.
#pragma once
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CString.h"

// The messages the exchange shows (the string table holds them; English when it does not).
constexpr UINT IDS_PLATFORM_PARSE_INT = 920;           // "Please enter an integer."
constexpr UINT IDS_PLATFORM_PARSE_UINT = 921;          // "Please enter a positive integer."
constexpr UINT IDS_PLATFORM_PARSE_REAL = 922;          // "Please enter a number."
constexpr UINT IDS_PLATFORM_PARSE_INT_RANGE = 923;     // "Please enter an integer between %1 and %2."
constexpr UINT IDS_PLATFORM_PARSE_REAL_RANGE = 924;    // "Please enter a number between %1 and %2."
constexpr UINT IDS_PLATFORM_PARSE_STRING_SIZE = 925;   // "Please enter no more than %1 characters."

// The exception of a failed exchange: the user has been told already, so it reports nothing.
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException();
};
[[noreturn]] void AFXAPI AfxThrowUserException();

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  // The control nIDC of the dialog, remembered as the one a failure goes back to. A missing
  // control is a fault of the program: CNotSupportedException.
  HWND PrepareCtrl(int nIDC);
  // The same for an edit control: a failure also selects its text.
  HWND PrepareEditCtrl(int nIDC);
  // Ends the exchange: the focus goes back to the last prepared control.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl;
  BOOL m_bEditLastControl;
};

// ---- Edit controls (any window with a text) ----
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);  // DWORD too
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);

// ---- Buttons ----
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; any other value loads as unchecked.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group (WS_GROUP): value is the index of the checked one
// among the group's radio buttons, -1 for none.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// ---- Combo boxes and list boxes ----
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Saving: the combo's text. Loading: the first item that starts with the text, else the text
// itself in the edit part.
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// As DDX_CBString, with loading looking for the whole text (without case).
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Saving: the selected item's text (empty for none). Loading: selects the first item that
// starts with the text.
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);

// ---- Controls as objects ----
// Attaches rControl to the control nIDC (subclassing it) the first time; later calls do nothing.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// ---- Checks (after the DDX_ call of the same control) ----
// Saving: more than nChars bytes fail. Loading: the edit (or combo) is limited to nChars.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
