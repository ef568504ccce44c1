// CPropertySheet: a dialog of pages (CPropertyPage) under a tab control, with OK, Cancel,
// Apply and Help; or, in wizard mode (PSH_WIZARD), one page at a time with Back, Next, Finish,
// Cancel and Help.
//
// The sheet is the window system's classic property sheet, built by the sheet itself: a dialog
// whose tab control (AFX_IDC_TAB_CONTROL, hidden in a wizard) and buttons (IDOK, IDCANCEL,
// ID_APPLY_NOW, IDHELP; ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH) are made when it starts, sized
// for its largest page. Apply is hidden with PSH_NOAPPLYNOW and Help without PSH_HASHELP (the
// remaining buttons close up to the right); Finish is always shown with PSH_WIZARDHASFINISH,
// else it takes the place of Next when SetWizardButtons asks for it. A page's window is made
// when the page is first shown; only pages that were shown hear of OK, Apply and Cancel.
//
// The order of the page notifications is Win32's:
//   another page   PSN_KILLACTIVE to the old page (refusal keeps it), PSN_SETACTIVE to the new
//   OK             PSN_KILLACTIVE to the active page, then PSN_APPLY (closing) to every shown
//                  page in order; a refusal keeps the sheet open (PSNRET_INVALID on the
//                  refusing page, PSNRET_INVALID_NOCHANGEPAGE on the active one)
//   Apply          as OK without closing, then PSN_SETACTIVE to the active page again; Apply is
//                  disabled until a page calls SetModified again
//   Cancel         PSN_QUERYCANCEL to the active page (refusal keeps the sheet), then PSN_RESET
//                  to every shown page
//   Back / Next    PSN_WIZBACK / PSN_WIZNEXT to the active page, then the page change above
//                  (a page refusing PSN_SETACTIVE is passed over in the same direction)
//   Finish         PSN_WIZFINISH to the active page only; refusal keeps the wizard open
// DoModal answers the button that ended the run: IDOK, IDCANCEL or ID_WIZFINISH.
//
// Keys: Ctrl+Tab / Ctrl+Page Down and Ctrl+Shift+Tab / Ctrl+Page Up turn the pages of a
// tabbed sheet; Enter presses the default button (OK; Next or Finish in a wizard), Escape
// Cancel; Tab moves through the tab control, the page's controls and the buttons.
#pragma once
#include "platform/mfc/CPropertyPage.h"
#include "platform/mfc/CPtrArray.h"

class CTabCtrl;
struct _PSP;
typedef struct _PSP* HPROPSHEETPAGE;
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);

typedef struct _PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszCaption;
  UINT nPages;
  union {
    UINT nStartPage;
    LPCSTR pStartPage;
  };
  union {
    LPCPROPSHEETPAGEA ppsp;
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
} PROPSHEETHEADERA, *LPPROPSHEETHEADERA;
typedef PROPSHEETHEADERA PROPSHEETHEADER;

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  // dwFlags (PSH_NOAPPLYNOW, PSH_HASHELP, PSH_WIZARD, PSH_WIZARDHASFINISH) and nStartPage are
  // the ones that count.
  PROPSHEETHEADER m_psh;

  // ---- Running ----
  virtual INT_PTR DoModal();
  // Modeless: OK and Cancel destroy the sheet. dwStyle (DWORD)-1: a captioned pop-up.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
  // Ends the run with nEndID (DoModal's answer) without asking the pages.
  void EndDialog(int nEndID);

  // ---- Pages ----
  // The sheet does not own its pages. Pages may be added and removed while the sheet runs;
  // removing the active page shows its neighbour first.
  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const;
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage);
  int GetActiveIndex() const;
  CPropertyPage* GetActivePage() const;
  // FALSE when the active page refused to be left or the new one to be shown.
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  CTabCtrl* GetTabControl() const;

  void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
  void SetWizardMode();
  BOOL IsWizard() const;
  // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH.
  void SetWizardButtons(DWORD dwFlags);
  // Finish with this text, shown and enabled; Back and Next are hidden.
  void SetFinishText(LPCTSTR lpszText);
  // PSBTN_BACK ... PSBTN_HELP, as if the user pressed it.
  BOOL PressButton(int nButton);

  // ---- Overridables ----
  // Sets the sheet up (its start page included); overrides call it first.
  virtual BOOL OnInitDialog();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL ContinueModal() override;

  CPtrArray m_pages;
  CString m_strCaption;
  CWnd* m_pParentWnd;
  BOOL m_bModeless;
  HWND m_hWndTop;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCurSelId(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRemovePage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUnchanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCancelToClose(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnApplyNow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetTitleMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetWizButtons(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPressButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFinishTextMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTabControl(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIsDialogMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCurrentPageHwnd(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
  BOOL CreateSheet(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle);
  void BuildControls();
  void Layout();
  void InsertTab(int nIndex, CPropertyPage* pPage);
  HWND Button(int nID) const;
  // The page change with its notifications; bLeft: the old page already agreed to go.
  BOOL ChangePage(int nPage, int nDirection, BOOL bLeft);
  void ShowPage(int nPage);
  LRESULT NotifyPage(CPropertyPage* pPage, UINT nCode, LPARAM lParam = 0);
  BOOL Apply(BOOL bClosing);
  void DoOK();
  void DoCancel();
  void DoApply();
  void DoBack();
  void DoNext();
  void DoFinish();
  void EndSheet(int nResult);
  int PageOfTemplate(LRESULT nId) const;
  void UpdateDefaultButton();

  HWND m_hWndTab = nullptr;
  int m_nCurPage = -1;
  DWORD m_dwWizButtons = PSWIZB_BACK | PSWIZB_NEXT;
  BOOL m_bEnded = FALSE;
  BOOL m_bCancelToClose = FALSE;
  RECT m_rcPage = {0, 0, 0, 0};  // where the pages go, in the sheet's client area
  std::vector<BYTE> m_sheetTemplate;
};
