// CEffectPaneWnd: the effect pane of pane mode 16. It compares how one main symbol and up to six
// compare symbols moved over a date range at a bar frequency (day, week or month, plain or
// adjusted): each symbol's closes as a percent line from the range's first bar on one shared
// scale, with an info strip of the main symbol's newest bar (close, change against the bar
// before, change percent) on top, the symbol's trading-mark badge and symbol-alert mark beside
// its name there, and the range along the bottom. A linked symbol replaces the
// main one unless it is locked; Page Up and Page Down step it through the watch list; the menu
// chooses the frequency and the preset range; with Rotate on, timer 3 steps the watch list
// every CycleTime seconds (not while the menu or the sheet is up). UI thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/layout/CDateRangeEdit.h"
#include "miratholm/panes/modes/CModePaneBase.h"
#include "miratholm/panes/tools/CEffectCompareWnd.h"

class CEffectModeData;
class CStockKey;
class CMenu;

void RegisterEffectPaneMode();

class CGoxToolTip;

// What the effect pane's latest bars read of the main symbol's real-time quote (0x80000000 an
// empty field).
struct EffectQuote {
  static constexpr long kEmpty = static_cast<long>(static_cast<int32_t>(0x80000000u));
  int today = 0;  // yyyymmdd of the quote, 0 for none
  long status = 0;  // quote field 5: '4' and '5' are trial matches
  long last = kEmpty, bid = kEmpty, open = kEmpty, high = kEmpty, low = kEmpty, volume = kEmpty;  // 48, 49, 7-9, 52
  long multiplier = 1;  // field 128
  int symbolType = 0;   // type 17 closes at the bid (field 49)
  bool hasTick = false;  // the newest deal (tick kind 1): its price and volume
  long tickPrice = kEmpty, tickVolume = kEmpty;
  bool Trial() const { return status == '4' || status == '5'; }
};

// The three latest bars of the effect pane's main symbol at a frequency: the history's newest
// bars right-aligned in records 0-2, with today's real-time quote as a bar of its own or merged
// into the running week or month bar.
struct EffectLatestBars {
  // TRUE when the frequency is one of the day, week or month ones (8-13).
  static BOOL Build(const EffectQuote& quote, int frequency, const GoxHistData* history, int count, int ackDate,
                    int dataCount, int lot, GoxHistData out[3]);
  static void BarFromQuote(const EffectQuote& quote, int lot, GoxHistData out[3]);
  static void MergeQuote(const EffectQuote& quote, int lot, GoxHistData out[3]);
  // Whether the later date (yyyymmdd) starts another week (Sunday to Saturday) or month.
  static BOOL IsNewPeriod(int earlier, int later, int frequency);
  // The current bar (the later of records 1 and 2 by date, then time) and the one before it.
  static void CurrentAndPrevious(const GoxHistData bars[3], int* current, int* previous);
};

// The texts and values of the effect pane's info strip.
struct EffectStrip {
  // The bar date (yyyymmdd) as "yyyy/mm/dd", with the bar's time of day (seconds) after it when
  // above 0; "--" without a date.
  static CString BarText(int date, int time);
  // The raw value the strip shows for a volume item (51 last trade, 52 total): during a trial
  // match (quote status '4' or '5') no deal of the day has been made, so the last trade shows 0.
  static long VolumeValue(int item, long status, long raw);
  // Whether the quote status (field 5) or the notice (field 12) puts a badge before the name.
  static BOOL HasStatusBadge(long status, long notice);
};

class CEffectPaneWnd : public CModePaneBase {
  DECLARE_DYNCREATE(CEffectPaneWnd)

 public:
  static constexpr int kMode = 16;
  static constexpr int kNoValue = static_cast<int>(0x80000000u);
  static constexpr UINT kRotateTimer = 3;

  struct Series {
    std::string symbol;
    std::vector<int> dates;
    std::vector<double> percent;  // against the range's first close
  };

  CEffectPaneWnd();
  ~CEffectPaneWnd() override;

  CEffectModeData* GetEffectSettings();
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  // The key of the keyboard scheme's tab step (space, or '*' with the hot keys on) is the
  // pane's, not a typed symbol.
  BOOL WantsKey(const MSG* msg) override;
  void OnModeDataChanged(CModeData* edited) override;
  void Draw(CDC* dc) override;
  // Printing and copying: the pane and its comparison chart in one picture.
  void Paint(CDC* dc, int scale) override;
  CString GetTitle(BOOL activeTab) override;
  BOOL GetActiveSymbol(CString* symbol) override;
  // A locked pane takes only the symbol it already shows; a free one any.
  BOOL QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) override;
  // The strip's badge is tool 1 of the thread's tip; its text names the mark (or the quote
  // status), asked for when the tip shows.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  CString BadgeTipText();

  // The frequency code of the settings' FreqType (8 day, 9 week, 10 month; 11-13 adjusted).
  int Frequency();
  // The frequency of a symbol's bars: that of FreqType, the plain one for an adjusted FreqType
  // when the symbol has no adjustments; 8 without a key or settings.
  static int FrequencyOf(int freqType, BOOL adjustAvailable);
  int FrequencyOf(CStockKey* key);
  // The first and last day (yyyymmdd) of the range the settings choose, ending on today.
  // The legend's price of a symbol.
  static long ReferencePrice(CStockKey* key);
  void RangeDates(int today, int* start, int* end);
  // Loads the main and compare symbols' bars over the range.
  void Reload();
  const std::vector<Series>& SeriesList() const { return m_series; }
  CEffectCompareWnd& Chart() { return m_chart; }
  // The comparison chart is the pane's surface for the drawing tools (0x606 reaches it).
  CWnd* GetChartWnd() override { return m_chart.GetSafeHwnd() ? &m_chart : nullptr; }
  CDateRangeBar& PeriodBar() { return m_periodBar; }
  // The info strip's rectangle (empty while DrawTitle is off).
  RECT StripRect();
  int Close() const { return m_close; }
  int Change() const { return m_change; }
  int ChangePercent() const { return m_changePct; }
  int Reference() const { return m_reference; }
  int BarDate() const { return m_barDate; }
  int LimitUp() const { return m_limitUp; }
  int LimitDown() const { return m_limitDown; }
  // The main frame's symbol menu of the main symbol with the adding to a list (6118), as a right
  // click on the strip's name opens it; FALSE without a main symbol or a frame menu.
  BOOL BuildNameSymbolMenu(CMenu& menu);
  // Makes the symbol the main one (refused while locked); TRUE when it changed.
  BOOL SetMainSymbol(const CString& symbol);
  // The next or previous row of the watch list becomes the main symbol.
  void StepSymbol(BOOL next);
  // The watch list: the rows of the settings' list id (loaded again once the id changed; null
  // while no list could be made).
  CStockList* GetStockList() override;
  // A new stock list of the settings' list id replaces the held one; on failure the held one
  // stays. TRUE when it was replaced.
  BOOL LoadWatchList();
  // The info strip's badge of the main symbol's trading mark, its name and the symbol-alert
  // mark after it, as last drawn (empty rectangles: none).
  // The compare symbols (OthersID, six entries, an empty one free): add refuses the main symbol,
  // one already there and a seventh, each with its notice; remove empties the entry of the
  // symbol. TRUE when the list changed.
  static constexpr UINT kCmdAddToList = 6118, kCmdAddCompare = 6123, kCmdRemoveCompare = 6134;
  BOOL AddCompareSymbol(const CString& symbol);
  BOOL RemoveCompareSymbol(const CString& symbol);
  BOOL HasCompareSymbol(const CString& symbol);
  int CountCompareSymbols();
  // Where the pane's notices (string ids 60060-60064) and "add to list" go instead of a message
  // box and the list dialog (the tests' seam; unset: the user's own windows).
  std::function<void(UINT)> onNotice;
  std::function<void(const CString& symbol, const CString& list)> onAddToList;
  RECT BadgeRect() const { return m_rcBadge; }
  RECT NameRect() const { return m_rcName; }
  // The mouse is over the strip's name.
  bool NameHover() const { return m_hover; }
  const AlertSymbolItem& AlertMark() const { return m_alertItem; }
  // The info strip's items after the name as last drawn, left to right: the quote field id
  // (47 bar date, 48 close, 78 change, 79 change percent, 51 last volume, 52 total volume), its
  // label, value and unit texts and the value's colour. Items that did not fit are absent.
  struct StripItem {
    int item;
    CString label, value, unit;
    COLORREF colour;
  };
  const std::vector<StripItem>& StripItems() const { return m_stripItems; }

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  int GetTitleFlag() override;
  void SetTitleFlag(int flag) override;
  void OnLayoutChanged() override { Reload(); }
  // A refresh asks the quote service again for every symbol's quote and bars before the reload.
  void OnRefreshData() override;
  CMemDCCache* MemDCCache() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnFrequency(UINT id);
  afx_msg void OnRange(UINT id);
  afx_msg void OnStepCommand(UINT id);
  afx_msg void OnHidePrice();
  afx_msg void OnUpdateFrequency(CCmdUI* cmd);
  afx_msg void OnUpdateRange(CCmdUI* cmd);
  afx_msg void OnUpdateStepCommand(CCmdUI* cmd);
  afx_msg void OnUpdateHidePrice(CCmdUI* cmd);
  afx_msg void OnUpdateDrawTitle(CCmdUI* cmd);
  afx_msg void OnAddToList();
  afx_msg void OnAddCompare();
  afx_msg void OnRemoveCompare();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnShowSymbol(WPARAM wParam, LPARAM);
  afx_msg LRESULT OnSchemeChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnShowList(WPARAM wParam, LPARAM);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg LRESULT OnPaneNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ComputeLatestBars();
  // The current day's bar of a symbol from its quote; FALSE without one.
  static BOOL TodayBarOf(CStockKey* key, GoxHistData* out);
  // A symbol's line in percent of the range's first close.
  void FillSeries(const std::vector<GoxHistData>& bars, Series* series) const;
  // One symbol's chart entry: its names and figures, its bars over the range with the current
  // day merged in, and its percent line.
  CEffectCompareWnd::Symbol LoadChartSymbol(const std::string& id, int colorId, Series* series);
  // The symbol of the key loads its line anew; TRUE when the line changed.
  BOOL ReloadSymbolSeries(CStockKey* key);
  // The chart window fills the pane between the info strip and the period bar.
  RECT ChartRect();
  void PlaceChart();
  // Timer 3 steps the symbol through the watch list every CycleTime seconds while Rotate is on.
  void RestartRotation();
  int Today();
  void Notice(UINT stringId);
  // The symbol of the main frame's symbol box, resolved as the frame does; empty for none.
  CString SymbolFromBox();
  // The watch list's first row; empty without a list or rows.
  CString FirstListSymbol();

  CStockList* m_pWatchList = nullptr;  // owned: released when replaced and with the pane
  CString m_strWatchListId;            // the list id text it was made for

  CStockkeyPoolMgr m_pool;
  CStockKey* m_pMain = nullptr;
  std::vector<Series> m_series;
  CEffectCompareWnd m_chart;
  CDateRangeBar m_periodBar;
  static constexpr UINT kPeriodBarId = 9207;
  // The period bar at the right end of the bottom row, as wide as its caption and date box.
  void PlacePeriodBar();
  // The bar's box takes the pane's period.
  void ShowPeriod();
  int m_close = 0, m_change = kNoValue, m_changePct = kNoValue, m_reference = 0, m_barDate = 0;
  int m_barTime = 0, m_limitUp = kNoValue, m_limitDown = kNoValue;
  GoxHistData m_latest[3] = {};
  int m_start = 0, m_end = 0;
  // The strip's badge, name and alert mark; the mark is kept with the manager while the pane
  // shows on screen.
  void DrawStripMarks(CDC* dc, CRect* strip, int height);
  // The symbol-alert mark at the running left of the strip, for the symbol id; height is the
  // text font's wide-character height, gap the digits' gap.
  void PlaceAlertMark(CDC* dc, RECT* running, const CString& id, int height, int gap);
  // The items after the name, from the running rectangle's left; the first that does not fit
  // ends the strip.
  void DrawInfoItems(CDC* dc, CEffectModeData* md, RECT running);
  // A price in the digit font on its background: limit colours on the day frequencies, else
  // up/down against the reference. Answers the text colour.
  COLORREF DrawPriceValue(CDC* dc, const RECT& rect, const CString& text, int price);
  COLORREF LastVolumeColour(int type, COLORREF fallback);
  std::vector<StripItem> m_stripItems;
  RECT m_rcBadge = {0, 0, 0, 0}, m_rcName = {0, 0, 0, 0};
  AlertSymbolItem m_alertItem;
  CFontSetting m_badgeFont;  // the badge's letter
  std::unique_ptr<CGoxToolTip> m_tips;
  bool m_printing = false, m_tracking = false, m_hover = false;
  bool m_dataReload = false;  // a reload for new data, not for the user's choice
};
