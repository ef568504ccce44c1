// CTradeReportModeData: what the trade report pane keeps of its own: the splitter ratios of the
// stacked and side-by-side layouts (a fraction of the client height or width; 0 or less: split
// in the middle) and the layout (0 orders only, 1 stacked, 2 side by side). Each main frame owns
// one, read from its registry configuration (section "Setting": "PaneRatio" as
// "stacked,side" and "Layout") when it loads its settings and written back when it closes.
#pragma once
#include "miratholm/layout/settings/CModeData.h"

class CRegConfig;

class CTradeReportModeData : public CModeData {
  DECLARE_DYNCREATE(CTradeReportModeData)
 public:
  CTradeReportModeData() = default;
  ~CTradeReportModeData() override = default;
  void CopyFrom(const CModeData* other) override;

  void SetStackedRatio(double r) { m_dStackedRatio = r; }
  double GetStackedRatio() const { return m_dStackedRatio; }
  void SetSideRatio(double r) { m_dSideRatio = r; }
  double GetSideRatio() const { return m_dSideRatio; }
  // Only 0 to 3 are taken (3, the fills alone, is the quick report's).
  void SetLayout(int n) {
    if (n >= 0 && n <= 3) m_nLayout = n;
  }
  // As stored: a value outside 0..3 reads as 0 where a layout is chosen.
  int GetLayout() const { return m_nLayout; }

  bool SaveToRegistry(CRegConfig* pConfig) const;
  bool LoadFromRegistry(CRegConfig* pConfig);

 private:
  double m_dStackedRatio = 0.0;
  double m_dSideRatio = 0.0;
  int m_nLayout = 0;
};
