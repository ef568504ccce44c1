// CKChartPaneWnd: the pane of pane mode 10 (K-line chart). It shows one symbol of its settings
// (CKChartModeData) in one chart window, chosen by the chart type of the current frequency, with
// a horizontal flat scroll bar and the zoom and frequency buttons along the bottom. It keeps the
// symbol subscribed, hands the chart every data notification of the quote library, keeps the
// newest three bars of the frequency for the quote header, and passes the chart its keys and
// scroll-bar moves. UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/chart/kline/CInspectWnd.h"
#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/layout/CQuickCodeMap.h"
#include "miratholm/layout/CPaneWnd.h"

class CTABaseWnd;
class CTAStockKey;
class CKChartModeData;
class CKChartPropertySheet;
class CMenu;
class CKChartPaneAction;

// Names the K-line pane and its settings class in the pane-mode table (mode 10).
void RegisterKChartPaneMode();

// Commands 8650-8867: the indicator family and kind a sub-chart takes (-1, -1 for none).
void KChartIndicatorOfCommand(UINT id, int* family, int* kind);
// The command of an indicator kind in the context menu; 0 for a kind no command names.
UINT KChartCommandOfIndicator(int kind);
// Commands 8617-8623 and the chart types 0-6 (a command outside gives type 1, a type outside
// command 8618).
int KChartTypeOfCommand(UINT id);
UINT KChartCommandOfType(int type);

constexpr UINT kKChartScrollId = 8551;
constexpr UINT kKChartZoomOut = 8552;
constexpr UINT kKChartZoomIn = 8553;
constexpr UINT kKChartZoomReset = 8554;
constexpr UINT kKChartSettingsButton = 8555;
constexpr UINT kKChartFreqButton = 8558;
constexpr UINT kKChartRefresh = 0x605;
// A linked pane's symbol (wParam the text), taken even while the settings lock the symbol.
constexpr UINT kKChartLinkSymbol = 0x608;
// The stock manager's notice to every registered pane: wParam 3 with its change record.
constexpr UINT kKChartStockNotice = 0x46e;
constexpr UINT kKChartFreqMenu = 8600;
// The page command (the main frame's menu) and what the pane asks the frame for with it.
constexpr UINT kKChartSavePage = 6121, kKChartSavePageFrame = 6122;
// The context menu of a chart that shows only its end-of-day notice.
constexpr UINT kKChartEODMenu = 8540;
constexpr UINT kKChartFullSheet = 6115;

// The newest history bars of the pane's frequency.
struct KChartHistCache {
  GoxHistData bars[3] = {};
  int count = 0;
  int ackDate = 0;
  int histCount = 0;
  void Reset() { *this = KChartHistCache(); }
};

class CKChartPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CKChartPaneWnd)

 public:
  CKChartPaneWnd();
  ~CKChartPaneWnd() override;

  // The pane's settings of mode 10; NULL without them.
  virtual CKChartModeData* GetKChartModeData();
  // The key of the settings' symbol; NULL without settings or for a symbol the quote library
  // does not know.
  CStockKey* GetStockKey();
  int GetEffectiveFreq(CStockKey* key, CKChartModeData* settings);
  // The chart window the pane shows (the drawing tools are bound to it).
  CTABaseWnd* GetChartWnd() override { return m_pChartWnd; }
  CTABaseWnd* GetChartWnd() const { return m_pChartWnd; }
  int GetChartType() const { return m_nChartType; }
  // The three newest bars of the frequency, slot 2 the newest (zero slots without bars).
  const GoxHistData* GetRecentBars() const { return m_recentBars; }
  // Quote fields 47 and 48 as they were before the last notification was digested.
  long GetQuoteTime() const { return m_quoteTime; }
  long GetQuotePrice() const { return m_quotePrice; }
  BOOL IsPageSplitterTracking();
  int GetAreaCount();

  // ---- Scroll bar ----
  void SetHScrollInfo(SCROLLINFO si) { m_hScroll.SetScrollInfo(&si, TRUE); }
  void GetHScrollInfo(SCROLLINFO& si) const { m_hScroll.GetScrollInfo(&si); }
  CFlatScrollbar& GetHScrollBar() { return m_hScroll; }
  // The vertical bar, beside a chart window that pages its own rows (HasVScrollBar).
  void SetVScrollInfo(SCROLLINFO si) { m_vScroll.SetScrollInfo(&si, TRUE); }
  void GetVScrollInfo(SCROLLINFO& si) const { m_vScroll.GetScrollInfo(&si); }
  CFlatScrollbar& GetVScrollBar() { return m_vScroll; }
  CGoxIconButton& GetButton(int i) { return m_buttons[i]; }

  // ---- Symbol and data ----
  // Takes a new symbol (refused while the settings lock it, unless forced); TRUE when it
  // changed.
  BOOL ChangeSymbol(const CString& text, BOOL force);
  void RefreshStockKey();
  void LoadHistCache(CStockKey* key, int freq);
  // The newest three history bars of a key (any symbol's) into a cache.
  static void LoadHistCacheInto(CStockKey* key, int freq, KChartHistCache* cache);
  // Rebuilds the three newest bars from the cache and today's data: the newest deals (tick),
  // today's minute bars after the cached ones (minutes), today's bar from the quote (day), the
  // week or month bar of today, begun anew or taking today's range and close.
  void AddKChartQuoteData(CStockKey* key);
  // The same for any key and its cache into out[3]; FALSE (out zeroed) without settings, a
  // valid quote or a frequency that has bars.
  BOOL FillLatestBars(CStockKey* key, const KChartHistCache& cache, GoxHistData* out);
  // Whether today starts a new week (Sunday to Saturday) or month bar after lastDate.
  static BOOL IsNewPeriod(int lastDate, int today, int freq);
  // The drawings' text of a page file of format 105, whose object types were numbered before
  // the parallel line took type 12: every section's objects renumbered to today's types.
  static CString ConvertToolDataText105(const CString& text);
  BOOL CreateChartWnd(int type);
  // Commands 8602-8616: the chart takes the command's frequency.
  void OnFreqCommand(UINT id);
  // The frequencies as the frame's bars offer them (its pane tools): checked on the chart's own.
  void OnUpdateFreqCommand(CCmdUI* pCmdUI);
  // The frequency button's menu of the frequencies, the current one checked.
  void ShowFreqMenu();
  // The frequency button's popup, from the menu loaded into menu, with the effective frequency
  // checked; NULL when the menu is missing.
  CMenu* BuildFreqMenu(CMenu& menu);
  // In the main frame's second full-screen mode r grows by the bars' strip at the bottom (and at
  // the right for a chart with a vertical bar).
  void GrowForFullScreen(RECT* r);
  void Relayout(RECT r);
  // The watch list takes its name and symbols from the symbol-list manager again.
  void RefreshWatchListName();
  // The pane's symbol list: the rows of the settings' watch list (made again once the list id
  // changed; null while no list could be made).
  CStockList* GetStockList() override;
  // A new stock list of the settings' watch list replaces the held one; on failure the held one
  // stays.
  void RebuildSymbolList();
  // Row 0's symbol of the symbol list; FALSE without a list or rows.
  BOOL GetFirstListSymbol(CString* out);
  RECT GetChartRect(const RECT& r);

  // ---- The data-inspector column ----
  // Shown with the settings' FixedShowInspectWnd, for the technical-analysis chart types only.
  BOOL IsInspectorShown();
  // The symbol's exchange gives this user end-of-day data only while the chart is of ticks or
  // minutes: the chart shows its notice over the whole pane, without inspector or bars.
  BOOL IsEODIntradayChart();
  // The current drawing tool's type; -1 without a tool manager.
  int GetCurrentToolType();
  // Escape at the main frame: a drawing tool other than the modify tool lets go of the chart and
  // the frame goes back to the modify tool. TRUE when there was such a tool to drop.
  BOOL CancelToolMode(int code) override;
  // A key on its way to a drawing tool of a K-line chart (type 0): the keys the tools read as
  // "[" become it ('A' and 'Q' only while the tool tracks the mouse or Ctrl is held).
  UINT MapToolKey(UINT key);
  CInspectWnd& GetInspectorWnd() { return m_inspector; }
  RECT GetSplitterRect() const { return m_rcSplitter; }
  // Places the column and its 2-pixel splitter at r's left and moves r's left edge past them;
  // hides the column when it is not shown.
  void LayoutInspector(RECT* r);
  // In the active pane frame the frame's docked inspector bar shows while the inspector tool is
  // current, the pane's own column is hidden and the pane has a symbol; else it is hidden.
  void ShowDockedInspector(BOOL columnHidden);
  // The column takes the chart's area rectangles and the inspector lines of the bar it shows.
  void UpdateInspector();
  // The K-line chart's inspector column takes these lines and repaints at once.
  void ShowInspectorLines(const std::vector<CInspectGroup>& groups);

  // ---- Settings ----
  // Commands 6115 (every page) and 8555 (the overlay and sub-chart pages): the settings sheet on
  // a copy of the settings, taken over on OK. Nothing while the page is locked or another modal
  // dialog is up.
  void OpenSettingsSheet(BOOL full);
  // Takes edited settings over into live (symbol, frequency, list, display flags, rotation,
  // then the chart: kept for the same chart type, else made anew); TRUE when the pane must be
  // repainted.
  BOOL ApplyModeData(CKChartModeData* live, CKChartModeData* edited);
  void OnModeDataChanged(CModeData* edited) override;
  // Commands 6204 (previous) and 6205 (next, also each tick of the rotation timer): the
  // neighbouring symbol of the settings' watch list, wrapping at both ends.
  void StepSymbol(UINT command);
  // The pane frame's tabs after the symbol changed: a frame whose tabs keep in step hands it to
  // the others; any other frame (unless multiSyncOnly) shows its captions again.
  void SyncFrameTabs(BOOL multiSyncOnly);
  // The symbol before or after current in the watch list; its first symbol when current is not
  // in it; empty without a list or rows.
  CString GetNeighbourSymbol(const CString& current, BOOL next);
  // Timer 1 runs every cycle time while the settings rotate the symbols.
  void UpdateRotateTimer();
  BOOL IsRotating() const { return m_bRotateOn; }

  // ---- Chart commands and the context menu ----
  // The slot (0-5) of the area-th shown sub-chart of the current frequency; -1 for area <= 0 or
  // past the shown slots.
  int ResolveAreaSlot(int area);
  // The enabled and checked state of a command's menu item; FALSE for a command without a rule.
  BOOL GetCommandState(UINT id, BOOL* enabled, BOOL* checked);
  // The context menu for a right click at the screen point: loaded into menu, its popup returned
  // (NULL: no menu).
  CMenu* BuildContextMenu(CPoint screen, CMenu& menu);
  // The symbol commands: add to a watch list (6118, 6123; the symbol of the title whose menu
  // was opened, else the pane's), choose the compare symbol (8636) and enter a symbol (8995),
  // the last two through the symbol search; TRUE for these ids.
  BOOL OnSymbolCommand(UINT id);
  // The symbol search the compare-symbol and symbol-entry commands open: TRUE with the chosen
  // symbol id. Tests replace it.
  static BOOL (*pickSymbol)(HWND owner, CString* symbol);
  // The symbol the next add-to-list command adds (empty: the pane's).
  const CString& GetMenuSymbol() const { return m_strMenuSymbol; }

  // ---- CPaneWnd ----
  void OnInitialUpdate() override;
  void Draw(CDC* dc) override;
  void Paint(CDC* dc, int scale) override;
  BOOL GetActiveSymbol(CString* symbol) override;
  // A symbol linked from another pane is taken unless the settings lock the pane on another one.
  BOOL QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) override;
  CString GetTitle(BOOL withSymbol) override;
  void OnShowPane(BOOL shown) override;
  // A typed quick code of code set 3 picks the pane's pending action, which runs at once; FALSE
  // for a code the set does not hold.
  BOOL HandleShortcut(LPCSTR code) override;
  // The second key layout's keys of the keypad's + and -, F2 to F4 and F6 to F24, for the page
  // view before the key reaches a window; TRUE when the pane took the key.
  BOOL TranslateHotKey(int key, BOOL* useDefault) override;
  // A typed character the chart keeps for itself (its FilterMessage).
  BOOL WantsKey(const MSG* msg) override;
  // A key down in the second key layout; TRUE when it was taken.
  BOOL KeyDownLayout1(UINT key, UINT repeat, UINT flags);
  // 9242-9250: the layouts of one to nine areas; 9251 linear or logarithmic scale; 9252 the
  // paired (adjusted or plain) frequency.
  BOOL OnToolCommand(int id) override;
  // Runs an action on the pane (the keys' and quick codes' commands).
  void RunAction(CKChartPaneAction& action);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  // Dragging the splitter between the inspector column and the chart: the column's width
  // follows, at least 20 pixels and at most a third of the pane; the next layout places it anew.
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  // The drag feedback: a half-tone bar inverted at r (drawn twice it is gone).
  void InvertSplitter(const RECT& r);
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
  BOOL RouteKeyToChartTool(UINT message, UINT key, UINT repeat, UINT flags);
  // A key pressed while the selection tool drags a drawing: the tool takes it (it ends the drag).
  BOOL SelectionDragTakesKey(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg LRESULT OnHalpDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnShowSymbol(WPARAM symbol, LPARAM);
  afx_msg LRESULT OnLinkSymbol(WPARAM symbol, LPARAM);
  afx_msg LRESULT OnInspectorNotice(WPARAM tool, LPARAM flag);
  afx_msg LRESULT OnColorChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  // 0x602: the synchronisation group's new list (wParam a CListID*); 1 when the pane took it.
  afx_msg LRESULT OnShowList(WPARAM list, LPARAM);
  afx_msg LRESULT OnStockNotice(WPARAM kind, LPARAM record);
  afx_msg LRESULT OnRelayout(WPARAM, LPARAM);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 public:
  // Runs the settings sheet modally; IDOK when the user accepted.
  virtual INT_PTR RunSettingsSheet(CKChartPropertySheet* sheet);
  // Runs one of the pane's sub-chart dialogs modally; IDOK when the user accepted.
  virtual INT_PTR RunSubChartDialog(CDialog* dlg);
  // Raises the page document's modified level (1 view changes, 2 settings changes: the settings
  // become the page's own and are saved with it).
  void SetModified(int level);

 protected:

 private:
  void LayoutScrollBars(const RECT& r);
  BOOL OnChartCommand(UINT id);
  void OnIndicatorCommand(UINT id);
  void OnOverlayCommand(UINT id);
  void OnChartTypeCommand(UINT id);

  CFlatScrollbar m_hScroll;
  CFlatScrollbar m_vScroll;
  CGoxIconButton m_buttons[5];
  CGoxToolTip m_toolTip;  // the buttons' tips
  CInspectWnd m_inspector;
  CString m_strMenuSymbol;
  CPoint m_ptMenuAt;
  RECT m_rcSplitter = {};
  CTABaseWnd* m_pChartWnd = nullptr;  // a child; it deletes itself when destroyed
  int m_nChartType = 1;
  BOOL m_bRotateOn = FALSE;
  CStockkeyPoolMgr m_keyPool;  // keeps the symbol subscribed
  CStockList* m_pSymbolList = nullptr;  // owned: released when replaced and with the pane
  CString m_strSymbolListId;            // the list id text it was made for
  CString m_pooledSymbol;
  std::unique_ptr<CTAStockKey> m_key;  // the chart's key of the pooled symbol
  KChartHistCache m_histCache;
  CQuickCodeMap m_quickCodes;
  std::shared_ptr<CKChartPaneAction> m_pendingAction;
  GoxHistData m_recentBars[3] = {};
  long m_quoteTime = 0, m_quotePrice = 0, m_quoteVolume = 0, m_quoteTotalVolume = 0;
};
