// The function menus: the top menus of the user configuration the login server delivers, built
// into popup menus whose items take command ids from an id pool. Items carry markers in their
// URLs that decide whether the user may see them:
//   ";FUNC:<name>"       only when <name> is one of the user's features (the marker is removed);
//   "?EXCHAUTH:<a,b>"    only when one of the exchanges is authorised (marker and list removed,
//                        up to the next ';');
//   "?WILM"              only when the multi-account manager exists (the marker stays).
#pragma once
#include "miratholm/docview/CCmdIdPool.h"
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace pugi {
class xml_node;
}
class CMenuItemRecord;
class CTradeUidEntry;
namespace favorites {
class CFolderWatcher;
}

// What the user may see: the features and the exchanges the login granted.
struct CMenuAuthority {
  std::string features;  // ';'-separated feature names
  std::function<bool(const std::string& exchange)> exchangeAuthorised;
  bool multiAccount = false;
};

// One item of a built menu, as the menu holds it (for tests and captions).
struct CMenuCodeEntry {
  std::string url, desc;
};

class CFunctionMenus {
 public:
  static constexpr int kTopMenus = 9;
  CFunctionMenus();
  ~CFunctionMenus();
  CFunctionMenus(const CFunctionMenus&) = delete;
  CFunctionMenus& operator=(const CFunctionMenus&) = delete;

  // Parses the configuration document (UTF-8 XML, texts converted to the code page); FALSE when it
  // is not XML or has no TopMenu.
  bool LoadConfiguration(const std::string& xml);
  bool HasConfiguration() const { return m_hasConfig; }
  void SetAuthority(CMenuAuthority authority) { m_authority = std::move(authority); }
  // The entry captioned groupCaption stands for the broker's group menus: it is built only while
  // the active trade service offers them (the last word of its default trade settings is 1).
  void SetGroupMenuOffer(std::string groupCaption, bool offered) {
    m_groupCaption = std::move(groupCaption);
    m_groupMenusOffered = offered;
  }

  // Builds popups 0 to min(top menus, 9) - 1; FALSE without a configuration.
  bool BuildTopMenus();
  int GetTopMenuCount() const { return static_cast<int>(m_popups.size()); }
  HMENU GetTopMenu(int i) const { return i >= 0 && i < GetTopMenuCount() ? m_popups[i] : nullptr; }
  const std::string& GetTopMenuTitle(int i) const { return m_titles[i]; }
  CCmdIdPool& FunctionPool() { return m_poolA; }
  const CCmdIdPool& FunctionPool() const { return m_poolA; }
  // The page codes the menus registered (code -> url and description).
  const std::map<int, CMenuCodeEntry>& PageCodes() const { return m_pageCodes; }

  // The companion program's page tag ("KelvoUSTag") of the menu item whose URL has the same
  // companion key as url; empty when no item of the built menus has one.
  std::string CompanionTagOf(const std::string& url) const;

  // A menu bar holding the top menus as its popups (the caller owns it); NULL when none.
  HMENU CreateMenuBar() const;

  // The entries below a record of the menu configuration (a symbol menu) appended to menu, by
  // the same rules as the top menus, their ids taken from pool; FALSE when nothing was appended.
  bool BuildRecordItems(CCmdIdPool& pool, const CMenuItemRecord& record, HMENU menu);

  // The symbol-list groups the built menus list ("<kind>,<code>"): a change of one of them
  // calls for a rebuild. Emptied by BuildTopMenus.
  void AddGroupKey(int kind, const std::string& code);
  bool IsGroupKeyUsed(int kind, const std::string& code) const;

  // An item's caption: '&' doubled (double-byte characters copied whole).
  static std::string MenuCaption(const std::string& text);

  // ---- The favourites (ids 20001-24000) ----
  // The link files of a folder tree appended to menu: first every sub-folder as a pop-up of its
  // own (one left empty goes), then the files with the link extension, each captioned with its
  // title and standing for its path (program paths, code page); ids from pool, an item the full
  // pool has no id for is left out. FALSE when nothing was appended.
  static bool AddFolderItems(CCmdIdPool& pool, HMENU menu, const std::string& folder, const std::string& extension);
  CCmdIdPool& FavoritePool() { return m_poolB; }
  const CCmdIdPool& FavoritePool() const { return m_poolB; }
  void SetFavoriteFolder(std::string folder, std::string extension) {
    m_favoriteFolder = std::move(folder);
    m_linkExtension = std::move(extension);
  }
  const std::string& GetFavoriteFolder() const { return m_favoriteFolder; }
  // The favourites afresh into menu (pool B emptied first).
  void BuildFavoritesMenu(HMENU menu);
  // Whether the favourites were built since the folder last changed (cleared at start, by the
  // folder watcher and when the pop-up that holds them is made anew).
  bool FavoritesBuilt() const { return m_favoritesBuilt->load(); }
  void ClearFavoritesBuilt() { m_favoritesBuilt->store(false); }
  // BuildFavoritesMenu only when they are not built; TRUE when it built them.
  bool EnsureFavoritesMenu(HMENU menu);
  // Watches the favourite folder's tree: a name changed anywhere below it clears the built flag
  // (on the watcher's thread). FALSE when the folder cannot be watched.
  bool StartFavoritesWatcher();
  void StopFavoritesWatcher();
  bool IsFavoritesWatcherRunning() const;

  // ---- The user ids of the active trade service (ids 24001-25000) ----
  CCmdIdPool& UserIdPool() { return m_poolD; }
  // Pool D emptied, then one item per user of the entry (none without an entry): "<name>
  // (<state>)", the name the user's display id (else the user id), the state logged in or not
  // (strings 37376 / 37374); each item stands for the user id.
  void BuildUserIdMenu(HMENU menu, const CTradeUidEntry* entry);

 private:
  static bool AddFolderItemsAt(CCmdIdPool& pool, HMENU menu, const std::string& folder, const std::string& extension,
                               int depth);
  bool BuildMenuItems(const pugi::xml_node& record, HMENU menu);
  // An entry whose ExtType is 1 (the members of the symbol-list group ExtParam) or 2 (the news
  // providers) stands for the items it lists, its URL their pattern (FunctionMenuSources.cpp).
  bool BuildExtItems(CCmdIdPool& pool, int extType, const std::string& url, const std::string& param, HMENU menu);
  template <class Node>
  bool BuildItems(CCmdIdPool& pool, const Node& record, HMENU menu);
  bool Authorised(std::string& url) const;
  void DestroyPopups();

  struct Doc;
  Doc* m_doc;
  bool m_hasConfig = false;
  CMenuAuthority m_authority;
  std::string m_groupCaption;
  bool m_groupMenusOffered = false;
  CCmdIdPool m_poolA;
  CCmdIdPool m_poolB;
  CCmdIdPool m_poolD;
  std::string m_favoriteFolder, m_linkExtension;
  // Shared with the watcher's callback, which may still run while the frame goes.
  std::shared_ptr<std::atomic<bool>> m_favoritesBuilt = std::make_shared<std::atomic<bool>>(false);
  struct FolderCallback;
  std::unique_ptr<FolderCallback> m_folderCallback;
  std::unique_ptr<favorites::CFolderWatcher> m_watcher;  // after the callback: it goes first
  std::vector<HMENU> m_popups;
  std::vector<std::string> m_titles;
  std::map<int, CMenuCodeEntry> m_pageCodes;
  std::vector<std::string> m_groupKeys;
  std::map<std::string, std::string> m_companionTags;  // companion key -> page tag
};

// The key a URL is known by to the companion program's page tags: module URLs and unknown ones
// whole; an http URL its query (the whole URL without one) less every ";KelvoHELP" and less an
// "&b=..." parameter that another follows; a page URL up to its first ';', trailing '?' off. The
// schemes are compared without regard to case.
std::string CompanionKeyOfUrl(const std::string& url);
