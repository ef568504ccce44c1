/*
 * Fills and runs the three tree pages of the explorer: indicator help, the user's favourites, and
 * a help menu read from XML. Each page inserts its tab and tool tip, fills the tree, and then
 * reacts to expanding and selection events that carry the tree, the owner window and the
 * notification header. The first two pages load a branch only when it is opened, with an empty
 * child standing in until then; the help menu is built in one go. What a row means is kept in its
 * item data, which the selection handlers read to decide what to send to the owner or the host.
 * Names, the region title and the showing of URLs come from one replaceable host shared by the
 * pages.
 */
#include "miratholm/layout/ExplorerHelpPages.h"

#include <filesystem>
#include <vector>

#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace fs = std::filesystem;

namespace {

constexpr int kImgOpen = 0, kImgClosed = 1, kImgLeaf = 2;
// All bits set, which reads as -1 when cast to int, the same value a menu item without a usable
// code carries. OnSelChanged turns both away.
constexpr DWORD_PTR kFolderData = (DWORD_PTR)-1;

IExplorerHelpHost g_defaultHost;
// Not owned: whoever sets a host must keep it alive until it is replaced. Setting null brings the
// default host back.
IExplorerHelpHost* g_host = nullptr;

BOOL InsertTextTab(CTabCtrl* tabs, int index, UINT textId, int image) {
  if (tabs == nullptr) return FALSE;
  CString text;
  text.LoadString(textId);
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  // The struct wants a writable pointer, but inserting only reads the text. The string has to
  // outlive the InsertItem call.
  item.pszText = const_cast<LPSTR>(text.GetString());
  item.iImage = image;
  return tabs->InsertItem(index, &item) >= 0;
}

// The tool of a tab: its text id is also its tool id.
BOOL AddTip(CWnd* tabs, CToolTipCtrl* tips, int index, UINT id) {
  if (tabs == nullptr || tips == nullptr) return FALSE;
  CRect rc;
  auto* tabCtrl = dynamic_cast<CTabCtrl*>(tabs);
  // A window that is no tab control, or an index without a tab, gets an empty rectangle; the tool
  // is still registered.
  if (tabCtrl == nullptr || !tabCtrl->GetItemRect(index, &rc)) rc.SetRectEmpty();
  tips->DelTool(tabs, id);  // the tab moved: its tool goes where it is now
  return tips->AddTool(tabs, id, &rc, id);
}

void RemoveTip(CWnd* tabs, CToolTipCtrl* tips, UINT id) {
  if (tabs != nullptr && tips != nullptr) tips->DelTool(tabs, id);
}

void SetImage(CTreeCtrl* tree, HTREEITEM item, int image) { tree->SetItemImage(item, image, image); }

void DeleteChildren(CTreeCtrl* tree, HTREEITEM item) {
  for (HTREEITEM c = tree->GetChildItem(item); c != nullptr;) {
    // The next sibling is fetched first, because the handle is no longer valid once its item is
    // deleted.
    HTREEITEM next = tree->GetNextSiblingItem(c);
    tree->DeleteItem(c);
    c = next;
  }
}

// Gives the item an expanding or selection notification is about, or null for an incomplete event
// or a cleared selection. The handlers call it first, and its null check also covers EventAction,
// which reads the header unchecked.
HTREEITEM EventItem(ExplorerEvent* event) {
  if (event == nullptr || event->header == nullptr) return nullptr;
  return reinterpret_cast<NMTREEVIEWA*>(event->header)->itemNew.hItem;
}

UINT EventAction(ExplorerEvent* event) { return reinterpret_cast<NMTREEVIEWA*>(event->header)->action; }

// present tells a missing attribute from an empty one, since both return an empty string. The node
// must be an element, which AddMenuNodes checks before calling.
std::string Attr(const MSXML2::IXMLDOMNode& node, const char* name, bool* present) {
  auto v = MSXML2::IXMLDOMElement(node).getAttribute(name);
  *present = v.has_value();
  return v ? *v : std::string();
}

}  // namespace

IExplorerHelpHost* GetExplorerHelpHost() { return g_host != nullptr ? g_host : &g_defaultHost; }
void SetExplorerHelpHost(IExplorerHelpHost* pHost) { g_host = pHost; }

// ---- Indicator help ----

BOOL CIndicatorHelpPage::InsertTab(CTabCtrl* tabs, int index) { return InsertTextTab(tabs, index, 62912, 2); }
BOOL CIndicatorHelpPage::AddTabTip(CWnd* tabs, CToolTipCtrl* tips, int index) { return AddTip(tabs, tips, index, 62912); }
void CIndicatorHelpPage::RemoveTabTip(CWnd* tabs, CToolTipCtrl* tips) { RemoveTip(tabs, tips, 62912); }

BOOL CIndicatorHelpPage::Fill(CTreeCtrl* tree) {
  if (tree == nullptr) return FALSE;
  // A handle remembered from an earlier fill must not be collapsed in the new tree.
  m_lastExpanded = nullptr;
  for (int family : kFamilies) {
    CString name;
    GetExplorerHelpHost()->GetIndicatorFamily(family, name);
    HTREEITEM item = tree->InsertItem(name, kImgClosed, kImgOpen);
    tree->SetItemData(item, (DWORD_PTR)family);
    // The empty child gives the row its expand button; OnItemExpanding replaces it with the real
    // entries.
    tree->InsertItem("", item);
  }
  return TRUE;
}

BOOL CIndicatorHelpPage::OnItemExpanding(ExplorerEvent* event) {
  HTREEITEM item = EventItem(event);
  if (item == nullptr || event->tree == nullptr) return FALSE;
  CTreeCtrl* tree = event->tree;
  // Only one family stays open. The reset flag also drops the old family's children and its
  // expanded-once state, so opening it again raises a new expanding event.
  if (m_lastExpanded != nullptr && m_lastExpanded != item) {
    SetImage(tree, m_lastExpanded, kImgClosed);
    tree->Expand(m_lastExpanded, TVE_COLLAPSE | TVE_COLLAPSERESET);
  }
  m_lastExpanded = item;
  if ((EventAction(event) & TVE_EXPAND) == 0) return TRUE;
  // Removes the empty child or the entries of an earlier opening; without this each expansion
  // would add the list again.
  DeleteChildren(tree, item);
  const int family = (int)tree->GetItemData(item);
  CString familyName;
  const int count = GetExplorerHelpHost()->GetIndicatorFamily(family, familyName);
  for (int i = 0; i < count; ++i) {
    CString name;
    UINT help = 0;
    // An entry the host cannot supply is skipped, so there may be fewer rows than count.
    if (!GetExplorerHelpHost()->GetIndicatorItem(family, i, name, help)) continue;
    HTREEITEM child = tree->InsertItem(name, kImgLeaf, kImgLeaf, item);
    tree->SetItemData(child, help);
  }
  return TRUE;
}

BOOL CIndicatorHelpPage::OnSelChanged(ExplorerEvent* event) {
  HTREEITEM item = EventItem(event);
  if (item == nullptr || event->tree == nullptr || event->owner == nullptr || event->owner->m_hWnd == nullptr) return FALSE;
  int image = 0, selected = 0;
  event->tree->GetItemImage(item, image, selected);
  // Fill gave the row the open image as its selected image. Making both images the same keeps a
  // selected but closed family looking closed.
  if (image == kImgOpen || image == kImgClosed) event->tree->SetItemImage(item, image, image);
  // Posted, so the command is handled after the tree has finished its notification. The row's item
  // data is used as the command id.
  event->owner->PostMessage(WM_COMMAND, (WPARAM)event->tree->GetItemData(item), 0);
  return TRUE;
}

// ---- Favourites ----

BOOL CFavoritePage::InsertTab(CTabCtrl* tabs, int index) { return InsertTextTab(tabs, index, 62913, 3); }
BOOL CFavoritePage::AddTabTip(CWnd* tabs, CToolTipCtrl* tips, int index) { return AddTip(tabs, tips, index, 62913); }
void CFavoritePage::RemoveTabTip(CWnd* tabs, CToolTipCtrl* tips) { RemoveTip(tabs, tips, 62913); }

BOOL CFavoritePage::Fill(CTreeCtrl* tree) {
  if (tree == nullptr) return FALSE;
  // GetItemPath, AddFolders and AddFiles all work on this member, so each entry point sets it
  // before calling them.
  m_pTree = tree;
  const CString folder = GetUserFavoriteFolder();
  AddFolders(folder, TVI_ROOT);
  AddFiles(folder, TVI_ROOT);
  return TRUE;
}

void CFavoritePage::AddFolders(const CString& folder, HTREEITEM parent) {
  if (folder.IsEmpty() || m_pTree == nullptr) return;
  std::error_code ec;
  // If the folder cannot be opened, the error code overload gives an end iterator and nothing is
  // added.
  for (const auto& e : fs::directory_iterator(fs::path(PosixPathFromWin(folder)), ec)) {
    if (!e.is_directory(ec)) continue;
    if (parent != TVI_ROOT) m_pTree->SetItemData(parent, 1);
    // The file system names files in UTF-8; the tree shows text of the program's code page.
    HTREEITEM item = m_pTree->InsertItem(Utf8ToAcp(e.path().filename().string()).c_str(), kImgClosed, kImgClosed, parent);
    // Item data 1 marks a folder and 2 a file; OnSelChanged opens only rows marked 2.
    m_pTree->SetItemData(item, 1);
    m_pTree->InsertItem("", item);
  }
}

void CFavoritePage::AddFiles(const CString& folder, HTREEITEM parent) {
  if (folder.IsEmpty() || m_pTree == nullptr) return;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(PosixPathFromWin(folder)), ec)) {
    if (e.is_directory(ec)) continue;
    // extension() includes the dot, which substr(1) removes: ".goxp" becomes "goxp". The
    // comparison is case sensitive.
    const std::string ext = e.path().has_extension() ? e.path().extension().string().substr(1) : std::string();
    if (ext == "goxp") continue;
    // Only the stem is shown, so the path rebuilt from the row texts has no extension until
    // OnSelChanged appends one.
    HTREEITEM item = m_pTree->InsertItem(Utf8ToAcp(e.path().stem().string()).c_str(), kImgLeaf, kImgLeaf, parent);
    m_pTree->SetItemData(item, 2);
  }
}

// Rebuilds a Windows path by walking from the row up to the root and putting each text in front.
// For row "Daily" under "Trend", rel goes from "Daily" to "Trend\Daily", then gets a leading
// backslash and follows the favourites folder. It relies on row texts being the file names, and
// returns an empty string when folder, tree or item is missing.
CString CFavoritePage::GetItemPath(HTREEITEM item) const {
  const CString folder = GetUserFavoriteFolder();
  if (folder.IsEmpty() || m_pTree == nullptr || item == nullptr) return CString();
  CString rel;
  for (HTREEITEM h = item; h != nullptr; h = m_pTree->GetParentItem(h)) rel = m_pTree->GetItemText(h) + (rel.IsEmpty() ? "" : "\\") + rel;
  if (rel.Left(1) != "\\") rel = "\\" + rel;
  return folder + rel;
}

BOOL CFavoritePage::OnItemExpanding(ExplorerEvent* event) {
  HTREEITEM item = EventItem(event);
  if (item == nullptr || event->tree == nullptr) return FALSE;
  CTreeCtrl* tree = event->tree;
  m_pTree = tree;
  tree->SetRedraw(FALSE);
  const UINT action = EventAction(event);
  if (action & TVE_EXPAND) {
    // One open folder per level: the item's siblings close and become expandable again.
    HTREEITEM parent = tree->GetParentItem(item);
    for (HTREEITEM s = parent != nullptr ? tree->GetChildItem(parent) : tree->GetRootItem(); s != nullptr;
         s = tree->GetNextSiblingItem(s)) {
      // The expanding item is among its own siblings, so it is reset here too and its new empty
      // child is removed again below.
      if (!tree->ItemHasChildren(s)) continue;
      SetImage(tree, s, kImgClosed);
      tree->Expand(s, TVE_COLLAPSE | TVE_COLLAPSERESET);
      DeleteChildren(tree, s);
      tree->InsertItem("", s);
    }
    tree->Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
    // The children must go before the folder is read again, or old rows would stand beside the new
    // ones.
    DeleteChildren(tree, item);
    const CString path = GetItemPath(item);
    AddFolders(path, item);
    AddFiles(path, item);
    SetImage(tree, item, kImgOpen);
  } else if (action & TVE_COLLAPSE) {
    tree->Expand(item, TVE_COLLAPSE);
    SetImage(tree, item, kImgClosed);
  }
  tree->SetRedraw(TRUE);
  return TRUE;
}

BOOL CFavoritePage::OnSelChanged(ExplorerEvent* event) {
  HTREEITEM item = EventItem(event);
  if (item == nullptr || event->tree == nullptr) return FALSE;
  m_pTree = event->tree;
  CString path = GetItemPath(item);
  if (path.IsEmpty() || event->tree->GetItemData(item) != 2) return FALSE;
  // Strips the scheme in case the favourites folder is given as a file URL.
  path.Replace("file://", "");
  path += ".goxl";
  // Must be sent and not posted: path is a local, and the receiver gets its address.
  if (event->owner != nullptr && event->owner->m_hWnd != nullptr) event->owner->SendMessage(kMsgOpenPageUrl, (WPARAM)&path, 0);
  return TRUE;
}

// ---- Help menu ----

BOOL CHelpMenuPage::InsertTab(CTabCtrl* tabs, int index) { return InsertTextTab(tabs, index, 62914, 4); }
BOOL CHelpMenuPage::AddTabTip(CWnd* tabs, CToolTipCtrl* tips, int index) { return AddTip(tabs, tips, index, 62908); }
void CHelpMenuPage::RemoveTabTip(CWnd* tabs, CToolTipCtrl* tips) { RemoveTip(tabs, tips, 62908); }

void CHelpMenuPage::Reset() {
  m_strUrl.Empty();
  m_strCode.Empty();
  m_strMenuFile.Empty();
}

BOOL CHelpMenuPage::Fill(CTreeCtrl* tree) {
  if (tree == nullptr) return FALSE;
  // The first tree given is kept. It is loaded only while empty, so filling again leaves rows and
  // open folders as they are.
  if (m_pTree == nullptr) m_pTree = tree;
  if (m_pTree->GetCount() == 0) {
    LoadMenu();
    SelectCode();
  }
  return TRUE;
}

void CHelpMenuPage::ClearTree() {
  if (m_pTree == nullptr || m_pTree->GetCount() == 0) return;
  // With the selection dropped first, deleting rows cannot move it to a neighbour, which could
  // reach OnSelChanged as a pick. The cleared selection itself has a null item and is ignored
  // there.
  m_pTree->SelectItem(nullptr);
  m_pTree->DeleteAllItems();
}

BOOL CHelpMenuPage::LoadMenu() {
  if (m_pTree == nullptr) return TRUE;
  if (m_strMenuFile.IsEmpty()) return FALSE;
  // Both maps describe the rows about to be deleted, and m_itemByCode holds their handles, so they
  // are emptied together with the tree.
  m_urlByCode.clear();
  m_itemByCode.clear();
  m_pTree->SetRedraw(FALSE);
  m_pTree->DeleteAllItems();
  CXmlDoc doc;
  // The document names its menu by the menu's XML text, which follows the region's declaration.
  MSXML2::IXMLDOMNode menu;
  // A parse failure or a missing Menu root leaves menu empty. The tree then stays empty and the
  // result is FALSE, but redrawing is still turned back on.
  if (doc.LoadString(GetExplorerHelpHost()->GetRegionTitle() + m_strMenuFile)) menu = doc.GetDocument().selectSingleNode("/Menu");
  BOOL ok = FALSE;
  if (menu) ok = AddMenuNodes(menu, TVI_ROOT, 0);
  m_pTree->SetRedraw(TRUE);
  return ok;
}

BOOL CHelpMenuPage::AddMenuNodes(const MSXML2::IXMLDOMNode& node, HTREEITEM parent, int depth) {
  if (m_pTree == nullptr || !node) return FALSE;
  MSXML2::IXMLDOMNodeList children = node.GetchildNodes();
  if (!children || children.Getlength() == 0) return FALSE;
  for (long i = 0; i < children.Getlength(); ++i) {
    MSXML2::IXMLDOMNode child = children.Getitem(i);
    if (!child || child.GetnodeType() != MSXML2::NODE_ELEMENT) continue;
    const std::string name = child.GetnodeName();
    bool hasText = false, hasUrl = false, hasCode = false;
    const std::string text = Attr(child, "Text", &hasText);
    if (name == "PopupMenu") {
      // Menus nest only as deep as the tree can sensibly show.
      if (!hasText || depth >= 16) continue;
      HTREEITEM folder = m_pTree->InsertItem(text.c_str(), kImgClosed, kImgClosed, parent);
      m_pTree->SetItemData(folder, kFolderData);
      AddMenuNodes(child, folder, depth + 1);
    } else if (name == "MenuItem") {
      const std::string url = Attr(child, "Url", &hasUrl);
      if (!hasText || !hasUrl) continue;
      const std::string codeText = Attr(child, "Code", &hasCode);
      // At most nine digits are accepted, so the largest code, 999999999, fits an int. Once -1 is
      // set it stays: "120" runs 1, 12, 120, while "12a" runs 1, 12, -1.
      int code = codeText.empty() || codeText.size() > 9 ? -1 : 0;
      for (char c : codeText)
        if (code >= 0) code = (c >= '0' && c <= '9') ? code * 10 + (c - '0') : -1;
      HTREEITEM item = m_pTree->InsertItem(text.c_str(), kImgLeaf, kImgLeaf, parent);
      m_pTree->SetItemData(item, (DWORD_PTR)(INT_PTR)code);
      // When a code occurs twice, the later item wins in both maps. Items without a usable code
      // share the key -1, which OnSelChanged never looks up.
      m_urlByCode[code] = url.c_str();
      m_itemByCode[CString(codeText.c_str())] = item;
    }
  }
  return TRUE;
}

// Applies the same parse and root test as LoadMenu, but leaves the tree and the maps alone.
BOOL CHelpMenuPage::IsMenuMissing(const CString& file) const {
  if (file.IsEmpty()) return TRUE;
  CXmlDoc doc;
  if (!doc.LoadString(GetExplorerHelpHost()->GetRegionTitle() + file)) return TRUE;
  MSXML2::IXMLDOMNode menu = doc.GetDocument().selectSingleNode("/Menu");
  if (!menu) return TRUE;
  MSXML2::IXMLDOMNodeList children = menu.GetchildNodes();
  return !children || children.Getlength() == 0;
}

BOOL CHelpMenuPage::SelectCode() {
  if (m_pTree == nullptr) return TRUE;
  // The empty tree test also matters after LoadMenu has returned early for an empty menu text: the
  // maps then still hold handles of rows that ClearTree removed.
  if (m_strCode.IsEmpty() || m_pTree->GetCount() == 0) return FALSE;
  // While this is set, OnSelChanged returns before it changes m_strCode or shows a page, so
  // selecting by code only moves the highlight.
  m_bSelecting = TRUE;
  auto it = m_itemByCode.find(m_strCode);
  if (it != m_itemByCode.end()) {
    m_pTree->SelectItem(it->second);
    // Opens each folder above the item up to the root, so that the selected row can be seen.
    for (HTREEITEM p = m_pTree->GetParentItem(it->second); p != nullptr; p = m_pTree->GetParentItem(p)) {
      SetImage(m_pTree, p, kImgOpen);
      m_pTree->Expand(p, TVE_EXPAND);
    }
  }
  m_bSelecting = FALSE;
  return TRUE;
}

BOOL CHelpMenuPage::OnSelChanged(ExplorerEvent* event) {
  HTREEITEM item = EventItem(event);
  if (m_pTree == nullptr || item == nullptr) return FALSE;
  const DWORD_PTR data = m_pTree->GetItemData(item);
  if (data == kFolderData || (int)(INT_PTR)data == -1) return FALSE;
  if (m_bSelecting) return TRUE;
  // Turns the number back into the text form SelectCode searches by: 120 becomes "120".
  m_strCode.Format("%.0f", (double)(unsigned)data);
  auto it = m_urlByCode.find((int)(INT_PTR)data);
  if (it == m_urlByCode.end()) return FALSE;
  m_strUrl = it->second;
  if (event->owner != nullptr) GetExplorerHelpHost()->ShowUrlInHtmlView(event->owner, 1, m_strUrl);
  return TRUE;
}

BOOL CHelpMenuPage::OnItemExpanding(ExplorerEvent* event) {
  HTREEITEM item = EventItem(event);
  if (item == nullptr || event->tree == nullptr) return FALSE;
  event->tree->SetRedraw(FALSE);
  const UINT action = EventAction(event);
  // The rows already exist, so only the folder image has to follow the state.
  if (action & TVE_EXPAND)
    SetImage(event->tree, item, kImgOpen);
  else if (action & TVE_COLLAPSE)
    SetImage(event->tree, item, kImgClosed);
  event->tree->SetRedraw(TRUE);
  return TRUE;
}

// Type 0 takes the menu's XML text and type 1 the code of the item to select. A null text counts
// as empty, and without a tree nothing is stored.
BOOL CHelpMenuPage::Command(int type, CString* text) {
  if (m_pTree == nullptr) return TRUE;
  const CString value = text != nullptr ? *text : CString();
  switch (type) {
    case 0:
      // Text that differs only in case counts as the same menu and is not reloaded; the call then
      // just checks that the menu has content.
      if (value.CompareNoCase(m_strMenuFile) != 0) {
        m_strMenuFile = value;
        const BOOL ok = LoadMenu();
        // LoadMenu leaves the tree untouched when the new text is empty, so the old rows are
        // removed here.
        if (!ok) ClearTree();
        return ok;
      }
      if (!IsMenuMissing(m_strMenuFile)) return TRUE;
      ClearTree();
      return FALSE;
    case 1:
      if (m_pTree->GetCount() > 0) {
        m_strCode = value;
        return SelectCode();
      }
      // With no rows yet, the code is kept for the next Fill, which loads the menu and then
      // selects it. Without a menu text it is dropped.
      m_strCode = m_strMenuFile.IsEmpty() ? CString() : value;
      return FALSE;
    case 2:
      return FALSE;
    default:
      return TRUE;
  }
}
