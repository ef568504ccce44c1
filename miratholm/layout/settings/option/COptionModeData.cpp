#include "miratholm/layout/settings/option/COptionModeData.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/option/COptionTable.h"

IMPLEMENT_DYNCREATE(COptionModeData, CModeData)

namespace {
void DefaultTitles(CUIntArray& v) {
  v.RemoveAll();
  for (UINT id : {49u, 50u, 48u, 78u, 51u, 52u}) v.Add(id);
}
}  // namespace

COptionModeData::COptionModeData() : CModeData(6) { SetDefaults(); }

void COptionModeData::SetDefaults() {
  m_strSymbolID.Empty();
  m_strSymbolGroupInfo.Empty();
  m_strActiveItem.Empty();
  m_strScrollPosInfo.Empty();
  m_nType = m_nShowType = m_nPriceSortType = m_nFieldType = 1;
  m_nShowQuote = m_nShowArbitrage = 0;
  m_nCycleMode = 1;
  m_nCycleSec = 5;
  m_nFirstCol = -1;
  DefaultTitles(m_arTitleID);
  m_arCallWidth.RemoveAll();
  m_arPutWidth.RemoveAll();
  m_arSpreadWidth.RemoveAll();
}

void COptionModeData::CopyValues(const COptionModeData& o) {
  if (&o == this) return;
  m_strSymbolID = o.m_strSymbolID;
  m_strSymbolGroupInfo = o.m_strSymbolGroupInfo;
  m_strActiveItem = o.m_strActiveItem;
  m_strScrollPosInfo = o.m_strScrollPosInfo;
  m_nType = o.m_nType;
  m_nShowType = o.m_nShowType;
  m_nPriceSortType = o.m_nPriceSortType;
  m_nFieldType = o.m_nFieldType;
  m_nShowQuote = o.m_nShowQuote;
  m_nShowArbitrage = o.m_nShowArbitrage;
  m_nCycleMode = o.m_nCycleMode;
  m_nCycleSec = o.m_nCycleSec;
  m_nFirstCol = o.m_nFirstCol;
  m_font = o.m_font;
  CopyModeList(m_arTitleID, o.m_arTitleID);
  CopyModeList(m_arCallWidth, o.m_arCallWidth);
  CopyModeList(m_arPutWidth, o.m_arPutWidth);
  CopyModeList(m_arSpreadWidth, o.m_arSpreadWidth);
}

void COptionModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const COptionModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
}

void COptionModeData::ResetToDefaults() {
  SetDefaults();
  CModeData::ResetToDefaults();
}

void COptionModeData::Validate() {
  CModeData::Validate();
  if (m_nCycleSec < 3 || m_nCycleSec > 180) m_nCycleSec = 3;
}

void COptionModeData::SetTitleID(const CUIntArray& v) { CopyModeList(m_arTitleID, v); }
void COptionModeData::SetCallGridColWidth(const CUIntArray& v) { CopyModeList(m_arCallWidth, v); }
void COptionModeData::SetPutGridColWidth(const CUIntArray& v) { CopyModeList(m_arPutWidth, v); }
void COptionModeData::SetSpreadQuoteGridColWidth(const CUIntArray& v) { CopyModeList(m_arSpreadWidth, v); }

BOOL COptionModeData::GetSymbolID(CString* out) {
  if (!out) return FALSE;
  *out = m_strSymbolID.IsEmpty() ? COptionTable::Get().GetFirstSymbol() : m_strSymbolID;
  return !out->IsEmpty();
}

BOOL COptionModeData::SetSymbolID(const CString& symbol, BOOL, BOOL testOnly) {
  CStringArray row;
  if (!COptionTable::Get().FindOptionRow(symbol, row)) return FALSE;
  if (!testOnly) m_strSymbolID = symbol;
  return TRUE;
}

BOOL COptionModeData::IsSymbolValid() {
  CStringArray row;
  return COptionTable::Get().FindOptionRow(m_strSymbolID, row);
}

BOOL COptionModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  SaveModeFontAttrs(h, *this);
  h.SetAttr("SymbolID", m_strSymbolID);
  h.SetAttr("SymbolGroupInfo", m_strSymbolGroupInfo);
  h.SetAttr("Type", m_nType);
  h.SetAttr("ShowType", m_nShowType);
  h.SetAttr("PriceSortType", m_nPriceSortType);
  h.SetAttr("FieldType", m_nFieldType);
  h.SetAttr("ShowQuote", m_nShowQuote);
  h.SetAttr("ShowArbitrage", m_nShowArbitrage);
  h.SetAttr("CycleMode", m_nCycleMode);
  h.SetAttr("CycleSec", m_nCycleSec);
  h.SetAttr("TitleID", m_arTitleID);
  h.SetAttr("CallGridColWidth", m_arCallWidth);
  h.SetAttr("PutGridColWidth", m_arPutWidth);
  h.SetAttr("SpreadQuoteGridColWidth", m_arSpreadWidth);
  h.SetAttr("FirstCol", m_nFirstCol);
  h.SetAttr("ActiveItem", m_strActiveItem);
  h.SetAttr("ScrollPosInfo", m_strScrollPosInfo);
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL COptionModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  LoadModeFontAttrs(h, *this);
  h.GetOptionalAttr("SymbolID", m_strSymbolID, "");
  h.GetOptionalAttr("SymbolGroupInfo", m_strSymbolGroupInfo, "");
  h.GetOptionalAttr("Type", m_nType, 1);
  h.GetOptionalAttr("ShowType", m_nShowType, 1);
  h.GetOptionalAttr("PriceSortType", m_nPriceSortType, 1);
  h.GetOptionalAttr("FieldType", m_nFieldType, 1);
  h.GetOptionalAttr("ShowQuote", m_nShowQuote, 0);
  h.GetOptionalAttr("ShowArbitrage", m_nShowArbitrage, 0);
  h.GetOptionalAttr("CycleMode", m_nCycleMode, 1);
  h.GetOptionalAttr("CycleSec", m_nCycleSec, 5);
  CUIntArray def;
  DefaultTitles(def);
  h.GetOptionalAttr("TitleID", m_arTitleID, def);
  def.RemoveAll();
  h.GetOptionalAttr("CallGridColWidth", m_arCallWidth, def);
  h.GetOptionalAttr("PutGridColWidth", m_arPutWidth, def);
  h.GetOptionalAttr("SpreadQuoteGridColWidth", m_arSpreadWidth, def);
  h.GetOptionalAttr("FirstCol", m_nFirstCol, -1);
  h.GetOptionalAttr("ActiveItem", m_strActiveItem, "");
  h.GetOptionalAttr("ScrollPosInfo", m_strScrollPosInfo, "");
  return TRUE;
}
