// CAdvPaneWnd: the market breadth pane of pane mode 3. It shows one of the indicators of its
// settings (AdvID 1..12): for 1..10 the index symbol "TSE.TW", whose intraday tick series feed the
// index chart, and the breadth symbol "TSEADV.TW", whose newest record is appended update after
// update to the process-wide breadth history (AdvHistoryStore) shown in the breadth chart; with
// Type 2 the index chart stands beside the breadth chart. AdvID 11 and 12 chart one day of
// "000001.SH" or "399001.SZ" by minute. UI thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/panes/modes/CModePaneBase.h"

class CAdvModeData;
class CStockKey;

void RegisterAdvPaneMode();

// The breadth history of the process: one record array per indicator (AdvID 7 and 8 share one),
// each with its count, and the latest trade date. Never written to disk; UI thread only.
struct AdvHistoryRec {
  int time = 0;
  double v1 = 0, v2 = 0;
};
class AdvHistoryStore {
 public:
  static constexpr int kRecords = 1600;
  static AdvHistoryStore& Get();
  // The history an indicator writes (7 and 8 share one); 0 outside 1..10.
  static int SlotOf(int advId);
  std::vector<AdvHistoryRec>& Records(int advId);
  int& Count(int advId);
  int latestDate = 0;
  // Every array holds 1600 records (growing with zeroed ones or cut); the counts stay.
  void Resize();
  // Writes at position i, growing the array with zeroed records first when needed.
  void Put(int advId, int i, const AdvHistoryRec& rec);
  // The last record of the indicator's history; null when it is empty.
  const AdvHistoryRec* Last(int advId);
  // Drops the first n records of the indicator's history.
  void DropFirst(int advId, int n);
  // How many leading records of the indicator's history are older than the time.
  int CountBefore(int advId, int time);

 private:
  std::vector<AdvHistoryRec> m_records[10];
  int m_counts[10] = {};
};

// A minute of the one-day minute chart (AdvID 11 and 12): the index's close, the lead line's
// value and the volume of the minute, and the minute's end in seconds of the day.
struct AdvMinuteRec {
  double index = 0, lead = 0, volume = 0;
  int time = 0;
};

class CAdvPaneWnd : public CModePaneBase {
  DECLARE_DYNCREATE(CAdvPaneWnd)

 public:
  static constexpr int kMode = 3;
  static constexpr double kNoValue = -2147483648.0;

  struct Kinds {
    int indexA = 0, indexB = 0, breadthA = 0, breadthB = 0, passes = 0;
  };
  // The tick series of an indicator; FALSE outside 1..12.
  static BOOL GetAdvSeriesKinds(int advId, Kinds* out);
  // The history record of AdvID 1..10 from the breadth fields field(kind, field id) (0x80000000
  // for a missing one): a missing field counts 0 and a share of a zero sum is 0, except the
  // advance shares of AdvID 3 to 5, where a missing field leaves no value.
  static AdvHistoryRec ComposeBreadthRecord(int advId, const std::function<long(int kind, int field)>& field);
  // The length in pixels of a minute's change bar (up for a rise, down for a fall) over the
  // chart's band from top to bottom, with the index range lo..hi around the reference: five
  // times its share of the half band, kept within its side of the chart, a pixel short of it.
  static int ChangeBarLength(double change, double reference, double lo, double hi, int top, int bottom);

  CAdvPaneWnd();
  ~CAdvPaneWnd() override;

  CAdvModeData* GetAdvSettings();
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  void OnModeDataChanged(CModeData* edited) override;
  void Draw(CDC* dc) override;
  CString GetTitle(BOOL activeTab) override;
  // Pointing at a chart's point: tool ids 10000 + i / 20000 + i for the index chart's series A / B,
  // 100 + i / 200 + i for the breadth chart's; the tip names the indicator, the point's time and
  // its value (empty for a point without one).
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;
  CString TipText(int tool);
  // The minute chart's slots: both periods' minutes and one; the hours on its axis with their
  // slots (an hour of the second period 90 slots back, the lunch break); a slot's x.
  static int MinuteSlotCount(int trade0, int trade1);
  static std::vector<std::pair<int, int>> HourSlots(int trade0, int trade1);
  static int MapPosToX(double value, double lo, double hi, const RECT& rc);
  const std::vector<CString>& VolumeLabels() const { return m_volumeLabels; }
  // The context menu: menu 8425 (the title strip, the font sizes, the settings sheet and, on a
  // system page only, restoring the page) with the user settings item.
  BOOL BuildPaneMenu(CMenu& menu);
  // The title strip's texts in order with their colours: the title, the newest breadth point's
  // time and its values with their labels (the index chart's newest point for AdvID 11 and 12).
  struct TitlePart {
    CString text;
    int color;
  };
  std::vector<TitlePart> TitleParts();

  int AdvID();
  CStockKey* IndexKey() const { return m_pIndexKey; }
  CStockKey* BreadthKey() const { return m_pBreadthKey; }
  // Whether the breadth series are the index's own (a quote service without the breadth
  // symbol): each the newest row of the index's breadth series.
  bool CountsTheMarket() const { return m_bCensus; }
  double BreadthB(int i) const { return At(m_breadthB, i); }
  int IndexPoints() const { return m_nIndexPoints; }
  int BreadthPoints() const { return m_nBreadthPoints; }
  // The top of the breadth (or index) volume scale and its grid-line count as last laid out.
  double VolumeMax(bool index) const { return index ? m_indexVolMax : m_breadthVolMax; }
  int VolumeLines(bool index) const { return index ? m_nIndexVolLines : m_nVolLines; }
  // The value label of grid line k of lines + 1 on the breadth (or index) axis of the indicator.
  static std::string AxisLabel(int adv, bool index, double lo, double hi, int k, int lines);
  double IndexA(int i) const { return At(m_indexA, i); }
  double IndexB(int i) const { return At(m_indexB, i); }
  double Lead(int i) const { return At(m_lead, i); }
  const std::vector<AdvMinuteRec>& MinuteRecords() const { return m_minutes; }
  // The minute chart's change of minute j: against the minute before, the first minute against
  // the previous close.
  double GetMinuteChange(int j) const;
  double BreadthA(int i) const { return At(m_breadthA, i); }
  double BreadthCentre() const { return m_breadthCentre; }
  double BreadthMin() const { return m_breadthMin; }
  double BreadthMax() const { return m_breadthMax; }
  double IndexMin() const { return m_indexMin; }
  double IndexMax() const { return m_indexMax; }
  double Reference() const { return m_reference; }
  // The minute chart's percent per grid half: its range runs from -p % to +p % of the reference.
  int PercentStep() const { return m_nPercentStep; }
  // The label columns beside the charts (the breadth chart's on the right, the index chart's on
  // the left), measured in the pane's smaller digit font.
  int RightLabelWidth(CDC* dc);
  int LeftLabelWidth(CDC* dc);
  // Widens a range to whole multiples of a step about its centre for n grid lines; the index's
  // floor counts its distance in grid halves (byHalves), the breadth's the distance itself.
  static void RoundRange(double& lo, double& hi, int centre, int step, int multiplier, int n, bool byHalves);
  // The bottom of a chart's lines: the upper two thirds where volume bars share the chart.
  int LineBottom(const RECT& rc);
  // The x of point i: of the index chart by its time over the trading day, of the breadth chart
  // by its place in the breadth window (a chart narrower than 80 pixels shows its newest points
  // a pixel apart, over its whole width).
  int MapX(const RECT& rc, int i, bool byTime);
  RECT IndexChartRect() const { return m_rcIndexChart; }
  RECT BreadthChartRect() const { return m_rcBreadthChart; }
  // Copies the edited settings in and follows what changed; TRUE.
  BOOL ApplyAdvSettings(CModeData* edited);
  // Appends the breadth key's newest record to the history (overwriting a record of the same
  // time) and copies the history into the breadth chart.
  void AppendBreadthRecord();
  void RescaleBreadth();
  // Drops the history's records older than the minute the index's day opened with.
  void DropRecordsBeforeMinute();
  void ComputeIndexSeries(BOOL index, BOOL breadth);

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  int GetTitleFlag() override;
  void SetTitleFlag(int flag) override;
  void OnRefreshData() override;
  CMemDCCache* MemDCCache() override;

  afx_msg void OnDestroy();
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg BOOL OnToolTipText(UINT id, NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  static double At(const std::vector<double>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : kNoValue;
  }
  static void Set(std::vector<double>& v, int i, double x);
  void CreateAdvKeys();
  BOOL SubscribeAdvKeys();
  void RequestAdvTicks(BOOL index, BOOL breadth);
  void InitAdvRanges(BOOL index, BOOL breadth);
  void ResetIndexChart();
  void ResetBreadthChart();
  void CopyBreadthPoint(int i);
  void ExtendIndexRange(int pass, double value, double up, double down);
  // The minute chart's ranges: the index range (part 2, with the growth factors) or the index
  // volume range (part 1 of pass 0, without them).
  void ExtendMinuteRange(int pass, double value, double up, double down, int part);
  void CheckAdvHistoryAge();
  // Drops the oldest n records, only while this pane's count is still the history's.
  void DropOldestAdvRecords(int n);
  // The index's market state '1': the breadth chart is made from the index chart alone.
  bool MarketRestarted() const;
  // Record 0 of the indicator's history from the index's newest ticks.
  void PutTodayRecord();
  // The history starts again from today's record alone: the breadth series hold it at index 0
  // while the breadth point count is 0.
  void RestartFromToday();
  // The breadth series as the breadth key or the index gives them.
  bool HasBreadth() const { return m_pBreadthKey != nullptr || m_bCensus; }
  int BreadthTicks(int kind) const;
  // Field of the breadth row i back from the newest (0 the newest).
  long BreadthField(int kind, int i, int field) const;
  // The indicator's history record of the breadth row i back from the newest.
  AdvHistoryRec BreadthRecord(int age);
  // Once a pane has its breadth: the history made from the day's rows since the open.
  void SeedBreadthHistory();
  // Asks the index's breadth again; TRUE when its newest row is of a newer time than before.
  BOOL TakeCensus();
  // A new newest breadth record: the oldest quarter goes when the window is full.
  void AdvanceBreadth();
  bool KeyMatches(WPARAM kind, LPARAM data, CStockKey* key, int a, int b) const;
  void DrawTitleStrip(CDC* dc, const RECT& strip);
  // The value scales: the grid-line count for a chart height, the ranges widened to round steps
  // about their centre, and the labelled grid lines.
  static int GridLines(int height, int fontHeight);
  // AdvID 1 draws its statistic over the index (Overlap), else its lines use the upper two thirds.
  bool Overlap();
  void ScalePercent();
  // The minute chart's point of the index line (or the lead line) under the point; -1 for none.
  int HitMinuteLine(CPoint point, const std::vector<double>& values);
  void ScaleBreadth(int height, int fontHeight);
  void ScaleIndex(int height, int fontHeight);
  void DrawAxis(CDC* dc, const RECT& rc, double lo, double hi, bool index);
  // The height of an axis label: a line of the text face (of the smaller face on the minute chart).
  int LabelHeight(CDC* dc);
  // Where the charts put their points (shared by the painting and the tooltips).
  static int MapY(double v, double lo, double hi, int top, int bottom);
  int TimeX(const RECT& rc, long seconds);
  // The series whose times place the index chart's points (the minute bars for AdvID 11 and 12).
  int TimedSeries();
  void DrawHourAxis(CDC* dc, const RECT& rc, int textHeight, int clientBottom);
  // The volume part's grid (the lower third of a split chart): its line count and top value
  // from the third's height, then its labels on the chart's side.
  void ScaleVolume(bool index, int height, int fontHeight);
  void DrawVolumeAxis(CDC* dc, const RECT& rc, bool index);
  // The top of the volume bars' scale: the scaled volume maximum, never below the data's.
  double VolumeTop(bool index, const std::vector<double>& b, int points);
  // The minute chart's change bars.
  void DrawChangeBars(CDC* dc, const RECT& rc);
  int BarTop(const RECT& rc, double v, double volMax);
  void DrawChart(CDC* dc, const RECT& rc, const std::vector<double>& a, const std::vector<double>& b, int points,
                 double lo, double hi, bool byTime);

  CStockkeyPoolMgr m_pool;
  CStockKey* m_pIndexKey = nullptr;
  CStockKey* m_pBreadthKey = nullptr;
  bool m_bCensus = false;
  bool m_bSeeded = false;  // the history was made from the day's rows for the current keys
  int m_nCensusClock = -1;  // the market's second the breadth was last asked
  std::vector<int> m_breadthTimes;
  RECT m_rcIndexChart{}, m_rcBreadthChart{};  // as last painted
  int m_nLines = 0, m_nIndexLines = 0;  // grid lines of the breadth and index charts
  int m_nVolLines = 0, m_nIndexVolLines = 0;  // and of their volume parts
  std::vector<CString> m_volumeLabels;  // the volume labels the last paint drew, bottom up
  int m_nPercentStep = 0;
  std::vector<double> m_lead;  // the minute chart's lead line, by minute bar
  std::vector<AdvMinuteRec> m_minutes;
  CString m_tip;
  std::vector<double> m_indexA, m_indexB, m_breadthA, m_breadthB;
  double m_indexMax = 100, m_indexMin = 0, m_breadthMax = 55, m_breadthMin = 45;
  double m_breadthVolMax = 0, m_breadthVolMin = 0, m_indexVolMax = 0, m_indexVolMin = 0;
  double m_reference = 0, m_breadthCentre = 0;
  int m_nPasses = 0, m_nIndexPoints = 0, m_nBreadthPoints = 0, m_nBreadthWindow = 80;
};
