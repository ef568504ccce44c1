// CPaneFrame: one cell of a page. It shows the tabs of its pane entry: for each tab the tab
// settings set (owned by the entry) and one pane window of the tab's mode (owned here); only
// the active tab's pane is visible. Above the panes sit the tab strip (when the cell has two or
// more tabs, or its ShowTab is set) and, on a page of several cells, the zoom button. The frame
// switches the mode of its active tab, keeps the tabs in step (symbols and lists, MultiSync),
// rotates its tabs on a timer, paints a border whose colours mark the active cell and the link
// group, and routes commands to its active pane.
//
// The frame keeps no tab state of its own: the active tab, MultiSync, ShowTab and rotation live
// in its pane entry of the page record. Its parent is the page split window, whose parent is the
// page view. Created by class name with the entry's tab array as creation value; the object
// deletes itself after its window.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/layout/CTabBarWnd.h"
#include "platform/mfc/CWnd.h"

class CMsgWnd;
class CPaneWnd;
class CPaneModeSet;
class CModeData;
class CPaneEntry;
class CPageData;
class CPageDocData;
class CPageViewWnd;
class CToolMgr;
class CCmdUI;
class CDC;
class IPageViewHost;

constexpr UINT kPaneFrameTabBarId = 9300;
constexpr UINT kPaneFrameZoomId = 6129;
constexpr UINT kPaneModeComboId = 5023;  // the command bars' box of pane modes (item data: the mode)
constexpr UINT kTabRotateTimer = 6136;

// Messages of the pane side.
constexpr UINT WM_PANE_SHOW_SYMBOL = 0x601;  // wParam: the symbol id text (const char*)
constexpr UINT WM_PANE_SHOW_LIST = 0x602;    // wParam: a CListID*, lParam: a text or 0
constexpr UINT WM_PANE_MODE_CHANGED = 0x603; // to the main frame after a tab changed its mode
constexpr UINT WM_PANE_COLOR_CHANGED = 0x604;
constexpr UINT WM_PANE_SINGLE_CELL = 0x60c;   // to the active pane when a merge leaves one cell
constexpr UINT WM_PAGE_BROADCAST_SYMBOL = 0x60d;  // wParam: the symbol text, lParam: a flag
// To the main frame: show a headline's article; wParam the 156-byte NewsHeader, lParam the CString*
// HTML line shown above it (NULL: none).
constexpr UINT WM_SHOW_NEWS_ARTICLE = 0x5F7;
// To the main frame: show a stock-news headline's article; wParam the StockNewsHeadline.
constexpr UINT WM_SHOW_STOCK_NEWS_ARTICLE = 0x5F9;

class CPaneFrame;

// The commands that edit the active tab's settings in the dialogs of other parts of the program
// (7103-7109, and 9661-9665 when the active pane does not take them itself), carried out by the
// handler the program installs (CPaneFrame::SetModeCommands).
class IPaneModeCommands {
 public:
  virtual void Run(CPaneFrame* frame, UINT id) = 0;
  virtual void Update(CPaneFrame* frame, CCmdUI* cmd) = 0;

 protected:
  ~IPaneModeCommands() = default;
};

class CPaneFrame : public CWnd, public ITabBarMenuSource {
  DECLARE_DYNCREATE(CPaneFrame)

 public:
  using TabList = std::vector<CPaneModeSet*>;

  CPaneFrame();
  ~CPaneFrame() override;

  // ---- Navigation ----
  CPageViewWnd* GetPageViewWnd() const;
  IPageViewHost* GetHost() const;
  CPageDocData* GetPageDocData() const;
  CPageData* GetPageData() const;
  CPaneEntry* GetPaneEntry() const;
  int GetCellIndex() const;
  BOOL IsActivePaneFrame() const;

  // ---- Tabs ----
  int GetTabCount() const { return static_cast<int>(m_panes.size()); }
  CPaneWnd* GetPaneWnd(int i) const;
  CPaneModeSet* GetModeSet(int i) const;
  int GetActiveTabIndex() const;
  void SetActiveTabIndex(int i);
  CPaneWnd* GetActivePane() const;
  CPaneModeSet* GetActiveModeSet() const;
  CPaneModeSet* FindModeSetOfPane(const CPaneWnd* pane) const;
  void ShowTab(int i, BOOL force);
  void RefreshTabTitle(int i, BOOL activeTab);
  void RefreshTabTitles(BOOL activeTab);
  void RefreshTabs(CPaneWnd* caller);
  BOOL InsertTabs(int after, TabList* sets);
  BOOL ReplaceAllTabs(int active, TabList* sets);
  BOOL ReplaceTab(int i, TabList* sets);
  void RemoveAllTabs();
  BOOL IsTabNameUsed(const CString& name, BOOL showMessage) const;
  void MakeUniqueTabName(const CString& name, CString* out) const;
  BOOL IsMultiSync() const;
  void SetMultiSync(BOOL on);
  BOOL IsTabBarShown() const;
  void SetShowTab(BOOL on);
  BOOL IsRotating() const;
  void SetRotate(BOOL on);
  int GetRotateTime() const;
  void SetRotateTime(int seconds);
  void SetShowModeTB(BOOL on);
  int GetPRIndex() const;
  CTabBarWnd* GetTabBar() const { return m_tabBar.get(); }

  // ---- Modes ----
  BOOL SetActiveMode(int mode);
  // The guarded form of the commands: modes 1..16 on a page that is not locked.
  void SwitchMode(int mode);
  BOOL ResetActiveTab();
  static int GetPaneWndID(int mode);
  // What the settings wizard gave for the active tab: the tab's object of the mode takes data
  // (validated, initialised) and the tab shows the mode afresh, the tab's linked symbol going in
  // where data names none.
  void TakeModeSettings(int mode, std::unique_ptr<CModeData> data);

  // ---- Propagation between tabs ----
  void ApplyActiveSymbolToTabs();
  void ApplySymbolToTabs(CPaneModeSet* from, int skip);
  void ApplyActiveListToTabs();
  // After the active pane's cursor moved by a click, its list changed or its picture changed
  // scale: a frame whose tabs keep in step hands the active tab's symbol and list to its other
  // tabs again; any other frame has nothing to pass on.
  void AnnounceActiveList();
  void SendSymbolToTabs(const CString* symbol, BOOL force, CPaneWnd* origin, int syncID);
  void UpdateListBars();
  // The stock manager's notice that a symbol list changed (a 16-bit change kind, then the
  // list's name): every tab up to the first without settings or list id whose account list has
  // that name resyncs its list id. TRUE when a tab showed the list.
  BOOL OnSymbolListChanged(const void* notice);

  // ---- Activation and drawing ----
  virtual void SetActive(BOOL active);
  virtual void PrintFrame(CDC* dc, int scale, int x, int y);
  void RecalcLayout();
  void RedrawTabBar();
  void SelectTabInBar(int i);
  void OnColorSchemeChanged();
  void SetZoomButtonState(BOOL zoomed);
  void ShowContent(BOOL hide);
  void UpdateChildFrameTitle();
  BOOL MarkPanesClosing();
  void SetModifiedLevel(int level, BOOL updateTitles, BOOL force);
  // Message mode keeps the strip, the button and the pane hidden so that a message shows.
  void SetMessageMode(int mode);
  int GetMessageMode() const { return m_nMessageMode; }
  // The notice window of a warrant page's cell (NULL on other pages). Showing it hides the active
  // pane, the strip and the zoom button; hiding it shows them again.
  CMsgWnd* GetMsgWnd() const { return m_pMsgWnd.get(); }
  void OnMessageShown(BOOL shown);
  // Shows the text in the notice window in place of the pane at once; an empty text takes the
  // notice away. Nothing without a notice window.
  void ShowNotice(const CString& text);
  // A notice stands in place of the pane (on screen and on paper).
  BOOL IsShowingNotice() const;
  // The pane area: the client area less the border and the strip.
  CRect GetPaneRect() const;
  BOOL IsZoomButtonShown() const;

  // ---- Commands ----
  // A new unassigned tab after the active one; FALSE at the document's tab limit.
  BOOL AddTab();
  // Asks, then closes the active tab of a cell of several; the tab before becomes active.
  BOOL CloseActiveTab();
  BOOL RenameActiveTab(const CString& name);
  // Asks, then turns MultiSync over; the active tab's list and symbol go to the page.
  void ToggleMultiSync();
  // The page document is neither system nor locked, and neither the page nor the cell rotates.
  BOOL IsEditable() const;
  // The tabs in a new order (order[i]: the old index of the tab now at i); a name that differs
  // from the tab's title becomes its name. FALSE unless order holds each tab once.
  BOOL ReorderTabs(const std::vector<int>& order, const std::vector<CString>& names);
  // Rotation of the tabs: on or off, every seconds.
  void SetTabRotation(BOOL on, int seconds);

  // ---- Rotation ----
  void SetRotateTimer(UINT id, int milliseconds, BOOL on);
  void RestartRotateTimer(BOOL on);
  void RotateToNextTab();

  void AddTabBarCommands(CMenu* menu, BOOL* tabsEnabled) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  static void SetModeCommands(IPaneModeCommands* commands);
  static BOOL IsModeCommand(UINT id) { return (id >= 7103 && id <= 7109) || (id >= 9661 && id <= 9665); }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnColorChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnTabSelect(WPARAM, LPARAM);
  afx_msg LRESULT OnTabClose(WPARAM, LPARAM);
  afx_msg LRESULT OnTabMenu(WPARAM, LPARAM);
  afx_msg void OnRecalc();
  afx_msg void OnZoomButton();
  afx_msg void OnRotateNext();
  afx_msg void OnSwitchMode(UINT id);
  afx_msg void OnSetUpMode(UINT id);
  afx_msg void OnModeWizard();
  BOOL RunModeWizard(int mode);
  afx_msg void OnUpdateSwitchMode(CCmdUI* cmd);
  afx_msg void OnAddTab();
  afx_msg void OnUpdateAddTab(CCmdUI* cmd);
  afx_msg void OnCloseTab();
  afx_msg void OnUpdateCloseTab(CCmdUI* cmd);
  afx_msg void OnRenameTab();
  afx_msg void OnUpdateRenameTab(CCmdUI* cmd);
  afx_msg void OnMultiSync();
  afx_msg void OnUpdateMultiSync(CCmdUI* cmd);
  afx_msg void OnShowSingleTab();
  afx_msg void OnUpdateShowSingleTab(CCmdUI* cmd);
  afx_msg void OnCrossLine();
  afx_msg void OnUpdateCrossLine(CCmdUI* cmd);
  afx_msg void OnDeleteDrawings();
  afx_msg void OnUpdateDeleteDrawings(CCmdUI* cmd);
  afx_msg void OnUpdateAlways(CCmdUI* cmd);
  afx_msg void OnNothing();
  afx_msg void OnOrderTabs();
  afx_msg void OnUpdateOrderTabs(CCmdUI* cmd);
  afx_msg void OnTabRotation();
  afx_msg void OnUpdateTabRotation(CCmdUI* cmd);
  afx_msg void OnUpdateModeWizard(CCmdUI* cmd);
  afx_msg void OnUpdateListCommand(CCmdUI* cmd);
  afx_msg void OnUpdateSymbolCommand(CCmdUI* cmd);
  afx_msg void OnUpdateModeTools(CCmdUI* cmd);
  afx_msg void OnUpdateFontStep(CCmdUI* cmd);
  afx_msg void OnUpdateFontCommand(CCmdUI* cmd);
  // The command bars' mode box (5023): it shows the active tab's mode, and a mode chosen in it
  // becomes the tab's.
  afx_msg void OnUpdateModeCombo(CCmdUI* cmd);
  afx_msg BOOL OnModeComboExecute(UINT id, NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnUpdatePaneSettings(CCmdUI* cmd);
  // The font steps and the pane settings end here (answered as handled) while the frame has no
  // page record to give them, or the page is blank or locked; FALSE lets them go on to the pane.
  BOOL StopsPaneCommand(UINT id) const;
  DECLARE_MESSAGE_MAP()

 private:
  CPaneWnd* CreatePane(int mode);
  void PaintBorder(CDC* dc);
  void DestroyPane(CPaneWnd* pane);

  std::vector<CPaneWnd*> m_panes;
  std::vector<CPaneModeSet*> m_sets;
  std::shared_ptr<CTabBarWnd> m_tabBar;
  CFontSetting m_tabFont;
  CGoxTwoStateBtn m_zoomButton;
  CGoxToolTip m_toolTip;
  int m_nMessageMode = 0;
  std::unique_ptr<CMsgWnd> m_pMsgWnd;
};

// The drawing tools of the main frame around a pane frame, for the steps of a mode change that
// take the current tool off the old pane's chart and put it on the new pane's. The tool manager
// lies above the pane side, so the program installs the host (SetPaneToolHost); with none
// installed a mode change has no tool steps.
class IPaneToolHost {
 public:
  // Whether the main frame around the frame has its drawing-tool manager.
  virtual BOOL HasToolMgr(CPaneFrame* frame) = 0;
  // The current tool lets go of the chart of a pane that is about to go (nothing without one).
  virtual void ReleasePaneTool(CPaneFrame* frame, CPaneWnd* pane) = 0;
  // The current tool works on the new pane's chart (when it has one); then, with selectNone, no
  // tool is selected.
  virtual void AttachPaneTool(CPaneFrame* frame, CPaneWnd* pane, BOOL selectNone) = 0;
  // A pane about to be reset: while the data inspector is current and the pane has a chart, no
  // tool is selected and the inspector bar closes.
  virtual void DropInspector(CPaneFrame* frame, CPaneWnd* pane) = 0;
  // The data inspector goes on or off in the pane's chart; FALSE when the host does not do it.
  virtual BOOL TogglePaneInspector(CPaneWnd* pane) { return FALSE; }
  // The frame is going: a drag on the pane's chart ends and the current tool leaves it.
  virtual void CancelPaneTool(CPaneFrame* frame, CPaneWnd* pane) = 0;
  // The pane's tab or cell became active (enable) or inactive: the current tool follows to or
  // leaves the pane's chart.
  virtual void EnableDrawingTools(CPaneFrame* frame, CPaneWnd* pane, BOOL enable) = 0;
  // How many drawn objects the pane's chart keeps in its tab (0 without a chart).
  virtual int CountPaneDrawings(CPaneFrame* frame, CPaneWnd* pane) { return 0; }
  // The pane's chart drops every drawn object of its tab, repaints, and the charts that show the
  // same objects follow; the number removed.
  virtual int RemovePaneDrawings(CPaneFrame* frame, CPaneWnd* pane) { return 0; }
  // A page view about to make its cells: no drawing tool stays selected and the tool manager
  // forgets the figure it was placing.
  virtual void PutToolDown(CPageViewWnd* view) {}
  // The drawing-tool manager of the main frame around the page view; NULL without one.
  virtual CToolMgr* GetToolMgr(CPageViewWnd* view) { return nullptr; }
  // The one a pane works with: that of its page view; a host that knows the main frame owning a
  // pane outside a page view answers for that pane too.
  virtual CToolMgr* GetPaneToolMgr(CPaneWnd* pane);
  // Whether the tool manager takes a character typed while the frame's pane has the chart
  // (toolPane): the chart then gets it, not the symbol entry.
  virtual BOOL ToolTakesKey(CPaneFrame* frame, CWnd* toolPane, const MSG* msg) { return FALSE; }
  // Whether the chart holds the mouse for a drawing tool placing a figure; by default the
  // window system's capture says so (a chart takes it exactly while it does).
  virtual BOOL IsToolCapturing(CWnd* toolPane) { return IsHoldingCapture(toolPane); }
  static BOOL IsHoldingCapture(CWnd* wnd) { return wnd != nullptr && wnd->m_hWnd != nullptr && ::GetCapture() == wnd->m_hWnd; }

 protected:
  ~IPaneToolHost() = default;
};
void SetPaneToolHost(IPaneToolHost* host);
IPaneToolHost* GetPaneToolHost();
