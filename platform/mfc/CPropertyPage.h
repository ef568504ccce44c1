// CPropertyPage: one page of a property sheet (CPropertySheet.h), a dialog made from its own
// template as a child of the sheet when it is first shown.
//
// The sheet tells a page what happens through WM_NOTIFY (a PSHNOTIFY from the sheet), which
// the page turns into its overridables:
//   PSN_SETACTIVE    OnSetActive     the page is about to be shown (FALSE: not this page)
//   PSN_KILLACTIVE   OnKillActive    another page, OK or Apply: FALSE keeps the user here
//   PSN_APPLY        OnApply         OK or Apply, to every page that was shown: FALSE refuses
//   PSN_RESET        OnReset         Cancel, to every page that was shown
//   PSN_QUERYCANCEL  OnQueryCancel   Cancel was pressed: FALSE refuses
//   PSN_WIZBACK      OnWizardBack    0: the page before, -1: stay, else a page's template id
//   PSN_WIZNEXT      OnWizardNext    0: the page after, -1: stay, else a page's template id
//   PSN_WIZFINISH    OnWizardFinish  FALSE: the wizard stays open
// The defaults: OnSetActive loads the controls again (UpdateData(FALSE)) except the first time,
// OnKillActive saves them (UpdateData(TRUE)), OnApply calls OnOK, OnReset calls OnCancel; OnOK
// and OnCancel do nothing. The page's message map sees the notifications first.
#pragma once
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

// ---- Property sheet numbers -----------------------------------------------------------------

#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080

#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800

#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_SETTITLE PSM_SETTITLEA
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_SETFINISHTEXTA (WM_USER + 115)
#define PSM_SETFINISHTEXT PSM_SETFINISHTEXTA
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)

#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// The ids of the sheet's own windows.
#define AFX_IDC_TAB_CONTROL 0x3020
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#define AFX_IDC_SUNKEN_LINE 0x3026

// Texts of the wizard's buttons (the string table holds them; English when it does not).
constexpr UINT IDS_PLATFORM_WIZBACK = 930;    // "< &Back"
constexpr UINT IDS_PLATFORM_WIZNEXT = 931;    // "&Next >"
constexpr UINT IDS_PLATFORM_WIZFINISH = 932;  // "Finish"

struct _PROPSHEETPAGEA;
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND hwnd, UINT uMsg, struct _PROPSHEETPAGEA* ppsp);

typedef struct _PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCSTR pszTemplate;
    LPCDLGTEMPLATE pResource;
  };
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKA pfnCallback;
  UINT* pcRefParent;
} PROPSHEETPAGEA, *LPPROPSHEETPAGEA;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;
typedef PROPSHEETPAGEA PROPSHEETPAGE;
typedef LPPROPSHEETPAGEA LPPROPSHEETPAGE;

typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;  // PSN_APPLY: TRUE when the sheet closes (OK), FALSE for Apply
} PSHNOTIFY, *LPPSHNOTIFY;

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  CPropertyPage();
  // nIDCaption: the tab's text from the string table (PSP_USETITLE); 0 takes the template's.
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
  void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
  void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
  ~CPropertyPage() override;

  PROPSHEETPAGE m_psp;

  // Cancel can no longer undo: the sheet's OK becomes "Close" and Cancel is disabled.
  void CancelToClose();
  // The page has (or no longer has) changes to apply: the sheet's Apply button follows.
  void SetModified(BOOL bChanged = TRUE);
  // PSM_QUERYSIBLINGS to the other pages: the first non-zero answer, else 0.
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

  // ---- Overridables ----
  virtual BOOL OnApply();
  virtual void OnReset();
  void OnOK() override;
  void OnCancel() override;
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  virtual BOOL OnWizardFinish();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CString m_strCaption;
  BOOL m_bFirstSetActive;

  DECLARE_MESSAGE_MAP()

 private:
  friend class CPropertySheet;
  void CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption);
  // The page's template made fit to live inside the sheet, and the page's window from it.
  LPCDLGTEMPLATE OriginalTemplate(HINSTANCE* phInst) const;
  LPCDLGTEMPLATE PageTemplate(HINSTANCE* phInst);
  BOOL CreatePage(CPropertySheet* pSheet);
  CString TabCaption();
  CPropertySheet* Sheet() const;
  std::vector<BYTE> m_pageTemplate;
  BOOL m_bChanged = FALSE;
};
