// The list inside the match-report bar: the pane's fill list with a settings copy of its own (the
// bar's lines, accounts, kinds and fonts as last applied), from which it takes its fonts, and a
// double-clicked link that asks the bar (0x6c1) to open the account's query page.
// UI thread only.
#pragma once
#include <memory>

#include "miratholm/trade/reports/MatchReportGrid.h"

class CMatchReportBarData;

inline constexpr UINT kMsgOpenAccountQuery = 0x6c1;

class CMatchReportBarListWnd : public CMatchReportGridWnd {
 public:
  CMatchReportBarListWnd();
  ~CMatchReportBarListWnd() override;

  // The copy the list keeps (validated defaults until settings are applied).
  const CMatchReportBarData* GetSettings() const { return m_settings.get(); }
  CMatchReportBarData* GetSettings() { return m_settings.get(); }
  // The settings copied in; nothing for null. The fonts follow once OnFontChanged (or Relayout)
  // runs.
  void SetSettings(const CMatchReportBarData* settings);
  // The copy's fonts taken (the faces and size it names, else the defaults), the rows measured
  // again and the columns fitted.
  void OnFontChanged();

 protected:
  UINT OpenRowMessage() const override { return kMsgOpenAccountQuery; }

 private:
  void ResolveFonts();
  std::unique_ptr<CMatchReportBarData> m_settings;
  std::unique_ptr<CFontRef> m_ownFonts[2];
};
