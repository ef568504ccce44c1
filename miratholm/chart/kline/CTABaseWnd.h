// CTABaseWnd: the base of the chart windows a K-line pane hosts. It reaches the pane's settings,
// stock key and the frequency the chart draws, and declares the operations through which the
// pane drives its chart: initialisation, data notifications, symbol, frequency and settings
// changes, scrolling, keys, colours, printing. The pane creates the derived class by runtime
// class; the window deletes itself when destroyed. The drawing tools work on it through the
// chart-surface base. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"

#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/CToolPaneBase.h"

class CDC;
class CGoxToolTip;
class CToolTipCtrl;
class CPaintDC;
class CStockKey;
struct HalpNotifyRecord;
class CKChartModeData;
class CKChartPaneWnd;

class CTABaseWnd : public CToolPaneBase {
  DECLARE_DYNAMIC(CTABaseWnd)

 public:
  CTABaseWnd();
  ~CTABaseWnd() override;

  // The parent window when it is a K-line pane; NULL otherwise.
  CKChartPaneWnd* GetKChartPane() const;
  CKChartModeData* GetModeData() const;
  int GetSettingsBarWidth() override;
  // The pane's key of the settings' symbol; NULL without pane, settings or key.
  CStockKey* GetStockKey() const;
  // The frequency the chart draws: day (8) without key or settings, day for a tick frequency
  // with chart type 4 or 6, the plain frequency for an adjusted one (the quote library keeps no
  // adjusted history), else the settings' frequency.
  static int GetEffectiveFreq(CStockKey* key, CKChartModeData* settings);

  BOOL IsInitialized() const { return m_bInitialized; }
  void SetInitialized(BOOL b) { m_bInitialized = b; }
  void SetRepaintPending(BOOL b) { m_bRepaintPending = b; }
  BOOL IsRepaintPending() const { return m_bRepaintPending; }
  // The symbol title's hit rectangle: the stored one, moved right past the badge when one is drawn.
  RECT GetSymbolRect() const;
  void SetSymbolRect(const RECT& r) { m_rcSymbol = r; }
  // The symbol title under the mouse is underlined; a timer ends that once the pointer has left
  // the window. Every chart of the pane shares it.
  void OnHover(int x, int y);
  BOOL IsSymbolHovered() const { return m_bSymbolHover; }
  static constexpr UINT_PTR kSymbolHoverTimer = 8996;
  SIZE GetLastClientSize() const { return m_lastSize; }
  void SetLastClientSize(SIZE s) { m_lastSize = s; }

  // ---- What the pane calls ----
  virtual void InitChart() { m_bInitialized = TRUE; }
  // kind: the notification kind; keyAnswer: what the pane's stock key answered to it.
  virtual void OnDataNotify(int kind, const void* data, int keyAnswer) {}
  virtual void OnSymbolChanged() {}
  virtual void OnRefresh() {}
  virtual void OnFontChanged() {}
  virtual void OnFreqChanged() {}
  virtual void OnIndicatorChanged() {}
  // The pane was hidden or shown again (its own key renewed). TRUE when the chart brought itself
  // up to date; otherwise the pane reloads it as for a new symbol.
  virtual BOOL OnShowChanged(BOOL shown) { return FALSE; }
  // An overlay, indicator or title flag of the live settings changed: recompute and repaint.
  virtual void RefreshSettings() { OnIndicatorChanged(); }
  // Edited settings of the same chart type: the live settings take them over (the symbol the
  // pane accepted is kept) and the chart recomputes from them.
  virtual void ApplySettings(CKChartModeData* old, CKChartModeData* edited);
  virtual void OnChartHScroll(UINT code, UINT pos) {}
  // The pane's vertical bar, for a chart that has one.
  virtual void OnChartVScroll(UINT code, UINT pos) {}
  virtual BOOL OnChartKey(UINT key, UINT repeat, UINT flags) { return FALSE; }
  virtual void OnColorSchemeChanged();
  virtual void OnZoomCommand(UINT id) {}
  virtual BOOL HasVScrollBar() { return TRUE; }
  // Whether the pane keeps a typed character for the chart (a space, which the chart's keys use)
  // rather than let it start the symbol entry.
  virtual BOOL FilterMessage(const MSG* msg) { return msg && msg->message == WM_CHAR && msg->wParam == ' '; }
  // Draws the whole chart as the window shows it into dc.
  virtual void Print(CDC* dc, int scale);
  virtual BOOL CalcKChartInfo(BOOL full, BOOL* changed);
  // The high and low marks follow a change of ShowHighLowPrice (a chart that keeps its own).
  virtual void UpdateHighLowPrice() {}
  // The data inspector was switched on (anchor: it starts on the newest bar) or the sub-charts
  // changed under the drawings.
  virtual void OnSubChartChange(BOOL anchor) {}
  virtual void GetAreaRectByIndex(int index, RECT* out);
  virtual void ScrollByBars(int step) {}
  virtual void ToggleMaximizeArea() {}
  virtual void SelectNextArea(BOOL forward) {}
  virtual void ForceTickUpdate() {}
  virtual void OnNotifyHandled() {}
  // Paints the notice that the user's rights do not cover the chart's frequency; FALSE (nothing
  // painted) when they do.
  virtual BOOL DrawUnauthorizedNotice(CDC* dc, const RECT& rect);
  // FALSE when the symbol's exchange is end-of-day only for this user and the chart shows ticks
  // or minutes.
  virtual BOOL IsDataAuthorized();
  // No tool works on a chart whose data the user's rights do not cover.
  BOOL CanUseTool(int type) override;
  // Whether the tools may work now and the data-inspector bar show this chart's lines: FALSE
  // while the data may not be shown; TRUE without a K-line pane.
  BOOL IsToolEnabled() override;
  // The data-inspector bar's lines for a client point of the chart (the point under the mouse
  // or, when the bar opens, the chart's centre), grouped as the bar shows them; 0 when the chart
  // has none there. The area they describe.
  virtual int GetInspectorLinesAt(CPoint pt, std::vector<CInspectGroup>* groups) { return 0; }
  virtual int GetInspectorArea() { return 0; }
  // The title of the compare symbol and its key, on a chart that shows one (the two-symbol
  // chart); empty and NULL elsewhere.
  virtual RECT GetCompareTitleRect() const { return RECT{}; }
  virtual CStockKey* GetCompareStockKey() const { return nullptr; }
  // TRUE when id is the symbol hover timer, which it then handles.
  BOOL OnSymbolHoverTimer(UINT_PTR id);
  // The title's hover changed and its rectangle was invalidated: a chart that shows it at once
  // repaints here.
  virtual void OnSymbolHoverChanged() {}
  // A click on the symbol title hands the symbol to the page's linked panes: TRUE when it was
  // on the title.
  BOOL OnSymbolTitleClick(CPoint pt);
  // A double click on the symbol title: the page follows the symbol and, on a page of several
  // panes, the symbol's own page opens with the pane's list. FALSE when the point misses the
  // title.
  BOOL OnSymbolTitleDblClk(CPoint pt);
  // What the chart shows, drawn into dc over the client rectangle.
  virtual void DrawChart(CDC* dc, const RECT& client) {}
  // TRUE when a data notification's record names the key's symbol (its id or its read id).
  static BOOL IsRecordOfKey(CStockKey* key, const HalpNotifyRecord* rec);

  // Where the symbol's trading-mark badge was last drawn; empty when none.
  RECT GetBadgeRect() const { return m_rcBadge; }
  // The badge's tip: the text of the symbol's mark (empty without key or mark).
  CString GetBadgeTipText() const;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  // The symbol-alert mark the window registered with the alert manager (empty symbol: none yet).
  const AlertSymbolItem& GetAlertItem() const { return m_alertItem; }
  // The tip the alert manager shows over the symbol's alert mark (null until the mark is placed).
  CToolTipCtrl* GetAlertTip() const;

 protected:
  // How far a paging key moves a chart of `count` lines with `visible` in view, into *step: the
  // first key scheme steps one with the arrows and a page less one with Page Up/Down, the second
  // a page less one with the arrows and the whole count with Home/End. TRUE when the scheme takes
  // the key.
  static BOOL PagingKeyStep(UINT key, BOOL schemeB, int visible, int count, int* step);
  // Draws the badge of the symbol's mark (quote state and notice) as a square of the DC's font
  // height, `inset` pixels in from the band's left and centred in it, in that font 2 smaller, and
  // moves the band's left past it (by the height + 8). Without mark, key or room the badge
  // rectangle becomes empty and the band stays.
  void DrawSymbolBadge(CDC* dc, RECT* band, int inset, CColorScheme* scheme);
  // The same for any key's mark; the square it drew goes to *badge (empty when none).
  static void DrawKeyBadge(CDC* dc, RECT* band, int inset, CColorScheme* scheme, CStockKey* key, RECT* badge);
  // The tip of any key's mark (empty without key or mark).
  static CString BadgeTipTextOf(CStockKey* key);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Copies text into a tip's ask for its text (TTN_NEEDTEXTA or W), cut at 79 characters.
  static void FillTipText(NMHDR* hdr, const CString& text);
  // After the quote header drew `symbol` with its alert mark at `mark`: the window registers the
  // mark with the symbol-alert manager (dropping the mark of an earlier symbol), passes a moved
  // mark on, and lets the manager draw it. Nothing without the manager or the frame's alert bar.
  void DrawSymbolAlertMarks(CDC* dc, const CString& symbol, const RECT& mark);
  // The mouse for the alert manager: a move anywhere, a click in the mark (which also hands it
  // the pane's text font; TRUE when the click was in the mark, which lies in the symbol title's
  // band and so is no symbol click), the mouse leaving the window; the pane's text font at start.
  // Drops the symbol's registered mark (a chart that stops showing its title).
  void RemoveSymbolAlertMark();
  void OnAlertMouseMove(CPoint pt);
  BOOL OnAlertMarkClick(CPoint pt);
  void OnAlertMouseLeave();
  void GiveAlertFont();
  // Paints DrawChart through the off-screen DC every chart window shares, straight onto the
  // window when none can be made.
  void PaintBuffered(CPaintDC& paint);
  void PostNcDestroy() override { delete this; }

 private:
  BOOL m_bInitialized = FALSE;
  BOOL m_bRepaintPending = FALSE;
  RECT m_rcSymbol = {};
  RECT m_rcBadge = {};
  AlertSymbolItem m_alertItem;
  HWND m_hAlertWnd = nullptr;  // the window the mark was registered for
  std::unique_ptr<CGoxToolTip> m_pAlertTip;
  BOOL m_bSymbolHover = FALSE;
  SIZE m_lastSize = {};
};
