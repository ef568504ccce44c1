#include "miratholm/layout/settings/vur/VURModeData.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(VURModeData, CModeData)

namespace {
void Codes(CStringArray& to, std::initializer_list<int> codes) {
  to.RemoveAll();
  for (int c : codes) {
    CString s;
    s.Format("%d", c);
    to.Add(s);
  }
}
void DefaultFields(CStringArray& v) { Codes(v, {2, 3, 4, 5, 6, 7, 8, 9, 11}); }
void DefaultAlertFields(CStringArray& v) { Codes(v, {2, 3, 4, 6, -1, -8, -3}); }
}  // namespace

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& VURModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField(),
      ModeUseUserFont(),
      ModeTitleField(&VURModeData::m_nShowTitle),
      ModeInt("LockSymbol", &VURModeData::m_nLockSymbol, 0),
      ModeInt("Column", &VURModeData::m_nColumn, 1),
      ModeInt("UIType", &VURModeData::m_nUIType, 1),
      ModeInt("Type", &VURModeData::m_nType, 1),
      ModeInt("MarqueeData", &VURModeData::m_nMarqueeData, 3),
      ModeInt("SortField", &VURModeData::m_nSortField, 0),
      ModeInt("NameField", &VURModeData::m_nNameField, 0),
      ModeInt("ShowHeader", &VURModeData::m_nShowHeader, 1),
      ModeInt("ShowUpDownSymbol", &VURModeData::m_nShowUpDownSymbol, 1),
      ModeInt("ShowSymbolIDField", &VURModeData::m_nShowSymbolIDField, 1),
      ModeInt("ShowSymbolnNameField", &VURModeData::m_nShowSymbolnNameField, 1),
      ModeInt("FilterProd", &VURModeData::m_nFilterProd, 0),
      ModeList("ListID", &VURModeData::m_listID),
      ModeTexts("SelectField", &VURModeData::m_arSelectField, DefaultFields),
      ModeTexts("CheckField", &VURModeData::m_arCheckField, DefaultFields),
      ModeTexts("AlertSelectField", &VURModeData::m_arAlertSelectField, DefaultAlertFields),
      ModeTexts("AlertCheckField", &VURModeData::m_arAlertCheckField, DefaultAlertFields),
  };
  return fields;
}

VURModeData::VURModeData() : CModeData(5) { ResetModeFields(*this, Fields()); }

void VURModeData::CopyFrom(const VURModeData& o) { CopyModeFields(*this, o, Fields()); }

void VURModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const VURModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyFrom(*o);
}

void VURModeData::ResetToDefaults() {
  ResetModeFields(*this, Fields());
  CModeData::ResetToDefaults();
}

void VURModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

void VURModeData::SetSelectField(const CStringArray& v) { CopyModeList(m_arSelectField, v); }
void VURModeData::SetCheckField(const CStringArray& v) { CopyModeList(m_arCheckField, v); }
void VURModeData::SetAlertSelectField(const CStringArray& v) { CopyModeList(m_arAlertSelectField, v); }
void VURModeData::SetAlertCheckField(const CStringArray& v) { CopyModeList(m_arAlertCheckField, v); }

BOOL VURModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL VURModeData::Load(IAttrSet* set, int) { return LoadModeFields(set, *this, Fields()); }
