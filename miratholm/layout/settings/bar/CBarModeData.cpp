#include "miratholm/layout/settings/bar/CBarModeData.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CBarModeData, CModeData)

namespace {
// A new bar offers and shows one item: the market's advance/decline split.
void OnlyTseItem(CUIntArray& ids) {
  ids.RemoveAll();
  ids.Add(3);
}
}  // namespace

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& CBarModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField(),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeTitleField(&CBarModeData::m_nShowTitle),
      ModeUInts("BarID", &CBarModeData::m_arBarID, OnlyTseItem),
      ModeUInts("Select", &CBarModeData::m_arSelect, OnlyTseItem),
  };
  return fields;
}

CBarModeData::CBarModeData() : CModeData(2) { ResetModeFields(*this, Fields()); }

CBarModeData& CBarModeData::operator=(const CBarModeData& o) {
  CopyModeFields(*this, o, Fields());
  return *this;
}

void CBarModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CBarModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CBarModeData::ResetToDefaults() {
  ResetModeFields(*this, Fields());
  CModeData::ResetToDefaults();
}

void CBarModeData::SetBarIDs(const CUIntArray& ids) { CopyModeList(m_arBarID, ids); }
void CBarModeData::SetSelectIDs(const CUIntArray& ids) { CopyModeList(m_arSelect, ids); }

BOOL CBarModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CBarModeData::Load(IAttrSet* set, int) { return LoadModeFields(set, *this, Fields()); }
