// The export dialogs: CExportPageDlg chooses page files of the user page folder (or link files
// of the favourites) and the page package to write (".goxo"); CExportSymbolListDlg ticks the
// user's symbol lists and chooses the symbol-list package (".goxs"). Both end with the save-file
// dialog; the caller writes the package.
//
// The save-file dialog takes only a plain file name in the folder it shows: a name that reaches
// into another folder ("..\x.goxo", "sub\x.goxo") is refused and the dialog stays.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/layout/CFolderListCtrl.h"
#include "miratholm/layout/LayoutControls.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/xtp/CXTResizeDialog.h"
#include "platform/mfc/CListCtrl.h"

class CGoxSymbolListMgr;

constexpr UINT kExportPageDialog = 213;
constexpr UINT kExportSymbolListDialog = 224;

// Whether path names a file directly in folder (ignoring case and a trailing '\') with the
// extension ext (no dot).
BOOL IsExportPathInFolder(const CString& folder, const CString& path, const CString& ext);
// Makes folder with all its missing parents ("//" read as "\"); failures are ignored.
void CreateExportFolder(const CString& folder);

// The dialogs' save step: a save-file dialog over folder for files "*.<ext>"; FALSE when
// cancelled. Tests and callers may put their own in place.
class IExportFileChooser {
 public:
  virtual ~IExportFileChooser() = default;
  virtual BOOL Choose(CWnd* owner, const CString& folder, const CString& ext, UINT titleId, CString& path) = 0;
};
IExportFileChooser* GetExportFileChooser();
void SetExportFileChooser(IExportFileChooser* chooser);  // nullptr: the save-file dialog

// The folder list of the page export: several items selectable, no editing of its own.
class CPlainFolderListCtrl : public CFolderListCtrl {
 public:
  CPlainFolderListCtrl() {
    SetPlain(TRUE);
    SetMultiStyle(TRUE);
  }
};

class CExportPageDlg : public CXTResizeDialog {
 public:
  enum { kList = 1202, kUp = 1101, kDelete = 1102, kNewFolder = 1103, kRename = 1104, kView = 1105, kPages = 1106, kFavorites = 1107, kPrompt = 5954 };
  CExportPageDlg(CWnd* parent, const CString& exportFolder);

  // After IDOK: the folder of the package (with its trailing '\'), its path and the chosen files
  // in list order.
  CString GetExportFolder() const { return m_strExportFolder; }
  CString GetTargetPath() const { return m_strTarget; }
  const std::vector<CString>& GetSelectedPaths() const { return m_selected; }
  CPlainFolderListCtrl& GetList() { return m_list; }
  int GetSource() const { return s_source; }
  int GetDisplayStyle() const { return m_nDisplayStyle; }  // 0 lines, 1 details
  int GetEndCode() const { return m_nEnd; }
  static void ResetProcessState();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  static int ListNotify(int code, LPARAM param, void* owner);
  void ShowSource();
  void UpdateButtons();

  CPlainFolderListCtrl m_list;
  // Up, delete, new folder and rename, and the View button: pictures of bitmap 51; the two
  // sources: pictures of bitmap 52.
  CGoxIconButton m_btnSmall[4];
  CDropDownIconButton m_btnView;
  CGoxIconButton m_btnSources[2];
  CString m_strExportFolder, m_strTarget;
  std::vector<CString> m_selected;
  int m_nDisplayStyle = 0;
  int m_nEnd = 0;
  static int s_source;
  static CString s_lastFolder[2];
};

class CExportSymbolListDlg : public CDialog {
 public:
  enum { kList = 1202, kAll = 1101, kNone = 1102, kPlace = 1143 };
  // The lists come from the stock manager's list manager unless one is given.
  CExportSymbolListDlg(const CString& exportFolder, CWnd* parent, CGoxSymbolListMgr* lists = nullptr);
  ~CExportSymbolListDlg() override;

  // After IDOK: the package's folder (with its trailing '\'), its file name and the ids of the
  // ticked lists in list order.
  CString GetExportFolder() const { return m_strExportFolder; }
  CString GetExportFileName() const { return m_strFileName; }
  const std::vector<CString>& GetTickedLists() const { return m_ticked; }
  CListCtrl& GetList() { return m_list; }
  int GetEndCode() const { return m_nEnd; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;

 private:
  void Fill();
  void UpdateOk();

  CGoxSymbolListMgr* m_pLists;
  CListCtrl m_list;
  CButton m_all, m_none;
  std::vector<std::vector<char>> m_records;  // 102 bytes each: id at 0, name at 37
  CString m_strExportFolder, m_strFileName;
  std::vector<CString> m_ticked;
  int m_nEnd = 0;
};
