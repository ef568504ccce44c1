/*
 * Reads the menu configuration document and answers questions about menus, page titles, link maps,
 * tick modes and the home page. Load and Reload run the same builders in a fixed order, top menus
 * first, because that step empties the title lists which the later steps fill. Their results stay
 * in the object, while typed URLs, symbol menus and most link maps are looked up in a document
 * loaded anew for each request. Many lookups prefer a branch named by the user's menu key and fall
 * back to the common one.
 */
#include "miratholm/docview/CUserMenuConfig.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "platform/win32/resstrings.h"

namespace {

// Names of commands and their command ids. The names are compared exactly, so the mixed spellings
// "sz_MAP_" and "sz_Map_" matter.
const struct {
  const char* key;
  UINT id;
} kCommandKeys[] = {
    {"sz_MAP_Favorite_Main", 6432}, {"sz_Map_SymbolMgr", 6410},     {"sz_Map_TitleMgr", 6411},
    {"sz_Map_SymbolColor", 6419},   {"sz_Map_FieldColor", 6420},    {"sz_Map_AlertSet", 6412},
    {"sz_Map_AlertHist", 6413},     {"sz_Map_Notice", 6414},        {"sz_Map_NetWork", 6415},
    {"sz_Map_SysUser", 6416},       {"sz_Map_SysColor1", 6401},     {"sz_Map_SysColor2", 6402},
    {"sz_Map_SysColor3", 6403},     {"sz_Map_SysColor4", 6404},     {"sz_Map_SysColor5", 6405},
    {"sz_Map_SysColor6", 6406},     {"sz_MAP_Report_Main", 6470},   {"sz_MAP_Plugin", 9450},
    {"sz_MAP_TradeSetting", 6423},  {"sz_Map_ActiveReport", 1911},  {"sz_Map_GroupOrder", 11070},
    {"sz_Map_SetMainAcct", 1937},   {"sz_Map_CASITE", 6073},        {"sz_Map_APPContent", 6435},
    {"sz_Map_QuickTrade", 6264},    {"sz_Map_NewsEmbed", 26078},    {"sz_Map_WorkspaceTrade", 6469},
    {"sz_Map_FloatOrder", 6265},    {"sz_Map_UpDownColor", 6444},
};

// In the user patterns "UserAuth" is not a real element name: ChooseQuery replaces it with the
// user's menu key. The "%d" places are filled afterwards, so a pattern must keep them through that
// step.
const char kUserTopMenu[] = "//UserAuth/TopMenu/Menu[@ID='%d']";
const char kCommonTopMenu[] = "/Configuration/TopMenu/Menu[@ID='%d']";
const char kUserSymbolMenuSub[] = "//UserAuth/SymbolMenu/Menu[@SymbolType='%d' and @SubType='%d']";
const char kCommonSymbolMenuSub[] = "/Configuration/SymbolMenu/Menu[@SymbolType='%d' and @SubType='%d']";
const char kUserSymbolMenu[] = "//UserAuth/SymbolMenu/Menu[@SymbolType='%d']";
const char kCommonSymbolMenu[] = "/Configuration/SymbolMenu/Menu[@SymbolType='%d']";

// The size of the buffer user information item 11 is read into.
constexpr int kUserInfo11Size = 784;

// An empty text is refused, and so is a sign: "-1" is not all digits.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Gives nothing for a null node and for text or comment nodes, so callers can pass the result of a
// failed search straight in. An attribute that is present but empty comes back as an empty string,
// which the menu parser needs to tell a separator from a faulty entry.
std::optional<std::string> Attr(const MSXML2::IXMLDOMNode& node, const char* name) {
  if (!node || node.GetnodeType() != MSXML2::NODE_ELEMENT) return std::nullopt;
  return MSXML2::IXMLDOMElement(node).getAttribute(name);
}

CString Text(const std::string& s) { return CString(s.c_str(), (int)s.size()); }

// Leaves out untouched when the key is not found, so callers can chain several lookups on the same
// variable.
BOOL Lookup(const std::vector<std::pair<CString, CString>>& map, const CString& key, CString& out) {
  for (const auto& [k, v] : map)
    if (k == key) {
      out = v;
      return TRUE;
    }
  return FALSE;
}

// Replaces the value of a known key, so keys stay unique and the title stored last wins.
void Store(std::vector<std::pair<CString, CString>>& map, const CString& key, const CString& value) {
  for (auto& [k, v] : map)
    if (k == key) {
      v = value;
      return;
    }
  map.emplace_back(key, value);
}

CString Formatted(const char* fmt, int a) {
  CString s;
  s.Format(fmt, a);
  return s;
}

CString Formatted(const char* fmt, int a, int b) {
  CString s;
  s.Format(fmt, a, b);
  return s;
}

}  // namespace

// ---- Menu entries -----------------------------------------------------------------------------

BOOL CMenuItemRecord::GetAttr(LPCSTR szKey, CString& out) const {
  for (const auto& [k, v] : m_attrs)
    if (k == szKey) {
      out = v;
      return TRUE;
    }
  return FALSE;
}

// Reports that the attribute exists, not that it is a number: "12" gives 12, while "x" gives 0 and
// still TRUE.
BOOL CMenuItemRecord::GetIntAttr(LPCSTR szKey, int* pOut) const {
  CString text;
  if (!pOut || !GetAttr(szKey, text)) return FALSE;
  *pOut = (int)strtol(text, nullptr, 10);
  return TRUE;
}

// Overwrites an existing key in place, so the attributes keep the order in which they were first
// set.
void CMenuItemRecord::SetAttr(LPCSTR szKey, const CString& value) {
  for (auto& [k, v] : m_attrs)
    if (k == szKey) {
      v = value;
      return;
    }
  m_attrs.emplace_back(CString(szKey), value);
}

// ---- The configuration ------------------------------------------------------------------------

CUserMenuConfig& GetUserMenuConfig() {
  static CUserMenuConfig config;
  return config;
}

CString GetFullMenuKey() { return GetDocHost()->GetFullMenuKey(); }

CUserMenuConfig::CUserMenuConfig() = default;
CUserMenuConfig::~CUserMenuConfig() = default;

// Needs both the host's success and a loaded document, since the callers use the root without a
// further check.
BOOL CUserMenuConfig::LoadDocument(CXmlDoc& doc) { return GetDocHost()->LoadMenuConfigDoc(doc) && doc.IsLoaded(); }

// Searches the fixed table and not m_commandKeys, so unlike LookUpCommandKey it also answers
// before Load and after Clear.
UINT FindCommandKeyId(const CString& strKey) {
  if (strKey.IsEmpty()) return 0;
  for (const auto& k : kCommandKeys)
    if (strKey == k.key) return k.id;
  return 0;
}

void CUserMenuConfig::BuildCommandKeys() {
  m_commandKeys.clear();
  for (const auto& k : kCommandKeys) m_commandKeys.emplace_back(CString(k.key), k.id);
}

BOOL CUserMenuConfig::Load() {
  CXmlDoc doc;
  // Nothing has been changed yet at this point, so a document that cannot be read leaves the
  // earlier configuration in force.
  if (!LoadDocument(doc)) return FALSE;
  // Must come before RecordModuleTitles and LoadHomeDoc, which enter the new default pages.
  if (GetPageNoMap()) GetPageNoMap()->ClearDefaults();
  BuildCommandKeys();
  BuildTopMenus(doc);
  BuildUrlListTitles(doc);
  RecordModuleTitles(doc);
  LoadTickModes(doc);
  LoadHomeDoc(doc);
  m_symbolPages.Load(doc.GetRoot());
  return TRUE;
}

// Builds menus, titles, tick modes and the home page again. Unlike Load it leaves the command keys
// and the symbol pages alone and does not clear the default page numbers first, though the steps
// it runs may set them again.
BOOL CUserMenuConfig::Reload() {
  CXmlDoc doc;
  if (!LoadDocument(doc)) return FALSE;
  BuildTopMenus(doc);
  BuildUrlListTitles(doc);
  RecordModuleTitles(doc);
  LoadTickModes(doc);
  LoadHomeDoc(doc);
  return TRUE;
}

// Drops the command keys and the URL replacements; the menus, titles and tick modes stay until the
// next build.
void CUserMenuConfig::Clear() {
  m_commandKeys.clear();
  m_replacements.clear();
}

// Leaves nId as it was when the key is empty or unknown.
BOOL CUserMenuConfig::LookUpCommandKey(const CString& strKey, UINT& nId) const {
  if (strKey.IsEmpty()) return FALSE;
  for (const auto& [k, id] : m_commandKeys)
    if (k == strKey) {
      nId = id;
      return TRUE;
    }
  return FALSE;
}

// Returns a pattern, not a node. With the key "ABC" the user pattern becomes
// "//ABC/TopMenu/Menu[@ID='%d']", and it is chosen if the probe, with its numbers already filled
// in, finds a node. The choice holds for the whole series: a user whose branch passes the probe
// gets nothing from the common branch through the returned pattern.
CString CUserMenuConfig::ChooseQuery(const MSXML2::IXMLDOMElement& root, const CString& strUserQuery,
                                     const CString& strCommonQuery, const CString& strProbe) const {
  const CString key = GetFullMenuKey();
  if (!key.IsEmpty()) {
    CString user = strUserQuery;
    user.Replace("UserAuth", key);
    CString probe = strProbe;
    probe.Replace("UserAuth", key);
    if (root.selectSingleNode(probe)) return user;
  }
  return strCommonQuery;
}

// The pairs are applied in order, each to the result of the one before: with "a" to "b" and then
// "b" to "c", the text "a" ends as "c".
CString CUserMenuConfig::ApplyReplacements(const CString& strUrl) const {
  CString url = strUrl;
  for (const auto& [from, to] : m_replacements)
    if (!from.IsEmpty() && url.Find(from) >= 0) url.Replace(from, to);
  return url;
}

// Turns the element's children into menu entries below parent and calls itself for each popup.
// Children that are not elements, have another name or lack a needed attribute are passed over, so
// one bad entry does not cost the rest of the menu.
void CUserMenuConfig::ParseChildren(const MSXML2::IXMLDOMNode& element, CMenuItemRecord& parent, int depth) const {
  for (MSXML2::IXMLDOMNode child = element.GetfirstChild(); child; child = child.GetnextSibling()) {
    if (child.GetnodeType() != MSXML2::NODE_ELEMENT) continue;
    const std::string name = child.GetnodeName();
    const auto text = Attr(child, "Text");
    if (name == "PopupMenu") {
      // The depth limit bounds the recursion; a popup beyond it is left out with everything in it.
      if (!text || depth >= kMaxMenuDepth) continue;
      auto popup = std::make_unique<CMenuItemRecord>();
      popup->SetAttr("Text", Text(*text));
      ParseChildren(child, *popup, depth + 1);
      parent.AddChild(std::move(popup));
    } else if (name == "MenuItem" && text) {
      auto item = std::make_unique<CMenuItemRecord>();
      if (text->empty()) {  // a separator
        // The three attributes are set although empty, so GetAttr finds them on a separator as it
        // does on a link.
        item->SetAttr("Text", CString());
        item->SetAttr("Url", CString());
        item->SetAttr("Desc", CString());
        parent.AddChild(std::move(item));
        continue;
      }
      const auto url = Attr(child, "Url");
      if (!url) continue;
      // The replacement comes before the scheme check, so what counts is the final URL, and a pair
      // may supply a scheme that the configured text lacks.
      const CString replaced = ApplyReplacements(Text(*url));
      if (!HasUrlScheme(replaced)) continue;
      item->SetAttr("Text", Text(*text));
      item->SetAttr("Url", replaced);
      const auto desc = Attr(child, "Desc");
      item->SetAttr("Desc", desc ? Text(*desc) : CString());
      // Other text is not stored, because GetIntAttr would read it as 0 instead of reporting it
      // missing.
      if (const auto code = Attr(child, "Code"); code && AllDigits(*code)) item->SetAttr("Code", Text(*code));
      if (const auto tag = Attr(child, "KelvoUSTag"); tag && !tag->empty()) item->SetAttr("KelvoUSTag", Text(*tag));
      if (const auto type = Attr(child, "ExtType"); type && AllDigits(*type)) {
        item->SetAttr("ExtType", Text(*type));
        // A parameter is taken over only together with a valid type, and is then always set, empty
        // if absent.
        const auto param = Attr(child, "ExtParam");
        item->SetAttr("ExtParam", param ? Text(*param) : CString());
      }
      parent.AddChild(std::move(item));
    }
  }
}

void CUserMenuConfig::BuildTopMenus(CXmlDoc& doc) {
  m_topMenus.clear();
  m_titles.clear();
  m_urlTitles.clear();
  const MSXML2::IXMLDOMElement root = doc.GetRoot();
  // Menu 0 is the probe: a user branch without it counts as absent, and the common menus are used.
  const CString query = ChooseQuery(root, kUserTopMenu, kCommonTopMenu, Formatted(kUserTopMenu, 0));
  for (int id = 0;; ++id) {
    const MSXML2::IXMLDOMNode node = root.selectSingleNode(Formatted(query, id));
    // The numbering must run from 0 without a gap: with menus 0, 1 and 3, the search stops at 2
    // and menu 3 is not shown.
    if (!node) break;
    auto menu = std::make_unique<CTopMenu>();
    menu->m_nID = id;
    if (const auto name = Attr(node, "name")) menu->m_strName = Text(*name);
    ParseChildren(node, *menu);
    m_topMenus.push_back(std::move(menu));
  }
  // User information item 11: further top menus of the user, a short document of its own. A
  // text that fills the whole buffer was cut short and is not read.
  char info[kUserInfo11Size] = "";
  // With 784 bytes, a text of 783 characters already counts as full, as the last byte is the
  // terminator. Leaving here keeps the menus built above.
  if (!GetDocHost()->GetUserInfo(11, info, (int)sizeof info) || strnlen(info, sizeof info) >= sizeof info - 1 || !info[0]) return;
  CXmlDoc extra;
  if (!extra.LoadStringA(info) || !extra.GetRoot()) return;
  m_replacements.clear();
  // The pairs come from the main configuration, not from the user's short document.
  if (const MSXML2::IXMLDOMNode replace = root.selectSingleNode("//ReplaceMenu")) {
    for (MSXML2::IXMLDOMNode c = replace.GetfirstChild(); c; c = c.GetnextSibling()) {
      const auto text = Attr(c, "Text"), url = Attr(c, "Url");
      if (text && url) m_replacements.emplace_back(Text(*text), Text(*url));
    }
  }
  const int nextId = (int)m_topMenus.size();
  // Here gaps are allowed: each number from 0 to 8 is tried, and a missing one is passed over.
  for (int n = 0; n <= 8; ++n) {
    const MSXML2::IXMLDOMNode node = extra.GetRoot().selectSingleNode(Formatted(query, n));
    if (!node) continue;
    auto menu = std::make_unique<CTopMenu>();
    menu->m_nID = nextId;
    if (const auto name = Attr(node, "name")) menu->m_strName = Text(*name);
    ParseChildren(node, *menu);
    m_topMenus.push_back(std::move(menu));
  }
}

void CUserMenuConfig::BuildUrlListTitles(CXmlDoc& doc) {
  m_urlTitles.clear();
  const MSXML2::IXMLDOMNode urls = doc.GetRoot().selectSingleNode("Urls");
  if (!urls) return;
  for (MSXML2::IXMLDOMNode item = urls.GetfirstChild(); item; item = item.GetnextSibling()) {
    if (item.GetnodeName() != "Item") continue;
    const auto url = Attr(item, "Url"), desc = Attr(item, "Desc");
    if (!url || !desc) continue;
    CUrlInfo info;
    if (info.Parse(url->c_str()) && !info.GetAddress().IsEmpty()) Store(m_urlTitles, info.GetAddress(), Text(*desc));
  }
}

// Besides finding the URL, it records the item's description as the title of the address, so a
// mere lookup can change m_titles. strUrl stays as it was when no item of that type has a URL.
BOOL CUserMenuConfig::GetUrlByType(int nType, CString& strUrl) {
  CXmlDoc doc;
  if (!LoadDocument(doc)) return FALSE;
  const MSXML2::IXMLDOMNode item = doc.GetRoot().selectSingleNode(Formatted("//Urls/Item[@Type='%d']", nType));
  const auto url = Attr(item, "Url");
  if (!url) return FALSE;
  strUrl = Text(*url);
  if (const auto desc = Attr(item, "Desc"); desc && !desc->empty()) {
    CUrlInfo info;
    if (info.Parse(strUrl) && !info.GetAddress().IsEmpty()) SetUrlTitle(info.GetAddress(), Text(*desc));
  }
  return TRUE;
}

// Unlike GetUrlByType it empties strUrl first, so after a failure the caller holds an empty text.
BOOL CUserMenuConfig::GetModuleDesktopUrl(int nIndex, CString& strUrl) {
  strUrl.Empty();
  if (nIndex < 0 || nIndex > 2) return FALSE;
  CXmlDoc doc;
  if (!LoadDocument(doc)) return FALSE;
  const MSXML2::IXMLDOMNode item = doc.GetRoot().selectSingleNode(Formatted("//DesktopUrls/Item[@Index='%d']", nIndex));
  const auto url = Attr(item, "Url");
  if (url) strUrl = Text(*url);
  return !strUrl.IsEmpty();
}

BOOL CUserMenuConfig::GetFunctionGroup(int nId, std::vector<std::pair<CString, CString>>& entries) {
  entries.clear();
  CXmlDoc doc;
  if (!LoadDocument(doc)) return FALSE;
  const MSXML2::IXMLDOMNode map = doc.GetRoot().selectSingleNode(Formatted("//Map[@ID='%d']", nId));
  if (!map) return FALSE;
  for (MSXML2::IXMLDOMNode node = map.GetfirstChild(); node; node = node.GetnextSibling()) {
    if (node.GetnodeName() != "Node") continue;
    const auto url = Attr(node, "Url"), desc = Attr(node, "Desc");
    // A node lacking an attribute still gives an entry with an empty text, so the entries keep
    // their positions. A map without nodes gives an empty list and TRUE.
    entries.emplace_back(url ? Text(*url) : CString(), desc ? Text(*desc) : CString());
  }
  return TRUE;
}

namespace {

// 7000 lies outside the range 0 to 5999 that GetModuleMap accepts, so it is let in there by its
// own test.
constexpr int kCombinedMap = 7000;
constexpr int kMarketMap = 1000;
constexpr int kNewsProviderMap = 5000;
constexpr UINT kIdsNewsMap = 36012, kIdsAllNews = 43692;

CString ResText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Map 5000: the all-news link, then with two providers or more one link per provider.
void BuildNewsProviderMap(const CString& pattern, CUserMenuConfig::ModuleMap& map) {
  // Name and columns are set before the pattern is checked, so without a pattern the map is empty
  // but still has its heading.
  map.name = ResText(kIdsNewsMap);
  map.columns = 2;
  if (pattern.IsEmpty()) return;
  CNewsSourceRecords sources;
  sources.Refresh();
  map.items.push_back({ResText(kIdsAllNews), CUserMenuConfig::FillUrlPattern(pattern, ""), 0});
  if (sources.GetProviderCount() == 1) return;
  for (int i = 0; i < sources.GetProviderCount(); ++i) {
    NewsProviderRecord record{};
    if (!sources.GetProvider(i, &record)) continue;
    map.items.push_back({record.name, CUserMenuConfig::FillUrlPattern(pattern, record.id), 0});
  }
}

// The node that holds the user's maps: the sales menu of the user's version (else the default
// version) for the sales-menu numbers, else the user's branch of the authorised modules (else
// the common ones).
MSXML2::IXMLDOMNode ModuleMapsNode(const MSXML2::IXMLDOMElement& root, int nId) {
  // Numbers 1500 to 1506 belong to the sales menu, which has its own version name and its own
  // place in the document.
  const bool sales = nId >= 1500 && nId <= 1506;
  const CString version = sales ? GetDocHost()->GetSalesMenuVersion() : GetFullMenuKey();
  if (!version.IsEmpty()) {
    // The version name takes the place of one path step: "V2" gives "/Configuration/SalesMenu/V2"
    // for the sales menu, and a menu key "ABC" gives "//ABC/Module" for the others.
    CString path = sales ? "/Configuration/SalesMenu/Version" : "//UserAuth/Module";
    path.Replace(sales ? "Version" : "UserAuth", version);
    if (MSXML2::IXMLDOMNode node = root.selectSingleNode(path)) return node;
  }
  return root.selectSingleNode(sales ? "/Configuration/SalesMenu/DefaultVersion" : "//Module");
}

// A map needs its ID, Name and Col, a link its Name and Url; what lacks them is no map or link.
BOOL ReadModuleMap(const MSXML2::IXMLDOMNode& maps, int nId, CUserMenuConfig::ModuleMap& map) {
  // A null maps node gives an empty walk and so FALSE, which lets callers pass the result of
  // ModuleMapsNode unchecked.
  for (MSXML2::IXMLDOMNode node = maps ? maps.GetfirstChild() : MSXML2::IXMLDOMNode(); node;
       node = node.GetnextSibling()) {
    if (node.GetnodeName() != "Map") continue;
    const auto id = Attr(node, "ID"), name = Attr(node, "Name"), col = Attr(node, "Col");
    if (!id || !name || !col || std::atoi(id->c_str()) != nId) continue;
    map.name = Text(*name);
    map.columns = std::atoi(col->c_str());
    for (MSXML2::IXMLDOMNode item = node.GetfirstChild(); item; item = item.GetnextSibling()) {
      if (item.GetnodeName() != "Node") continue;
      const auto itemName = Attr(item, "Name"), url = Attr(item, "Url");
      if (!itemName || !url) continue;
      CUserMenuConfig::ModuleMapItem entry;
      entry.name = Text(*itemName);
      entry.url = Text(*url);
      if (const auto acc = Attr(item, "AccFlag")) entry.accFlag = std::atoi(acc->c_str());
      map.items.push_back(entry);
    }
    // The first complete map with the number is taken, even if it holds no links.
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// The map is emptied first, so nothing of an earlier request remains after a failure. Favourite
// maps and the news provider map are answered before the configuration document is loaded, as they
// do not need it.
BOOL CUserMenuConfig::GetModuleMap(int nId, ModuleMap& map) {
  map = ModuleMap();
  if (!((nId >= 0 && nId <= 5999) || nId == kCombinedMap)) return FALSE;
  if (nId >= kFirstFavoriteMap && nId <= kLastFavoriteMap) return GetFavoriteMap(nId, map);
  // The providers are read afresh from the news source at each request.
  if (nId == kNewsProviderMap) {
    BuildNewsProviderMap(m_strNewsPattern, map);
    return TRUE;
  }
  CXmlDoc doc;
  if (!LoadDocument(doc)) return FALSE;
  const MSXML2::IXMLDOMElement root = doc.GetRoot();
  // The news-and-links map is made when asked for: the news providers' links, then the market
  // map's under its name.
  if (nId == kCombinedMap) {
    ModuleMap news;
    BuildNewsProviderMap(m_strNewsPattern, news);
    map.items = news.items;
    ModuleMap market;
    // A missing market map is no failure: the news links are returned with an empty name.
    if (ReadModuleMap(ModuleMapsNode(root, kMarketMap), kMarketMap, market)) {
      map.name = market.name;
      map.items.insert(map.items.end(), market.items.begin(), market.items.end());
    }
    return TRUE;
  }
  return ReadModuleMap(ModuleMapsNode(root, nId), nId, map);
}

void CUserMenuConfig::RecordModuleTitles(CXmlDoc& doc) {
  // The common maps first, then the user's own branch, whose titles win.
  for (const MSXML2::IXMLDOMNode& maps :
       {doc.GetRoot().selectSingleNode("//Module"), ModuleMapsNode(doc.GetRoot(), kMarketMap)})
    RecordMapTitles(maps);
  // The user's authorised maps, then the sales menu, give their links page numbers ("Code").
  if (CPageNoMap* numbers = GetPageNoMap())
    for (const MSXML2::IXMLDOMNode& maps : {ModuleMapsNode(doc.GetRoot(), kMarketMap), ModuleMapsNode(doc.GetRoot(), 1500)})
      BindMapPageNumbers(maps, *numbers);
}

// Gives each link that has a valid "Code" that number as its default page. Page numbers run from 0
// to kCount - 1, and a link with a code outside that range is passed over.
void CUserMenuConfig::BindMapPageNumbers(const MSXML2::IXMLDOMNode& maps, CPageNoMap& numbers) {
  for (MSXML2::IXMLDOMNode node = maps ? maps.GetfirstChild() : MSXML2::IXMLDOMNode(); node;
       node = node.GetnextSibling()) {
    // Only what makes a map and a link binds: a map with its ID, Name and Col, a link with its
    // Name and Url.
    if (node.GetnodeName() != "Map" || !Attr(node, "ID") || !Attr(node, "Name") || !Attr(node, "Col")) continue;
    for (MSXML2::IXMLDOMNode item = node.GetfirstChild(); item; item = item.GetnextSibling()) {
      if (item.GetnodeName() != "Node") continue;
      const auto name = Attr(item, "Name"), url = Attr(item, "Url"), code = Attr(item, "Code");
      if (!name || !url || !code) continue;
      const int number = std::atoi(code->c_str());
      if (number < 0 || number >= CPageNoMap::kCount) continue;
      const auto desc = Attr(item, "Desc");
      numbers.SetDefaultPage(number, Text(*url), desc ? Text(*desc) : CString());
    }
  }
}

// A map's title is stored under its Name and a link's under its full Url text, whereas the "Urls"
// list uses the address alone. Empty descriptions are skipped, so they cannot hide a title
// recorded earlier.
void CUserMenuConfig::RecordMapTitles(const MSXML2::IXMLDOMNode& maps) {
  for (MSXML2::IXMLDOMNode node = maps ? maps.GetfirstChild() : MSXML2::IXMLDOMNode(); node;
       node = node.GetnextSibling()) {
    if (node.GetnodeName() != "Map") continue;
    const auto name = Attr(node, "Name"), desc = Attr(node, "Desc");
    if (name && desc && !desc->empty()) SetUrlTitle(Text(*name), Text(*desc));
    for (MSXML2::IXMLDOMNode item = node.GetfirstChild(); item; item = item.GetnextSibling()) {
      if (item.GetnodeName() != "Node") continue;
      const auto url = Attr(item, "Url"), title = Attr(item, "Desc");
      if (url && title && !title->empty()) SetUrlTitle(Text(*url), Text(*title));
    }
  }
}

CString CUserMenuConfig::FillUrlPattern(const CString& strPattern, const CString& strValue) {
  CString url = strPattern;
  const int at = url.Find("%s");
  if (at >= 0) url = url.Left(at) + strValue + url.Mid(at + 2);
  return url;
}

// Cuts off a page suffix first: "Default?;PG,3" is looked up as "Default". If both lists lack that
// text, the part before its first ';' is tried in m_titles: "a;b;PG,2" is looked up as "a;b" and
// then as "a".
BOOL CUserMenuConfig::GetUrlTitle(const CString& strAddress, CString& strTitle) const {
  CString text = strAddress;
  const int pg = text.Find("?;PG,");
  if (pg >= 0) {
    text = text.Left(pg);
  } else if (const int at = text.Find(";PG,"); at >= 0) {
    text = text.Left(at);
  }
  if (Lookup(m_titles, text, strTitle) || Lookup(m_urlTitles, text, strTitle)) return TRUE;
  const int semi = text.Find(';');
  return semi >= 0 && Lookup(m_titles, text.Left(semi), strTitle);
}

void CUserMenuConfig::SetUrlTitle(const CString& strAddress, const CString& strTitle) {
  // An empty title is ignored and does not erase one already stored.
  if (strAddress.IsEmpty() || strTitle.IsEmpty()) return;
  Store(m_titles, strAddress, strTitle);
}

// The menu still belongs to the configuration. The pointer is valid until the next Load or Reload
// builds the menus again, so it must not be kept across them.
CTopMenu* CUserMenuConfig::GetTopMenu(int nIndex) const {
  return nIndex >= 0 && nIndex < GetTopMenuCount() ? m_topMenus[nIndex].get() : nullptr;
}

// Builds a fresh menu for a symbol: up to three standard entries, then the configured ones. The
// caller owns the returned menu and must delete it; it is null when the document cannot be loaded
// or has no menu for the type.
CTopMenu* CUserMenuConfig::FindSymbolMenu(int nSymbolType, int nSubType, LPCSTR szSymbol) {
  // The user's own section of symbol menus serves only symbols of exchanges the user holds.
  const BOOL authorized = szSymbol != nullptr && *szSymbol && GetDocHost()->IsSymbolExchAuthorized(szSymbol);
  CString marker;
  marker.LoadString(60085);
  // A symbol equal to this resource text, ignoring case, is treated as subtype 0 whatever the
  // caller passed.
  if (szSymbol && !marker.IsEmpty() && marker.CompareNoCase(szSymbol) == 0) nSubType = 0;
  CXmlDoc doc;
  if (!LoadDocument(doc)) return nullptr;
  const MSXML2::IXMLDOMElement root = doc.GetRoot();
  // The probe for type 1 and subtype 1 decides whether the user has such a section at all; it is
  // not the menu being looked for.
  const CString subPattern = authorized ? ChooseQuery(root, kUserSymbolMenuSub, kCommonSymbolMenuSub,
                                                      Formatted(kUserSymbolMenuSub, 1, 1))
                                        : CString(kCommonSymbolMenuSub);
  const CString typePattern =
      authorized ? ChooseQuery(root, kUserSymbolMenu, kCommonSymbolMenu, Formatted(kUserSymbolMenu, 1)) : CString(kCommonSymbolMenu);
  const CString subQuery = Formatted(subPattern, nSymbolType, nSubType);
  const CString typeQuery = Formatted(typePattern, nSymbolType);
  MSXML2::IXMLDOMNode node = root.selectSingleNode(subQuery);
  // The menu of the exact subtype comes first; failing that, the first menu of the type serves.
  if (!node) node = root.selectSingleNode(typeQuery);
  if (!node) return nullptr;
  auto menu = std::make_unique<CTopMenu>();
  const bool hasAttr = nSymbolType == 3 || nSymbolType == 4 || nSymbolType == 15;
  CString v1;
  // The attribute is read for types 3, 4 and 15 alone. For other types v1 stays empty and the
  // third standard entry is left out.
  if (hasAttr && szSymbol && *szSymbol) CStaticKey(szSymbol).GetExtAttrField(10, "V1", v1);
  const struct {
    int type;
    UINT text;
    bool needsAttr;
  } standard[] = {{0, 47096, false}, {1, 47097, false}, {81, 47098, true}};
  for (const auto& s : standard) {
    if (s.needsAttr && (!hasAttr || !szSymbol || !*szSymbol || v1.IsEmpty())) continue;
    CString url, text;
    text.LoadString(s.text);
    // GetUrlByType loads the document again for each entry. An entry without a text or a URL is
    // skipped, and the others still appear.
    if (text.IsEmpty() || !GetUrlByType(s.type, url) || url.IsEmpty()) continue;
    if (s.needsAttr) {
      // The URL names the symbol's attribute where it has its one "%s".
      CString formatted = url;
      const int at = url.Find("%s");
      if (at >= 0) formatted = url.Left(at) + v1 + url.Mid(at + 2);
      url = formatted;
    }
    auto item = std::make_unique<CMenuItemRecord>();
    item->SetAttr("Text", text);
    item->SetAttr("Url", url);
    item->SetAttr("Desc", text);
    menu->AddChild(std::move(item));
  }
  ParseChildren(node, *menu);
  // Ownership passes to the caller here.
  return menu.release();
}

BOOL CUserMenuConfig::CollectSalesMenuCodes(CUIntArray* pCodes, int nId) {
  CUserMenuConfig& config = GetUserMenuConfig();
  ModuleMap map;
  if (!config.GetModuleMap(nId, map) || map.items.empty()) return FALSE;
  for (const ModuleMapItem& item : map.items) {
    if (item.url.IsEmpty()) continue;
    CUrlInfo url;
    url.Parse(item.url);
    ModuleMap inner;
    if (!config.GetModuleMap(std::atoi(url.GetQuery()), inner) || inner.items.empty()) continue;
    for (const ModuleMapItem& code : inner.items) {
      if (code.url.IsEmpty() || pCodes == nullptr) continue;
      CUrlInfo address;
      address.Parse(code.url);
      pCodes->Add(static_cast<UINT>(std::atoi(address.GetAddress())));
    }
    // Codes are taken from the first inner map that has links; later ones are not read.
    break;
  }
  return TRUE;
}

// ---- Tick modes and the home document ---------------------------------------------------------

void CUserMenuConfig::LoadTickModes(CXmlDoc& doc) {
  m_tickModes.clear();
  // The user's branch of the table serves only users whose symbol table offers its exchanges.
  MSXML2::IXMLDOMNode table;
  if (GetDocHost()->IsSupportUJKExch()) {
    const CString key = GetFullMenuKey();
    if (!key.IsEmpty()) {
      CString path = "//UserAuth/SymbolTickMode";
      path.Replace("UserAuth", key);
      table = doc.GetRoot().selectSingleNode(path);
    }
  }
  // Also reached when the user has a key but no table under it.
  if (!table) table = doc.GetRoot().selectSingleNode("/Configuration/SymbolTickMode");
  if (!table) return;
  for (MSXML2::IXMLDOMNode child = table.GetfirstChild(); child; child = child.GetnextSibling()) {
    if (child.GetnodeName() != "TickMode") continue;
    const auto type = Attr(child, "SymbolType");
    if (!type) continue;
    const MSXML2::IXMLDOMNode text = child.GetfirstChild();
    // The modes must be the element's single child node; an empty element or one with several
    // children is skipped.
    if (!text || text.GetnextSibling()) continue;
    auto entry = std::make_unique<CTickModeEntry>();
    entry->m_nSymbolType = atoi(type->c_str());
    // Without a SubType, or with a negative one, the entry keeps the default its type gives it.
    if (const auto sub = Attr(child, "SubType"); sub && atoi(sub->c_str()) >= 0) entry->m_nSubType = atoi(sub->c_str());
    // Modes 1, 2 and 3 are put before the configured ones: "5,10" becomes "1,2,3,5,10".
    entry->m_strModes.Format("%s,%s", "1,2,3", text.Gettext().c_str());
    m_tickModes.push_back(std::move(entry));
  }
}

// An entry for the exact subtype wins; without one, the first entry of the symbol type is used
// whatever its subtype. FALSE means that the type has no entry.
BOOL CUserMenuConfig::GetTickModes(int nSymbolType, int nSubType, CString& strModes) const {
  strModes.Empty();
  const CTickModeEntry* found = nullptr;
  for (const auto& e : m_tickModes)
    if (e->m_nSymbolType == nSymbolType && e->m_nSubType == nSubType) {
      found = e.get();
      break;
    }
  if (!found)
    for (const auto& e : m_tickModes)
      if (e->m_nSymbolType == nSymbolType) {
        found = e.get();
        break;
      }
  if (found) strModes = found->m_strModes;
  return !strModes.IsEmpty();
}

void CUserMenuConfig::LoadHomeDoc(CXmlDoc& doc) {
  // Emptied first, so a document without a home page does not leave the earlier one in force.
  m_strHomeDocModule.Empty();
  const MSXML2::IXMLDOMNode home = doc.GetRoot().selectSingleNode("//HomeDoc");
  if (!home || home.GetnodeName() != "HomeDoc") return;
  const auto module = Attr(home, "HomeDocModule");
  if (!module) return;
  m_strHomeDocModule = Text(*module);
  const auto desc = Attr(home, "Desc");
  if (desc && !desc->empty()) SetUrlTitle(m_strHomeDocModule, Text(*desc));
  // -1 stands for no code, in which case the home page gets no page number.
  int code = -1;
  if (const auto c = Attr(home, "Code")) code = atoi(c->c_str());
  if (code != -1 && GetPageNoMap()) GetPageNoMap()->SetDefaultPage(code, m_strHomeDocModule, desc ? Text(*desc) : CString());
}

// Picks a number from the symbol's field 112, its kind, the mode and a flag. Rules exist for modes
// 0 and 1; wherever none applies or the symbol cannot be looked up, nMode itself is returned, so
// callers must expect 0 or 1 back as well.
int CUserMenuConfig::GetSymbolUrlType(const CString& strSymbol, int nMode, int nKind, int nFlag) const {
  if (!g_pStockMgr || !g_pStockMgr->GetSymbolTableMgr()) return nMode;
  int a = 0;
  if (!g_pStockMgr->LookUpSymbolGetInt(112, strSymbol, CString(), &a)) return nMode;
  // A kind of -1 asks for the symbol's own kind. It is set to -1 again after a failed lookup, so
  // that a value left by the call cannot match a rule below.
  if (nKind == -1 && !g_pStockMgr->LookUpSymbolGetInt(110, strSymbol, CString(), &nKind)) nKind = -1;
  if (nMode != 0 && nMode != 1) return nMode;
  const bool m0 = nMode == 0;
  switch (a) {
    case 1:
      if (nKind == 2 || nKind == 4) return m0 ? 77 : 86;
      // For kind 3 the flag decides whether the symbol is handled like kinds 2 and 4: in mode 0 it
      // gives 77 with the flag and 80 without.
      if (nKind == 3) return m0 ? (nFlag != 0 ? 77 : 80) : (nFlag != 0 ? 86 : 82);
      return m0 ? 76 : 82;
    case 2:
      return nKind == 12 ? (m0 ? 68 : 69) : nMode;
    case 6:
      return nKind == 15 && m0 ? 78 : nMode;
    case 7:
      if (nKind == 16) return m0 ? 63 : 83;
      // Kind 4 has a number in mode 0 alone; in mode 1 it falls through to nMode.
      if (nKind == 4 && m0) return 80;
      return nMode;
    case 8:
    case 9: {
      // 8 and 9 share their rules and differ in the numbers: kind 16 in mode 0 gives 67 for 8 and
      // 65 for 9, and in mode 1 it gives 85 and 84.
      const bool eight = a == 8;
      if (nKind == 16) return m0 ? (eight ? 67 : 65) : (eight ? 85 : 84);
      if (nKind == 15) return m0 ? (eight ? 66 : 64) : (eight ? 87 : 88);
      // In mode 0 a flag of exactly 1 gives 80 for both 8 and 9; in mode 1 the flag has no effect
      // on this kind.
      if (nKind == 4) return m0 ? (nFlag == 1 ? 80 : (eight ? 66 : 64)) : (eight ? 87 : 88);
      if (nKind == 3) return m0 ? nMode : (nFlag != 0 ? (eight ? 87 : 88) : nMode);
      return nMode;
    }
    case 10:
      return nKind == 16 ? (m0 ? 74 : 75) : nMode;
    case 11:
      return nKind == 16 ? (m0 ? 70 : 71) : nMode;
    case 12:
      return nKind == 16 ? (m0 ? 72 : 73) : nMode;
    default:
      return nMode;
  }
}
