// CHeaderCtrl: the framework's wrapper of the HeaderCtrl control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"

class CImageList;

// Adds no data members to CWnd: what the methods report is asked of the control on each call.
// Destroying the object also destroys its window.
class CHeaderCtrl : public CWnd {
  DECLARE_DYNCREATE(CHeaderCtrl)
 public:
  CHeaderCtrl() = default;
  ~CHeaderCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const;
  int InsertItem(int nPos, HDITEM* phdi);
  BOOL DeleteItem(int nPos);
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEM* pHeaderItem);
  BOOL Layout(HDLAYOUT* pHeaderLayout);
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
  // Both image list methods return wrappers from CImageList::FromHandle, so do not keep the
  // pointers past CImageList::DeleteTempMap.
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
};
