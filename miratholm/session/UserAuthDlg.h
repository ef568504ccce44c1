// The data-entitlement page: for every exchange of the quote service, or for every news
// provider, whether the login entitles the user to it and from when to when. It only shows: its
// check boxes cannot be changed.
#pragma once
#include "miratholm/session/UserForm.h"
#include "platform/xtp/CXTMenuListBox.h"
#include "platform/xtp/CXTPagerCtrl.h"

enum {
  IDD_USER_AUTH = 376,
  IDC_AUTH_LIST = 6640,
  IDC_AUTH_KINDS = 6641,
  IDC_AUTH_INFO = 6642,
  IDC_AUTH_CAPTION = 6643,
  IDC_AUTH_PAGER = 6682,
};

class CUserAuthDlg : public CUserForm {
 public:
  explicit CUserAuthDlg(CWnd* pParent = nullptr);
  BOOL CreatePage(CWnd* pParent);
  // Kind 0 exchanges, 1 news providers.
  void ShowRights(int kind);
  CSizedListCtrl& List() { return m_list; }
  CXTMenuListBox& Kinds() { return m_kinds; }
  CXTPagerCtrl& Pager() { return m_pager; }
  // "yyyymmdd" -> "yyyy/mm/dd 00:00", "yyyymmddhhmm" -> "yyyy/mm/dd hh:mm"; other texts as they are.
  static CString FormatRightDate(const CString& text);

 protected:
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnKindChosen(WPARAM wParam, LPARAM lParam);
  afx_msg void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnPagerCalcSize(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnPagerScroll(NMHDR*, LRESULT* pResult) { *pResult = 0; }
  DECLARE_MESSAGE_MAP()

  CSizedListCtrl m_list;
  CXTPagerCtrl m_pager;
  CXTMenuListBox m_kinds;
  CString m_strCaptionFormat;
  int m_nFilled = 1;
};
