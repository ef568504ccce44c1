// CStatic: the framework's wrapper of the Static control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"

class CStatic : public CWnd {
  DECLARE_DYNCREATE(CStatic)
 public:
  CStatic() = default;
  ~CStatic() override;

  virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

  // The picture of an SS_ICON / SS_BITMAP static; the static does not own it. Each answers the
  // picture it replaced.
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;

  // Owner-drawn statics (SS_OWNERDRAW) are drawn here, from the WM_DRAWITEM the parent reflects.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
