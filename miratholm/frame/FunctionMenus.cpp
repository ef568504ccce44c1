/*
 * Turns a parsed menu configuration, menu records, a folder tree and a list of trade users into
 * popup menus whose items carry command ids from a pool. LoadConfiguration must succeed before
 * BuildTopMenus yields anything, and SetAuthority and SetGroupMenuOffer matter only if called
 * before the build, because entries are filtered while they are appended. XML nodes and menu
 * records pass through one template, BuildItems, which also fills the page-code and companion-tag
 * maps. The favourites are built on demand: an atomic flag shared with the folder watcher's thread
 * says whether the last build still holds.
 */
#include "miratholm/frame/FunctionMenus.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <pugixml.hpp>

#include "miratholm/common/system/CFolderWatcher.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/mfc/CString.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/pathmap.h"

// Holds the pugixml document behind a pointer, so the header needs no more than a forward
// declaration of the library's node type.
struct CFunctionMenus::Doc {
  pugi::xml_document doc;
};

// The watcher's callback: a name changed below the favourite folder, so the favourites are read
// again at their next opening. Runs on the watcher's thread and only clears the flag.
struct CFunctionMenus::FolderCallback : favorites::IFolderChangeCallback {
  // Takes a share of the flag rather than a pointer to the menus object, so a late call still
  // finds the flag alive.
  explicit FolderCallback(std::shared_ptr<std::atomic<bool>> built) : m_built(std::move(built)) {}
  void OnFolderChanged() override { m_built->store(false); }
  std::shared_ptr<std::atomic<bool>> m_built;
};

CFunctionMenus::CFunctionMenus() : m_doc(new Doc) {
  // The three ranges must not overlap: a command id alone then tells which pool, and so which kind
  // of item, it belongs to.
  m_poolA.SetRange(2001, 3500);
  m_poolB.SetRange(20001, 24000);
  m_poolD.SetRange(24001, 25000);
}

CFunctionMenus::~CFunctionMenus() {
  // The watcher goes first, so its thread is stopped before the members are torn down.
  StopFavoritesWatcher();
  DestroyPopups();
  delete m_doc;
}

void CFunctionMenus::DestroyPopups() {
  // DestroyMenu also destroys the submenus attached to a menu, so keeping the top-level handles is
  // enough to release the whole tree.
  for (HMENU h : m_popups)
    if (h) DestroyMenu(h);
  m_popups.clear();
  m_titles.clear();
}

bool CFunctionMenus::LoadConfiguration(const std::string& xml) {
  // Cleared before parsing, so a failed load leaves no configuration even if an earlier one was
  // good. Popups already built stay until the next BuildTopMenus.
  m_hasConfig = false;
  if (!m_doc->doc.load_buffer(xml.data(), xml.size())) return false;
  // On a missing root or child pugixml returns a null node instead of failing, so this chain needs
  // no checks in between.
  m_hasConfig = static_cast<bool>(m_doc->doc.document_element().child("TopMenu"));
  return m_hasConfig;
}

// Windows reads a single '&' in a caption as the mark of the access key, so "R&D" must become
// "R&&D" to show as written. A lead byte that ends the text has no trail and is copied alone.
std::string CFunctionMenus::MenuCaption(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {  // a double-byte character: its trail may be anything
      out += text[i];
      out += text[++i];
    } else if (c == '&') {
      out += "&&";
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// Compares whole ';'-separated names, so "AB" is not found in "ABC;D". Empty segments never match,
// and the loop ends because start passes the list's size after the last segment.
bool ListHas(const std::string& list, const std::string& name) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    if (list.compare(start, end - start, name) == 0 && end > start) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// Decides whether an item may be shown and strips its marker from url, so callers must use url
// only after this call. The markers are tried in the order below and the first kind found decides
// alone; a URL with none is allowed.
bool CFunctionMenus::Authorised(std::string& url) const {
  size_t f = url.find(";FUNC:");
  if (f != std::string::npos) {
    // The name runs to the end of the URL; 6 is the length of ";FUNC:".
    std::string name = url.substr(f + 6);
    url.erase(f);
    return !name.empty() && ListHas(m_authority.features, name);
  }
  size_t e = url.find("?EXCHAUTH:");
  if (e != std::string::npos) {
    size_t end = url.find(';', e + 10);
    std::string list = url.substr(e + 10, end == std::string::npos ? std::string::npos : end - (e + 10));
    url.erase(e, (end == std::string::npos ? url.size() : end) - e);
    bool any = false;
    size_t s = 0;
    while (s <= list.size()) {
      size_t c = list.find(',', s);
      if (c == std::string::npos) c = list.size();
      std::string code = list.substr(s, c - s);
      // One authorised exchange is enough. Without a callback no exchange counts as authorised, so
      // the item is left out.
      if (!code.empty() && m_authority.exchangeAuthorised && m_authority.exchangeAuthorised(code)) any = true;
      s = c + 1;
    }
    return any;
  }
  if (url.find("?WILM") != std::string::npos) return m_authority.multiAccount;
  return true;
}

namespace {

// One entry of a menu source, read the same way from the delivered document (pugixml, UTF-8) and
// from the menu configuration's records (code-page text already).
struct ItemView {
  // Tells a missing text, which skips the entry, from an empty one, which makes a separator. For
  // code and extType, -1 means not given.
  bool hasText = false;
  std::string text, url, desc, extParam, companionTag;
  int code = -1, extType = -1;
};

ItemView ViewOf(const pugi::xml_node& node) {
  ItemView v;
  pugi::xml_attribute textAttr = node.attribute("Text");
  v.hasText = static_cast<bool>(textAttr);
  if (!v.hasText) return v;
  v.text = Utf8ToAcp(textAttr.value());
  v.url = Utf8ToAcp(node.attribute("Url").value());
  v.desc = Utf8ToAcp(node.attribute("Desc").value());
  v.code = node.attribute("Code") ? node.attribute("Code").as_int(-1) : -1;
  v.extType = node.attribute("ExtType") ? node.attribute("ExtType").as_int(-1) : -1;
  v.extParam = Utf8ToAcp(node.attribute("ExtParam").value());
  v.companionTag = Utf8ToAcp(node.attribute("KelvoUSTag").value());
  return v;
}

ItemView ViewOf(const CMenuItemRecord* record) {
  ItemView v;
  CString text, url, desc;
  v.hasText = record->GetText(text) != FALSE;
  if (!v.hasText) return v;
  record->GetUrl(url);
  record->GetDesc(desc);
  v.text = text.GetString();
  v.url = url.GetString();
  v.desc = desc.GetString();
  int code = -1;
  if (record->GetCode(&code)) v.code = code;
  int extType = -1;
  if (record->GetExtType(&extType)) v.extType = extType;
  CString param;
  if (record->GetExtParam(param)) v.extParam = param.GetString();
  CString tag;
  if (record->GetKelvoUSTag(tag)) v.companionTag = tag.GetString();
  return v;
}

bool HasChildren(const pugi::xml_node& node) { return static_cast<bool>(node.first_child()); }
bool HasChildren(const CMenuItemRecord* record) { return record->GetChildCount() > 0; }

template <class Fn>
void ForEachChild(const pugi::xml_node& node, Fn fn) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) fn(child);
}

template <class Fn>
void ForEachChild(const CMenuItemRecord* record, Fn fn) {
  // The cast gives children the same pointer type as the root, so the recursion in BuildItems
  // stays within one instantiation.
  for (int i = 0; i < record->GetChildCount(); ++i) fn(static_cast<const CMenuItemRecord*>(record->GetChild(i)));
}

}  // namespace

// Appends the entries below record to menu, recursing for those with children, and returns whether
// anything was appended. Callers use that result to drop empty popups. A return inside the lambda
// only moves on to the next entry.
template <class Node>
bool CFunctionMenus::BuildItems(CCmdIdPool& pool, const Node& record, HMENU menu) {
  bool result = false;
  ForEachChild(record, [&](const auto& child) {
    const ItemView item = ViewOf(child);
    if (!item.hasText) return;
    // Applies at every level, and before the children are looked at, so a group entry not on offer
    // goes with its whole subtree.
    if (!m_groupMenusOffered && !m_groupCaption.empty() && item.text == m_groupCaption) return;
    if (HasChildren(child)) {
      HMENU popup = CreatePopupMenu();
      if (BuildItems(pool, child, popup)) {
        AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), MenuCaption(item.text).c_str());
        result = true;
      } else {
        DestroyMenu(popup);  // an empty popup is dropped
      }
      return;
    }
    if (item.text.empty()) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      // A separator counts as content, so a popup holding nothing else is kept.
      result = true;
      return;
    }
    std::string url = item.url;
    if (url.empty()) return;
    // A page the companion program for US markets shows in its own window instead.
    if (!item.companionTag.empty()) m_companionTags[CompanionKeyOfUrl(url)] = item.companionTag;
    // These entries are handed over before the authority check below, with any markers still in
    // the URL.
    if (item.extType == 1 || item.extType == 2) {
      if (BuildExtItems(pool, item.extType, url, item.extParam, menu)) result = true;
      return;
    }
    // The page code is added to this copy only; the pool gets the plain text.
    std::string caption = item.text;
    if (!Authorised(url)) return;
    // Page codes: 0-499, and the order-routing reports' codes in the run modes that have them.
    if ((item.code >= 0 && item.code <= 499) || CMainFrame::IsDrixReportCode(item.code)) {
      // Stored after Authorised, so the URL is free of the markers it removes. A code met twice
      // keeps the later entry, and a code is registered even if the pool then has no id left.
      m_pageCodes[item.code] = CMenuCodeEntry{url, item.desc.empty() ? item.text : item.desc};
      char suffix[16];
      // Code 7 gives " [07]" and code 123 gives " [123]"; the buffer holds even the longest int.
      std::snprintf(suffix, sizeof suffix, " [%02d]", item.code);
      caption += suffix;
    }
    UINT id = pool.Add(url.c_str(), item.text.c_str(), item.desc.c_str());
    if (id == 0) return;  // a full pool leaves the item out
    AppendMenuA(menu, MF_STRING, id, MenuCaption(caption).c_str());
    result = true;
  });
  return result;
}

bool CFunctionMenus::BuildMenuItems(const pugi::xml_node& record, HMENU menu) { return BuildItems(m_poolA, record, menu); }

// Only the ids go to the caller's pool. Page codes and companion tags land in the same maps the
// top menus use, and stay there until the next BuildTopMenus clears them.
bool CFunctionMenus::BuildRecordItems(CCmdIdPool& pool, const CMenuItemRecord& record, HMENU menu) {
  return BuildItems(pool, &record, menu);
}

bool CFunctionMenus::BuildTopMenus() {
  // The old popups go before pool A is cleared, since their items carry ids that the pool is about
  // to hand out anew.
  DestroyPopups();
  m_groupKeys.clear();
  if (!m_hasConfig) return false;
  m_poolA.Clear();
  m_pageCodes.clear();
  m_companionTags.clear();
  pugi::xml_node top = m_doc->doc.document_element().child("TopMenu");
  // The count grows with each popup pushed below, so the loop stops after nine menus.
  for (pugi::xml_node menu = top.child("Menu"); menu && GetTopMenuCount() < kTopMenus;
       menu = menu.next_sibling("Menu")) {
    HMENU popup = CreatePopupMenu();
    // The result is ignored on purpose: an empty top menu keeps its place, so an index still
    // matches the menu's position in the configuration.
    BuildMenuItems(menu, popup);
    m_popups.push_back(popup);
    m_titles.push_back(Utf8ToAcp(menu.attribute("name").value()));
  }
  return true;
}

namespace {

// A deep copy of a popup menu: the menu bar takes copies so that the popups stay the frame's own.
HMENU CopyPopup(HMENU src) {
  HMENU copy = CreatePopupMenu();
  int n = GetMenuItemCount(src);
  for (int k = 0; k < n; ++k) {
    // Captions longer than 255 bytes are cut. The text read back already has its '&' doubled, so
    // it is appended as it is.
    char buf[256] = {};
    GetMenuStringA(src, static_cast<UINT>(k), buf, sizeof buf, MF_BYPOSITION);
    // Submenus must be tested first: for them GetMenuState returns the item count in the high
    // byte, so a popup of 8 items gives 0x0800, the value of MF_SEPARATOR.
    if (HMENU sub = GetSubMenu(src, k)) {
      AppendMenuA(copy, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(CopyPopup(sub)), buf);
    } else if (GetMenuState(src, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR) {
      AppendMenuA(copy, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(copy, MF_STRING, GetMenuItemID(src, k), buf);
    }
  }
  return copy;
}

}  // namespace

// Destroying the bar leaves m_popups intact, and a bar handed out earlier does not follow a later
// rebuild.
HMENU CFunctionMenus::CreateMenuBar() const {
  if (m_popups.empty()) return nullptr;
  HMENU bar = CreateMenu();
  for (int i = 0; i < GetTopMenuCount(); ++i)
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(CopyPopup(m_popups[i])),
                MenuCaption(m_titles[i]).c_str());
  return bar;
}

// ---- The favourites ---------------------------------------------------------------------------

namespace {

struct FolderEntry {
  std::string name;
  bool folder;
};

// The entries of a folder in the order the file system lists them ("." and ".." left out).
std::vector<FolderEntry> ListFolder(const std::string& folder) {
  std::vector<FolderEntry> out;
  WIN32_FIND_DATAA found{};
  HANDLE h = ::FindFirstFileA((folder + "\\*.*").c_str(), &found);
  // A folder that is missing or cannot be read looks the same as an empty one.
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name = found.cFileName;
    // In a do-while loop, continue still evaluates the condition, so the search moves on.
    if (name == "." || name == "..") continue;
    out.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (::FindNextFileA(h, &found));
  ::FindClose(h);
  return out;
}

// The name's title when its extension is the link extension (any case); "" otherwise.
std::string LinkTitle(const std::string& name, const std::string& extension) {
  // Only the last dot counts: "a.b.url" with extension "url" gives "a.b". The extension is given
  // without its dot, and a name such as ".url" has no title and is skipped.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || extension.empty()) return std::string();
  return ::lstrcmpiA(name.c_str() + dot + 1, extension.c_str()) == 0 ? name.substr(0, dot) : std::string();
}

// Folders nested deeper than this are left out: a link to a folder above it would never end.
constexpr int kMaxFolderDepth = 32;

}  // namespace

bool CFunctionMenus::AddFolderItems(CCmdIdPool& pool, HMENU menu, const std::string& folder,
                                    const std::string& extension) {
  return AddFolderItemsAt(pool, menu, folder, extension, 0);
}

bool CFunctionMenus::AddFolderItemsAt(CCmdIdPool& pool, HMENU menu, const std::string& folder,
                                      const std::string& extension, int depth) {
  if (menu == nullptr || folder.empty()) return false;
  // The listing is complete before any recursion, so no search handle stays open while subfolders
  // are read, and both passes below share it.
  const std::vector<FolderEntry> entries = ListFolder(folder);
  bool added = false;
  for (const FolderEntry& e : entries) {
    // The starting folder is depth 0. At depth 32 subfolders are passed over, but the folder's own
    // files are still added.
    if (!e.folder || depth >= kMaxFolderDepth) continue;
    HMENU popup = ::CreatePopupMenu();
    if (AddFolderItemsAt(pool, popup, folder + "\\" + e.name, extension, depth + 1)) {
      ::AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), MenuCaption(e.name).c_str());
      added = true;
    } else {
      ::DestroyMenu(popup);
    }
  }
  for (const FolderEntry& e : entries) {
    if (e.folder) continue;
    const std::string title = LinkTitle(e.name, extension);
    if (title.empty()) continue;
    const std::string caption = MenuCaption(title);
    // The item stands for the link's full path, which is what a command handler gets back from its
    // id.
    const UINT id = pool.Add((folder + "\\" + e.name).c_str(), caption.c_str(), caption.c_str());
    if (id == 0) continue;
    ::AppendMenuA(menu, MF_STRING, id, caption.c_str());
    added = true;
  }
  return added;
}

void CFunctionMenus::BuildFavoritesMenu(HMENU menu) {
  // Only the pool is emptied here, not the menu: items already in it would stay and share ids with
  // the new ones.
  m_poolB.Clear();
  AddFolderItems(m_poolB, menu, m_favoriteFolder, m_linkExtension);
}

bool CFunctionMenus::EnsureFavoritesMenu(HMENU menu) {
  if (FavoritesBuilt()) return false;
  BuildFavoritesMenu(menu);
  m_favoritesBuilt->store(true);
  return true;
}

bool CFunctionMenus::StartFavoritesWatcher() {
  StopFavoritesWatcher();
  // Changes made while nothing was watching went unnoticed, so the next opening must read the
  // folder again.
  ClearFavoritesBuilt();
  if (m_favoriteFolder.empty()) return false;
  // Made once and reused by later watchers; StopFavoritesWatcher does not release it.
  if (!m_folderCallback) m_folderCallback = std::make_unique<FolderCallback>(m_favoritesBuilt);
  m_watcher = std::make_unique<favorites::CFolderWatcher>();
  m_watcher->SetFolder(PosixPathFromWin(m_favoriteFolder.c_str()).c_str());
  // The watcher gets a bare pointer, so the callback must outlive it.
  m_watcher->SetCallback(m_folderCallback.get());
  return m_watcher->Start() != FALSE;
}

bool CFunctionMenus::IsFavoritesWatcherRunning() const { return m_watcher && m_watcher->IsRunning(); }

void CFunctionMenus::StopFavoritesWatcher() {
  // Stopped before it is destroyed. Calling this with no watcher does nothing.
  if (m_watcher) m_watcher->Stop();
  m_watcher.reset();
}

// ---- The user ids -----------------------------------------------------------------------------

void CFunctionMenus::BuildUserIdMenu(HMENU menu, const CTradeUidEntry* entry) {
  // Emptied before the checks, so a call without an entry also drops the ids of the previous
  // service's users.
  m_poolD.Clear();
  if (menu == nullptr || entry == nullptr) return;
  CString loggedIn, loggedOut;
  loggedIn.LoadString(37376);
  loggedOut.LoadString(37374);
  for (int i = 0; i < entry->GetUserCount(); ++i) {
    const CTradeUidUser* user = entry->GetUserAt(i);
    if (user == nullptr) continue;
    const CString& name = user->GetDispUID().IsEmpty() ? user->GetUID() : user->GetDispUID();
    CString caption;
    caption.Format("%s (%s)", name.GetString(), user->IsLoggedIn() ? loggedIn.GetString() : loggedOut.GetString());
    const std::string text = caption.GetString();
    // The id maps to the user id even where the caption shows the display id.
    const UINT id = m_poolD.Add(user->GetUID(), text.c_str(), text.c_str());
    if (id == 0) continue;
    ::AppendMenuA(menu, MF_STRING, id, MenuCaption(text).c_str());
  }
}

std::string CompanionKeyOfUrl(const std::string& url) {
  const auto startsWith = [&](const char* head) { return url.size() >= 6 && strncasecmp(url.c_str(), head, 6) == 0; };
  if (startsWith("http:/")) {
    const size_t q = url.find('?');
    std::string key = q == std::string::npos ? url : url.substr(q + 1);
    for (size_t at; (at = key.find(";KelvoHELP")) != std::string::npos;) key.erase(at, 10);
    // The "b" parameter varies between openings of one page; it is cut only where another
    // parameter follows it.
    if (const size_t b = key.find("&b="); b != std::string::npos)
      if (const size_t next = key.find('&', b + 1); next != std::string::npos) key.erase(b, next - b);
    return key;
  }
  if (startsWith("page:/")) {
    std::string key = url.substr(0, url.find(';'));
    while (!key.empty() && key.back() == '?') key.pop_back();
    return key;
  }
  return url;
}

std::string CFunctionMenus::CompanionTagOf(const std::string& url) const {
  const auto it = m_companionTags.find(CompanionKeyOfUrl(url));
  return it != m_companionTags.end() ? it->second : std::string();
}
