// CTickPaneWnd: the pane of pane mode 1 (the tick pane). It shows one symbol, the symbol of its
// settings (CTickModeData), in one of five layouts of up to three slots, each holding a tick
// window (CTickChildWnd). It owns one object of every tick-window kind the build has, makes a
// kind's window when a slot first shows it, offers the free slot's kinds in a tab strip, keeps
// the symbol's key in a pool of its own, draws its title line, and hands every data
// notification to the windows it shows. A kind the build does not have leaves its slot empty.
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/tick/CCompareSymbolList.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/tick/CTickSubWndTabStrip.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/tick/TickGroupBand.h"
#include "miratholm/tick/TickLayout.h"

class CColorScheme;
class CDC;
class CFontRef;
class CQuickCodeMap;
class CStockList;
class CTickChartWnd;
class CTickChildWnd;
class CTickModeData;
class CSymbolTypeValueDlg;
class CTickModePropertySheet;
class CMenu;

// Names the tick pane and its settings class in the pane-mode table (mode 1).
void RegisterTickPaneMode();

constexpr UINT kTickPaneMode = 1;
constexpr UINT kTickTabId = 9115;
constexpr UINT kTickSetSymbolMsg = 0x601;
constexpr UINT kTickGroupChangeMsg = 0x602;
constexpr UINT kTickToolsEnableMsg = 0x603;
constexpr UINT kTickColorSetMsg = 0x604;
constexpr UINT kTickRefreshMsg = 0x605;
constexpr UINT kTickLinkSymbolMsg = 0x608;
constexpr UINT kTickListChangeMsg = 0x46e;
constexpr UINT kTickToolBroadcastMsg = 0x607;  // to the children: wParam the change record's text
constexpr UINT kStrTickKindNameBase = 39050;  // + kind
constexpr UINT kStrTickPaneName = 36002;
constexpr UINT kCmdPrevSymbol = 6204;
constexpr UINT kCmdNextSymbol = 6205;
constexpr UINT kCmdSubchartBase = 7515;  // + kind
constexpr UINT kCmdGroupButton = 8987;
constexpr UINT kCmdCompareSymbols = 7511;
constexpr UINT kCmdIndicatorSettings = 7512;
constexpr UINT kCmdGroupItemLast = 100;  // the band's menu items are commands 1 ..

// A text of the resources with one integer placeholder ("%d", and "%%" for a percent sign)
// filled in literally: such texts are never used as formats.
CString FillIntPlaceholder(const CString& text, int value);

// A URL text of the configuration with printf-style placeholders ("%s", "%d", "%ld", "%u")
// filled in order with the given texts, literally; "%%" gives "%", placeholders beyond the
// texts and every other "%" sequence stay as they are.
CString FillUrlPlaceholders(const CString& format, const std::vector<CString>& values);

// The runtime class of a tick-window kind (1..47); NULL for a kind this build has no window of
// and for every number outside 1..47.
CRuntimeClass* GetTickChildClass(int kind);
// Names the window class of a kind (1..47) that a library above this one supplies; it takes
// precedence over the built-in table. Called at start-up, before any tick pane is made.
void SetTickChildClass(int kind, CRuntimeClass* cls);
// Makes a tick pane's one HTML window (a library above this one supplies it at start-up); the
// pane calls it when it is created and hands the window to every child. Without a maker a pane
// has no HTML window.
class CTickPaneWnd;
using TickHtmlSinkMaker = CWnd* (*)(CTickPaneWnd* pane);
void SetTickHtmlSinkMaker(TickHtmlSinkMaker maker);
// Makes the HTML window's control of a hidden pane take no focus (supplied with the maker).
using TickHtmlSinkNoFocus = void (*)(CWnd* sink);
void SetTickHtmlSinkNoFocus(TickHtmlSinkNoFocus rule);

class CTickPaneWnd : public CPaneWnd, private ITickSubWndOffer {
  DECLARE_DYNCREATE(CTickPaneWnd)

 public:
  CTickPaneWnd();
  ~CTickPaneWnd() override;

  // The pane's settings of mode 1; NULL without them.
  virtual CTickModeData* GetTickModeData();
  CStockKey* GetStockKey() const { return m_pStockKey; }
  BOOL IsPaneReady() const { return IsReady(); }
  // The child object of a kind; NULL for a kind the build has no window of.
  CTickChildWnd* GetChild(int kind) const;
  // Hands the deal under a chart's inspector to the window of every slot that shows one.
  virtual void SyncTickIndex(int nTick);
  // The kind shown in a slot, 0 for an empty slot.
  int GetSlotKind(int slot) const;
  int GetLayout();

  // ---- Symbol ----
  // Moves the pool to the settings' symbol (the first of the watch list when empty).
  BOOL ChangeSymbol(BOOL force);
  // Makes a symbol the pane's and refreshes everything; FALSE while the symbol is locked.
  BOOL SetSymbol(const CString& symbol, BOOL force, BOOL always);
  // Commands 6204/6205: the previous or next symbol of the watch list, wrapping at its ends.
  void StepSymbol(BOOL next);
  CString GetNeighbourSymbol(const CString& current, BOOL next);
  // The stock list of the settings' list id that the symbol steps go through, kept while the
  // list id stays; RecreateStockList asks the stock manager for it again (FALSE when it cannot).
  CStockList* GetStockList() const { return m_pStockList; }
  BOOL RecreateStockList();
  // A symbol chosen in the pane or one of its windows goes to the page's linked panes; with
  // bDouble the main frame shows it instead. Nothing for an empty symbol.
  void LinkSymbol(const CString& symbol, BOOL bDouble);

  // ---- Sub-windows ----
  void RefreshSubchartTabs();
  int ResolveSubchartKind(int kind, int layout);
  void SelectSubchart(int kind);
  // The user's choice of the free slot's kind, stored as Subchart; TRUE when it is shown.
  BOOL SwitchSubchart(int kind);
  void EnforceRealtimeRights();
  // The single-view override on or off (never saved).
  void ToggleSingleView();
  void ApplyLayout(int layout);
  virtual void LayoutChildren(CDC* dc, int layout);
  const std::vector<int>& GetOfferedKinds() const { return m_offeredKinds; }
  int GetOfferedKindAt(int i) const;
  int FindOfferedKind(int kind) const;
  BOOL IsDefaultKinds() const { return m_bDefaultKinds; }
  CTickSubWndTabStrip& GetTabCtrl() { return m_tabCtrl; }
  // Repaints the tab strip when it has a window.
  void InvalidateTabStrip() {
    if (m_tabCtrl.m_hWnd) m_tabCtrl.Invalidate();
  }
  // The pane's HTML window lent to its page children; NULL without one.
  CWnd* GetHtmlSinkWnd() const { return m_pHtmlSink; }
  // One step of the tab rotation (timer 1).
  void RotateTab();

  // ---- Title ----
  int GetTitleHeight(CDC* dc);
  RECT GetTitleRect() const { return m_rcTitle; }
  // The rectangle of the symbol's text in the title (after its badge); empty without one.
  RECT GetSymbolTextRect();
  BOOL IsSymbolHover() const { return m_bSymbolHover; }
  // The related-warrants link at the title's right end: shown when the symbol has warrants (its
  // extended attribute 16 "V1") and ShowRelWarrant is on.
  BOOL HasWarrants() const { return m_bHasWarrants; }
  RECT GetWarrantLinkRect() const { return m_rcWarrantLink; }
  BOOL IsWarrantHover() const { return m_bWarrantHover; }
  BOOL IsWarrantLinkShown();
  // Opens the symbol's related-warrants page (URL type 92); FALSE without an address.
  BOOL OpenRelatedWarrants();
  RECT GetBadgeRect() const { return m_rcBadge; }
  // The symbol-alert mark after the symbol's name: the symbol it is registered for with the alert
  // manager (empty: none) and its square.
  const CString& GetAlertSymbol() const { return m_strAlertSymbol; }
  RECT GetAlertMarkRect() const { return m_rcAlertMark; }
  // The quote-status badge's tool tip: the mark's tip, else the quote status's; at most 79
  // characters, as the tip's buffer takes them.
  CString GetBadgeTipText();
  static CString BadgeTipText(long mark, long subMark);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  void UpdateTitleRects();
  CString GetSubchartTitle();
  // The fields of the title that fit a width, in the order they are shown: a prefix of the
  // priority order 48, 78, 52, 79, 47 whose widths (each with its spacing) fit, put back into the
  // display order 47, 48, 78, 79, 52.
  static std::vector<int> FitTitleFields(const int widths[5], int room);

  // ---- Symbol-group band (ShowGroupInfo) ----
  // Rebuilds the groups of the settings' symbol from the quote library's look-up; nothing while
  // ShowGroupInfo is off (the old entries stay).
  void BuildGroupInfo();
  CTickGroupList& GetGroups() { return m_groups; }
  // Whether the band takes room: ShowGroupInfo on, a key and at least one group.
  BOOL IsGroupBandShown();
  // The band's line height: the smaller fonts' "國" and "0", times 108 / 100, plus 2.
  int GetBandLineHeight(CDC* dc);
  // Places the band at rc's top and moves rc's top below it; ClearGroupBand hides it.
  void LayoutGroupBand(CDC* dc, RECT& rc);
  void ClearGroupBand();
  RECT GetBandRect() const { return m_rcBand; }
  RECT GetGroupButtonRect() const { return m_rcGroupButton; }
  // The entry under a point: its code and its first item's code; sets and clears the hover
  // marks on the way (invalidating what changed).
  BOOL HitTestGroupItem(int x, int y, CString& code, CString& itemCode);
  void UpdateGroupHover(int x, int y);
  // The group's page of the configuration (URL type 9), its two placeholders filled literally.
  void OpenGroupUrl(const CString& code, const CString& itemCode);
  // Command 8987: the menu of every item of every group under the band's button.
  void OnGroupButton();
  // A screen point on a group entry or on the band's button.
  BOOL IsOnGroupBand(CPoint screen);
  // A right click on the title's symbol text opens the frame's menu of the symbol: TRUE when the
  // point was there.
  BOOL ShowSymbolMenu(CPoint screen);
  // The frame's menu of the pane's symbol with the item that adds it to a list; FALSE without one.
  BOOL BuildSymbolMenu(CMenu& menu);
  // Commands 1 .. 100: the page of the item numbered id - 1; FALSE beyond the last item.
  BOOL OnGroupItemCmd(UINT id);
  // The items of every group as the button's menu lists them ("&" doubled), with their ids.
  std::vector<std::pair<UINT, CString>> GetGroupMenuItems() const;

  // ---- Compare symbols (ShowBenchmark) ----
  // The benchmark (0) and related (1) lists of the pane's symbol, and which the chart draws.
  CCompareSymbolList& GetCompareList(int i) { return m_compareLists[i == 1 ? 1 : 0]; }
  int GetCompareIndex() const { return m_nCompareIndex; }
  // Both lists again from the stock manager, each keeping the user's flags for the symbols that
  // stay: those the symbol's stock data holds when bReload (or while the list is empty), else
  // the current list's. Each list is written back into the symbol's stock data; the active
  // index is the one the symbol stores (0 while the related list is empty). FALSE when a list
  // could not be synced (no key). A pane that never shows compare symbols empties its lists here.
  virtual BOOL SyncCompareLists(BOOL bReload);
  // The active index into the symbol's stock data.
  void SaveCompareListIndex();
  // The indicator under the chart (Ind) as the symbol's type keeps it: a kind the type does not
  // allow gives way to the type's stored kind, else to the type's default; the result is stored
  // for the type.
  void ApplySymbolIndicator();
  // Command 7511: the compare-symbol dialog; what the user chose goes to the settings and the
  // chart. FALSE when nothing changed or the dialog was cancelled.
  BOOL OpenCompareDialog();
  // Command 7512: the indicator dialog; the chosen flag and kind go to the settings and the
  // charts. FALSE when nothing changed or the dialog was cancelled.
  BOOL OpenIndicatorDialog();

  // ---- Keys and quick codes ----
  // The number a typed quick code maps to: an offered kind goes to the free slot, a kind the
  // layout fixes does nothing, 71 and 79 are the main frame's commands 6231 and 6244, anything
  // else is answered with a message.
  BOOL HandleQuickCode(int n);
  BOOL HandleShortcut(LPCSTR code) override;
  // Keys of the pane (also those its windows hand on): Ctrl+Up the single view, Space and
  // Backspace the next and previous tab; TRUE when handled.
  BOOL HandlePaneKey(UINT key, BOOL ctrl);
  // With KeyBoardType 1: Page Up/Down the symbols, the keypad "*" the tabs, the arrows the
  // symbols for a list-like window alone.
  BOOL TranslateHotKey(int key, BOOL* useDefault) override;
  // With KeyBoardType 0 Space and Backspace step the tabs, with 1 the keypad "*".
  BOOL StepTab(UINT key);
  // 2 or 3 windows shown; else 0 for a chart or nothing, 1 for a list-like window.
  int GetSlotArrangement();
  // The table of tick-window kinds (GetTickChildClass); subclasses add their own.
  virtual CRuntimeClass* GetChildWndClass(int kind) { return GetTickChildClass(kind); }

  // ---- CPaneWnd ----
  void OnInitialUpdate() override;
  void Draw(CDC* dc) override;
  // After the pane's own picture the quote table is brought up to date at once, timed.
  void OnPostPaint(CDC* dc) override;
  void Paint(CDC* dc, int scale) override;
  // The printed page: the pane's own parts through the memory image, then the children and the
  // tab strip straight onto the page.
  void PrintPage(CDC* dc, int scale, int page, const CRect& cell, int x, int y) override;
  BOOL GetActiveSymbol(CString* symbol) override;
  // The character that steps the tabs (Space, or "*" with the keypad scheme) comes here before
  // the page would start symbol entry with it.
  BOOL WantsKey(const MSG* msg) override;
  // The login's list of real-time exchanges (REALTIMEEXCHAUTH) holds the symbol's exchange.
  bool IsExchangeListedRealtime();
  CString GetTitle(BOOL withSymbol) override;
  void OnShowPane(BOOL shown) override;
  void OnActivateFrame(BOOL active) override;
  void OnModeDataChanged(CModeData* edited) override;
  BOOL IsPageSplitterTracking();
  // Raises the page document's modified level (1 symbol, list and sub-window, 2 display).
  virtual void MarkModified(int level);
  CDC* GetMemDC(int cx, int cy, BOOL exact);

  // ---- Commands, the context menu and the settings sheet ----
  // Command 6115: the settings sheet on a copy of the settings, taken over on OK; nothing while
  // the page is locked or another modal dialog is up.
  void OpenSettingsSheet();
  // Takes edited settings over (symbol, list, layout, sub-window, tabs, title, fonts, rotation,
  // the chart's options) and refreshes what depends on them.
  BOOL ApplyTickSettings(CTickModeData* live, CTickModeData* edited);
  // Menu 7510 trimmed to the offered kinds, with the fixed-range scale item and the items'
  // states; NULL without settings or without the menu.
  CMenu* BuildContextMenu(CMenu& menu);
  // The enabled and checked states of a command of the menu; FALSE for a command without a rule.
  BOOL GetCommandState(UINT id, BOOL* enabled, BOOL* checked);
  // Runs a command of the menu; FALSE for one the pane does not know.
  BOOL RunCommand(UINT id);
  BOOL IsMenuOpen() const { return m_bMenuOpen; }
  void SetMenuOpen(BOOL open) { m_bMenuOpen = open; }
  // The symbol the menu commands act on, set by a window of the pane before it shows its own
  // menu; empty for the pane's symbol.
  void SetMenuSymbol(const CString& symbol) { m_strMenuSymbol = symbol; }
  CString GetMenuSymbol() const { return m_strMenuSymbol; }

  // The notification entry (message 0x464), public for the children's tests.
  LRESULT DataNotify(WPARAM kind, LPARAM data);

  // ---- The chart the drawing tools act on ----
  // The pane's chart window: the one made active, else the intraday chart while it shows; NULL
  // when neither is a window.
  CTickChildWnd* GetChartWnd() override;
  // Makes the window the pane's chart for the tools: a different chart active before loses the
  // tool's hold (WM_CANCELMODE); nothing when the window already is the chart and holds the tool.
  void SetActiveChartWnd(CTickChildWnd* chart);
  // The chart made active, while it is a window.
  CTickChildWnd* GetActiveChart() const;
  // A window holding the pane's chart was shown or hidden: shown, the tools bind to the chart
  // (the data inspector again when it was chosen and the chart takes it, else no tool) and the
  // main frame hears of it; hidden, the tools let go of it. Nothing for any other window.
  void OnChartChildShown(CTickChildWnd* chart, BOOL show);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id);
  // A whole wheel notch pages every shown window up or down.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data) { return DataNotify(kind, data); }
  afx_msg LRESULT OnListChangeNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnSetSymbolMsg(WPARAM symbol, LPARAM);
  afx_msg LRESULT OnLinkSymbolMsg(WPARAM symbol, LPARAM);
  afx_msg LRESULT OnGroupChangeMsg(WPARAM list, LPARAM);
  afx_msg LRESULT OnColorSetMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnRefreshMsg(WPARAM, LPARAM);
  // lParam 1: the drawing tools go to the shown chart-like child (the one that had them first);
  // otherwise that child loses them.
  afx_msg LRESULT OnToolsEnableMsg(WPARAM, LPARAM);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

  // Makes the objects of every kind the build has; kinds without a window are logged once.
  BOOL CreateChildWnds();
  virtual void ShowQuickCodeMessage(UINT id);
  // Quick code 99: the symbol's document page of the configuration (URL type 8); 999: module
  // 16 for a module symbol type. FALSE when nothing could be opened.
  BOOL OpenSymbolDocPage();
  BOOL OpenSymbolModule();
  // Hands a URL to the main frame (message 0x5F4); the tests see it here.
  virtual void OpenUrlInFrame(const CString& url);
  // Runs the settings sheet modally; IDOK when the user accepted.
  virtual INT_PTR RunSettingsSheet(CTickModePropertySheet* sheet);
  virtual INT_PTR RunCompareDialog(CCompareSymbolDlg* dlg);
  // Command 7512: the symbol-type value picker over the indicator kind.
  virtual INT_PTR RunIndicatorDialog(CSymbolTypeValueDlg* dlg);
  // Asks the user for a symbol (the symbol search of the program); FALSE when none was given.
  virtual BOOL AskForSymbol(CString* symbol);
  // The user-list dialog that adds the symbol to one of the user's lists (the list text picks
  // the list it opens on).
  virtual void AddSymbolToUserList(const CString& symbol, const CString& list);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // The symbol text's underline follows the point (asking for the mouse's leaving).
  void UpdateSymbolHover(CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeaveMsg(WPARAM, LPARAM);
  // Whether the symbol has related warrants, read on every change of symbol.
  void RefreshWarrantState();
  // Kind 30's window for the key's symbol: the ten-level book for a share whose exchange's book
  // the login grants, the five-level window for every other symbol. A shown window is replaced
  // in its place.
  void PickBestBuySellWnd();
  void StartTabRotation();
  void StartSymbolRotation();
  // Invalidates the pane, or only marks it for a refresh while a page splitter is dragged.
  void Defer(const RECT* rc);
  void DrawTitle(CDC* dc, const RECT& update);
  // The quote-status badge before the symbol text, moving the area's left edge past it.
  void DrawTitleBadge(CDC* dc, CRect* area, CColorScheme* scheme);
  void DrawWarrantLink(CDC* dc);
  // The background, title, link and group band (with or without the group button), and the
  // slot children and tab strip at a scale (the tab strip also with a single tab).
  void PaintOwnParts(CDC* dc, BOOL withGroupButton);
  void PaintChildren(CDC* dc, int scale, BOOL anyTabCount);
  // Registers, moves and draws the alert mark at rc's left edge, which it advances when the mark
  // fits; WithdrawAlertMark takes it back (an empty area) while the title is hidden.
  void DrawAlertMark(CDC* dc, CFontRef* text, const CString& symbol, RECT& rc);
  void WithdrawAlertMark();
  // Hands the alert manager the font the title and its alert mark are drawn in.
  void HandAlertMarkFont();
  void DrawStatusMark(CDC* dc, const RECT& rc, long price);
  void DrawGroupItems(CDC* dc);
  void DrawBandFrame(CDC* dc);
  void DrawGroupButton(CDC* dc);
  // The band's room in a layout: 4 above, the band and 2 below; 0 when it is not shown.
  int GetGroupBandRoom(CDC* dc);
  void LayoutGroupItems(CDC* dc, const RECT& area);
 public:
  // The status mark after the title's price: "e" end-of-day, "d" delayed and "c" closed data
  // during trading time, "s", "!", "*", "#" by the quote state; empty for the price arrows.
  CString GetStatusMark(int* colour);
 protected:
  int DrawTitleField(CDC* dc, CFontRef* digit, CFontRef* text, RECT rc, const RECT& limit, BOOL measureOnly, int code);
  void FullRefresh();
  void RebindChartTool(CTickChartWnd* chart);
  BOOL IsRealtimeExch7();
  bool NoRealtimeDefault();
  bool DropsRealtimeKinds();

 private:
  // What the sub-window strip asks (ITickSubWndOffer).
  CTickModeData* SubWndSettings() override { return GetTickModeData(); }
  int OfferedKindCount() const override { return static_cast<int>(m_offeredKinds.size()); }
  int OfferedKindAt(int i) const override { return GetOfferedKindAt(i); }
  int OfferedTabOf(int kind) const override { return FindOfferedKind(kind); }
  int DefaultSubWndKind(int layout) override;
  void ShowSubWndKind(int kind) override { SelectSubchart(kind); }

  CTickSubWndTabStrip m_tabCtrl;
  std::vector<int> m_offeredKinds;
  std::vector<int> m_rotationKinds;
  int m_slotChild[kTickSlotCount];
  CTickChildWnd* m_childWnds[kTickKindCount + 1] = {};
  // Kind 30's other window (five or ten levels), hidden while the other one serves the symbol.
  CTickChildWnd* m_pSpareBookWnd = nullptr;
  CWnd* m_pHtmlSink = nullptr;  // a child window of the pane tree; it goes with that tree
  HWND m_hHtmlSink = nullptr;
  CStockKey* m_pStockKey = nullptr;  // of m_pool
  BOOL m_bTabRotating = FALSE;
  BOOL m_bSymbolRotate = FALSE;
  BOOL m_bMenuOpen = FALSE;
  std::unique_ptr<CQuickCodeMap> m_pQuickCodes;
  CStockkeyPoolMgr m_pool;
  CString m_strPoolSymbol;
  CString m_strMenuSymbol;
  RECT m_rcTitle = {};
  RECT m_rcBadge = {};
  BOOL m_bDefaultKinds = FALSE;
  BOOL m_bSymbolHover = FALSE;
  BOOL m_bHasWarrants = FALSE;
  RECT m_rcWarrantLink = {};
  BOOL m_bWarrantHover = FALSE;
  CString m_strAlertSymbol;
  RECT m_rcAlertMark = {};
  CToolTipCtrl* m_pAlertTip = nullptr;  // the tip the alert manager shows the mark's alerts in
  CTickGroupList m_groups;
  CCompareSymbolList m_compareLists[2] = {CCompareSymbolList(0), CCompareSymbolList(1)};
  int m_nCompareIndex = 0;
  CStockList* m_pStockList = nullptr;  // reference held by the pane
  CString m_strStockListId;            // the list id it was made for
  RECT m_rcBand = {};
  RECT m_rcGroupButton = {};  // the band's menu button, drawn by the pane
  HWND m_hActiveChart = nullptr;  // the chart made active for the tools
};
