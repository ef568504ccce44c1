// CCheckListBox: an owner-drawn list box (LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE) with a
// check box before each item. The list keeps each item's check state and whether it is
// enabled; this class draws the box, then hands the rest of the item to DrawItem (which a
// derived class may override for the text part), and toggles the check on a click in the box
// or the space key, telling the parent CLBN_CHKCHANGE. Disabled items cannot be checked or
// selected by the user and are drawn grey.
#pragma once

#include "platform/controls/controls.h"
#include "platform/mfc/CListBox.h"

#define CLBN_CHKCHANGE 40
#define ON_CLBN_CHKCHANGE(id, memberFxn) ON_CONTROL(CLBN_CHKCHANGE, id, memberFxn)

class CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)

 public:
  CCheckListBox() = default;

  // dwStyle must name one of the owner-draw styles, as the check boxes are drawn by this class.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // BS_CHECKBOX / BS_AUTOCHECKBOX (checked or not) or BS_3STATE / BS_AUTO3STATE (also
  // indeterminate); the user's clicks cycle through the states the style allows.
  void SetCheckStyle(UINT nStyle);
  UINT GetCheckStyle() const { return m_nStyle; }
  void SetCheck(int nIndex, int nCheck);
  int GetCheck(int nIndex) const;
  void Enable(int nIndex, BOOL bEnabled = TRUE);
  BOOL IsEnabled(int nIndex) const;

  // Where the check box of an item goes; the default puts it at the item's left, centred.
  virtual CRect OnGetCheckPosition(CRect rectItem, CRect rectCheckBox);

  // Draws the text part (rcItem already starts after the check box).
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;

 private:
  void PreDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  CRect CheckRect(int nIndex) const;
  void Toggle(int nIndex);

  UINT m_nStyle = BS_AUTOCHECKBOX;
};
