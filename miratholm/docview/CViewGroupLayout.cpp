/*
 * Reads view groups from the GroupDoc sections of a property exchange and keeps them by ID. XML
 * text is parsed into an exchange node and then takes the same path as a ready exchange: the
 * sections with the requested ID are picked, and each fills a new group that the map owns.
 * Pointers handed out by FindGroup die when that ID is loaded again or the map is cleared.
 */
#include "miratholm/docview/CViewGroupLayout.h"

#include <new>

#include "miratholm/common/store/TradeScreenKeys.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

// The cast brings a default of (DWORD)-1 back as -1, which is how InitView reads when it is
// missing.
int ReadDWord(CXTPPropExchange* px, LPCSTR name, DWORD def) {
  DWORD v = def;
  PX_DWord(px, name, v, def);
  return (int)v;
}

}  // namespace

BOOL CViewGroupLayout::Exchange(CXTPPropExchange* pPX) {
  if (!pPX) return FALSE;
  ID = ReadDWord(pPX, TradeScreenKey::ID, 0);
  HtmlMode = ReadDWord(pPX, TradeScreenKey::HtmlMode, 0) == 1;
  ViewCount = ReadDWord(pPX, TradeScreenKey::ViewCount, 0);
  PreCreate = ReadDWord(pPX, "PreCreate", 0) == 1;
  InitView = ReadDWord(pPX, TradeScreenKey::InitView, (DWORD)-1);
  const POINT none = {-1, -1};
  PX_Point(pPX, TradeScreenKey::OrderView, OrderView, none);
  PX_Point(pPX, TradeScreenKey::QueryView, QueryView, none);
  PX_Point(pPX, TradeScreenKey::PreOrderView, PreOrderView, none);
  PX_Point(pPX, TradeScreenKey::MatchView, MatchView, none);
  PX_Point(pPX, TradeScreenKey::OrderBucket, OrderBucket, none);
  m_viewXml.clear();
  m_descriptions.clear();
  // Both lists get one entry per view, section or not, so an index is the view's number: a
  // ViewCount of 3 with only View-0 stored leaves entries 1 and 2 with empty XML and the
  // description "Unkown".
  for (int i = 0; i < ViewCount; ++i) {
    CString name;
    name.Format("%s%d", TradeScreenKey::ViewPrefix, i);
    CXTPPropExchangeSection view(pPX->GetSection(name));
    CString xml, description = "Unkown";
    if (view) {
      if (auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(view.GetPtr())) xml = node->GetXML(TRUE);
      view->SetCompactMode(TRUE);
      PX_String(view.GetPtr(), TradeScreenKey::Description, description, "Unkown");
    }
    m_viewXml.push_back(xml);
    m_descriptions.push_back(description);
  }
  return TRUE;
}

CString CViewGroupLayout::GetViewXml(int nIndex) const {
  return nIndex >= 0 && nIndex < (int)m_viewXml.size() ? m_viewXml[nIndex] : CString();
}

CString CViewGroupLayout::GetViewDescription(int nIndex) const {
  return nIndex >= 0 && nIndex < (int)m_descriptions.size() ? m_descriptions[nIndex] : CString();
}

BOOL CViewGroupLayoutMap::LoadGroup(CXTPPropExchange* pPX, int nId) {
  if (!pPX) return FALSE;
  // Dropped before the search, so a group absent from this source is gone afterwards although the
  // result is TRUE; other IDs stay.
  m_groups.erase(nId);
  pPX->SetLoading(TRUE);
  std::unique_ptr<CXTPPropExchangeEnumerator> groups(pPX->GetEnumerator(TradeScreenKey::GroupDoc));
  if (!groups) return TRUE;
  POSITION pos = groups->GetPosition();
  while (pos) {
    CXTPPropExchangeSection section(groups->GetNext(pos));
    if (!section) continue;
    section->SetCompactMode(TRUE);
    if (ReadDWord(section.GetPtr(), TradeScreenKey::ID, 0) != nId) continue;
    auto group = std::unique_ptr<CViewGroupLayout>(new (std::nothrow) CViewGroupLayout);
    if (!group) return FALSE;
    group->Exchange(section.GetPtr());
    // std::move only casts, so group->ID is still readable here; the assignment then frees an
    // earlier group with the same ID.
    m_groups[group->ID] = std::move(group);
  }
  return TRUE;
}

BOOL CViewGroupLayoutMap::LoadGroupFromXml(const CString& strXml, int nId) {
  if (strXml.IsEmpty()) return FALSE;
  CXTPPropExchangeXMLNode px(TRUE, nullptr, "ZophConfig");
  if (!px.LoadFromString(strXml) || !px.OnBeforeExchange()) return FALSE;
  return LoadGroup(&px, nId);
}

CViewGroupLayout* CViewGroupLayoutMap::FindGroup(int nId) const {
  auto it = m_groups.find(nId);
  return it == m_groups.end() ? nullptr : it->second.get();
}

CViewGroupLayoutMap* GetViewGroupLayoutMap() {
  static CViewGroupLayoutMap map;
  return &map;
}
