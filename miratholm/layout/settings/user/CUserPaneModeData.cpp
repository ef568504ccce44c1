#include "miratholm/layout/settings/user/CUserPaneModeData.h"

#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CUserPaneModeData, CModeData)

// Reset (the base's) keeps them; a missing or unreadable key takes the default on load.
const ModeFieldTable& CUserPaneModeData::Fields() {
  using D = CUserPaneModeData;
  static const ModeFieldTable fields = {
      ModeText("LinkAddr", &D::m_linkAddr, "about:blank").With(ModeField::kNoReset),
      ModeInt("ShowScroll", &D::m_showScroll, 1).With(ModeField::kNoReset),
      ModeText("WFilterParam", &D::m_wFilterParam).With(ModeField::kNoReset),
      ModeInt("ActiveItem", &D::m_activeItem, 25220).With(ModeField::kNoReset),
      ModeInt("Collapse", &D::m_collapse, 0).With(ModeField::kNoReset),
      ModeRect("PreClient", &D::m_preClient).With(ModeField::kNoReset),
  };
  return fields;
}

CUserPaneModeData::CUserPaneModeData() : CModeData(13) {}

CUserPaneModeData::CUserPaneModeData(const CUserPaneModeData& other) : CModeData(other) { CopyValues(other); }

void CUserPaneModeData::CopyValues(const CUserPaneModeData& other) {
  if (&other == this) return;
  CopyModeFields(*this, other, Fields());
  m_pageParam = other.m_pageParam;
}

void CUserPaneModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CUserPaneModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
}

void CUserPaneModeData::SetParamString(const CString& param, BOOL) {
  if (param.IsEmpty()) return;
  const int semi = param.Find(';');
  m_pageParam = semi < 0 ? param : param.Left(semi);
}

BOOL CUserPaneModeData::Save(IAttrSet* set, int) {
  try {
    return SaveModeFields(set, *this, Fields());
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CUserPaneModeData::Load(IAttrSet* set, int) {
  try {
    return LoadModeFields(set, *this, Fields());
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}
