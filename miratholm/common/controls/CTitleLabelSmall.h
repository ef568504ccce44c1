// A label of small text (a 12-point font) drawn over its parent's face with no background of its
// own, in its text colour, one line per "\r\n". Its back colour is kept with the text colour for
// whoever asks; the label does not paint it. Bound to a dialog's static control or created.
#pragma once
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CString.h"

class CTitleLabelSmall : public CStatic {
 public:
  static constexpr int kTextHeight = 12;
  CTitleLabelSmall();
  void SetColors(COLORREF text, COLORREF back) {
    m_clrText = text;
    m_clrBack = back;
  }
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }
  // The text shown at once, over the parent's freshly painted face; FALSE without a window.
  BOOL SetText(LPCSTR text);

 protected:
  void PreSubclassWindow() override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void MakeFont();
  CFont m_font;
  COLORREF m_clrText;
  COLORREF m_clrBack;
};
