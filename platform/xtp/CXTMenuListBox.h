// The toolkit's menu list box: a column of large items (an icon above a caption), as in a
// navigation bar. The item under the mouse lights up; a click selects it and tells the owner
// with XTWM_OUTBAR_NOTIFY (wParam: the item index, lParam: the control's id).
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

#define XTWM_OUTBAR_NOTIFY 0x273B

class CXTMenuListBox : public CWnd {
  DECLARE_DYNAMIC(CXTMenuListBox)
 public:
  CXTMenuListBox();
  ~CXTMenuListBox() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // An item with the icon resource (-1: none) and the caption; its index.
  int AddMenuItem(UINT nIconID, LPCTSTR lpszText, int nImage = 0);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CString GetText(int nIndex) const;
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwData);
  int GetCurSel() const { return m_nSel; }
  void SetCurSel(int nIndex);
  void ResetContent();
  int GetItemHeight() const;
  CRect GetItemRect(int nIndex) const;
  int HitTest(CPoint pt) const;
  void SetTheme(int nTheme) { m_nTheme = nTheme; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);

  struct Item {
    CString text;
    HICON icon;
    DWORD_PTR data;
  };
  std::vector<Item> m_items;
  int m_nSel = -1, m_nHot = -1, m_nPressed = -1;
  int m_nTheme = 0;
  BOOL m_bTracking = FALSE;
  CFont m_font;
};
