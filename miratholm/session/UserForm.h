// The user-information forms: the resizable form base of its pages, the sized list control they
// list in, and the user-information dialog that hosts the pages on its tab control.
#pragma once
#include <memory>

#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTResizeDialog.h"

class CAppList;
class CUserAuthDlg;
class CUserUpDlg;
class CUserVerDlg;

// A resizable form: the toolkit's resize initialisation, no data exchange.
class CUserForm : public CXTResizeDialog {
 public:
  CUserForm(UINT nIDTemplate, CWnd* pParent) : CXTResizeDialog(nIDTemplate, pParent) {}
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange*) override {}
};

// A list control of left-aligned columns whose headers are resource strings.
class CSizedListCtrl : public CListCtrl {
 public:
  // Inserts the columns (header texts by string id) and the report styles (0x505 with check
  // boxes, 0x501 without).
  void SetupColumns(const UINT* headerIds, int count, bool withCheckBoxes);
  // Fits every column to the wider of its header and its texts.
  void SizeColumns(bool fitHeaders = true);
};

enum {
  IDD_USER_INFO = 375,
  IDC_INFO_USER = 6638,
  IDC_INFO_TAB = 6639,
};

// The user-information dialog: the data entitlements, installed software and version update
// pages as tabs (captions 37095, 37096, 37097), with the login user's name above them. The
// session window shows it modeless (closing only hides it); the frame manager's version-check
// notice (0x46E with wParam 5), which it posts only for the user's own version check, goes to
// the version page.
class CUserInfoDlg : public CDialog {
 public:
  CUserInfoDlg(CAppList* list, CWnd* pParent = nullptr);
  ~CUserInfoDlg() override;
  BOOL CreateModeless(CWnd* pParent);
  CTabCtrl& Tabs() { return m_tab; }
  CWnd* Page(int index) const;
  CUserAuthDlg* AuthPage() const { return m_auth.get(); }
  CUserUpDlg* SoftwarePage() const { return m_up.get(); }
  CUserVerDlg* VersionPage() const { return m_ver.get(); }
  // Tab 0..2; FALSE for any other.
  BOOL SelectTab(int n);
  int SelectedTab() const { return m_selected; }
  // The login user's name in the line above the tabs.
  void UpdateUserText(const CString& name);
  // 1: the newest offer is taken on at once (downloaded, or its setup shown) when the dialog opens.
  void SetContinueOption(int option) { m_continue = option; }
  int ContinueOption() const { return m_continue; }
  // Runs the continue option once (after the dialog was shown).
  void RunContinueOption();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnVornNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  void LayoutPages();
  void ShowPage(int index);

  CAppList* m_pList;
  CTabCtrl m_tab;
  std::unique_ptr<CUserAuthDlg> m_auth;
  std::unique_ptr<CUserUpDlg> m_up;
  std::unique_ptr<CUserVerDlg> m_ver;
  int m_selected = 0;
  int m_continue = 0;
};
