// The chart model's indicator lists built from the K-line settings of its frequency. These
// members of CTAObj live with the indicator classes because they call the factory.
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

// Appends to both lists without emptying them, so a rebuild calls ClearTALists first, or the old
// indicators stay in front of the new ones. The results of the two helpers are not passed on: TRUE
// does not say that anything was added.
BOOL CTAObj::BuildTAList(CStockKey* key) {
  if (auto* settings = dynamic_cast<CKChartModeData*>(m_pModeData)) {
    const int freq = settings->GetFreqType();
    BuildMainTA(key, settings->GetMainSetting(freq));
    // Slots 0 to 4 only; slot 5 gets no indicator even when it is shown. Hidden slots are left out
    // by AddSubTA.
    for (int slot = 0; slot < 5; ++slot) AddSubTA(key, settings->GetSubChartSetting(freq, slot));
    return TRUE;
  }
  // Without K-line settings: the first three moving averages and the volume, with the
  // frequency's defaults.
  const int freq = GetFreq(key);
  CKChartModeData defaults;
  auto main = std::make_unique<CKChartMainSetting>();
  for (int i = 3; i < 6; ++i) main->SetMAShown(i, FALSE);
  CKChartModeData::ApplyMADefaults(freq, main.get());
  auto sub = std::make_unique<CSubChartSetting>();
  sub->SetShown(TRUE);
  sub->SetKind(0, 2000);
  // AddSubTA reads only the kind at index 1, so 2001 is what the factory gets.
  sub->SetKind(1, 2001);
  defaults.FillSubChartDefaults(freq, sub.get());
  BuildMainTA(key, main.get());
  AddSubTA(key, sub.get());
  return TRUE;
}

// The order of the blocks is the order of the list, by rising kind from 3001 to 3011.
BOOL CTAObj::BuildMainTA(CStockAttr* attr, const CKChartMainSetting* main) {
  if (!attr || !main) return FALSE;
  const int type = attr->GetSymbolType();
  auto add = [this](CTAIndicatorPtr ind) {
    // A kind without a class never reaches a pass.
    if (ind) m_vecMainTA.push_back(std::move(ind));
  };
  // The average's index picks its kind: i = 2 asks the factory for 3003.
  for (int i = 0; i < 6; ++i)
    if (main->IsMAShown(i))
      add(CreateTAIndicator(this, 3001 + i, type, main->GetMA(i), main->GetMACalcType(i), main->GetMABasisType(i), ""));
  if (main->GetAlligator()) add(CreateTAIndicator(this, 3007, type, 0, 0, 0, ""));
  if (main->GetMAChannelShown())
    add(CreateTAIndicatorEx(this, 3008, type, main->GetMAChannel(0), main->GetMAChannel(1), main->GetMAChannel(2),
                            main->GetMAChannel(3), ""));
  if (main->GetBBandShown())
    add(CreateTAIndicatorEx(this, 3009, type, main->GetBBand(0), main->GetBBand(1), main->GetBBand(2),
                            main->GetBBand(3), ""));
  if (main->GetSARShown()) add(CreateTAIndicator(this, 3010, type, main->GetSAR(0), main->GetSAR(1), main->GetSAR(2), ""));
  if (main->GetCDP()) add(CreateTAIndicator(this, 3011, type, 0, 0, 0, ""));
  return TRUE;
}

BOOL CTAObj::AddSubTA(CStockAttr* attr, const CSubChartSetting* sub) {
  if (!attr || !sub) return FALSE;
  if (!sub->IsShown()) return TRUE;
  const CString name = GetSubTATitleParam(sub);
  CTAIndicatorPtr ind = CreateTAIndicator(this, sub->GetKind(1), attr->GetSymbolType(), sub->GetParam(0),
                                          sub->GetParam(1), sub->GetParam(2), name);
  // A kind without a class is skipped and still counts as success, so a list position is not a
  // slot number: with no indicator for slot 1, that of slot 2 stands at index 1.
  if (ind) m_vecSubTA.push_back(std::move(ind));
  return TRUE;
}
