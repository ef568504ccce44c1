#include "miratholm/layout/settings/option/COptionModeData.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/layout/settings/option/COptionTable.h"

IMPLEMENT_DYNCREATE(COptionModeData, CModeData)

namespace {
void DefaultTitles(CUIntArray& v) {
  v.RemoveAll();
  for (UINT id : {49u, 50u, 48u, 78u, 51u, 52u}) v.Add(id);
}
}  // namespace

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& COptionModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField(),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeText("SymbolID", &COptionModeData::m_strSymbolID),
      ModeText("SymbolGroupInfo", &COptionModeData::m_strSymbolGroupInfo),
      ModeInt("Type", &COptionModeData::m_nType, 1),
      ModeInt("ShowType", &COptionModeData::m_nShowType, 1),
      ModeInt("PriceSortType", &COptionModeData::m_nPriceSortType, 1),
      ModeInt("FieldType", &COptionModeData::m_nFieldType, 1),
      ModeInt("SpreadQuoteType", &COptionModeData::m_nSpreadQuoteType, 1),
      ModeInt("ShowQuote", &COptionModeData::m_nShowQuote, 0),
      ModeInt("ShowArbitrage", &COptionModeData::m_nShowArbitrage, 0),
      ModeInt("CycleMode", &COptionModeData::m_nCycleMode, 1),
      ModeInt("CycleSec", &COptionModeData::m_nCycleSec, 5),
      ModeUInts("TitleID", &COptionModeData::m_arTitleID, DefaultTitles),
      ModeUInts("CallGridColWidth", &COptionModeData::m_arCallWidth),
      ModeUInts("PutGridColWidth", &COptionModeData::m_arPutWidth),
      ModeUInts("SpreadQuoteGridColWidth", &COptionModeData::m_arSpreadWidth),
      ModeInt("SortColumn", &COptionModeData::m_nSortColumn, -1),
      ModeInt("Call", &COptionModeData::m_nSortCall, 1),
      ModeInt("Ascending", &COptionModeData::m_nAscending, 0),
      ModeInt("FirstCol", &COptionModeData::m_nFirstCol, -1),
      ModeInt("GridAlign", &COptionModeData::m_nGridAlign, 1),
      ModeInt("FitColumnWidth", &COptionModeData::m_nFitColumnWidth, 1),
      ModeText("CallProdID", &COptionModeData::m_strCallProdID),
      ModeText("PutProdID", &COptionModeData::m_strPutProdID),
      ModeRect("Separator", &COptionModeData::m_rcSeparator),
      ModeText("ActiveItem", &COptionModeData::m_strActiveItem),
      ModeText("ScrollPosInfo", &COptionModeData::m_strScrollPosInfo),
      ModeText("PriceGapInfo", &COptionModeData::m_strPriceGapInfo),
  };
  return fields;
}

COptionModeData::COptionModeData() : CModeData(6) { ResetModeFields(*this, Fields()); }

void COptionModeData::CopyValues(const COptionModeData& o) { CopyModeFields(*this, o, Fields()); }

void COptionModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const COptionModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
}

void COptionModeData::ResetToDefaults() {
  ResetModeFields(*this, Fields());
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

BOOL COptionModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL COptionModeData::Load(IAttrSet* set, int) { return LoadModeFields(set, *this, Fields()); }
