// CDialog: a dialog of the window system driven by a C++ object.
//
// The template is found by its number or name among the templates registered with
// DialogRegisterTemplate (platform/user/dialogtemplate.h), or given directly (CreateIndirect,
// InitModalIndirect).
//
// Modal (DoModal): the owner (the parent's top-level window, else the main window) is disabled,
// the dialog is created hidden and shown when its loop first goes idle, and the loop runs until
// EndDialog; DoModal answers the code given to EndDialog (IDOK from OnOK, IDCANCEL from
// OnCancel), or -1 when the template is missing or the dialog cannot be made. A modal dialog may
// run another from one of its handlers. Modeless (Create): the dialog lives until DestroyWindow.
//
// WM_INITDIALOG reaches OnInitDialog, whose default moves the members into the controls
// (UpdateData(FALSE)). A modal dialog that neither moved during OnInitDialog nor positions
// itself (DS_CENTER, DS_CENTERMOUSE, DS_ABSALIGN) is centred over its owner. IDOK goes to OnOK
// (UpdateData(TRUE), then EndDialog(IDOK) when the data were valid), IDCANCEL (Escape, the
// close box) to OnCancel.
//
// Keys reach IsDialogMessage through PreTranslateMessage: Tab and Shift+Tab, arrows within a
// group, Enter for the default button, Escape for Cancel, Alt+mnemonics. The frames above the
// dialog (while enabled) see keys first, so their accelerators still work in a modeless dialog.
//
// UpdateData and DoDataExchange belong to the dialog here (the framework's CWnd has them in the
// original); see DDX.h for the exchange functions.
#pragma once
#include "platform/mfc/CWnd.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialog.h"

class CDataExchange;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  // lpszTemplateName: MAKEINTRESOURCE(id) or a name; the text of a name is not copied.
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // ---- Modeless ----
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  // The template must stay valid while the dialog is being created.
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                              void* lpDialogInit = nullptr);

  // ---- Modal ----
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);
  virtual INT_PTR DoModal();
  // Ends a modal run with nResult (DoModal's answer), or hides a modeless dialog.
  void EndDialog(int nResult);

  // ---- Operations ----
  void MapDialogRect(LPRECT lpRect) const;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  // The focus to a control, as the keyboard would move it (an edit's text is selected).
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;  // MAKELONG(id, DC_HASDEFID), or 0
  void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

  // Moves data between the members and the controls through DoDataExchange: FALSE when a value
  // failed its check (the user has been told, the focus is on the control). Control
  // notifications sent while it runs are not handled.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // ---- Overridables ----
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnSetFont(CFont* pFont);
  virtual void DoDataExchange(CDataExchange* pDX);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Whether a modal run may centre the dialog (FALSE when its template places it itself).
  virtual BOOL CheckAutoCenter();

  // Keys and mouse messages of the window or its children go to IsDialogMessage.
  static BOOL PASCAL PreTranslateDialogInput(CWnd* pWnd, MSG* pMsg);

  UINT m_nIDHelp;
  LPCTSTR m_lpszTemplateName;
  LPCDLGTEMPLATE m_lpDialogTemplate;
  void* m_lpDialogInit;
  CWnd* m_pParentWnd;
  HWND m_hWndTop;

 protected:
  // Just before OnInitDialog (the property pages adjust themselves here).
  virtual void PreInitDialog();

  // The window for the object from a template: the dialog procedure of the framework, the
  // object attached from the first message on.
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
  // The template of m_lpszTemplateName (or m_lpDialogTemplate) and its module; NULL when missing.
  LPCDLGTEMPLATE FindTemplate(HINSTANCE* phInst) const;
  // The owner of a modal run; PostModal undoes what PreModal did.
  HWND PreModal();
  void PostModal();

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  DWORD m_dwTemplateStyle = 0;
};

// Makes the window of pWnd (a dialog, property sheet or page) from a template with the
// framework's dialog procedure; the object is attached from the window's first message on.
BOOL AFXAPI AfxCreateDlgIndirect(CWnd* pWnd, LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

// The dialog procedure the framework's dialogs are made with: WM_INITDIALOG calls
// OnInitDialog of the window's CDialog object.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
