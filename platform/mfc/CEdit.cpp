/*
 * Turns method calls into Edit control messages sent to m_hWnd and casts the replies. Text,
 * selection, undo state and margins live in the control and nothing is cached here, so a window
 * must exist before the calls have any effect. The care lies in the packing: several messages
 * carry two 16-bit values in one argument or reply, and the methods split, join or sign-extend
 * them.
 */
#include "platform/mfc/CEdit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CEdit, CWnd)

CEdit::~CEdit() { DestroyWindow(); }

// The null window name creates the control without text; SetWindowText fills it afterwards.
BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_EDITA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::CanUndo() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0)); }
int CEdit::GetLineCount() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
void CEdit::GetRect(LPRECT lpRect) const { ::SendMessageA(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
// Start in the low word, end in the high word: a selection from 0 to 11 gives 0x000B0000.
// Positions above 65535 do not fit; the overload with two references carries full 32-bit values.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETSEL, 0, 0)); }
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD a = 0, b = 0;
  ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  nStartChar = static_cast<int>(a);
  nEndChar = static_cast<int>(b);
}
// The caller must already have stored the buffer's size in its first WORD, as the overload below
// does.
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer) const {
  return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
  // A 32-byte buffer gets the WORD 32. Sizes are capped at 65535, because 65536 would wrap to 0
  // and ask for nothing.
  if (nMaxLength < static_cast<int>(sizeof(WORD))) {
    // The size travels in the buffer's first word; a smaller buffer cannot say it.
    return 0;
  }
  *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(std::min(nMaxLength, 0xFFFF));
  return GetLine(nIndex, lpszBuffer);
}
void CEdit::EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
// By the control's convention 0 selects its default maximum, not an empty limit. Text already
// present is not cut.
void CEdit::LimitText(int nChars) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
void CEdit::SetLimitText(UINT nMax) { ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
// The default of -1 asks for the line of the caret, or the line where the selection starts.
int CEdit::LineFromChar(int nIndex) const {
  return static_cast<int>(::SendMessageA(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex), 0));
}
int CEdit::LineIndex(int nLine) const { return static_cast<int>(::SendMessageA(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(nLine), 0)); }
int CEdit::LineLength(int nLine) const {
  return static_cast<int>(::SendMessageA(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(nLine), 0));
}
// The message wants the horizontal count in WPARAM and the vertical one in LPARAM, the reverse of
// the parameter order here.
void CEdit::LineScroll(int nLines, int nChars) { ::SendMessageA(m_hWnd, EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
  ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}
// The BYTE cast stops a character above 0x7F from being sign-extended into a huge WPARAM. Zero
// turns masking off.
void CEdit::SetPasswordChar(TCHAR ch) { ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, static_cast<BYTE>(ch), 0); }
TCHAR CEdit::GetPasswordChar() const { return static_cast<TCHAR>(::SendMessageA(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
void CEdit::SetRect(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
// Unlike SetRect this does not redraw the control, so the caller has to.
void CEdit::SetRectNP(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(lpRect)); }
// The words are sign-extended so that MAKELONG(0, -1) still means "to the end"; a position above
// 32767 turns negative here and needs the other overload.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  SetSel(static_cast<int>(static_cast<short>(LOWORD(dwSelection))), static_cast<int>(static_cast<short>(HIWORD(dwSelection))),
         bNoScroll);
}
// 0 and -1 select the whole text; a start of -1 drops the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
  if (!bNoScroll) ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}
BOOL CEdit::Undo() { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_UNDO, 0, 0)); }
void CEdit::Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
void CEdit::Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0)); }
int CEdit::GetFirstVisibleLine() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
// Both margins are set together: 4 and 6 travel as 0x00060004.
void CEdit::SetMargins(UINT nLeft, UINT nRight) {
  ::SendMessageA(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
}
DWORD CEdit::GetMargins() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETMARGINS, 0, 0)); }
CPoint CEdit::PosFromChar(UINT nChar) const {
  LRESULT r = ::SendMessageA(m_hWnd, EM_POSFROMCHAR, nChar, 0);
  // Characters scrolled out of view have negative coordinates: 0xFFFE must become -2, not 65534.
  return CPoint(static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)));
}
int CEdit::CharFromPos(CPoint pt) const {
  return static_cast<int>(::SendMessageA(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)));
}
