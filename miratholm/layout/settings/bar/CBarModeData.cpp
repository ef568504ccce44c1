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

// The title flag and both item lists are required: a file without them does not load. The font
// block is written for an initialised object only.
const ModeFieldTable& CBarModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeTitleField(&CBarModeData::m_nShowTitle).With(ModeField::kRequired),
      ModeFontField().With(ModeField::kInitOnly),
      ModeUInts("BarID", &CBarModeData::m_arBarID, OnlyTseItem).With(ModeField::kRequired),
      ModeUInts("Select", &CBarModeData::m_arSelect, OnlyTseItem).With(ModeField::kRequired),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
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
