// The system parameter dialog: two pages over the live system parameters (GetSysParam) and the
// few application-wide settings that live elsewhere (default font faces, the mini-mode hot
// keys, the recent-symbol list, the alert-history switch). The sheet keeps no copy: on OK each
// page that was shown checks its values and writes them straight into the live objects; the
// opener then saves the system parameters. A refused value keeps the sheet open on its page.
// Alt+G shows the first page, Alt+A the second.
//
// What sits above the layout (the frame manager's hot keys, the owner main frame's home pages
// and active document, the page-file picker, the alert module, the help) comes in through
// ISysparamHost, which the application installs. UI thread only.
#pragma once
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CPtrArray.h"
#include "miratholm/common/style/CFontSizeComboBox.h"

class ISysparamHost {
 public:
  virtual ~ISysparamHost() = default;
  // Mini-mode hot key i (0 or 1) of the frame manager, a virtual-key code; 0 without one.
  virtual int GetHotKey(int i) { return 0; }
  // Stores the hot key at once (bSave: into the frame manager's store too).
  virtual void SetHotKey(int i, int key, BOOL bSave) {}
  // Whether the dialog has an owner main frame.
  virtual BOOL HasOwnerFrame() { return FALSE; }
  // Title and URL of default home page i of the owner frame; FALSE when there is none.
  virtual BOOL GetDefaultHomePage(int i, CString& title, CString& url) { return FALSE; }
  // The owner frame's active document as a link; FALSE with the error text when it cannot be.
  virtual BOOL GetActivePageLink(CString& title, CString& url, CString& error) {
    error = "Unknown";
    return FALSE;
  }
  // The page-file picker (choose only); FALSE when the user cancels.
  virtual BOOL ChoosePageFile(CWnd* pParent, CString& path) { return FALSE; }
  virtual void SetAlertHistSys(BOOL show) {}
  virtual void ShowHelp() {}
  // After OK, before the parameters are saved: the frame manager's settings-changed command.
  virtual void OnSysparamChanged() {}
  // After the save, when "SaveSettingByAcc" was changed: the user folder moves with it.
  virtual void OnSaveSettingByAccChanged(int oldValue, int newValue) {}
  // Message boxes: UI string nId, or a text, over pParent; the button pressed.
  virtual int MessageBoxId(CWnd* pParent, UINT nId, UINT nType);
  virtual int MessageBoxText(CWnd* pParent, const CString& text, UINT nType);
};

// Installs the host (NULL returns to the default, which answers as a program without frames).
void SetSysparamHost(ISysparamHost* host);
ISysparamHost* GetSysparamHost();

class CSysparmTab1 : public CPropertyPage {
 public:
  enum { IDD = 219 };
  CSysparmTab1();

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnChoosePage(UINT nID);
  afx_msg void OnCustomPageKind(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CheckCustomPage(UINT noneId, UINT editId, UINT messageId, CString& out);

  CButton m_invalid[3];      // 1163..1165
  CButton m_custom[4];       // 1166..1169
  CEdit m_customPage[2];     // 1121, 1122
  CButton m_choose[2];       // 1101, 1102
  CFontSizeComboBox m_fontSize;  // 1242
  CComboBox m_textFace, m_digitFace, m_hotKey[2];  // 1243, 1244, 1245, 1246
  CButton m_saveByAcc;       // 1181
};

class CSysparmTab2 : public CPropertyPage {
 public:
  enum { IDD = 220 };
  CSysparmTab2();

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnTakeActivePage();
  afx_msg void OnClearRecent();
  afx_msg void OnHelp();
  afx_msg void OnHomeType(UINT nID);
  afx_msg void OnHomeEntry();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowEntry(int k);
  int SelectedEntry() const;

  CButton m_autoSave, m_keyboard[2], m_remRecent, m_clearRecent, m_help;
  CComboBox m_entry;                 // 1242
  CButton m_homeType[3];             // 1163..1165
  CEdit m_defaultTitle, m_ownTitle;  // 1121, 1122
  CButton m_takePage;                // 1101
  CButton m_singleTab, m_docking;    // 1184, 1185
  CComboBox m_gridLine, m_updateBk, m_miniWarning;  // 1243, 1244, 1252
  CButton m_alertHist, m_simQuote;   // 1188, 1189
  CUIntArray m_types;
  CStringArray m_pages;
};

class CSysparamDlg : public CPropertySheet {
 public:
  CSysparamDlg(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CSysparmTab1 m_tab1;
  CSysparmTab2 m_tab2;
  int m_nTab1 = 0;
  int m_nTab2 = 1;

 protected:
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};

// The modal run of the dialog (caption string 60090, no parent, first page 0). On OK the system
// parameters are saved (CSysParam::Save); Cancel writes nothing. The dialog's answer.
INT_PTR RunSysparamDialog();
// The same run of a dialog built by the caller.
INT_PTR RunSysparamDialog(CSysparamDlg& dlg);

// Registers the templates of the two pages (once).
void RegisterSysparamTemplates();
