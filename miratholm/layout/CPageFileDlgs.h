// The page and layout file dialogs: open a page (from the recent links, the user's pages or the
// favourites), save a page document under a name, save a layout, add the current page to the
// favourites (optionally with a page number) and tidy the favourites. One frame of behaviour
// serves all five: a folder list never above its root, the button row (up, delete, new folder,
// rename), the View choice (lines or details, kept per user in "Settings"/"DisplayStyle"), the
// window size kept per dialog kind for the life of the process, and the checks of a typed name.
//
// The dialogs only choose paths (and, for favourites, record a page number); the callers read
// or write the files. UI thread only.
#pragma once
#include "miratholm/layout/CFolderListCtrl.h"
#include "miratholm/layout/CNewPageDlg.h"
#include "miratholm/layout/LayoutControls.h"
#include "platform/mfc/CDialog.h"
#include "platform/xtp/CXTResizeDialog.h"

class CPageNoMap;

enum PageFileDlgKind { kOpenPage = 0, kSavePage = 1, kSaveLayout = 2, kAddFavorite = 3, kOrganizeFavorites = 4 };

class CPageFileDlg : public CXTResizeDialog {
 public:
  enum {
    kList = 1202,
    kUp = 1101,
    kDelete = 1102,
    kNewFolder = 1103,
    kRename = 1104,
    kSource0 = 1105,
    kSource1 = 1106,
    kSource2 = 1107,
    kViewOpen = 1108,
    kName = 1121,
    kNumber = 1122,
    kNameLabel = 1141,
    kUseNumber = 1181,
    kAsSystem = 1182,
    kNumberLabel = 1222,
    kOpenText = 5952,
    kSaveText = 5953,
    kViewLines = 10000,
    kViewDetails = 10001
  };
  ~CPageFileDlg() override;

  PageFileDlgKind GetKind() const { return m_kind; }
  // After IDOK: the chosen or typed file's full path.
  CString GetResult() const { return m_strResult; }
  CFolderListCtrl& GetList() { return *m_list; }
  int GetEndCode() const { return m_nEnd; }
  // The stored display style: 0 lines (list style 1), 1 details (list style 4).
  static int GetDisplayStyle();
  // Back to the state of a new process (open source 1, no folders, template sizes).
  static void ResetProcessState();
  // The View menu (menu 11) under the button, owned by the dialog, with the style's item ticked
  // (style 0 lines, 1 details); the choice reaches the dialog as its command.
  static void TrackViewMenu(CWnd* dialog, CWnd* button, int style);
  // The 3D frame drawn round the places column, one pixel outside the first place button's left,
  // top and right and the list's bottom (client coordinates); empty while no place shows.
  CRect GetPlacesFrame() const;
  // Alt+I in the open dialog: the next source.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  CPageFileDlg(PageFileDlgKind kind, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDestroy();
  // After the resize rules moved the controls, the whole dialog is painted again.
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  // The folder shown, its root, extension and list options.
  virtual CString GetRoot() const;
  CString GetExtension() const;
  void ShowFolder();
  void UpdateButtons();
  // The save dialogs' checks of the typed name; the path to write, or empty (the dialog stays).
  CString CheckTypedName();
  virtual BOOL AcceptSave(const CString& path);
  int Ask(UINT id, UINT type);
  // Message id with the name in place of its "%s".
  int AskAbout(UINT id, UINT type, const CString& name);
  void SetView(int style);

  PageFileDlgKind m_kind;
  std::unique_ptr<CFolderListCtrl> m_list;
  CString m_strResult;
  int m_nEnd = 0;
  BOOL m_bRestricted = FALSE;
  // The small buttons (up, delete, new folder, rename) and the View button, pictures of bitmap 51.
  CGoxIconButton m_btnSmall[4];
  CDropDownIconButton m_btnView;
  // The places column (1105-1107), pictures of bitmap 52.
  CGoxIconButton m_btnLarge[3];

  static int s_openSource;
  static CString s_openFolder[3];
  static CString s_saveFolder;
  static CSize s_size[5];

 private:
  static int ListNotify(int code, LPARAM param, void* owner);
  void OnListNotify(int code);
  BOOL IsSave() const { return m_kind == kSavePage || m_kind == kSaveLayout || m_kind == kAddFavorite; }
  UINT ViewButton() const;
};

class COpenPageDlg : public CPageFileDlg {
 public:
  // restricted: the recent and favourite sources' buttons are disabled (Alt+I still reaches them).
  COpenPageDlg(CWnd* parent, int restricted = 0);
  int GetSource() const { return s_openSource; }
  void SwitchSource(int source);
};

class CSavePageAsDlg : public CPageFileDlg {
 public:
  CSavePageAsDlg(CWnd* parent, const CString& currentPath);
  // Whether the page is to be saved as a system page (offered only while system pages are edited).
  BOOL IsSaveAsSystem() const { return m_bAsSystem; }
  static void SetEditSystemPage(BOOL on) { s_editSystem = on; }

 protected:
  BOOL OnInitDialog() override;
  BOOL AcceptSave(const CString& path) override;

 private:
  CString m_strCurrent;
  BOOL m_bAsSystem = FALSE;
  static BOOL s_editSystem;
};

class CSaveLayoutAsDlg : public CPageFileDlg {
 public:
  explicit CSaveLayoutAsDlg(CWnd* parent);
};

class CAddFavoriteDlg : public CPageFileDlg {
 public:
  CAddFavoriteDlg(const CString& initialName, CWnd* parent, CPageNoMap* map = nullptr);
  // The number recorded for the link (0 when none).
  int GetRecordedNumber() const { return m_nRecorded; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL AcceptSave(const CString& path) override;

 private:
  CString m_strInitial;
  CPageNoMap* m_pMap;
  int m_nRecorded = 0;
};

class COrganizeFavoriteDlg : public CPageFileDlg {
 public:
  explicit COrganizeFavoriteDlg(CWnd* parent, CPageNoMap* map = nullptr);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CPageNoMap* m_pMap;
};
