// The "Edit" control: single-line and multi-line text entry (word wrap, or scrolling with
// ES_AUTOHSCROLL / ES_AUTOVSCROLL and the window's scroll bars), password, read-only, digits
// only, upper or lower case, a text limit, selection by keys, mouse drag and double click,
// cut / copy / paste / clear through the clipboard, one level of undo, margins and the EM_
// messages; and CEdit, its framework wrapper.
//
// Text is bytes of the active code page and positions are byte offsets, as in an ANSI edit of
// Win32; no position ever falls inside a double-byte character or between the CR and LF of a
// line break. A lead byte typed alone (WM_CHAR) waits for its trail byte, so an input method
// committing Chinese text byte by byte inserts whole characters.
//
// The parent hears EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE (text changed, not yet shown), EN_CHANGE
// (shown), EN_MAXTEXT (input cut at the limit), EN_HSCROLL / EN_VSCROLL (scroll bar and wheel).
// Colours come from WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC while read-only or disabled.
#pragma once

#include "platform/mfc/afxwin.h"

// ---- Styles -----------------------------------------------------------------------------------
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

// ---- Messages ---------------------------------------------------------------------------------
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SETRECT 0x00B3
#define EM_SETRECTNP 0x00B4
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_SETMARGINS 0x00D3
#define EM_GETMARGINS 0x00D4
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
#define EM_SETIMESTATUS 0x00D8
#define EM_GETIMESTATUS 0x00D9

// EM_SETMARGINS
#define EC_LEFTMARGIN 0x0001
#define EC_RIGHTMARGIN 0x0002
#define EC_USEFONTINFO 0xFFFF

// EM_SETIMESTATUS / EM_GETIMESTATUS
#define EMSIS_COMPOSITIONSTRING 0x0001
#define EIMES_GETCOMPSTRATONCE 0x0001
#define EIMES_CANCELCOMPSTRINFOCUS 0x0002
#define EIMES_COMPLETECOMPSTRKILLFOCUS 0x0004

#define WC_EDITA "Edit"
#define WC_EDIT WC_EDITA

// Registers the "Edit" class with the window system (controls.h calls it once).
void RegisterEditClass();

// ---- Framework wrapper ------------------------------------------------------------------------

class CEdit : public CWnd {
  DECLARE_DYNCREATE(CEdit)
 public:
  CEdit() = default;
  ~CEdit() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL CanUndo() const;
  int GetLineCount() const;
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  void GetRect(LPRECT lpRect) const;
  DWORD GetSel() const;
  void GetSel(int& nStartChar, int& nEndChar) const;
  // Copies line nIndex (no terminator added) into lpszBuffer of nMaxLength bytes; the count.
  int GetLine(int nIndex, LPTSTR lpszBuffer) const;
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
  void EmptyUndoBuffer();
  void LimitText(int nChars = 0);
  void SetLimitText(UINT nMax);
  UINT GetLimitText() const;
  int LineFromChar(int nIndex = -1) const;
  int LineIndex(int nLine = -1) const;
  int LineLength(int nLine = -1) const;
  void LineScroll(int nLines, int nChars = 0);
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
  void SetPasswordChar(TCHAR ch);
  TCHAR GetPasswordChar() const;
  void SetRect(LPCRECT lpRect);
  void SetRectNP(LPCRECT lpRect);
  // Selects and, unless bNoScroll, scrolls the caret into view.
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  BOOL Undo();
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  int GetFirstVisibleLine() const;
  void SetMargins(UINT nLeft, UINT nRight);
  DWORD GetMargins() const;
  CPoint PosFromChar(UINT nChar) const;
  int CharFromPos(CPoint pt) const;
};
