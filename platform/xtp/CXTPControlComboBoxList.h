// The drop-down list of a bar's combo box: a pop-up list-box window owned by the site frame,
// opened below the control when the box drops down (tracking mode: the list follows the mouse
// and holds it, the box keeps the keyboard focus) and closed by a choice, Escape, a click
// elsewhere or the box losing the focus. A chosen row becomes the control's selection and text,
// and the control executes.
//
// A program's list derives from it: its message map sees the list window's messages (the list
// box's own handling runs for what it leaves), and it may replace CreateListBox (the window),
// Popup (the placement), SetTrackingMode and OnHookKeyDown (the keys while dropped).
#pragma once

#include "platform/xtp/CXTPCommandBar.h"

class CXTPControlComboBoxList : public CXTPPopupBar {
  DECLARE_DYNCREATE(CXTPControlComboBoxList)
 public:
  CXTPControlComboBoxList();
  ~CXTPControlComboBoxList() override;

  // The combo box the list drops down for (set when the control takes the list over).
  CXTPControlComboBox* GetControlComboBox() const { return m_pControl; }
  // Makes the list's window: a pop-up "LISTBOX" with a border and a vertical scroll bar, owned by
  // the control's site frame. FALSE when there is no site or the window cannot be made.
  virtual BOOL CreateListBox();
  // Drops the list down at (x, y) (screen: the control's bottom-left corner): the window made when
  // missing, the paint manager's font, the site told (WM_XTP_INITCOMMANDSPOPUP with the list), the
  // rows filled from the control, tracking mode entered, then sized: min(the control's drop-down
  // item count, max(rows, 1)) rows of the item height + 4 high, the fixed width (SetWidth) when
  // above 0, else the control's width, wide. TRUE when it is shown.
  UINT Popup(int x, int y, UINT nFlags = 0, CWnd* pOwner = nullptr) override;
  // Shows (TRUE) or hides the list; shown, the list holds the mouse. TRUE when the mode changed.
  virtual BOOL SetTrackingMode(int bMode);
  BOOL IsTrackingMode() const { return m_bTrackingMode; }
  // Keys while the list is dropped, before the list's own processing: 0 not handled (the list's
  // processing follows), 1 handled, 2 let through to the focused window, the list closing.
  virtual int OnHookKeyDown(UINT nChar, LPARAM lParam);
  // The list's own processing: Up, Down, Page Up, Page Down, Home and End move the selection (the
  // control's text follows), Enter chooses the selected row (without one the control executes
  // with its text), Escape closes. TRUE when the key was taken.
  BOOL ProcessHookKeyDown(UINT nChar);
  // The rows from the control's strings, its selection selected.
  void FillFromControl();
  int GetItemHeight() const;
  int GetCurSel() const;
  void SetCurSel(int nRow);

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()
  int RowAt(CPoint point) const;
  // The row (or -1: none, with the control's text) the user chose: the list closes, the control
  // takes the row, executes.
  virtual void OnChooseRow(int nRow);
  friend class CXTPControlComboBox;
  CXTPControlComboBox* m_pControl = nullptr;
  BOOL m_bTrackingMode = FALSE;
  BOOL m_bScrolling = FALSE;  // the scroll bar has the mouse for a moment
};
