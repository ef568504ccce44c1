// The docking panes of a main frame and its explorer pane (6704): the pane is made docked at the
// left, 260 pixels wide, with the explorer window as its content, and then follows the active
// document: a web document shows the help-menu page (pages 0 and 4) and hides the pane unless
// its URL carries ";KelvoHELP"; every other document (one type for all of them) shows pages 0-3
// and the page and the shown or hidden state the user last chose for it.
//
// UI thread only.
#pragma once
#include <map>

#include "miratholm/layout/CExplorerDlg.h"
#include "platform/xtp/CXTPDockingPaneManager.h"

// A floating frame of a main frame's panes: it keeps the size its containers give it and has no
// sizing border. Its close button hides the frame with its panes as they are, and shows it
// again; the manager shows a hidden frame when one of its panes is asked for.
class CMainDockingMiniWnd : public CXTPDockingPaneMiniWnd {
 public:
  explicit CMainDockingMiniWnd(CXTPDockingPaneManager* pManager) : CXTPDockingPaneMiniWnd(pManager) {}
  void RecalcLayout() override;
  void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) override;
  // Hidden when shown; else shown without activation, first moved up into the work area of its
  // monitor when its top lies within 2 pixels of the area's bottom or below it.
  void ToggleShown();
};

// A side's strip of pinned-away panes: the main frame shows no strips and gives them no room, so
// its place is a line at its side of the frame.
class CMainDockingAutoHidePanel : public CXTPDockingPaneAutoHidePanel {
 public:
  explicit CMainDockingAutoHidePanel(CXTPDockingPaneManager* pManager) : CXTPDockingPaneAutoHidePanel(pManager) {}
  void OnLayoutParent(CWnd* pParent, CRect& rcRemaining, AFX_SIZEPARENTPARAMS* pLayout) override;
};

constexpr int kExplorerPaneId = 6704;
constexpr UINT kExplorerPaneTitle = 62909;

class CMainDockingPaneManager : public CXTPDockingPaneManager {
 public:
  static constexpr int kPreferredWidth = 260;
  CMainDockingPaneManager();
  ~CMainDockingPaneManager() override;

  // Installs docking on the frame and makes pane 6704, hidden; owner hears the explorer's
  // symbols and lists. TRUE also when the pane cannot be made.
  BOOL InstallPanes(CWnd* frame, UINT titleId = kExplorerPaneTitle, CWnd* owner = nullptr);
  void OnDocumentUrl(const CString& url);
  // The web view names its help menu (type 0) or a topic code (type 1): the explorer's help page
  // takes it (brought forward for a web document), and the pane is shown when the page could show
  // it, hidden when not.
  BOOL ShowHelpMenu(int type, CString& text);
  void SetShowForDocType(BOOL show);
  // After the frame's fonts change.
  void RefreshExplorerFonts() {
    if (GetExplorerPane() != nullptr && m_explorer.GetSafeHwnd()) m_explorer.SetFonts();
  }
  // The explorer pane's pin (see CKelvoPane::m_bPinned); unpinned, the toggle collapses the
  // explorer to its strip or opens it again.
  void SetExplorerPinFlag(BOOL pinned);
  // Shows or hides the explorer's tab strip (the main frame hides it: each document kind then
  // shows its own page).
  void SetExplorerShowTabs(BOOL show);
  void ToggleExplorerIfUnpinned();
  void RememberPageForDocType(int key) { m_pageByDocType[m_nDocType] = key; }
  int GetDocType() const { return m_nDocType; }
  // 2 for an "http://" address, 1 for everything else.
  static int ClassifyUrl(const CString& url);

  CXTPDockingPane* GetExplorerPane() const { return FindPane(kExplorerPaneId); }
  CExplorerDlg& GetExplorer() { return m_explorer; }
  BOOL IsExplorerShown() const;
  // The help pane command: a shown explorer is hidden, a hidden one shown, and the choice kept
  // for the document's kind (SetShowForDocType). With bDock the explorer is docked at its place
  // at the frame's left; without it the manager's other panes are closed and the explorer shows
  // where it last stood, floating when it was floating.
  void ToggleExplorer(BOOL bDock);
  // The arrow button's collapse (to the strip) and restore of the docked explorer.
  void ResizeExplorer(BOOL collapse);
  // The panes are side panes (CKelvoPane); whether one of them is shown, as the frame tells it.
  CCmdTarget* OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) override;
  void SetSidePaneShown(BOOL bShown) { m_bSidePaneShown = bShown; }
  BOOL IsSidePaneShown() const { return m_bSidePaneShown; }

 private:
  BOOL m_bSidePaneShown = FALSE;
  void ShowExplorer(BOOL bDock = TRUE);
  void HideExplorer();

  CExplorerDlg m_explorer;
  std::map<int, BOOL> m_shownByDocType;
  std::map<int, int> m_pageByDocType;
  int m_nDocType = 0;
};

// A web page's help menu (tab 0: the menu it names) or topic (tab 1: the topic code) for the
// frame's explorer pane; FALSE without the panes or when the explorer cannot show it (the pane
// is then hidden).
BOOL SetHtmlPaneText(CMainDockingPaneManager* pPanes, int nTab, const CString& strText);
