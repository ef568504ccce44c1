#include "miratholm/layout/settings/sector/CSectorModeData.h"

#include "miratholm/layout/settings/ModeFields.h"

BOOL CSectorModeData::TakeOldGroupID() {
  // The older pages named the first group's four kinds by one id each, in any case; no other old
  // id names a group of today's catalogue, so whatever the key held goes.
  static const char* const kOld[][2] = {
      {"G10010020", "1,1"}, {"G10010025", "1,2"}, {"G10010030", "1,3"}, {"G10010040", "1,4"}};
  BOOL taken = FALSE;
  for (const auto& old : kOld) {
    if (m_strGroupID.CompareNoCase(old[0]) != 0) continue;
    m_strGroupIdx = "1";
    m_strGroupSubIdx = old[1];
    taken = TRUE;
    break;
  }
  m_strGroupID.Empty();
  return taken;
}

IMPLEMENT_DYNCREATE(CSectorModeData, CModeData)

// Every key is optional: a missing or unreadable value, or a field list of fewer than eight
// values, takes its default. The keys stand in the file's order.
const ModeFieldTable& CSectorModeData::Fields() {
  using D = CSectorModeData;
  static const ModeFieldTable fields = {
      ModeFontField().With(ModeField::kInitOnly),
      ModeTitleField(&D::m_nShowTitle),
      ModeText("GroupID", &D::m_strGroupID),
      ModeText("GroupIdx", &D::m_strGroupIdx),
      ModeText("GroupSubIdx", &D::m_strGroupSubIdx),
      ModeInt("ShowTable", &D::m_nShowTable, 1),
      ModeInt("ShowChart", &D::m_nShowChart, 1),
      ModeInt("ShowTab", &D::m_nShowTab, 1),
      ModeInt("Layout", &D::m_nLayout, 2),
      ModeInt("Type", &D::m_nType, 1),
      ModeInt("Dynamic", &D::m_nDynamic, 0),
      ModeInt("CSTabType", &D::m_nCSTabType, 1),
      ModeInt("FITabType", &D::m_nFITabType, 0),
      ModeInt("SortType", &D::m_nSortType, 0),
      ModeInt("SortColumn", &D::m_nSortColumn, -1),
      // A new pane does not page by itself; an element that does not say pages.
      ModeInt("CycleMode", &D::m_nCycleMode, 1).With(ModeField::kNoReset),
      ModeInt("CycleSec", &D::m_nCycleSec, 5),
      ModeIntList("ShowField", [](CModeData& d) { return static_cast<D&>(d).m_nShowField; }, kFields, 1),
      ModeInt("ShowHeader", &D::m_nShowHeader, 1),
      ModeInt("ShowUpDownSymbol", &D::m_nShowUpDownSymbol, 1),
      ModeInt("ShowIdxInfo", &D::m_nShowIdxInfo, 0),
      ModeInt("ShowScatter", &D::m_nShowScatter, 0),
      ModeInt("ShowSuttle", &D::m_nShowSuttle, 1),
      ModeInt("ShowScrollbar", &D::m_nShowScrollbar, 1),
      ModeInt("ChartRotate", &D::m_nChartRotate, 0),
      ModeInt("NationalIndex", &D::m_nNationalIndex, 0),
      ModeInt("ChartCycleTime", &D::m_nChartCycleTime, 5),
      ModeTexts("ActiveSymbolID", &D::m_activeSymbolID),
      ModeUInts("SortFieldId", &D::m_sortFieldId),
      ModeUInts("ScreenStart", &D::m_screenStart),
      ModeUInts("SortState", &D::m_sortState),
      ModeText("SeparateRate", &D::m_strSeparateRate),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
  };
  return fields;
}

CSectorModeData::CSectorModeData() : CModeData(9) {
  ResetModeFields(*this, Fields());
  m_nCycleMode = 0;
}

IMPLEMENT_DYNCREATE(CSectorModeData_Unused, CSectorModeData)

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
