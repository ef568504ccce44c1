// COddTickChart: tick-window kind 44, the intraday chart of a stock's odd-lot trading. Under a
// title band (the symbol, the odd-lot price, change and percent, and an options button) the
// body holds a price area (two thirds) with the odd-lot deals' price line and, as an overlay,
// the board-lot minute line, and a volume area with the odd-lot volumes; value labels stand in
// a column at the left and the time axis under the body runs over the day's trading sections,
// the odd-lot sections merged in and the gaps left out. The value range comes from the data or
// from the limit prices (the options menu; four settings of the tick pane). A symbol without
// odd-lot trading shows the pane's notice. The chart is a surface of the tick charts' tools (its
// price, volume and an empty third area, anchors on the odd-lot deals), feeds the data inspector
// with the deal under the mouse, names that deal in a tool tip, and a double click in the body
// switches the inspector on and off while the market trades. UI thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/child/COddOptionsButton.h"
#include "miratholm/tick/TickToolSurface.h"

class CFontRef;
class CStockKey;

constexpr int kTickKindOddChart = 44;

class COddTickChart : public CTickChildWnd {
  DECLARE_DYNCREATE(COddTickChart)

 public:
  // One trading section in seconds of the day.
  struct Section {
    int start;
    int end;
  };
  // The sections of a day: the board-lot sections (HHMMhhmm packed, up to four, ending at the
  // first empty one), each odd-lot section that starts after a listed end and is not listed yet;
  // only the last section keeps `extra` minutes beyond its end.
  static std::vector<Section> MergeSections(const int* board, int boardCount, const int* odd, int oddCount,
                                            int extra);
  // x of a time on [left, right) over the sections, the gaps left out; a time in a gap sits at
  // the next section's start. firstTime is the first deal's time (0 when none).
  static int TimeToX(const std::vector<Section>& sections, int left, int right, int t, BOOL clamp, int firstTime);
  // The price part of a body of height h: h - trunc(h * 33 / 100).
  static int PriceAreaHeight(int h) { return h - h * 33 / 100; }
  // The volume labels' step for a volume maximum.
  static int VolumeLabelStep(int maximum);
  // The title's live items that fit between x and right, in the display order 47, 48, 78, 79, 52:
  // in the fitting order 48, 78, 52, 79, 47 each is measured from the running x (measure(code, x)
  // gives its width there) and kept when it ends left of right, the running x passing on over
  // it; an item that does not fit is left out and the next ones are still tried, until the
  // running x reaches right.
  static std::vector<int> FitTitleItems(const std::function<int(int, int)>& measure, int x, int right);

  COddTickChart();

  BOOL LayoutAllAreas(CDC* dc, const RECT& client);
  // The day's value range by the scale mode: 0 from the data (padded by half a percent, snapped
  // to the tick ladder and kept within the limits), 1 from the limit prices. FALSE without a
  // reference price (mode 0) or limits (mode 1 falls back to the data).
  BOOL CalcValueRange();
  int GetRefPrice();
  // An options command 26515..26519: flips the option, keeps it in the settings and reloads.
  BOOL RunOption(UINT id);
  BOOL IsOptionChecked(UINT id) const;

  const std::vector<Section>& GetSections() const { return m_sections; }
  int GetHigh() const { return m_high; }
  // The day's high (which 0) or low (1) label last drawn and its rectangle; empty when none was.
  CString GetHighLowLabel(int which, RECT* where = nullptr) const {
    if (where) *where = m_rcHighLow[which & 1];
    return m_highLowText[which & 1];
  }
  int GetLow() const { return m_low; }
  int GetVolumeMax() const { return m_volumeMax; }
  RECT GetBodyRect() const { return m_rcBody; }
  RECT GetPriceRect() const { return m_rcPrice; }
  RECT GetVolumeRect() const { return m_rcVolume; }
  RECT GetTitleRect() const { return m_rcTitle; }
  RECT GetOptionsButtonRect() const { return m_rcButton; }
  // The options button window (id 8988); null before creation.
  COddOptionsButton* GetOptionsButton() const { return m_pButton.get(); }
  // Whether the last paint drew the odd-lot price line (a point per deal drawn) and the notice.
  int GetDrawnPoints() const { return m_nDrawnPoints; }
  // The difference bars of the last paint (each odd-lot deal's price less the board lot's of
  // that moment) and the band they stood in: the body's width, as high as the volume area and
  // centred on its top edge.
  int GetDrawnDifBars() const { return m_nDrawnDifBars; }
  RECT GetPriceDiffArea() const { return m_rcDif; }
  BOOL DrewNotice() const { return m_bDrewNotice; }

  // What a deal notice repaints when neither the value range nor the volume maximum grew: each
  // series' newest part, from the entry two pixel columns left of its newest entry (or the
  // area's left when there is none) to two pixels right of the newest; empty without an entry
  // with a time. Each keeps the entry it started from.
  RECT GetPriceTailRect();
  RECT GetVolumeTailRect();
  RECT GetBoardLotTailRect();
  // The difference bars' newest part; their whole band when a new deal's difference is larger
  // than every one drawn, since the bars scale to the largest.
  RECT GetPriceDiffTailRect();
  // The region a deal notice invalidated last (empty: the whole window or nothing).
  RECT GetLastDealRegion() const { return m_rcLastDeal; }

  // The large notice over the body while the symbol's trading is marked, halted, delayed or its
  // market gives end-of-day data only; empty otherwise. *strong: a mark, a state or a delay
  // (drawn in the delayed colour), else the end-of-day colour's plain one.
  static CString BuildStatusNotice(CStockKey* key, BOOL* strong);
  // The notice as the last paint drew it (empty: none drawn).
  CString GetDrawnWatermark() const { return m_strWatermark; }

  // ---- The tools' surface ----
  BOOL IsDrawingToolWindow() override { return TRUE; }
  BOOL AcceptsDrawingTools() override { return TRUE; }
  BOOL OffersInspector() override { return TRUE; }
  int GetPaneKindMask() override { return 0x1001; }
  // The body; FALSE when empty.
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 3; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  int GetDefaultArea() override { return 0; }
  // 0 the price area, 1 the volume area, 2 the third (empty); outside the body with the flag by
  // the height alone.
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL outside) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  // The area narrowed to the first and last odd-lot deal with a time (their minutes in area 1),
  // with their indices; area 2 and a day without deals give the area (first 0, last -1).
  BOOL GetAreaDataSpan(int area, RECT* out, int* first, int* last);
  // The deal of a point (the first left of the deals, the newest right of them), the price at
  // its height (area 0) or the height itself; the day's date. TRUE when a deal was found and the
  // point lies within the area's rows.
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL AnchorToPoint(int area, const CToolChartPos& pos, POINT* out);
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  // Only for the day's date and while the market is not over: the index held to the deals, the
  // value snapped to the price ticks (area 0) or held within the rows.
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  // Deals along (area 1 by whole minutes), price ticks (area 0, negative up) or pixels up and
  // down; TRUE when the anchor changed; the chart follows the newest deal when it reaches it.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  BOOL HasBarAt(const CToolChartPos* pos) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  // The label of an anchor of the price or volume area: the symbol, the anchored deal's time,
  // price and day's shares so far, the board lot's open, high, low and reference, and the deal's
  // shares; empty elsewhere or without a key.
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  BOOL IsAnchorAtLast(int area, int date, int index);
  // The day's date (yyyymmdd) from the quote's date; 0 without one.
  int GetDayDate();
  // The price at a height of the price area (the inverse of the price mapping).
  double YToPrice(int y, const RECT& area) const;
  // The newest odd-lot deal of the day with a price to the current tool (bound first with bind).
  void MoveInspectorToLastTick(BOOL bind);
  // With the inspector on this chart: the owner pane hands the inspected deal to its windows.
  void SyncPaneTickIndex();
  // The inspector's lines: name, time, price, change, percent, the deal's shares and the day's
  // shares so far, the difference to the board lot (ShowOddPriceDifForOdd), the value at the
  // point's height, and with ShowTickChartForOdd the board lot's minute at that time.
  int GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) override;
  BOOL ShowInspectorTips(POINT pt, BOOL show) override;
  const CTickCursorTips& GetTips() const { return m_tips; }
  // The tool tip's id at a point (0: none): it changes whenever the point moves by 3 pixels.
  static INT_PTR ToolTipId(POINT pt, int areaCode, int code);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;
  // The tip's text: the deal under the point, its time and price.
  CString GetToolTipText(POINT pt);

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()
  // Opens the options menu (the tests see it here).
  virtual void TrackOptionsMenu(CMenu* menu, POINT screen);

 private:
  void Reload();
  void SetupTradeSessions();
  void CalcVolumeMax();
  int PriceToY(int price, const RECT& area) const;
  int X(int t, const RECT& area, BOOL clamp = FALSE);
  void DrawChart(CDC* dc, const RECT& client);
  void DrawTitle(CDC* dc);
  // One live item of the title band at x (47 time, 48 price, 78 change, 79 percent, 52 volume);
  // the width it takes, nothing drawn with measureOnly.
  int DrawTitleItem(CDC* dc, int item, int x, BOOL measureOnly);
  void DrawPriceScale(CDC* dc);
  void DrawVolumeScale(CDC* dc);
  void DrawTimeAxis(CDC* dc);
  void DrawBoardLotLine(CDC* dc, RECT area);
  void DrawPriceLine(CDC* dc, RECT area);
  void DrawVolumeBars(CDC* dc, RECT area);
  void SetPriceDiffArea();
  void DrawPriceDiffBars(CDC* dc);
  void DrawHighLowLabels(CDC* dc);
  BOOL DrawOddNotice(CDC* dc, const RECT& client);
  // Whether the notice's record (a symbol text for kind 3) names the pane's symbol by its id
  // or read id, in either case.
  BOOL NamesThisSymbol(WPARAM kind, LPARAM data);
  // The symbol named and, for kinds 4-6, a series the chart draws (none listed counts too).
  BOOL IsNotifyForChart(WPARAM kind, LPARAM data);
  void Repaint();
  CFontRef* LabelFont();
  void SyncOptions();
  void ShowOptionsMenu();
  // Puts the options button where the title band's layout placed it, with the pictures of the
  // colour style; hidden at (0, 0, 0, 0) with show clear or without room.
  void PlaceOptionsButton(BOOL show);

  struct TailStart {
    int index = -1;
    int x = 0;
  };
  RECT TailRect(int stream, const RECT& area, BOOL clamp, int inset, int drawn, TailStart* start);
  // Where a line or bar drawer begins: the cached start when the clip box lies right of it and
  // no high or low label is in the box, else an earlier entry left of the box, else 0; -1 for an
  // empty clip box.
  int DrawStart(CDC* dc, int stream, const RECT& series, BOOL clamp, const TailStart& cache);
  // The board-lot line's inset behind its reference stub (none in chart 3, which has no stub).
  int BoardLotInset();
  // After new deals: the tails of the series, or the whole window when a range grew.
  void RepaintAfterDeals(BOOL rangeGrew);
  TailStart m_priceTail, m_volumeTail, m_boardTail, m_difTail;
  long m_difMax = 0;
  // Each odd-lot deal's time and its price less the board lot's of that moment (its last deal at
  // or before it); returns the largest absolute difference.
  long CollectPriceDiffs(std::vector<std::pair<unsigned, long>>* out);
  int m_drawnOdd = 0, m_drawnBoard = 0;
  RECT m_rcLastDeal = {};
  std::vector<Section> m_sections;
  std::map<UINT, BOOL> m_options;
  std::unique_ptr<COddOptionsButton> m_pButton;
  int m_high;
  int m_low;
  int m_volumeMax = 0;
  int m_dayHigh, m_dayHighTime = 0, m_dayLow, m_dayLowTime = 0;
  CString m_highLowText[2];
  RECT m_rcHighLow[2] = {};
  RECT m_rcTitle = {}, m_rcButton = {}, m_rcBody = {}, m_rcPrice = {}, m_rcPriceLabels = {}, m_rcVolume = {},
       m_rcVolumeLabels = {}, m_rcTime = {};
  int m_nDrawnPoints = 0;
  int m_nDrawnDifBars = 0;
  RECT m_rcDif = {};
  BOOL m_bDrewNotice = FALSE;
  CTickCursorTips m_tips{8999};
  CString m_strTip;
  CString m_strWatermark;
  void DrawStatusWatermark(CDC* dc, const RECT& body);
  // The tool areas: price and volume narrowed by the series' 10 pixels at the left.
  RECT ToolArea(int area) const;
  int FindDealAtX(int x, const RECT& area);
  // Whether the exchange's day is over or its market closed in trading time.
  BOOL IsMarketOver();
};
