// CPaneWnd: the base of every pane, the market-data window of one tab of a pane frame, and the
// table of the seventeen pane modes that chooses each tab's pane window class. A pane never owns
// its settings: they belong to its tab's CPaneModeSet, reached through GetModeDataSet.
//
// A mode whose pane window class is not in this build is shown by CPlaceholderPaneWnd, an empty
// area in colour 20 of the window's colour scheme; the tab keeps its settings as they were read.
// UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "miratholm/layout/CPaneModeSet.h"
#include "platform/mfc/CWnd.h"

class CDC;
class CDialogBar;
class CMenu;
class CCmdUI;
class CModeData;
class CPaneFrame;
class CPaneWnd;
class CPageViewWnd;
class CStockAttr;
class CStockKey;
class CStockList;
class CToolMgr;

constexpr UINT kPaneChildIdBase = 100;  // a pane window is child 100 + its mode
constexpr UINT kStrUnassignedTitle = 58450;
constexpr UINT kStrModeTitleBase = 36001;

// The pane window class of a mode: the placeholder where the mode's class is absent; NULL for a
// mode outside 0..16. Pane folders name their class at start-up.
CRuntimeClass* GetPaneWndClass(int mode);
void SetPaneWndClass(int mode, CRuntimeClass* paneClass);

// The record of a price alert handed to the frame manager (message 0x5A5, LPARAM its address):
// the symbol comes first, so the manager may read the address as the symbol alone.
struct SymbolPriceRecord {
  CString symbol;
  double price = 0;
};
static_assert(std::is_standard_layout_v<SymbolPriceRecord>);
constexpr UINT kMsgSymbolPriceAlert = 0x5A5;

// What the program outside the pages does for the panes; an unset member does nothing.
struct PaneProgramServices {
  // The frame manager's window, which opens the price-alert set-up.
  std::function<HWND()> frameManagerWindow;
  // The link symbol ("symbol|list") the main frame's link commands act on.
  std::function<CString(CWnd* mainFrame)> linkSymbol;
  // The companion US-market program opens its tick or K-line window for a symbol; FALSE
  // without its named-pipe bridge.
  std::function<BOOL(const CString& symbol)> companionTick, companionK;
  // The bridge exists now (it comes and goes with the session); the trade configuration's
  // switch of the companion's functions; the companion shows the exchange's data itself.
  std::function<BOOL()> companionBridge, companionSwitch;
  std::function<BOOL(int exchange)> companionCheckEod;
  // Registers (add TRUE) or unregisters a pane's window with the stock manager, whose symbol-list
  // change messages every pane hears.
  std::function<void(HWND pane, BOOL add)> stockNotify;
};
void SetPaneProgramServices(PaneProgramServices services);

// The drawing tools of the main frame around a pane: its tool manager and the charts that take
// the tools lie above the panes, so the program installs them; with none installed a pane has
// no tool pane and no tool manager.
struct PaneToolServices {
  // The pane's window that takes the drawing tools (its chart); NULL for a pane without one.
  std::function<CWnd*(CPaneWnd* pane)> toolPane;
  // The current tool type of the tool manager of the pane's main frame (0: no drawing tool);
  // -1 when there is no tool manager.
  std::function<int(CPaneWnd* pane)> currentToolType;
};
void SetPaneToolServices(PaneToolServices services);

class CPaneWnd : public CWnd {
  DECLARE_DYNCREATE(CPaneWnd)

 public:
  CPaneWnd();
  ~CPaneWnd() override;

  // The tab settings set that shows this pane (its pane frame's set of this pane); NULL outside
  // a pane frame.
  virtual CPaneModeSet* GetModeDataSet();
  // The nearest pane frame among the pane's parents, and its page view; NULL outside them.
  CPaneFrame* GetPaneFrame() const;
  CPageViewWnd* GetPageViewWnd() const;
  virtual void OnInitialUpdate() { m_nReady = 1; }
  virtual BOOL OnPageBroadcast(int code) { return FALSE; }
  virtual BOOL CancelToolMode(int code) { return FALSE; }
  virtual void OnPrePaint(CDC* dc) {}
  virtual void OnPostPaint(CDC* dc) {}
  virtual void Draw(CDC* dc) {}
  virtual void Paint(CDC* dc, int scale) { Draw(dc); }
  virtual int GetPrintPageCount(int scale, int left, int top, int right, int bottom, int, int) { return 1; }
  // One printed page of the pane (pages from 1) for its cell's rectangle at (x, y) of the page
  // view; the base paints the pane.
  virtual void PrintPage(CDC* dc, int scale, int page, const CRect& cell, int x, int y) { Paint(dc, scale); }
  // A pane that prints its content its own way (the news pane); the base paints.
  virtual void PrintOwnContent(CDC* dc, int scale) { Paint(dc, scale); }
  virtual BOOL GetPrintScale(int* scale) {
    *scale = 1;
    return FALSE;
  }
  virtual BOOL QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) {
    *accepted = FALSE;
    return FALSE;
  }
  // The pane's own answer where it gives one, else that of its tab's settings; FALSE outside a tab.
  virtual BOOL AcceptsSymbol(const CString* symbol);
  virtual BOOL CopySelection() { return FALSE; }
  virtual BOOL CanOpenSettings(BOOL hasSettings) { return hasSettings; }
  virtual void OnModeDataChanged(CModeData* settings) {}
  // The pane's tab or cell became active (enable) or inactive: the current drawing tool follows
  // to or leaves the pane's tool pane. The tool manager is the main frame's, so the steps are
  // those of the tool host it installs (SetPaneToolHost); nothing without one.
  virtual void EnableDrawingTools(BOOL enable);
  virtual void OnActivateFrame(BOOL active) {}
  virtual BOOL GetActiveSymbol(CString* symbol) { return FALSE; }
  virtual void OnSplitterTracking(BOOL tracking) {}
  virtual BOOL HandleShortcut(LPCSTR code) { return FALSE; }
  virtual BOOL TranslateHotKey(int key, BOOL* useDefault) {
    *useDefault = TRUE;
    return FALSE;
  }
  virtual BOOL OnToolCommand(int id) { return FALSE; }
  // Whether a key message for the pane (or a window in it) is the pane's own, so that the page
  // lets it through instead of starting symbol entry with a typed character. The base wants the
  // key messages (down, up, character) while a drawing tool is current for its tool pane.
  virtual BOOL WantsKey(const MSG* msg);
  // The pane's window that takes the drawing tools; NULL when it has none.
  virtual CWnd* GetToolPane();
  // The pane's chart window, the one a drawing tool can be bound to; NULL here.
  virtual CWnd* GetChartWnd() { return nullptr; }
  // String 36001 + mode of the pane's tab; string 58450 for mode 0 or without a tab.
  virtual CString GetTitle(BOOL activeTab);
  virtual BOOL MarkClosing() {
    m_nClosing = 1;
    return TRUE;
  }
  virtual void OnShowPane(BOOL shown) { m_nShown = shown; }
  // Whether the pane's mode tool bar has its window (the mode tool code creates it).
  virtual BOOL HasToolBar();
  // In display mode 1 the layout commands 6113, 6114, 6116 and 6124 leave the menu, each with
  // the separator after it when separators stand on both its sides.
  virtual void TrimContextMenu(CMenu* menu);

  // Right clicks and context menus are swallowed outside a page, and while the pane's frame
  // rotates its tabs or the page document rotates its pages.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- Symbols and the page ----
  // The symbol, and "|" and the list text when that is not empty; empty for an empty symbol.
  static CString JoinLinkParam(const CString& symbol, const CString& list);
  // The link parameter of a symbol in the context of a list: the list's resolved id, except
  // with excludeSpecial for a special list or an ad-hoc list of ids (type 5); empty without attr.
  static CString BuildSymbolLinkParam(CStockAttr* attr, CStockList* list, BOOL excludeSpecial);
  // The link parameter of the pane's current symbol; FALSE (out unchanged) without one.
  BOOL GetSymbolLinkParam(CString* out);
  // The text form of the list the pane shows; FALSE without one.
  virtual BOOL GetListIDString(CString* out);
  // The user picked a symbol in the pane (of the list whose text is given): the page's linked
  // panes follow and the main frame keeps the link parameter.
  // reserved is not used.
  void NotifySelectedSymbol(CStockAttr* attr, CStockList* list, int reserved, CString symbolText);
  // The same for a pane that knows the symbol id and its list's text only.
  void NotifySelectedSymbol(const CString& symbol, const CString& listText, const CString& symbolText);
  void SyncSymbolToPage(const CString* symbol, BOOL toMainFrame, BOOL link, const CString& replacement, int box);
  // The active pane of its cell makes the page apply the symbol (its settings' link symbol when
  // empty) to the panes of its link group and, with the document's SyncSymbol, to other pages.
  void LinkSymbolToPage(CString symbol);
  // The pane's list goes to the active panes of the other cells of its group.
  void NotifySyncGroup();
  void AppendUserSettingsMenuItem(CMenu* menu);
  void AppendOpenTickAndKMenuItems(CMenu* menu);
  // The open-tick-and-K items are offered for the key: the companion's bridge is there, the
  // key's exchange is end-of-day for the user, the trade switch is on and the companion does
  // not show that exchange's data itself.
  static BOOL OffersOpenTickAndK(CStockKey* key);
  void AppendSymbolPriceMenuItem(CMenu* menu);
  // A command chosen from a pane's own menu: the price alert (6426) for the key, any other goes
  // to the main frame that owns the pane. TRUE but for a failed price alert.
  BOOL ExecMenuCommand(UINT id, CStockKey* key);
  // The price-alert set-up of the frame manager for the key's symbol and price (field 48, or 6
  // when 48 has no value); without a key an empty symbol at 0. Always TRUE.
  static BOOL SendSymbolPrice(CStockKey* key);
  // The price of the alert from the key's fields 48 and 6 and its decimal places.
  static double AlertPrice(long field48, long field6, int decimals);
  // The pane user settings of the active settings object through the dialog; FALSE when
  // cancelled or without settings.
  BOOL EditUserSettings();

  CModeData* GetModeData(int mode);
  CModeData* GetActiveModeData();
  int GetMode();
  BOOL IsReady() const { return m_nClosing ? FALSE : m_nReady; }
  void SetNeedRefresh(BOOL need) { m_nNeedRefresh = need; }
  BOOL NeedsRefresh() const { return m_nNeedRefresh; }
  BOOL IsShown() const { return m_nShown; }
  // The pane's mode tool bar, shared with the mode tool code while it shows the bar.
  const std::shared_ptr<CDialogBar>& GetToolBar() const { return m_toolBar; }
  CString GetPaneName();
  // The page view makes the pane's cell its active cell; nothing outside a page view.
  void ActivateFrame();
  // Passed on to the document of the pane's frame; nothing without one.
  void SetModifiedLevel(int level, BOOL updateTitles, BOOL force);
  // The pane's frame gives every tab its title again.
  void RefreshFrameTabs();
  // The last step of a pane kind's command-update handler; it leaves the command as it is.
  BOOL UpdatePageCmdUI(CCmdUI* cmd) { return TRUE; }
  // The drawing-tool manager the pane works with (the tool host's answer); NULL without one.
  CToolMgr* GetToolMgr();
  // The Lock flag of the page that shows the pane; FALSE outside a page.
  BOOL IsPageLocked() const;
  // The pane's name when it has one, else its title: the text of its tab.
  CString GetDisplayTitle(BOOL activeTab);
  // Shows the page's link set-up cursor over a window of the pane while that set-up runs;
  // FALSE (nothing shown) otherwise or without a pane.
  static BOOL ShowPageSettingCursor(CPaneWnd* pane);

 protected:
  void PostNcDestroy() override;
  // Every pane kind's window is registered with the stock manager once created and unregistered
  // as it goes, whatever creation and destruction handlers the kind has.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // A drag or capture the system cancels ends on the tool pane too.
  afx_msg void OnCancelMode();
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnModeCommand6151();
  afx_msg void OnUserSettings();
  afx_msg void OnOpenSymbolPage(UINT id);
  afx_msg void OnOpenCompanionWindow(UINT id);
  afx_msg void OnUpdateTickWindow(CCmdUI* cmd);
  afx_msg void OnUpdateSetUpMode(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

  // Free for pane kinds: the tick pane clears the first when shown and keeps its shown state in
  // the second.
  BYTE m_bPending = 0;
  BYTE m_bVisible = 1;

 private:
  int m_nReady = 0;
  int m_nNeedRefresh = 0;
  int m_nClosing = 0;
  int m_nShown = 0;
  std::shared_ptr<CDialogBar> m_toolBar;
};

// Makes a pane's cell the active cell for the time of a context menu (and after it).
class CActivePaneScope {
 public:
  explicit CActivePaneScope(CPaneWnd* pane);
  CPageViewWnd* GetPageView() const { return m_pView; }

 private:
  CPageViewWnd* m_pView = nullptr;
};

// The pane of a mode whose pane window class is absent.
class CPlaceholderPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CPlaceholderPaneWnd)

 public:
  // Fills the whole pane with colour 20 of its colour scheme (white without a scheme).
  void Draw(CDC* dc) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};
