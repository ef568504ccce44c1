// A combo box whose closed field is drawn in colours of the caller's choice (background, text,
// border) with a text that may differ from the selected item's (SetCurSelString): the panes'
// title bands show a group's name over a list of its members. The list itself is the combo
// box's own.
//
// The field: the background colour inside a one-pixel border, the text left-aligned from 3
// pixels in, a drop triangle in the text colour in the last square at the right.
#pragma once
#include "platform/mfc/CComboBox.h"

class CGoxCustomizeComboBox : public CComboBox {
  DECLARE_DYNAMIC(CGoxCustomizeComboBox)

 public:
  CGoxCustomizeComboBox();
  ~CGoxCustomizeComboBox() override;

  void SetComboBackClr(COLORREF c);
  void SetComboForeClr(COLORREF c);
  void SetComboBorderClr(COLORREF c);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  // The text of the closed field; NULL or "" shows the selected item's text again.
  void SetCurSelString(LPCSTR szText);
  CString GetCurSelString() const;
  // Notifications of the combo box go to the owner window as well as the parent.
  void SetNotifyToOwner(BOOL bNotify) { m_bNotifyOwner = bNotify; }
  // The closed field's rectangle in the parent's client coordinates.
  void GetComboRect(CRect& rect) const;
  // Draws the closed field into pDC at its client origin.
  void Printing(CDC* pDC);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Paint(CDC* pDC, const CRect& rc);
  COLORREF m_crBack, m_crFore, m_crBorder;
  CString m_strShown;
  BOOL m_bNotifyOwner = FALSE;
  HFONT m_hFont = nullptr;
};
