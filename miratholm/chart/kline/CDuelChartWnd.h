// CDuelChartWnd: the two-symbol chart of a K-line pane (chart type 4). The pane's symbol and the
// current frequency's compare symbol are drawn as close lines over one time axis, the main
// symbol's bar dates: the compare symbol's bars are placed on those slots by date (by week or
// month on those frequencies), so its holidays leave gaps and its bars on days the main symbol
// did not trade are dropped. The main symbol has its value scale at the right, the compare
// symbol at the left; two title lines name them with their newest close and change. The pane's
// scroll bar, the arrow keys and the zoom commands move and widen the window. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxStock/GoxStockRecords.h"
#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/panes/tools/DuelAlign.h"

class CStockKey;
class CToolYValueWnd;

class CDuelChartWnd : public CTABaseWnd {
  DECLARE_DYNCREATE(CDuelChartWnd)

 public:
  static constexpr int kMaxBars = 2000;
  static constexpr int kBlankSlots = 3;

  CDuelChartWnd();
  ~CDuelChartWnd() override;

  BOOL Reload();
  BOOL ScrollBars(int step);
  void Layout();
  CStockKey* GetCompareKey() const { return m_pCompare; }
  // The second title line, the compare symbol's (the first is the main symbol's title).
  RECT GetCompareTitleRect() const override;
  CStockKey* GetCompareStockKey() const override { return m_pCompare; }
  const std::vector<duel::Slot>& GetSlots() const { return m_slots; }
  // The main and compare closes of the shown slots (INT_MIN where a symbol has no bar).
  const std::vector<int>& GetMainCloses() const { return m_mainCloses; }
  const std::vector<int>& GetCompareCloses() const { return m_cmpCloses; }
  int GetFirstBar() const { return m_nFirst; }
  RECT GetPlotRect() const { return m_rcPlot; }

  // ---- CTABaseWnd ----
  void InitChart() override;
  void OnDataNotify(int kind, const void* data, int keyAnswer) override;
  void OnSymbolChanged() override { Reload(); }
  void OnRefresh() override { Reload(); }
  void OnFontChanged() override {
    Layout();
    Reload();
  }
  void OnFreqChanged() override { Reload(); }
  void OnIndicatorChanged() override { Reload(); }
  void ApplySettings(CKChartModeData* old, CKChartModeData* edited) override;
  void OnChartHScroll(UINT code, UINT pos) override;
  BOOL OnChartKey(UINT key, UINT repeat, UINT flags) override;
  void OnZoomCommand(UINT id) override;
  void GetAreaRectByIndex(int index, RECT* out) override { *out = m_rcPlot; }
  void ScrollByBars(int step) override { ScrollBars(step); }
  void ForceTickUpdate() override { Reload(); }
  void DrawChart(CDC* dc, const RECT& client) override;

  // ---- Drawing-tool surface: the plot is one area, "4", whose bars are the main symbol's ----
  // A drawing's anchor is a main bar's date and time and a value on the main symbol's scale;
  // its position is the main bar's index.
  int GetPaneKindMask() override { return kPaneKindKLine; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString&, BOOL) override { return 0; }
  int GetDefaultArea() override { return 0; }
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL FormatAreaValue(int area, double value, CString* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  BOOL GetBarValues(int area, int first, int last, std::vector<double>* close, std::vector<double>* high,
                    std::vector<double>* low) override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  void Redraw(int, const CString&) override { Invalidate(FALSE); }
  int GetBarWidth() override { return Spacing(); }
  BOOL IsChartSurface() override { return TRUE; }
  CFont* GetLabelFont() override;
  CString GetToolDataKey() override;
  int GetToolFreq() override { return m_nFreq; }
  CToolYValueWnd* GetValueLabel() const { return m_pValueLabel.get(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL OpenCompareKey();
  static std::vector<GoxHistData> LoadBars(CStockKey* key, int freq);
  // The slots and both symbols' closes of the window from m_nFirst.
  void BuildWindow();
  void SetScrollBar();
  int Spacing() const;
  // The plot inside its frame, where the slots and the value scales lie.
  RECT PlotInner() const;
  // The main symbol's value range over the shown slots; FALSE when it has none.
  BOOL MainRange(double* hi, double* lo) const;
  int MainValueToY(double v) const;
  double MainYToValue(int y) const;
  int SlotX(int slot) const;
  // The shown main bars (the slots holding one).
  int ShownBars() const;
  void FillBarPos(int bar, double value, CToolChartPos* out) const;
  void DrawTools(CDC* dc, BOOL shapes);

  CStockKey* m_pCompare = nullptr;
  std::vector<GoxHistData> m_main, m_cmp;
  std::vector<duel::Slot> m_slots;
  std::vector<int> m_mainCloses, m_cmpCloses;
  int m_nFreq = 8, m_nFirst = 0, m_nVisible = 0, m_nZoom = 3;
  RECT m_rcTitle = {}, m_rcPlot = {}, m_rcLeft = {}, m_rcRight = {}, m_rcTime = {};
  std::unique_ptr<CToolYValueWnd> m_pValueLabel;
};
