// A message box that sizes itself to its text: a title, up to eight message lines, each wrapped
// at the width it was given, and up to two buttons of the caller's captions plus an optional
// Cancel button. Run it with goxDoModal; the answer is 1 or 2 for the first or second button,
// IDCANCEL for Cancel or the close box.
#pragma once
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

class CAutoCalcMsgBox : public CDialog {
 public:
  static constexpr int kMaxLines = 8;
  enum : int { kIdText = 1001, kIdButton1 = 1011, kIdButton2 = 1012 };

  explicit CAutoCalcMsgBox(CWnd* pParent = nullptr);

  void SetTitle(const CString& title) { m_strTitle = title; }
  // The caption of button 1 or 2; a button without one is not shown.
  void SetButtonText(int nButton, const CString& caption);
  void ShowCancelButton(BOOL bShow) { m_bCancel = bShow; }
  // Message line nLine (0..7) wrapped at nWidth pixels (at least 100); an empty text drops it.
  void SetMsgText(int nLine, const CString& text, int nWidth);

  // The text the box shows: its lines, one paragraph each.
  CString GetMsgText() const;
  // The width the text is wrapped at: the widest width given.
  int GetTextWidth() const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CString m_strTitle, m_strButton[2], m_strLine[kMaxLines];
  int m_nWidth[kMaxLines] = {};
  BOOL m_bCancel = FALSE;
};
