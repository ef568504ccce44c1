#include "miratholm/layout/settings/user/CUserPaneModeData.h"

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "platform/mfc/CRect.h"

IMPLEMENT_DYNCREATE(CUserPaneModeData, CModeData)

CUserPaneModeData::CUserPaneModeData() : CModeData(13) {}

CUserPaneModeData::CUserPaneModeData(const CUserPaneModeData& other) : CModeData(other) { CopyValues(other); }

void CUserPaneModeData::CopyValues(const CUserPaneModeData& other) {
  if (&other == this) return;
  m_linkAddr = other.m_linkAddr;
  m_showScroll = other.m_showScroll;
  m_wFilterParam = other.m_wFilterParam;
  m_activeItem = other.m_activeItem;
  m_collapse = other.m_collapse;
  m_preClient = other.m_preClient;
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
  if (!set) return FALSE;
  try {
    CAttrSetHelper h(set);
    h.SetAttr("LinkAddr", m_linkAddr);
    h.SetAttr("ShowScroll", m_showScroll);
    h.SetAttr("WFilterParam", m_wFilterParam);
    h.SetAttr("ActiveItem", m_activeItem);
    h.SetAttr("Collapse", m_collapse);
    h.SetAttr("PreClient", CRect(m_preClient));
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CUserPaneModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  try {
    CAttrSetHelper h(set);
    h.GetOptionalAttr("LinkAddr", m_linkAddr, "about:blank");
    h.GetOptionalAttr("ShowScroll", m_showScroll, 1);
    h.GetOptionalAttr("WFilterParam", m_wFilterParam, "");
    h.GetOptionalAttr("ActiveItem", m_activeItem, 25220);
    h.GetOptionalAttr("Collapse", m_collapse, 0);
    CRect rect;
    h.GetOptionalAttr("PreClient", rect, CRect(0, 0, 0, 0));
    m_preClient = rect;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}
