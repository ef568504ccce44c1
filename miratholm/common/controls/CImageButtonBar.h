// CImageButtonBar: a flat toolbar of picture buttons for dialogs. Its buttons come from a toolbar
// resource (the command ids of the buttons, registered by resource id, beside a bitmap of the
// same id holding one picture per button); a click sends WM_COMMAND with the button's id to the
// parent; the parent's command UI handlers set the buttons' checks and enabling (UpdateButtons,
// from the parent's idle time); with tool tips on, each button's tip is asked of the parent by
// TTN_NEEDTEXTA with the button's id. UI thread only.
#pragma once

#include <vector>

#include "platform/mfc/CImageList.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/afxwin.h"

class CImageButtonBar : public CWnd {
 public:
  // Registers a toolbar resource: its buttons' command ids in order and the size of a picture
  // (a button is 7 pixels wider and 6 higher).
  static void RegisterToolBarResource(UINT nIDResource, const std::vector<UINT>& commands, CSize sizeImage);

  CImageButtonBar() = default;
  ~CImageButtonBar() override;

  // A child bar of the parent (WS_CHILD is added); bToolTips gives the buttons tool tips.
  BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID, BOOL bToolTips);
  // The buttons and sizes of the registered resource; FALSE when no such resource is registered.
  BOOL LoadToolBar(UINT nIDResource);
  // The bar takes over the list: its image i is the picture of button i.
  void SetImageList(HIMAGELIST hImageList);
  // Every button's size and the size its picture is drawn at.
  void SetSizes(CSize sizeButton, CSize sizeImage);
  CSize GetButtonSize() const { return m_sizeButton; }

  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nID) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  BOOL IsButtonChecked(UINT nID) const;
  BOOL IsButtonEnabled(UINT nID) const;
  // Asks the target's command UI handlers for every button's check and enabling.
  void UpdateButtons(CCmdTarget* pTarget);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  struct Button {
    UINT id = 0;
    BOOL checked = FALSE;
    BOOL enabled = TRUE;
  };
  friend class CImageButtonCmdUI;
  int HitTest(CPoint point) const;
  void ResetToolTips();

  std::vector<Button> m_buttons;
  CImageList m_images;
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  BOOL m_bToolTips = FALSE;
  CToolTipCtrl m_tip;
  int m_nPressed = -1;  // the button the left button went down on, while captured
  BOOL m_bPressedInside = FALSE;
};
