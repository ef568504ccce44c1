#include "miratholm/layout/settings/adv/CAdvModeData.h"

#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CAdvModeData, CModeData)

// The title flag, the statistic and the type are required: an element without one (or with an
// unreadable one) is refused, what was read before it kept. The fonts are written only for
// initialised settings; the trade bar's flag is not this pane's.
const ModeFieldTable& CAdvModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeTitleField(&CAdvModeData::m_nShowTitle).With(ModeField::kRequired),
      ModeFontField().With(ModeField::kInitOnly),
      ModeInt("AdvID", &CAdvModeData::m_nAdvID, 0).With(ModeField::kRequired),
      ModeInt("Type", &CAdvModeData::m_nType, 2).With(ModeField::kRequired),
      ModeInt("Overlap", &CAdvModeData::m_nOverlap, 0),
      ModeInt("LineWidth", &CAdvModeData::m_nLineWidth, 2),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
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

// The fonts only: the statistic, its drawing and the title stay as the user chose them.
void CAdvModeData::ResetToDefaults() { CModeData::ResetToDefaults(); }

BOOL CAdvModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CAdvModeData::Load(IAttrSet* set, int) { return LoadModeFields(set, *this, Fields()); }
