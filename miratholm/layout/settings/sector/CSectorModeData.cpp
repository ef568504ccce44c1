#include "miratholm/layout/settings/sector/CSectorModeData.h"

#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CSectorModeData, CModeData)

// Every key is optional: a missing or unreadable value, or a field list of fewer than eight
// values, takes its default.
const ModeFieldTable& CSectorModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField(),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeText("GroupIdx", &CSectorModeData::m_strGroupIdx),
      ModeText("GroupSubIdx", &CSectorModeData::m_strGroupSubIdx),
      ModeInt("NationalIndex", &CSectorModeData::m_nNationalIndex, 0),
      ModeTitleField(&CSectorModeData::m_nShowTitle),
      ModeInt("ShowTable", &CSectorModeData::m_nShowTable, 1),
      ModeInt("ShowChart", &CSectorModeData::m_nShowChart, 1),
      ModeInt("Type", &CSectorModeData::m_nType, 1),
      ModeInt("Layout", &CSectorModeData::m_nLayout, 1),
      ModeInt("ShowTab", &CSectorModeData::m_nShowTab, 1),
      ModeInt("CycleMode", &CSectorModeData::m_nCycleMode, 0),
      ModeInt("CycleSec", &CSectorModeData::m_nCycleSec, 5),
      ModeInt("ChartRotate", &CSectorModeData::m_nChartRotate, 0),
      ModeInt("ChartCycleTime", &CSectorModeData::m_nChartCycleTime, 5),
      ModeInt("ShowHeader", &CSectorModeData::m_nShowHeader, 1),
      ModeInt("ShowUpDownSymbol", &CSectorModeData::m_nShowUpDownSymbol, 1),
      ModeInt("ShowSuttle", &CSectorModeData::m_nShowSuttle, 1),
      ModeInt("ShowIdxInfo", &CSectorModeData::m_nShowIdxInfo, 0),
      ModeInt("ShowScatter", &CSectorModeData::m_nShowScatter, 0),
      ModeText("SeparateRate", &CSectorModeData::m_strSeparateRate),
      ModeInt("Dynamic", &CSectorModeData::m_nDynamic, 0),
      ModeInt("CSTabType", &CSectorModeData::m_nCSTabType, 1),
      ModeInt("FITabType", &CSectorModeData::m_nFITabType, 0),
      ModeTexts("ActiveSymbolID", &CSectorModeData::m_activeSymbolID),
      ModeUInts("ScreenStart", &CSectorModeData::m_screenStart),
      ModeUInts("SortFieldId", &CSectorModeData::m_sortFieldId),
      ModeUInts("SortState", &CSectorModeData::m_sortState),
      ModeIntList("ShowField", [](CModeData& d) { return static_cast<CSectorModeData&>(d).m_nShowField; }, kFields, 1),
  };
  return fields;
}

CSectorModeData::CSectorModeData() : CModeData(9) { ResetModeFields(*this, Fields()); }

CSectorModeData& CSectorModeData::operator=(const CSectorModeData& o) {
  CopyModeFields(*this, o, Fields());
  return *this;
}

void CSectorModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CSectorModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CSectorModeData::ResetToDefaults() {
  ResetModeFields(*this, Fields());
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

BOOL CSectorModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CSectorModeData::Load(IAttrSet* set, int) { return LoadModeFields(set, *this, Fields()); }

CString CSectorModeData::GetActiveSymbolID(int slot) const {
  return slot >= 0 && slot < m_activeSymbolID.GetSize() ? m_activeSymbolID[slot] : CString();
}

void CSectorModeData::SetActiveSymbolID(int slot, const CString& symbol) {
  if (slot < 0 || slot >= kSlots) return;
  m_activeSymbolID.SetSize(kSlots);
  m_activeSymbolID[slot] = symbol;
}

void CSectorModeData::SetSlotValue(CUIntArray& a, int slot, int v) {
  if (slot < 0 || slot >= kSlots) return;
  const INT_PTR had = a.GetSize();
  a.SetSize(kSlots);
  for (INT_PTR i = had; i < kSlots; ++i) a[i] = 0;
  a[slot] = static_cast<UINT>(v);
}

CSectorGroupTable& CSectorGroupTable::Get() {
  static CSectorGroupTable table;
  return table;
}
