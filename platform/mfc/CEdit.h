// CEdit: the framework's wrapper of the Edit control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"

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
