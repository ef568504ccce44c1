// The Hong Kong intraday chart: the symbol's price line over its trading sessions (the lunch
// break takes no width, the closing auction has its ten minutes), the compare symbols' lines
// scaled to the symbol's reference, the per-minute volume bars, the price labels with the
// reference line, the volume labels and the hour labels. Everything is computed on the UI
// thread from the stock keys at each update.
#pragma once
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/hk/CHKChartScales.h"

class CTickChartHKModuleWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickChartHKModuleWnd)

 public:
  ~CTickChartHKModuleWnd() override;
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

  const CHKTimeMap& GetTimeMap() const { return m_map; }
  const CHKPriceScale& GetPriceScale() const { return m_price; }
  const CHKVolumeScale& GetVolumeScale() const { return m_volume; }
  // The areas over the client rectangle with the current label widths.
  BOOL GetAreas(CDC* dc, RECT areas[CHKChartLayout::kAreaCount]);

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void FullReload();
  void ReadSessions();
  void Recompute(BOOL labelsOnly);
  void ReleaseCompareKeys();
  void LoadCompareKeys();
  void AttachAll();
  void Paint(CDC* dc);
  void DrawHourAxis(CDC* dc, const RECT& plot, const RECT& time);
  void DrawPriceGrid(CDC* dc, const RECT& plot, const RECT& labels);
  void DrawVolume(CDC* dc, const RECT& plot, const RECT& labels);
  void DrawLines(CDC* dc, const RECT& plot);

  CHKTimeMap m_map;
  CHKTradeSessions m_sessions;
  CHKChartLayout m_layout;
  CHKPriceScale m_price;
  CHKVolumeScale m_volume;
  CHKChartTextComponent m_text;
  std::vector<CStockKey*> m_compare;  // owned
};
