// The installed-software page: every available program of the installed-program list as an
// item with its name, version and install date, and beside it a text summary with each
// program's version history. The page only displays: its list reacts to no mouse action. A
// button opens the trade service's version message in a browser window.
#pragma once
#include "miratholm/session/AppList.h"
#include "miratholm/session/UserForm.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTButton.h"
#include "platform/xtp/CXTMenuListBox.h"
#include "platform/xtp/CXTPagerCtrl.h"

enum {
  IDD_USER_SOFTWARE = 378,
  IDC_UP_LIST = 6659,
  IDC_UP_SUMMARY = 6661,
  IDC_UP_PAGER = 6540,
  IDC_UP_MESSAGE = 741,
};

// The toolkit's menu list box without hover or selection feedback, each item's text on its
// own lines.
class CAppMenuListBox : public CXTMenuListBox {
 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT, CPoint) {}
  afx_msg void OnLButtonDown(UINT, CPoint) {}
  afx_msg void OnLButtonUp(UINT, CPoint) {}
  afx_msg void OnMouseLeave() {}
  DECLARE_MESSAGE_MAP()
};

// Filled once, when the page is made; the summary and the list's pager follow the page's size.
class CUserUpDlg : public CUserForm {
 public:
  explicit CUserUpDlg(const CAppList* list, CWnd* pParent = nullptr);
  BOOL CreateModeless(CWnd* pParent);
  BOOL FillProgramList();
  void FillSummary();
  CAppMenuListBox& Programs() { return m_programs; }
  CXTPagerCtrl& Pager() { return m_pager; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnItemNotify(WPARAM, LPARAM) { return 1; }
  afx_msg void OnShowVersionMessage();
  afx_msg void OnPagerCalcSize(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnPagerScroll(NMHDR*, LRESULT* pResult) { *pResult = 0; }
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()

  const CAppList* m_pList;
  CXTPagerCtrl m_pager;
  CAppMenuListBox m_programs;
  CXTButton m_btnMessage;
};
