#include "miratholm/layout/settings/bidask/CBidAskModeData.h"

#include <algorithm>
#include <iterator>

#include "miratholm/layout/settings/ModeDataAttrs.h"

IMPLEMENT_DYNCREATE(CBidAskModeData, CModeData)

CBidAskModeData::CBidAskModeData() : CModeData(7) { SetDefaults(); }

void CBidAskModeData::SetDefaults() {
  m_strID = "TSE.TW";
  m_nShowTitle = m_nShowChart = m_nShowTab = m_nShowTable = 1;
  m_nFreq = 105;
  m_nType = 5;
  m_nRotate = 0;
  m_nCycleTime = 5;
  m_nLineWidth = 2;
  m_nDataMode = 1;
  m_nDataType = 0;
  m_nUpDownLimit = 1;
  std::fill(std::begin(m_nShowCol), std::end(m_nShowCol), 1);
  std::fill(std::begin(m_nBidAskSet), std::end(m_nBidAskSet), 0);
  m_arChartID.RemoveAll();
  m_arSelectChartID.RemoveAll();
}

CBidAskModeData& CBidAskModeData::operator=(const CBidAskModeData& o) {
  if (&o == this) return *this;
  m_strID = o.m_strID;
  m_nShowTitle = o.m_nShowTitle;
  m_nShowChart = o.m_nShowChart;
  m_nShowTab = o.m_nShowTab;
  m_nShowTable = o.m_nShowTable;
  m_nFreq = o.m_nFreq;
  m_nType = o.m_nType;
  m_nRotate = o.m_nRotate;
  m_nCycleTime = o.m_nCycleTime;
  m_nLineWidth = o.m_nLineWidth;
  m_nDataMode = o.m_nDataMode;
  m_nDataType = o.m_nDataType;
  m_nUpDownLimit = o.m_nUpDownLimit;
  std::copy(std::begin(o.m_nShowCol), std::end(o.m_nShowCol), std::begin(m_nShowCol));
  std::copy(std::begin(o.m_nBidAskSet), std::end(o.m_nBidAskSet), std::begin(m_nBidAskSet));
  m_font = o.m_font;
  CopyModeList(m_arChartID, o.m_arChartID);
  CopyModeList(m_arSelectChartID, o.m_arSelectChartID);
  return *this;
}

void CBidAskModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CBidAskModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CBidAskModeData::ResetToDefaults() {
  SetDefaults();
  CModeData::ResetToDefaults();
}

BOOL CBidAskModeData::GetSymbolID(CString* out) {
  if (!out) return FALSE;
  *out = m_strID;
  return !m_strID.IsEmpty();
}

void CBidAskModeData::SetChartID(const CUIntArray& v) { CopyModeList(m_arChartID, v); }
void CBidAskModeData::SetSelectChartID(const CUIntArray& v) { CopyModeList(m_arSelectChartID, v); }

BOOL CBidAskModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  SaveModeFontAttrs(h, *this);
  h.SetAttr("ID", m_strID);
  h.SetAttr("ShowTitle", m_nShowTitle);
  h.SetAttr("ShowChart", m_nShowChart);
  h.SetAttr("ShowTab", m_nShowTab);
  h.SetAttr("ShowTable", m_nShowTable);
  h.SetAttr("Freq", m_nFreq);
  h.SetAttr("Type", m_nType);
  h.SetAttr("Rotate", m_nRotate);
  h.SetAttr("CycleTime", m_nCycleTime);
  h.SetAttr("LineWidth", m_nLineWidth);
  h.SetAttr("DataMode", m_nDataMode);
  h.SetAttr("DataType", m_nDataType);
  h.SetAttr("UpDownLimit", m_nUpDownLimit);
  h.SetAttr("ShowCol", m_nShowCol, kColumns);
  h.SetAttr("BidAskSet", m_nBidAskSet, kChoices);
  h.SetAttr("ChartID", m_arChartID);
  h.SetAttr("SelectChartID", m_arSelectChartID);
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL CBidAskModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  LoadModeFontAttrs(h, *this);
  h.GetOptionalAttr("ID", m_strID, "TSE.TW");
  h.GetOptionalAttr("ShowTitle", m_nShowTitle, 1);
  h.GetOptionalAttr("ShowChart", m_nShowChart, 1);
  h.GetOptionalAttr("ShowTab", m_nShowTab, 1);
  h.GetOptionalAttr("ShowTable", m_nShowTable, 1);
  h.GetOptionalAttr("Freq", m_nFreq, 105);
  h.GetOptionalAttr("Type", m_nType, 5);
  h.GetOptionalAttr("Rotate", m_nRotate, 0);
  h.GetOptionalAttr("CycleTime", m_nCycleTime, 5);
  h.GetOptionalAttr("LineWidth", m_nLineWidth, 2);
  h.GetOptionalAttr("DataMode", m_nDataMode, 1);
  h.GetOptionalAttr("DataType", m_nDataType, 0);
  h.GetOptionalAttr("UpDownLimit", m_nUpDownLimit, 1);
  int columns[kColumns], choices[kChoices] = {};
  std::fill(std::begin(columns), std::end(columns), 1);
  h.GetOptionalAttr("ShowCol", m_nShowCol, kColumns, kColumns, columns);
  h.GetOptionalAttr("BidAskSet", m_nBidAskSet, kChoices, kChoices, choices);
  CUIntArray none;
  h.GetOptionalAttr("ChartID", m_arChartID, none);
  h.GetOptionalAttr("SelectChartID", m_arSelectChartID, none);
  return TRUE;
}
