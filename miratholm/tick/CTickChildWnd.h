// CTickChildWnd: the base of every window of the tick pane's layout slots. It links the window
// to its owner pane (the settings of pane mode 1, the pane's stock key, the memory DC all tick
// windows share), takes the colour scheme and two fonts at creation, paints in three phases,
// and reacts to the pane's notices by repainting, which the kinds refine. It also measures the
// pane's fonts and gives the sizes with which the pane lays out its quote column. Every tick window
// is a drawing-tool surface, but only a kind that says it accepts the tools (the charts) hands the
// tools its mouse and keys; the others keep the plain window's handling. UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/tick/TickMinuteBars.h"
#include "platform/mfc/CWnd.h"

class CColorScheme;
class CDC;
class CFontRef;
class CLinkLabel;
class CTickModeData;
class CTickPaneWnd;

// What the tick windows ask of the companion program for US markets; the session sets it when
// the program's bridge exists (empty members: no bridge).
struct CTickCompanionLink {
  std::function<BOOL()> bridge;                // the bridge exists now (it comes and goes with the session)
  std::function<BOOL()> tradeSwitch;           // the trade configuration switch is on
  std::function<BOOL(int exchange)> checkEod;  // the companion itself shows the exchange's data
  std::function<BOOL(const CString& symbol)> execTick;
  BOOL HasBridge() const { return bridge && bridge(); }
};

// One line of the data inspector: a label, its value and the value's colour.
struct CTickInspectRow {
  CString label;
  CString value;
  COLORREF color = 0;
};

class CTickChildWnd : public CToolPaneBase {
  DECLARE_DYNCREATE(CTickChildWnd)

 public:
  CTickChildWnd() = default;
  ~CTickChildWnd() override;

  // Creates the window when it does not exist yet: style 0x52000000, an empty rectangle and the
  // control id index + 1 (the kind). TRUE when the window exists.
  BOOL EnsureCreated(CWnd* parent, int index);

  virtual BOOL IsPaneReady();
  virtual void OnPrePaint(CDC* dc) {}
  virtual void OnDraw(CDC* dc) {}
  virtual void OnPostPaint(CDC* dc) {}
  virtual void OnSymbolChanged() { Invalidate(); }
  virtual void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
    if (mine) Invalidate();
  }
  virtual void OnSettingsChanged() { Invalidate(); }
  virtual void OnColorSchemeChanged() { Invalidate(); }
  virtual void OnShowChanged(BOOL show) {
    if (show) Invalidate();
  }
  virtual void RedrawNow();
  // Whether the mouse cursor is over the window (the pane's drawing tools prefer such a chart).
  virtual BOOL IsUnderCursor() { return FALSE; }
  // TRUE while the cursor position lies inside the window's screen rectangle.
  BOOL IsCursorInWindow();
  // Paints the window's content into a foreign DC (printing); the base fills colour 20.
  virtual void DrawBackground(CDC* dc, int scale);
  virtual BOOL IsAvailable() { return TRUE; }
  virtual void OnActivateFrame(BOOL active) {}
  virtual void OnLineWidthChanged() { Invalidate(); }
  // The pane's price-scale choice (YScale) changed; windows that scale their prices by it
  // recompute.
  virtual void OnPriceScaleChanged() {}
  virtual void RefreshAfterHidden() { Invalidate(); }
  virtual void SetPaneNeedRefresh(BOOL need);
  virtual BOOL IsPaneSplitterTracking();
  virtual void SetOwnerPane(CWnd* pane) { m_pOwner = pane; }
  // The pane's one HTML window, handed to every child; only the page windows keep it.
  virtual void SetHtmlSink(CWnd* sink) {}
  virtual CWnd* GetOwnerPane();
  virtual CStockKey* GetStockKey();
  // A memory DC of at least cx x cy from the cache the tick windows share; NULL outside a pane.
  virtual CDC* GetMemDC(int cx, int cy, BOOL exact);
  // The part of the client area a paint asks for: the paint DC's update box, the whole client
  // area for another DC or an empty box.
  RECT PaintBox(CDC* dc);
  // Calls draw with the shared memory DC clipped to box and copies box out to dc; draws straight
  // into dc, clipped alike, when no memory DC can be made.
  void PaintThroughMemDC(CDC* dc, const RECT& box, const std::function<void(CDC*)>& draw);
  virtual CTickModeData* GetTickModeData();
  CTickPaneWnd* FindOwnerTickPane(CWnd** child = nullptr);
  // Draws the notice that the wanted sub-window is not offered for the symbol; TRUE when drawn.
  virtual BOOL DrawNoDataNotice(CDC* dc);
  // Its text: the wanted kind's name, or for the windows offered only while system pages are
  // edited, that they are.
  CString NoDataNoticeText();
  // The height the pane gives the window in its quote column, by symbol type and book depth.
  virtual int GetPreferredHeight(CDC* dc);
  // Whether the wanted sub-window can be shown: always outside the single view, there only when
  // the symbol offers the wanted kind.
  BOOL IsSubchartOffered();
  // The symbol's exchange gives end-of-day data only, or the Taiwan market is closed.
  BOOL IsDelayedOrClosed();
  // The notice for end-of-day data (with the link into the companion program for exchange 12
  // when it can show the symbol) or for a closed market that still shows a trading quote; TRUE
  // when drawn. The link goes when no longer needed.
  virtual BOOL DrawDataStatusNotice(CDC* dc, CStockKey* key);
  CLinkLabel* GetCompanionLinkLabel() const { return m_pLink; }
  static CTickCompanionLink& CompanionLink();
  // The integer "V1" part of an extended attribute of key; -1 without key or value (text
  // receives the part's text).
  static int GetExtAttrV1(int attr, CStockKey* key, CString& text);
  // Offers a value cell of the pane's symbol to the main frame's trade pane (test: only asks
  // whether it would take it; the frame then shows its trade cursor). TRUE when taken.
  BOOL OfferQuoteToTradePane(int field, BOOL test);
  // The same for a cell of another symbol's key (a list's row).
  BOOL OfferQuoteToTradePane(CStockKey* key, int field, BOOL test);
  // The field of the value cell under a client point; 0 when none (the default). A double click
  // on one offers it to the trade pane, and the cursor over one shows whether it would be taken.
  virtual int HitTest(POINT pt) const;
  // After a taken double-click: the page's linked panes follow the symbol.
  void SyncSymbolAfterOffer();
  // Keys the tick pane handles as its own (Ctrl+Up, Backspace, Space) go to it.
  BOOL ForwardKeyToPane(UINT ch);

  // ---- Drawing tools ----
  // Whether the window hands the drawing tools its mouse and keys (the base: no).
  virtual BOOL AcceptsDrawingTools() { return FALSE; }
  // The chart-like windows (intraday chart, K-line, opening bid/ask) the pane hands the drawing
  // tools to when they are switched on (message 0x603).
  virtual BOOL IsDrawingToolWindow() { return FALSE; }
  // A window that hosts a module view of its own, which takes the stock manager's change
  // notices itself: the pane hands them on to the other windows only.
  virtual BOOL HostsModuleView() { return FALSE; }
  // The pane handed the tools to this window (TRUE) or took them away (FALSE).
  virtual void OnToolsEnabled(BOOL enable) { (void)enable; }
  // A window hosting a module page whose own window exists sends the pane's tools message
  // (0x603) on to that page and answers TRUE; the others answer FALSE.
  virtual BOOL ForwardToolsEnable(WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    return FALSE;
  }
  // A window that does not accept the tools never admits one.
  BOOL CanUseTool(int type) override { return AcceptsDrawingTools() ? CToolPaneBase::CanUseTool(type) : FALSE; }
  // The tools treat the owner tick pane as the window's pane (the parent when there is none).
  CWnd* GetOwnerWnd() override;
  // A chart that feeds the frame's data inspector: its lines for a client point and the value
  // tips beside its axes (show FALSE hides them).
  virtual BOOL OffersInspector() { return FALSE; }
  virtual int GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) { return 0; }
  virtual BOOL ShowInspectorTips(POINT pt, BOOL show) { return FALSE; }

  CColorScheme* GetColorScheme() const { return m_pScheme; }
  // The per-minute bars with trade-side volumes that the quote-table kinds show.
  CTickMinuteBars& GetMinuteBars() { return m_minuteBars; }
  // The volumes dealt at the bid and at the ask over the day (the quote's, or the newest entry of
  // series 5 for the types that keep them there), then those of the newest minute bar: four
  // entries. FALSE, and empty, for a type without them or without a key.
  BOOL GetInOutVolumes(CStockKey* key, std::vector<int>& out);

  // ---- Fonts of the tick settings (style 0 text, 1 digits) ----
  // The height of "國" (style 0) or "0" in the font, plus 1 with pad; -1 without settings.
  int GetFontHeight(CDC* dc, int style, BOOL smaller, BOOL pad);
  // The text's width; 10 without settings, 0 for an empty text or no font.
  int GetTextWidth(CDC* dc, int style, const CString& text, BOOL smaller);
  int GetTextWidthCached(CDC* dc, int style, const CString& text, BOOL smaller);
  CFontRef* GetPaneFont(int style, BOOL smaller);
  static int Scale108(int v) { return v * 108 / 100; }
  static int HalfWidth(const RECT& rc) { return (rc.right - rc.left) / 2; }
  static int HalfHeight(const RECT& rc) { return (rc.bottom - rc.top) / 2; }

  // Two groups of three values as proportional segments in rc (group a: a1 in the second
  // colour, a2 in colour 21, a3 in the first; group b likewise in a row of its own above or
  // below), with the two texts beside the bar when shown. nColorOrder 1: first colour 28 and
  // second 33; 0 the other way round.
  static void DrawRatioBar(CDC* dc, CColorScheme* scheme, const CString& rightText, const CString& leftText, double a1,
                           double a2, double a3, double b1, double b2, double b3, BOOL bGroupBOnTop, CFontRef* font,
                           RECT rc, BOOL bShowTexts, int nColorOrder);

  // ---- Sizes of the quote column ----
  int CalcQuoteColumnWidth(CDC* dc);
  int CalcQuoteColumnWidthByType(CDC* dc);
  int CalcTitleHeight(CDC* dc);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSysColorChange() { Invalidate(); }
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  // The mouse and key messages go to the tools only in a window that accepts them.
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnRButtonUp(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg LRESULT OnLinkClicked(WPARAM id, LPARAM label);
  DECLARE_MESSAGE_MAP()

  void DeleteLink();

  CWnd* m_pOwner = nullptr;
  CColorScheme* m_pScheme = nullptr;
  CFontRef* m_pTextFont = nullptr;   // owned
  CFontRef* m_pDigitFont = nullptr;  // owned
  BYTE m_bPending = 0;
  CLinkLabel* m_pLink = nullptr;  // owned
  CTickMinuteBars m_minuteBars;
};
