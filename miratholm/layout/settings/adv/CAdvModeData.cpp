#include "miratholm/layout/settings/adv/CAdvModeData.h"

#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CAdvModeData, CModeData)

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& CAdvModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField(),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeSyncTradeBar(),
      ModeTitleField(&CAdvModeData::m_nShowTitle),
      ModeInt("Overlap", &CAdvModeData::m_nOverlap, 0),
      ModeInt("AdvID", &CAdvModeData::m_nAdvID, 0),
      ModeInt("Type", &CAdvModeData::m_nType, 2),
      ModeInt("LineWidth", &CAdvModeData::m_nLineWidth, 2),
  };
  return fields;
}

CAdvModeData& CAdvModeData::operator=(const CAdvModeData& o) {
  CopyModeFields(*this, o, Fields());
  return *this;
}

void CAdvModeData::Validate() {
  CModeData::Validate();
  if (m_nAdvID < 1 || m_nAdvID > 12) {
    m_nAdvID = 1;
    m_nType = 1;
  }
}

void CAdvModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CAdvModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

// The system's fonts only: a pane set up from the user's default keeps its chart, type,
// overlap and line width.
void CAdvModeData::ResetToDefaults() { CModeData::ResetToDefaults(); }

BOOL CAdvModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CAdvModeData::Load(IAttrSet* set, int) { return LoadModeFields(set, *this, Fields()); }
