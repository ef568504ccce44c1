// CBenchMarkWnd: tick-window kind 26, a benchmark beside the pane's symbol (the first symbol of the
// pane's active compare list, else the listed market's index): its name as a title whose click
// hands the benchmark to the linked panes, a quote table of six fields in two rows, and an
// intraday line of its deals on the time axis of its sessions, with the value axis at the left
// (labels by whole ticks around the reference price, coloured against it and at the limits) and
// the reference line. The chart is recomputed when the benchmark's key takes a notification.
// UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/rank/BenchmarkScale.h"

class CBenchMarkWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CBenchMarkWnd)

 public:
  CBenchMarkWnd();
  ~CBenchMarkWnd() override;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

  // The benchmark's id (empty without a key) and its key.
  const std::string& GetBenchmarkID() const { return m_id; }
  CStockKey* GetBenchmarkKey() const;
  // Chooses the benchmark and takes its key; NULL when none could be made.
  CStockKey* OpenBenchmarkKey();
  // Recomputes the sessions, the range and the labels from the key.
  void Recalc();
  const BenchSessions& GetSessions() const { return m_sessions; }
  long GetTop() const { return m_top; }
  long GetBottom() const { return m_bottom; }
  const std::vector<long>& GetLabels() const { return m_labels; }
  // The plot rectangle of the last paint and the line's points there.
  RECT GetPlotRect() const { return m_plot; }
  const std::vector<POINT>& GetLinePoints() const { return m_points; }
  RECT GetTitleRect() const { return m_titleRect; }

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

  BenchPriceSteps Steps() const;
  void Paint(CDC* dc);
  int DrawTitle(CDC* dc, const RECT& client);
  int DrawQuoteTable(CDC* dc, RECT area);
  void DrawChart(CDC* dc, RECT area);
  int MapY(long v) const;

  CStockkeyPoolMgr m_pool;
  std::string m_id;
  BenchSessions m_sessions;
  long m_top = 0, m_bottom = 0;
  std::vector<long> m_labels;
  RECT m_plot = {};
  RECT m_titleRect = {};
  std::vector<POINT> m_points;
  int m_labelHeight = 0;
};
