#include "miratholm/layout/settings/sector/CSectorModeData.h"

#include <algorithm>
#include <iterator>

#include "miratholm/layout/settings/ModeDataAttrs.h"

IMPLEMENT_DYNCREATE(CSectorModeData, CModeData)

CSectorModeData::CSectorModeData() : CModeData(9) { SetDefaults(); }

void CSectorModeData::SetDefaults() {
  m_strGroupIdx.Empty();
  m_strGroupSubIdx.Empty();
  m_nNationalIndex = 0;
  m_nShowTitle = m_nShowTable = m_nShowChart = m_nType = m_nLayout = m_nShowTab = 1;
  m_nCycleMode = 0;
  m_nCycleSec = 5;
  m_nChartRotate = 0;
  m_nChartCycleTime = 5;
  m_nShowHeader = m_nShowUpDownSymbol = m_nShowIdxInfo = 1;
  m_nShowScatter = 0;
  std::fill(std::begin(m_nShowField), std::end(m_nShowField), 1);
}

CSectorModeData& CSectorModeData::operator=(const CSectorModeData& o) {
  if (&o == this) return *this;
  m_strGroupIdx = o.m_strGroupIdx;
  m_strGroupSubIdx = o.m_strGroupSubIdx;
  m_nNationalIndex = o.m_nNationalIndex;
  m_nShowTitle = o.m_nShowTitle;
  m_nShowTable = o.m_nShowTable;
  m_nShowChart = o.m_nShowChart;
  m_nType = o.m_nType;
  m_nLayout = o.m_nLayout;
  m_nShowTab = o.m_nShowTab;
  m_nCycleMode = o.m_nCycleMode;
  m_nCycleSec = o.m_nCycleSec;
  m_nChartRotate = o.m_nChartRotate;
  m_nChartCycleTime = o.m_nChartCycleTime;
  m_nShowHeader = o.m_nShowHeader;
  m_nShowUpDownSymbol = o.m_nShowUpDownSymbol;
  m_nShowIdxInfo = o.m_nShowIdxInfo;
  m_nShowScatter = o.m_nShowScatter;
  std::copy(std::begin(o.m_nShowField), std::end(o.m_nShowField), std::begin(m_nShowField));
  m_font = o.m_font;
  return *this;
}

void CSectorModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CSectorModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CSectorModeData::ResetToDefaults() {
  SetDefaults();
  CModeData::ResetToDefaults();
}

BOOL CSectorModeData::FindShownField(int* index) const {
  int at = kFields;
  for (int i = 0; i < kFields; ++i) {
    if (m_nShowField[i]) {
      at = i;
      break;
    }
  }
  if (index) *index = at;
  return at < kFields;
}

BOOL CSectorModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  SaveModeFontAttrs(h, *this);
  h.SetAttr("GroupIdx", m_strGroupIdx);
  h.SetAttr("GroupSubIdx", m_strGroupSubIdx);
  h.SetAttr("NationalIndex", m_nNationalIndex);
  h.SetAttr("ShowTitle", m_nShowTitle);
  h.SetAttr("ShowTable", m_nShowTable);
  h.SetAttr("ShowChart", m_nShowChart);
  h.SetAttr("Type", m_nType);
  h.SetAttr("Layout", m_nLayout);
  h.SetAttr("ShowTab", m_nShowTab);
  h.SetAttr("CycleMode", m_nCycleMode);
  h.SetAttr("CycleSec", m_nCycleSec);
  h.SetAttr("ChartRotate", m_nChartRotate);
  h.SetAttr("ChartCycleTime", m_nChartCycleTime);
  h.SetAttr("ShowHeader", m_nShowHeader);
  h.SetAttr("ShowUpDownSymbol", m_nShowUpDownSymbol);
  h.SetAttr("ShowIdxInfo", m_nShowIdxInfo);
  h.SetAttr("ShowScatter", m_nShowScatter);
  h.SetAttr("ShowField", m_nShowField, kFields);
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL CSectorModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  LoadModeFontAttrs(h, *this);
  h.GetOptionalAttr("GroupIdx", m_strGroupIdx, "");
  h.GetOptionalAttr("GroupSubIdx", m_strGroupSubIdx, "");
  h.GetOptionalAttr("NationalIndex", m_nNationalIndex, 0);
  h.GetOptionalAttr("ShowTitle", m_nShowTitle, 1);
  h.GetOptionalAttr("ShowTable", m_nShowTable, 1);
  h.GetOptionalAttr("ShowChart", m_nShowChart, 1);
  h.GetOptionalAttr("Type", m_nType, 1);
  h.GetOptionalAttr("Layout", m_nLayout, 1);
  h.GetOptionalAttr("ShowTab", m_nShowTab, 1);
  h.GetOptionalAttr("CycleMode", m_nCycleMode, 0);
  h.GetOptionalAttr("CycleSec", m_nCycleSec, 5);
  h.GetOptionalAttr("ChartRotate", m_nChartRotate, 0);
  h.GetOptionalAttr("ChartCycleTime", m_nChartCycleTime, 5);
  h.GetOptionalAttr("ShowHeader", m_nShowHeader, 1);
  h.GetOptionalAttr("ShowUpDownSymbol", m_nShowUpDownSymbol, 1);
  h.GetOptionalAttr("ShowIdxInfo", m_nShowIdxInfo, 1);
  h.GetOptionalAttr("ShowScatter", m_nShowScatter, 0);
  const int all[kFields] = {1, 1, 1, 1, 1, 1, 1, 1};
  h.GetOptionalAttr("ShowField", m_nShowField, kFields, kFields, all);
  return TRUE;
}

CSectorGroupTable& CSectorGroupTable::Get() {
  static CSectorGroupTable table;
  return table;
}
