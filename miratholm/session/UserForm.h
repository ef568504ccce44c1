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
  IDC_INFO_TAB = 6680,
};

// The user-information dialog: the data entitlements, installed software and version update
// pages as tabs (captions 37095, 37096, 37097). The frame manager's version-check notice
// (0x46E with wParam 5) goes to the version page.
class CUserInfoDlg : public CDialog {
 public:
  CUserInfoDlg(CAppList* list, CWnd* pParent = nullptr);
  ~CUserInfoDlg() override;
  CTabCtrl& Tabs() { return m_tab; }
  CWnd* Page(int index) const;
  CUserAuthDlg* AuthPage() const { return m_auth.get(); }
  CUserVerDlg* VersionPage() const { return m_ver.get(); }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnVornNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  void LayoutPages();
  void ShowPage(int index);

  CAppList* m_pList;
  CTabCtrl m_tab;
  std::unique_ptr<CUserAuthDlg> m_auth;
  std::unique_ptr<CUserUpDlg> m_up;
  std::unique_ptr<CUserVerDlg> m_ver;
};
