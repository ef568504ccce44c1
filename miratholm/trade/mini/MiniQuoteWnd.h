// The small stand-alone quote windows outside the main frames: CMiniTradeQuoteWnd (a symbol bar
// over a container of tick windows of one symbol, with its own tick settings and stock key),
// its one-line symbol bar CMiniQuoteSearchWnd, the container CMQTabContainerWnd that stands in
// for the tick pane above its children, the tick windows that find their symbol through it
// (CMQTickChartWnd, CMQTickQuoteWnd, the time-and-sales list CMQTickTSWnd, the K-line chart
// CMQTickKWnd) and the mini chart window CMiniKelvoChartWnd built from
// them (the intraday chart above the quote table). UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CCompareSymbolList.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickQuoteWnd.h"
#include "miratholm/tick/CTickTSWnd.h"
#include "miratholm/tick/child/CTickKWnd.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CWnd.h"

class CColorScheme;
class COrder;
class CDealMgr;
class CMQTabContainerWnd;

constexpr UINT kMsgQuoteDataNotify = 0x464;  // the stock manager's quote-data notification
constexpr UINT kMsgOrderSymbol = 0x658;       // lParam a COrder*: show the order's symbol
constexpr UINT kMsgMiniRefresh = 0x605;       // reload the shown data
constexpr UINT kMsgMiniOrder = 0x537;         // wParam -11, lParam a COrder* from a quote cell

// Only supplies the colour scheme: that of the first main frame.
class CMiniTradeBaseWnd : public CWnd {
  DECLARE_DYNCREATE(CMiniTradeBaseWnd)
 public:
  virtual CColorScheme* GetMiniColorScheme();
};

class CMiniQuoteSearchWnd;

class CMiniTradeQuoteWnd : public CMiniTradeBaseWnd {
  DECLARE_DYNCREATE(CMiniTradeQuoteWnd)
 public:
  CMiniTradeQuoteWnd();
  ~CMiniTradeQuoteWnd() override;

  // One memory DC shared by every mini window and its symbol bar.
  virtual CDC* GetMemDC(int cx, int cy, BOOL exact);
  virtual CTickModeData* GetTickModeData() { return &m_modeData; }
  virtual void RecalcLayout();
  CStockKey* GetStockKey() const { return m_pKey; }
  CMQTabContainerWnd* GetContainer() const { return m_pContainer; }
  CMiniQuoteSearchWnd* GetSymbolBar() const { return m_pBar.get(); }

  // Shows the symbol (a known one; the same symbol again changes nothing); 1.
  BOOL SetSymbol(const CString& symbol);
  // An option combination's underlying: its related spot, else the spot of its futures' contract
  // (attribute 17 "V1" of the underlying code's product); FALSE when neither is known.
  BOOL ShowUnderlyingOf(const CString& symbol);
  // The order's symbol (a two-leg id for a futures combination); 0 for none or an unknown one.
  LRESULT OnOrderSymbol(WPARAM, LPARAM lParam);
  LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam);
  // Whether a symbol's list change is the window's own: the shown symbol, or, while the window
  // shows benchmarks, a symbol of the active compare list (both case-insensitively).
  BOOL IsOwnListChange(const CString& symbol);
  // The bar's height: the larger of the two fonts' heights of "國" + 4, at least 16.
  int GetSymbolBarHeight();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnDataNotifyMsg(WPARAM w, LPARAM l) { return OnDataNotify(w, l); }
  afx_msg LRESULT OnOrderSymbolMsg(WPARAM w, LPARAM l) { return OnOrderSymbol(w, l); }
  DECLARE_MESSAGE_MAP()

  // The container's children by runtime class (four places; NULL: none) and tab titles.
  BOOL CreateParts(CRuntimeClass* const classes[4], const int titles[4], BOOL tabs);
  BOOL ShowKey(const CString& id);

  CMQTabContainerWnd* m_pContainer = nullptr;  // owned
  CTickModeData m_modeData;
  CStockkeyPoolMgr m_pool;
  CString m_strPoolSymbol;
  CStockKey* m_pKey = nullptr;  // the pool's
  std::unique_ptr<CMiniQuoteSearchWnd> m_pBar;
};

// The one-line strip over a mini window: name (after the badge of the symbol's trading mark, whose
// tooltip names the mark), last price with its status mark, change with its arrow, change percent
// and the day's volume, all read from the parent's stock key.
class CMiniQuoteSearchWnd : public CWnd {
  DECLARE_DYNCREATE(CMiniQuoteSearchWnd)
 public:
  static constexpr int kFields[5] = {2, 48, 78, 79, 52};
  virtual CTickModeData* GetTickModeData();
  virtual void OnDataNotify(WPARAM wParam, LPARAM lParam, BOOL bMine);
  // The raw value (0x80000000 for none) and the text of one field.
  virtual long GetFieldText(int field, CString& text);
  void SetSymbolText(const CString&);
  void SetHiddenFields(const CUIntArray& fields);
  CStockKey* GetStockKey();
  CColorScheme* GetColorScheme();
  // The colours of the last price (text, and for a limit price its back colour; -1 none).
  static void PriceColors(long price, long reference, long up, long down, int* text, int* back);
  // The mark after the price (end of day, delayed, closed while quoting, quote states 1, 2, 4, 5)
  // and its colour; empty when the tick direction is shown instead.
  static CString StatusMark(int exch, int marketState, int code, int* colour, BOOL bSpecial = FALSE);
  // Where the name's badge was last drawn (empty: none); the badge's tooltip covers it.
  CRect GetBadgeRect() const { return m_rcBadge; }
  // The tooltip text of the symbol's badge (field 5 the quote state, 12 the notice mark); empty
  // without a stock key or a badge.
  CString GetBadgeTipText();
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  // Draws one field's item at x in the text rectangle; returns how far the next item starts.
  int DrawItem(CDC* dc, CStockKey* key, CColorScheme* scheme, int field, int x, CFontRef* textFont,
               CFontRef* digitFont);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
  // The badge before the name at x (stored in m_rcBadge); how far the name moves right.
  int DrawNameBadge(CDC* dc, CStockKey* key, CColorScheme* scheme, int x);

  CRect m_rcText;
  CUIntArray m_hidden;
  CRect m_rcBadge;
};

// Stands for the tick pane above up to four tick windows of the mini window's symbol: one shown
// under a tab strip (layout 1) or the first above a chosen second (layout 2).
class CMQTabContainerWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CMQTabContainerWnd)
 public:
  CMQTabContainerWnd();
  ~CMQTabContainerWnd() override;
  void SetChildClasses(CRuntimeClass* const classes[4]);
  void SetTabTitleIds(const int ids[4]);
  void SetTabStripEnabled(BOOL b) { m_bTabs = b; }
  BOOL SelectChild(int index);
  CRuntimeClass* GetChildClass(int index) const { return index >= 0 && index < 4 ? m_classes[index] : nullptr; }
  CTickChildWnd* GetChild(int index) const { return index >= 0 && index < 4 ? m_children[index] : nullptr; }
  BOOL IsChildHidden(int index) const { return index >= 0 && index < 4 ? m_hidden[index] : TRUE; }
  void RedrawChildren();
  void RecalcLayout(CRect rc);
  CMiniTradeQuoteWnd* GetMiniWindow();
  // The tab strip (no window while there is none).
  CToolTipTabCtrl* GetTabCtrl() { return &m_tabs; }
  int GetCurrentIndex() const { return m_current; }
  static constexpr UINT kIdTabs = 9115;
  static constexpr int kTabHeight = 18;

  // ---- CTickChildWnd ----
  BOOL IsPaneReady() override;
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  CStockKey* GetStockKey() override;
  CDC* GetMemDC(int cx, int cy, BOOL exact) override;
  CTickModeData* GetTickModeData() override;
  // The symbol's benchmark (0) and related (1) lists, as a tick pane keeps them for its chart,
  // and which of them is active.
  CCompareSymbolList& GetCompareList(int kind) { return m_compareLists[kind == 1 ? 1 : 0]; }
  int GetCompareIndex() const { return m_nCompareIndex; }
  void SetCompareIndex(int index) { m_nCompareIndex = index; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnKeyDown(UINT, UINT, UINT) {}
  afx_msg void OnKeyUp(UINT, UINT, UINT) {}
  afx_msg LRESULT OnModeSwitch(WPARAM, LPARAM) { return 0; }
  afx_msg void OnFontSize(UINT id);
  DECLARE_MESSAGE_MAP()
  afx_msg void OnMouseMove(UINT, CPoint);
  afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT) { return TRUE; }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  BOOL CreateChildren();
  void ShowChildren();
  void LayoutStacked(CDC* dc, CRect rc);
  BOOL IsShown(int i) const;
  // The tab strip, made once the container is tall enough for it (and the strip is enabled).
  BOOL HasRoomForTabs();
  void EnsureTabCtrl();
  void DestroyChildren();
  void OnTabSelChange();

  CRuntimeClass* m_classes[4] = {};
  int m_titles[4] = {-1, -1, -1, -1};
  CTickChildWnd* m_children[4] = {};
  CToolTipTabCtrl m_tabs;
  int m_nTabAlign = 1;  // 1: the strip above the children, 2: below them
  BOOL m_hidden[4] = {1, 0, 1, 1};
  int m_current = 1;
  BOOL m_bTabs = TRUE;
  CCompareSymbolList m_compareLists[2] = {CCompareSymbolList(0), CCompareSymbolList(1)};
  int m_nCompareIndex = 0;
};

// Finds the container (or a tick pane) above a mini tick window.
CMQTabContainerWnd* FindMiniContainer(CWnd* from);

class CMQTickChartWnd : public CTickChartWnd {
  DECLARE_DYNCREATE(CMQTickChartWnd)
 public:
  BOOL IsPaneReady() override;
  CStockKey* GetStockKey() override;
  CDC* GetMemDC(int cx, int cy, BOOL exact) override;
  CTickModeData* GetTickModeData() override;
  // No drawing tools here, and no pane defers a redraw: a change is drawn at once.
  BOOL CanUseTool(int) override { return FALSE; }
  BOOL AcceptsDrawingTools() override { return FALSE; }
  BOOL IsDrawingToolWindow() override { return FALSE; }
  BOOL IsPaneSplitterTracking() override { return FALSE; }
  // The chart's symbol change; in a container, with no tick pane to do it, the symbol's deals are
  // asked for and its compare lists are brought up to date (SyncCompareLists, forced).
  void OnSymbolChanged() override;
  // Lists 1 and 0 of the container refreshed, and the active index taken from the symbol's stock
  // data (string 39114): 0 without one, or while the related list is empty. FALSE without a
  // container or a key.
  BOOL SyncCompareLists(CStockKey* key, BOOL force);
  // One list of the container: the stock manager's default symbols for the key, each with the
  // shown flag it had (from the key's stored list when forced or while the list is empty), and
  // written back into the key's stock data. FALSE without a container or a key (the list then
  // empties).
  BOOL RefreshCompareList(CStockKey* key, BOOL force, int kind);
  // The compare lines of the container's benchmark list: a key for each shown symbol, when the
  // settings show compare symbols and the benchmark list is the active one; none otherwise.
  // The related list's lines take their scale from a tick pane's list index, which a mini
  // chart has not, so that list draws no lines here. TRUE when lines were loaded.
  BOOL LoadContainerCompareKeys();
  // The tick chart loads its compare keys afresh from a tick pane when it is shown again or its
  // exchange starts a new day; outside one the container's list is loaded again after it.
  void OnShowChanged(BOOL show) override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;

 protected:
  afx_msg void OnMouseMove(UINT, CPoint);
  afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT) { return FALSE; }
  // The chart's cross-hair, tips, menus and keys are not used in a mini window.
  afx_msg void OnLButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnLButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnRButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnRButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnKeyDown(UINT, UINT, UINT) { Default(); }
  afx_msg void OnKeyUp(UINT, UINT, UINT) { Default(); }
  // A hidden chart leaves no time or value label of its own on screen.
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()
};

// The quote table; a double-click on a price cell prepares an order for the window holding the
// mini window (0x537, -11).
class CMQTickQuoteWnd : public CTickQuoteWnd {
  DECLARE_DYNCREATE(CMQTickQuoteWnd)
 public:
  BOOL IsPaneReady() override;
  CStockKey* GetStockKey() override;
  CDC* GetMemDC(int cx, int cy, BOOL exact) override;
  CTickModeData* GetTickModeData() override;
  virtual BOOL CanTradeFromTable() { return TRUE; }
  // The symbol's ticks and quote are asked for before the table takes the symbol.
  void OnSymbolChanged() override;
  static BOOL IsTradableField(int field);
  // 'B' for a bid-side field, 'S' for an ask-side one, 'N' for the others.
  static char SideForField(int field);
  // The order of a clicked field's price; FALSE (nothing sent) when the field is no price.
  BOOL OrderFromField(int field, COrder* order);
  // The trade service's id of a quote symbol; FALSE when the quotes know none.
  static BOOL TradeIdOf(const CString& strSymbol, CString* pTradeId);
  // Whether the service lists the market the symbol id names after its first ".".
  static BOOL IsServiceMarket(CDealMgr* pDeals, LPCSTR tsid, const CString& strSymbol);
  // Whether a double-click at the point (client coordinates) would send an order: the cursor
  // offers the order there and nowhere else.
  BOOL CanOrderAt(POINT pt);
  // Whether the quote connection stands (states 2 and 3), the condition of every table order.
  static BOOL IsQuoteLinkUp();

 protected:
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()
};

// The time-and-sales list inside a mini quote window: its symbol, settings, memory DC and
// colours come from the nearest tick pane above it, else from the mini window holding it; the
// mouse wheel turns its pages.
class CMQTickTSWnd : public CTickTSWnd {
  DECLARE_DYNCREATE(CMQTickTSWnd)
 public:
  BOOL IsPaneReady() override;
  CStockKey* GetStockKey() override;
  CDC* GetMemDC(int cx, int cy, BOOL exact) override;
  CTickModeData* GetTickModeData() override;
  void OnSymbolChanged() override;
  void OnDraw(CDC* dc) override;
  // No drawing tools on the list, and no pane defers its redraw.
  BOOL CanUseTool(int) override { return FALSE; }
  BOOL IsPaneSplitterTracking() override { return FALSE; }
  // The colours of the tick pane or mini window holding the list; null without either.
  virtual CColorScheme* GetHostScheme();
  // The scroll code one wheel message sends: a page up for a positive whole notch count, a page
  // down for a negative one, -1 (nothing) for a delta that is no whole notch.
  static int WheelScrollCode(short delta);

 protected:
  CMiniTradeQuoteWnd* MiniHost();
  afx_msg void OnMouseMove(UINT, CPoint);
  afx_msg void OnLButtonDown(UINT, CPoint);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  DECLARE_MESSAGE_MAP()
};

// The K-line chart inside a mini tab container: its symbol, settings and memory DC come from the
// nearest tick pane above it, else from the container; its frequency button and commands are the
// chart's, without drawing tools.
class CMQTickKWnd : public CTickKWnd {
  DECLARE_DYNCREATE(CMQTickKWnd)
 public:
  CStockKey* GetStockKey() override;
  CDC* GetMemDC(int cx, int cy, BOOL exact) override;
  CTickModeData* GetTickModeData() override;
  BOOL CanUseTool(int) override { return FALSE; }
  BOOL AcceptsDrawingTools() override { return FALSE; }
  BOOL IsDrawingToolWindow() override { return FALSE; }
  // No pane defers its redraw: a change is drawn at once.
  void SetPaneNeedRefresh(BOOL) override {}
  BOOL IsPaneSplitterTracking() override { return FALSE; }
  void OnSymbolChanged() override;
  void RedrawNow() override { OnSymbolChanged(); }
};

class CMiniKelvoTickChartWnd : public CMQTickChartWnd {
  DECLARE_DYNCREATE(CMiniKelvoTickChartWnd)
 public:
  // The chart lies on the popup's gradient (colours 435 to 436) with no fill of its own under
  // its areas, and its texts leave the gradient showing.
  void OnDraw(CDC* dc) override;
  void FillChartBack(CDC* dc, const RECT& rect, int colour) override;

 protected:
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class CMiniKelvoQuoteWnd : public CMQTickQuoteWnd {
  DECLARE_DYNCREATE(CMiniKelvoQuoteWnd)
 public:
  // Rows of the symbol type's table (two fields a row) times the row height, + 5.
  int GetPreferredHeight(CDC* dc) override;
  // The popup's gradient (colours 435 to 436) under the table, as under the chart above it.
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  // Only the plain two-column field table of the symbol type: the popup's height is made for
  // those rows, so no in/out bar, depth or dealer list is drawn under them.
  void DrawAll(CDC* dc, const RECT& area) override;
  // Crowded, the label columns (even) keep their measured widths and the value columns (odd)
  // share the rest equally; a grid with room to spare changes nothing. Always TRUE.
  BOOL FitColumnWidths(int total, int* widths, int count) override;

 protected:
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// The chart above the quote table, no tab strip, the symbol bar without the name.
class CMiniKelvoChartWnd : public CMiniTradeQuoteWnd {
  DECLARE_DYNCREATE(CMiniKelvoChartWnd)
 public:
  CMiniKelvoChartWnd();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
