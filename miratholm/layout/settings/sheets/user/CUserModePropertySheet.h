// The settings sheet of the user web pane (pane mode 13) and its one page (dialog 325): the
// address of the page the pane shows and its scroll bars. The scroll check box writes the
// working copy at once, the address on OK. An address built on the main-page macro
// ("[WEB.MAINPAGE]") is not offered for editing and goes back unchanged. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/user/CUserPaneModeData.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"

constexpr UINT IDD_USER_GENERAL_PAGE = 325;

class CUserGeneralPage : public CModePropertyPage {
 public:
  CUserGeneralPage();

  void ResetControls() override;
  BOOL Commit() override;

  CEdit m_edAddr;
  CButton m_chkScroll;
  CString m_addr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnScroll();
  DECLARE_MESSAGE_MAP()

 private:
  CUserPaneModeData* Data() const;
};

// Restore and save of mode 13's default exchange the user-pane settings (CopyValues).
class CUserModePropertySheet : public TModePropertySheet<CUserPaneModeData> {
 public:
  static constexpr const char* kKind = "72FF4F47-5057-44bd-A237-E13515492216";

  explicit CUserModePropertySheet(CWnd* pPane);
  ~CUserModePropertySheet() override;

  CUserGeneralPage m_page;

 protected:
  void Copy(CUserPaneModeData& to, const CUserPaneModeData& from) override { to.CopyValues(from); }
};
