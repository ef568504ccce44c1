// CDlgTreeCtrl: a two-level tree with three-state check marks for selection dialogs. An item's
// image shows its state (0 unchecked, 1 checked, 2 partly checked: some of its children), kept in
// step with the tree's own check state. Checking or unchecking an item (mouse or space bar) sets
// its children alike and recomputes its parent; the parent window then gets WM_LBUTTONDOWN with
// wParam the control id and lParam whether any top-level item is checked. Expanded items cannot
// be collapsed. UI thread only.
#pragma once
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CTreeCtrl.h"

constexpr UINT IDB_DLGTREE_CHECKS = 30996;

class CDlgTreeCtrl : public CTreeCtrl {
 public:
  CDlgTreeCtrl() = default;
  ~CDlgTreeCtrl() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The three 11-pixel check images (white is transparent) as the normal image list.
  void LoadImages();
  // Every top-level item and every direct child of one: the image, check state cleared.
  void ResetChecks(int image);
  void Toggle(HTREEITEM item);

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  void SetState(HTREEITEM item, int image);
  int ImageOf(HTREEITEM item);
  void KeepCheckWithImage(HTREEITEM item);

  CImageList m_images;
};
