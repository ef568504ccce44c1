/*
 * Turns the group sections of a trade layout into records that no longer depend on the layout.
 * Reload finds the section by id, lets CTradeGroup::Read copy its settings and view XML, and
 * stores the record for Find. The property readers accept both ways of writing a value and put the
 * exchange's modes back afterwards, so callers can pass a layout in either mode.
 */
#include "miratholm/docview/CTradeGroup.h"

#include <cstdlib>

#include "miratholm/common/store/TradeScreenKeys.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

// Indexed by TradeViewLocation, so the order must match that enum.
const char* const kLocationNames[kLocCount] = {"OrderView", "QueryView", "PreOrderView", "MatchView", "OrderBucket"};

// "x,y" (a point property); the default when it does not read as two numbers.
POINT ParsePoint(const CString& text, POINT def) {
  // "501,2" gives x 501 and y 2. "501" has no comma and "501,2x" has text left over, so both give
  // the default.
  const char* s = text;
  char* end = nullptr;
  const long x = std::strtol(s, &end, 10);
  if (end == s || *end != ',') return def;
  const char* t = end + 1;
  const long y = std::strtol(t, &end, 10);
  if (end == t || *end != '\0') return def;
  return POINT{(LONG)x, (LONG)y};
}

}  // namespace

BOOL ReadTradeLayoutProp(CXTPPropExchange* pPX, LPCSTR pszName, CString& rValue) {
  if (pPX == nullptr) return FALSE;
  const BOOL bCompact = pPX->IsCompactMode();
  const BOOL bLoading = pPX->IsLoading();
  // In storing mode ExchangeText would write the property instead of reading it.
  pPX->SetLoading(TRUE);
  BOOL ok = pPX->ExchangeText(pszName, rValue, nullptr);
  if (!ok) {
    // Compact mode means attributes, the other mode child elements; the second try covers
    // whichever form the first did not.
    pPX->SetCompactMode(!bCompact);
    ok = pPX->ExchangeText(pszName, rValue, nullptr);
    pPX->SetCompactMode(bCompact);
  }
  pPX->SetLoading(bLoading);
  return ok;
}

int ReadTradeLayoutInt(CXTPPropExchange* pPX, LPCSTR pszName, int nDefault) {
  CString text;
  if (!ReadTradeLayoutProp(pPX, pszName, text) || text.IsEmpty()) return nDefault;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // The whole text must be a number: "12a" gives the default, not 12.
  return end != nullptr && *end == '\0' ? (int)v : nDefault;
}

CXTPPropExchange* FindTradeGroupSection(CXTPPropExchange* pLayout, int nId) {
  if (pLayout == nullptr) return nullptr;
  const BOOL bLoading = pLayout->IsLoading();
  pLayout->SetLoading(TRUE);
  std::unique_ptr<CXTPPropExchangeEnumerator> groups(pLayout->GetEnumerator(TradeScreenKey::GroupDoc));
  pLayout->SetLoading(bLoading);
  CXTPPropExchange* found = nullptr;
  POSITION pos = groups ? groups->GetPosition() : nullptr;
  while (pos != nullptr && found == nullptr) {
    CXTPPropExchange* group = groups->GetNext(pos);
    // Sections from the enumerator are owned here; the match goes to the caller and the others are
    // deleted. A group without an ID reads as -1.
    if (group != nullptr && ReadTradeLayoutInt(group, TradeScreenKey::ID, -1) == nId)
      found = group;
    else
      delete group;
  }
  if (found != nullptr) found->SetLoading(bLoading);
  return found;
}

BOOL CTradeGroup::Read(CXTPPropExchange* pGroup) {
  if (pGroup == nullptr) return FALSE;
  m_nID = ReadTradeLayoutInt(pGroup, TradeScreenKey::ID, 0);
  m_bHtmlMode = ReadTradeLayoutInt(pGroup, "HtmlMode", 0) != 0;
  m_nViewCount = ReadTradeLayoutInt(pGroup, "ViewCount", 0);
  if (m_nViewCount < 0) m_nViewCount = 0;
  m_bPreCreate = ReadTradeLayoutInt(pGroup, "PreCreate", 0) != 0;
  m_nInitView = ReadTradeLayoutInt(pGroup, "InitView", -1);
  for (int i = 0; i < kLocCount; ++i) {
    CString text;
    m_locations[i] = ReadTradeLayoutProp(pGroup, kLocationNames[i], text) ? ParsePoint(text, POINT{-1, -1}) : POINT{-1, -1};
  }
  m_viewXml.clear();
  m_captions.clear();
  const BOOL bLoading = pGroup->IsLoading();
  pGroup->SetLoading(TRUE);
  // Both lists get one entry per index, even for an absent section, so that index i means the same
  // view in each.
  for (int i = 0; i < m_nViewCount; ++i) {
    CString name;
    name.Format("%s%d", "View-", i);
    std::unique_ptr<CXTPPropExchange> view(pGroup->GetSection(name));
    // The cast gives null for an absent section as well as for one not backed by XML; both store
    // an empty string.
    auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(view.get());
    m_viewXml.push_back(node != nullptr ? node->GetXML(FALSE) : CString());
    CString caption;
    if (view == nullptr || !ReadTradeLayoutProp(view.get(), TradeScreenKey::Description, caption)) caption = "Unkown";
    m_captions.push_back(caption);
  }
  pGroup->SetLoading(bLoading);
  return TRUE;
}

POINT CTradeGroup::GetLocation(int nWhich) const {
  return nWhich >= 0 && nWhich < kLocCount ? m_locations[nWhich] : POINT{-1, -1};
}

CString CTradeGroup::GetViewXML(int i) const { return i >= 0 && i < (int)m_viewXml.size() ? m_viewXml[(size_t)i] : CString(); }

CString CTradeGroup::GetViewCaption(int i) const {
  return i >= 0 && i < (int)m_captions.size() ? m_captions[(size_t)i] : CString();
}

CTradeGroup* CTradeGroupRegistry::Find(int nId) const {
  auto it = m_groups.find(nId);
  return it != m_groups.end() ? it->second.get() : nullptr;
}

BOOL CTradeGroupRegistry::Reload(CXTPPropExchange* pLayout, int nId) {
  if (pLayout == nullptr) return FALSE;
  // Destroys the old record, so pointers obtained from Find for this id must not be used after a
  // Reload.
  m_groups.erase(nId);
  std::unique_ptr<CXTPPropExchange> section(FindTradeGroupSection(pLayout, nId));
  if (section == nullptr) return TRUE;
  auto group = std::make_unique<CTradeGroup>();
  group->Read(section.get());
  m_groups[nId] = std::move(group);
  return TRUE;
}

CTradeGroupRegistry* GetTradeGroupRegistry() {
  static CTradeGroupRegistry registry;
  return &registry;
}
