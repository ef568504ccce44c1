// The new page dialog: a new page starts from a pane mode (the main frame runs the pane set-up
// wizard for it, asked with message 1224), from one of the user's layouts, from one of the
// system layouts, or blank. Layouts are shown as previews drawn from the layouts themselves.
//
// The source shown (0 pane modes, 1 user layouts, 2 system layouts; 2 at first), the last answer
// and the dialog's size are kept for the life of the process. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/layout/CFolderListCtrl.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CImageList.h"
#include "platform/xtp/CXTResizeDialog.h"

constexpr UINT kNewPageDialog = 201;
constexpr UINT kMsgNewPaneModePage = 1224;
constexpr int kFirstSystemLayoutString = 47302;
constexpr int kLastSystemLayoutString = 47329;

// The file list of the new page dialog and of the save-layout dialog: tiles whose pictures are
// the layouts' panes. Source kind 1 lists the user's layout files, 2 the system layouts named by
// strings 47302-47329 (read from the system file store), 0 pane modes the owner inserts.
class CLayoutPreviewListCtrl : public CFolderListCtrl {
 public:
  void SetSourceKind(int kind) { m_nSourceKind = kind; }
  int GetSourceKind() const { return m_nSourceKind; }
  int SendNotify(int code, LPARAM param) override;
  void Refresh(int focusIndex = 0) override;
  // The pictures of the pane-mode tiles (source kind 0): picture m - 1 for mode m. Not owned.
  void SetModeImages(CImageList* images) { m_pModeImages = images; }

 private:
  int m_nSourceKind = 1;
  CImageList* m_pModeImages = nullptr;
};

class CNewPageDlg : public CXTResizeDialog {
 public:
  enum {
    kList = 1202,
    kUp = 1101,
    kDelete = 1102,
    kNewFolder = 1103,
    kRename = 1104,
    kModesSource = 1105,
    kUserSource = 1106,
    kSystemSource = 1107,
    kBlank = 1109,
    kPrompt = 5951
  };
  explicit CNewPageDlg(CWnd* parent);

  // After IDOK: the chosen user layout's path, the system layout's name, or "Blank"; and whether
  // the source was the system layouts.
  CString GetResult() const { return m_strResult; }
  BOOL IsSystemLayout() const { return m_bSystem; }
  int GetSource() const { return s_source; }
  CLayoutPreviewListCtrl& GetList() { return m_list; }
  int GetEndCode() const { return m_nEnd; }

  // Pane mode 14 is offered only to user types 1 and 2 (set by the session at login).
  // Back to the state of a new process (first source 2, no last answer, template size).
  static void ResetProcessState();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static int ListNotify(int code, LPARAM param, void* owner);
  void ShowSource();
  void SwitchSource(int source);
  void UpdateButtons();
  void TickSource();

  CLayoutPreviewListCtrl m_list;
  // The pane modes' pictures (bitmap 1055, 32 x 32 each).
  CImageList m_modeImages;
  // The family's button pictures, kept though the dialog hides the buttons: the small ones of
  // bitmap 51, the sources of bitmap 52.
  CGoxIconButton m_btnSmall[4];
  CGoxIconButton m_btnSources[3];
  BOOL m_bBlank = FALSE;
  BOOL m_bSystem = FALSE;
  CString m_strResult;
  int m_nEnd = 0;

  static int s_source;
  static CString s_lastResult;
  static CSize s_size;
};
