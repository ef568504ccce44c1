// The menu and URL configuration: what the login server's configuration document says about
// menus and URLs. The top menus and their items, the URL of each numbered URL type, the titles of
// known addresses, the symbol menus, the command keys command URLs may name, the tick-mode table,
// the home document, and the symbol-to-page map. One process-wide instance (GetUserMenuConfig).
//
// The document comes from the application (IDocHost::LoadMenuConfigDoc); queries are XPath
// expressions on its root. A user-specific section can replace the common one: when the login
// library's user value "FullMenuKey" is not empty, "UserAuth" in the user-specific query is
// replaced by it, and that query is used when a probe finds its node.
//
// UI thread only.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "miratholm/docview/CSymbolPageMap.h"
#include "miratholm/docview/CViewGroupLayout.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/xml/msxml.h"

class CXmlDoc;
class CPageNoMap;

// One menu entry: its attributes ("Text", "Url", "Desc", "Code", "KelvoUSTag", "ExtType",
// "ExtParam"; numbers as decimal text) and its submenu entries.
class CMenuItemRecord {
 public:
  CMenuItemRecord() = default;
  virtual ~CMenuItemRecord() = default;
  CMenuItemRecord(const CMenuItemRecord&) = delete;
  CMenuItemRecord& operator=(const CMenuItemRecord&) = delete;

  BOOL GetText(CString& out) const { return GetAttr("Text", out); }
  BOOL GetUrl(CString& out) const { return GetAttr("Url", out); }
  BOOL GetDesc(CString& out) const { return GetAttr("Desc", out); }
  BOOL GetKelvoUSTag(CString& out) const { return GetAttr("KelvoUSTag", out); }
  BOOL GetExtParam(CString& out) const { return GetAttr("ExtParam", out); }
  BOOL GetCode(int* pOut) const { return GetIntAttr("Code", pOut); }
  BOOL GetExtType(int* pOut) const { return GetIntAttr("ExtType", pOut); }
  BOOL GetAttr(LPCSTR szKey, CString& out) const;
  BOOL GetIntAttr(LPCSTR szKey, int* pOut) const;
  void SetAttr(LPCSTR szKey, const CString& value);

  int GetChildCount() const { return (int)m_children.size(); }
  CMenuItemRecord* GetChild(int i) const { return i >= 0 && i < GetChildCount() ? m_children[i].get() : nullptr; }
  void AddChild(std::unique_ptr<CMenuItemRecord> child) { m_children.push_back(std::move(child)); }

 private:
  std::vector<std::pair<CString, CString>> m_attrs;
  std::vector<std::unique_ptr<CMenuItemRecord>> m_children;
};

class CTopMenu : public CMenuItemRecord {
 public:
  CString m_strName;
  int m_nID = -1;
};

// The tabs a single-symbol tick pane offers for a symbol type and sub type.
class CTickModeEntry : public CMenuItemRecord {
 public:
  int m_nSymbolType = -1;
  int m_nSubType = 0;
  CString m_strModes;
};

class CUserMenuConfig {
 public:
  CUserMenuConfig();
  ~CUserMenuConfig();
  CUserMenuConfig(const CUserMenuConfig&) = delete;
  CUserMenuConfig& operator=(const CUserMenuConfig&) = delete;

  // The full load; FALSE (nothing changed) when the document cannot be loaded.
  BOOL Load();
  // Top menus, URL titles, tick modes and home document again, after a configuration change.
  BOOL Reload();
  void Clear();

  BOOL LookUpCommandKey(const CString& strKey, UINT& nId) const;
  // The URL of a URL type, read afresh from the document; a non-empty Desc records the title of
  // the URL's address.
  BOOL GetUrlByType(int nType, CString& strUrl);
  BOOL GetUrlTitle(const CString& strAddress, CString& strTitle) const;
  // The page of special desktop nIndex + 4 (nIndex 0-2), read afresh from the document: the Url
  // of "//DesktopUrls/Item[@Index='nIndex']". FALSE when it has none or an empty one.
  BOOL GetModuleDesktopUrl(int nIndex, CString& strUrl);
  // The entries of a numbered function group (the Map of that ID, its Node children): the
  // second text (Url, e.g. a symbol id) and the description (Desc, e.g. a flag), read afresh
  // from the document. FALSE when there is no such group.
  BOOL GetFunctionGroup(int nId, std::vector<std::pair<CString, CString>>& entries);
  // A module map (titled links, module://5?<id>): its Name, Col (2 when absent) and Node
  // children (Name, Url, AccFlag), read afresh. FALSE for ids outside the map ranges (0-5999,
  // 7000), or without a document or map. 5000 is the news providers' map (below); 7000 its links
  // and then those of the market map 1000, under the market map's name.
  struct ModuleMapItem {
    CString name, url;
    int accFlag = 0;
  };
  struct ModuleMap {
    CString name;
    int columns = 2;
    std::vector<ModuleMapItem> items;
  };
  BOOL GetModuleMap(int nId, ModuleMap& map);
  // The sales-menu codes: the first link of map nId (1500 for callers without one of their own)
  // whose query names a map with links gives the numbers of that map's link addresses. FALSE
  // when map nId is missing or empty.
  static BOOL CollectSalesMenuCodes(CUIntArray* pCodes, int nId);
  // The maps 2000-4999 are the user's favourite folder, read afresh each time.
  static constexpr int kFirstFavoriteMap = 2000;
  static constexpr int kLastFavoriteMap = 4999;
  // A folder tree as numbered maps, depth first in the order the folder lists its entries: map
  // firstId is the folder (named title), each sub-folder the next free number; a map links its
  // sub-folders ("module://5?<number>") and then its files with the link extension (by their
  // paths, named by their titles). Each map's URL takes its name as its title. FALSE for an empty
  // folder path.
  BOOL LoadFolderTree(const CString& strFolder, int nFirstId, const CString& strTitle,
                      std::vector<std::pair<int, ModuleMap>>& maps);
  // Map nId of the favourite folder's tree (titled with string 43791); FALSE when it has none.
  BOOL GetFavoriteMap(int nId, ModuleMap& map);
  // The news providers' map 5000 (also the head of 7000): the all-news link and one per provider
  // the news source has (two or more), each the pattern with its code in place of its "%s". The
  // pattern is what the menus' news-provider item gives; without one the map has no links.
  void SetNewsProviderPattern(const CString& strPattern) { m_strNewsPattern = strPattern; }
  const CString& GetNewsProviderPattern() const { return m_strNewsPattern; }
  // The pattern with its first "%s" replaced by the value (the text is never a format).
  static CString FillUrlPattern(const CString& strPattern, const CString& strValue);
  void SetUrlTitle(const CString& strAddress, const CString& strTitle);

  int GetTopMenuCount() const { return (int)m_topMenus.size(); }
  CTopMenu* GetTopMenu(int nIndex) const;
  // A new menu the caller owns, or NULL.
  CTopMenu* FindSymbolMenu(int nSymbolType, int nSubType, LPCSTR szSymbol);

  // ---- Tick modes, home document, symbol information pages ----
  BOOL GetTickModes(int nSymbolType, int nSubType, CString& strModes) const;
  static BOOL GetDefaultTickModes(CString& strModes) {
    strModes = "1,2,3";
    return TRUE;
  }
  CString GetHomeDocModule() const { return m_strHomeDocModule; }
  // The information-page URL type of a symbol (the page view passes mode 0, kind -1, flag -1).
  int GetSymbolUrlType(const CString& strSymbol, int nMode, int nKind, int nFlag) const;

  CSymbolPageMap& GetSymbolPageMap() { return m_symbolPages; }
  CViewGroupLayoutMap& GetViewGroupLayouts() { return m_viewGroups; }
  // The replacement texts applied to item URLs.
  int GetReplacementCount() const { return (int)m_replacements.size(); }

 private:
  BOOL LoadDocument(CXmlDoc& doc);
  void BuildCommandKeys();
  void BuildTopMenus(CXmlDoc& doc);
  void BuildUrlListTitles(CXmlDoc& doc);
  // The titles the user's module maps give their names and links ("Desc").
  void RecordModuleTitles(CXmlDoc& doc);
  void RecordMapTitles(const MSXML2::IXMLDOMNode& maps);
  static void BindMapPageNumbers(const MSXML2::IXMLDOMNode& maps, CPageNoMap& numbers);
  void LoadTickModes(CXmlDoc& doc);
  void LoadHomeDoc(CXmlDoc& doc);
  // Popups deeper than kMaxMenuDepth (a server's document may nest them without end) are left out.
  static constexpr int kMaxMenuDepth = 16;
  void ParseChildren(const MSXML2::IXMLDOMNode& element, CMenuItemRecord& parent, int depth = 0) const;
  CString ApplyReplacements(const CString& strUrl) const;
  // The user-specific query when FullMenuKey is set and the probe finds a node, else the common.
  CString ChooseQuery(const MSXML2::IXMLDOMElement& root, const CString& strUserQuery,
                      const CString& strCommonQuery, const CString& strProbe) const;

  std::vector<std::unique_ptr<CTopMenu>> m_topMenus;
  std::vector<std::pair<CString, CString>> m_titles;     // recorded titles, address -> title
  std::vector<std::pair<CString, CString>> m_urlTitles;  // titles of the Urls list
  std::vector<std::unique_ptr<CTickModeEntry>> m_tickModes;
  CString m_strHomeDocModule;
  CString m_strNewsPattern;
  CViewGroupLayoutMap m_viewGroups;
  CSymbolPageMap m_symbolPages;
  std::vector<std::pair<CString, UINT>> m_commandKeys;
  std::vector<std::pair<CString, CString>> m_replacements;  // text to find -> replacement
};

// The command of one of the built-in command keys ("sz_Map_SymbolMgr" ...); 0 for any other name.
// The same table serves the configuration and the command URLs of the main frame.
UINT FindCommandKeyId(const CString& strKey);
CUserMenuConfig& GetUserMenuConfig();

// The FullMenuKey user value of the login library (empty when none).
CString GetFullMenuKey();
