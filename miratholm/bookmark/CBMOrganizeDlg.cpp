/*
 * Edits the bookmarks of one category in a tree, next to a catalog tree of page files or menu
 * entries to add from. Items of both trees carry raw pointers to nodes owned by m_categories or
 * m_catalogRoot, so edits must keep tree and model in step. Additions pass from FindInsertTarget
 * to Insert; moves rebuild tree items and swap the nodes. m_hLastClicked tells the selection
 * notification whether a selection is wanted. Nothing reaches the file until OnOK saves all
 * categories.
 */
#include "miratholm/bookmark/CBMOrganizeDlg.h"

#include <algorithm>

#include "clientlibs/goxUtil/CCheckFileName.h"
#include "miratholm/bookmark/CBMNameDlg.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

constexpr UINT kStrTitle = 62997;
constexpr UINT kStrPageFiles = 62924;
constexpr UINT kStrFirstMenu = 5031;
constexpr UINT kStrAdd = 43620;
constexpr UINT kBitmapImages = 25349;
constexpr UINT kBitmapEdit = 51;
constexpr UINT kBitmapMove = 55;
constexpr COLORREF kMask = RGB(192, 192, 192);
// Posted when a typed label is refused, to open the label editor again.
constexpr UINT WM_REOPEN_EDITOR = WM_APP + 0x51;
// Names a click on nothing yet: the first selection after opening is never refused.
HTREEITEM const kNoClickYet = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-2));

void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // TVS_SHOWSELALWAYS keeps each tree's selection visible while the focus is in the other tree or
  // on a button. Only the bookmark tree adds TVS_EDITLABELS, so catalog labels can't be edited.
  constexpr DWORD kTree = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  DialogTemplate t(0, 0, 336, 232, LoadResString(kStrTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .ComboBox(CBMOrganizeDlg::kSource, 7, 7, 134, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
      .Control(WC_TREEVIEW, CBMOrganizeDlg::kCatalog, "", kTree, 7, 24, 134, 180)
      .PushButton(CBMOrganizeDlg::kAdd, LoadResString(kStrAdd) + " >>", 146, 104, 40, 14)
      .Control(WC_TREEVIEW, CBMOrganizeDlg::kBookmarks, "", kTree | TVS_EDITLABELS, 191, 24, 118, 180)
      .PushButton(CBMOrganizeDlg::kUp, "", 313, 24, 16, 14)
      .PushButton(CBMOrganizeDlg::kDown, "", 313, 42, 16, 14)
      .PushButton(CBMOrganizeDlg::kRename, "", 313, 66, 16, 14)
      .PushButton(CBMOrganizeDlg::kDelete, "", 313, 84, 16, 14)
      .PushButton(CBMOrganizeDlg::kNewFolder, "", 313, 108, 16, 14)
      .DefPushButton(IDOK, ACP("確定"), 224, 211, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 279, 211, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kBookmarkOrganizeDialog), t);
}

CString LabelOf(const CBMNode* node) {
  // The kind decides which class the node is cast to, and so it must match the real type. Whatever
  // is not a link, folder or category is taken for a catalog node.
  if (node == nullptr) return CString();
  if (node->m_nKind == kBMItem) return static_cast<const CBMItem*>(node)->m_strText;
  if (node->m_nKind == kBMFolder || node->m_nKind == kBMCategory) return static_cast<const CBMContainer*>(node)->m_strName;
  return static_cast<const CFuncCatalogNode*>(node)->m_strName;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBMOrganizeDlg, CDialog)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_REOPEN_EDITOR, OnReopenEditor)
END_MESSAGE_MAP()

CBMOrganizeDlg::CBMOrganizeDlg(CWnd* pParent, int nCategory, LPCSTR szName)
    : CDialog(kBookmarkOrganizeDialog, pParent),
      m_nCategory(nCategory),
      m_strName(szName ? szName : ""),
      m_hLastClicked(kNoClickYet) {
  RegisterTemplate();
}

CBMOrganizeDlg::~CBMOrganizeDlg() = default;

CBMNode* CBMOrganizeDlg::NodeOf(const CTreeCtrl& tree, HTREEITEM hItem) {
  // The item data is the CBMNode pointer given at insertion; it stays valid only as long as the
  // model owns that node.
  return hItem ? reinterpret_cast<CBMNode*>(tree.GetItemData(hItem)) : nullptr;
}

CBMCategory* CBMOrganizeDlg::Category() {
  // An index out of range gives null, which leaves the bookmark tree empty and makes insertions
  // fail.
  return m_nCategory >= 0 && m_nCategory < (int)m_categories.size() ? &m_categories[m_nCategory] : nullptr;
}

CBMContainer* CBMOrganizeDlg::ContainerOf(HTREEITEM hItem) {
  HTREEITEM parent = hItem ? m_bookmarks.GetParentItem(hItem) : nullptr;
  // Top-level items belong to the category itself, which has no tree item of its own. A null item
  // also ends up here, so callers must check the item separately.
  if (parent == nullptr) return Category();
  CBMNode* node = NodeOf(m_bookmarks, parent);
  return node && node->m_nKind == kBMFolder ? static_cast<CBMContainer*>(node) : nullptr;
}

void CBMOrganizeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSource, m_source);
  DDX_Control(pDX, kAdd, m_add);
  DDX_Control(pDX, kUp, m_up);
  DDX_Control(pDX, kDown, m_down);
  DDX_Control(pDX, kRename, m_rename);
  DDX_Control(pDX, kDelete, m_delete);
  DDX_Control(pDX, kNewFolder, m_newFolder);
  DDX_Control(pDX, kCatalog, m_catalog);
  DDX_Control(pDX, kBookmarks, m_bookmarks);
}

BOOL CBMOrganizeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strName.IsEmpty()) {
    CString title;
    GetWindowText(title);
    SetWindowText(title + " - " + m_strName);
  }
  const struct {
    CGoxIconButton* button;
    UINT bitmap;
    int index;
    UINT tip;
  } buttons[] = {{&m_up, kBitmapMove, 3, 43615},
                 {&m_down, kBitmapMove, 4, 43616},
                 {&m_rename, kBitmapEdit, 3, 43617},
                 {&m_delete, kBitmapEdit, 1, 43618},
                 {&m_newFolder, kBitmapEdit, 2, 43619}};
  m_tips.Create(this);
  for (const auto& b : buttons) {
    // Several buttons share one bitmap strip; the index picks the 16-pixel image within it.
    b.button->SetBitmap(b.bitmap, 16, 16, b.index, kMask);
    m_tips.AddWindowTool(b.button, LoadResString(b.tip));
  }
  if (m_images.Create(kBitmapImages, 16, 1, kMask)) m_bookmarks.SetImageList(&m_images, TVSIL_NORMAL);

  // The model has to be loaded before the tree is filled, because the items point into it.
  LoadBookmarkCategories(m_categories);
  FillBookmarkTree();

  const int page = m_source.AddString(LoadResString(kStrPageFiles));
  // The value -1 marks the page folder; the other entries store their menu index. Row and index
  // can differ because null menus are skipped: if menu 1 is null, menu 2 sits in row 2 behind the
  // page entry and menu 0.
  m_source.SetItemData(page, (DWORD_PTR)-1);
  CUserMenuConfig& config = GetUserMenuConfig();
  for (int i = 0; i < config.GetTopMenuCount() && i < 9; ++i) {
    if (config.GetTopMenu(i) == nullptr) continue;
    CString text = LoadResString(kStrFirstMenu + i);
    // Only the part before the line break is shown: "File\nHint" becomes "File".
    const int cut = text.Find('\n');
    if (cut >= 0) text = text.Left(cut);
    const int at = m_source.AddString(text);
    m_source.SetItemData(at, (DWORD_PTR)i);
  }
  // Selecting from code sends no CBN_SELCHANGE, so the catalog is filled explicitly.
  m_source.SetCurSel(0);
  FillCatalog();
  UpdateButtons();
  return TRUE;
}

void CBMOrganizeDlg::OnDestroy() {
  // OnOK has already saved by the time the window is destroyed, so dropping the nodes here loses
  // nothing that was accepted.
  m_catalogRoot.m_children.clear();
  m_categories.clear();
  CDialog::OnDestroy();
}

// ---- Filling the trees ----

void CBMOrganizeDlg::FillBookmarkTree() {
  m_bookmarks.DeleteAllItems();
  if (CBMCategory* category = Category()) FillBookmarkChildren(category->m_children, TVI_ROOT);
  if (HTREEITEM first = m_bookmarks.GetRootItem()) m_bookmarks.EnsureVisible(first);
}

void CBMOrganizeDlg::FillBookmarkChildren(const CBMChildren& children, HTREEITEM hParent) {
  for (const auto& child : children) {
    const BOOL folder = child->m_nKind == kBMFolder;
    const int image = folder ? kImageFolder : kImageItem;
    HTREEITEM item = m_bookmarks.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, LabelOf(child.get()),
                                            image, image, 0, 0, (LPARAM)child.get(), hParent, TVI_LAST);
    if (folder && item) {
      FillBookmarkChildren(static_cast<CBMFolder*>(child.get())->m_children, item);
      // A tree item can only expand once it has children, so this follows the recursion.
      m_bookmarks.Expand(item, TVE_EXPAND);
    }
  }
}

void CBMOrganizeDlg::SelectSource(int nIndex) {
  m_source.SetCurSel(nIndex);
  FillCatalog();
  UpdateButtons();
}

void CBMOrganizeDlg::FillCatalog() {
  m_catalogRoot.m_children.clear();
  m_catalog.DeleteAllItems();
  const int sel = m_source.GetCurSel();
  if (sel < 0) return;
  const int data = (int)(intptr_t)m_source.GetItemData(sel);
  // A menu index for which no menu is found leaves the catalog empty.
  if (data == -1) {
    FillCatalogFromPageFolder(m_catalogRoot, UserSubFolder("Page"), "goxp");
  } else if (const CTopMenu* menu = GetUserMenuConfig().GetTopMenu(data)) {
    FillCatalogFromMenu(m_catalogRoot, *menu, GetUserFeatures());
  }
  FillCatalogChildren(m_catalogRoot.m_children, TVI_ROOT);
  if (HTREEITEM first = m_catalog.GetRootItem()) m_catalog.EnsureVisible(first);
}

void CBMOrganizeDlg::FillCatalogChildren(const CBMChildren& children, HTREEITEM hParent) {
  for (const auto& child : children) {
    HTREEITEM item = m_catalog.InsertItem(TVIF_TEXT | TVIF_PARAM, LabelOf(child.get()), 0, 0, 0, 0, (LPARAM)child.get(),
                                          hParent, TVI_LAST);
    // In the catalog, every node that isn't a link must be a CFuncCatalogNode, or this cast is
    // invalid. The branches stay collapsed.
    if (item && child->m_nKind != kBMItem)
      FillCatalogChildren(static_cast<CFuncCatalogNode*>(child.get())->m_children, item);
  }
}

// ---- Inserting ----

BOOL CBMOrganizeDlg::FindInsertTarget(Target& t) {
  // The selection decides the place. With nothing selected it is the end of the category, with a
  // folder the end of that folder, and with a link the position right behind it: for a link at
  // index 2 the new node gets index 3.
  t = Target();
  HTREEITEM sel = m_bookmarks.GetSelectedItem();
  CBMNode* node = NodeOf(m_bookmarks, sel);
  if (node == nullptr) {
    t.container = Category();
    t.hParent = TVI_ROOT;
    t.hAfter = TVI_LAST;
  } else if (node->m_nKind == kBMItem) {
    t.container = ContainerOf(sel);
    HTREEITEM parent = m_bookmarks.GetParentItem(sel);
    t.hParent = parent ? parent : TVI_ROOT;
    t.hAfter = sel;
    if (t.container) t.index = t.container->IndexOf(node) + 1;
    // Returning here keeps the index behind the link; the code below would replace it with the end
    // of the container.
    return t.container != nullptr;
  } else if (node->m_nKind == kBMFolder) {
    t.container = static_cast<CBMContainer*>(node);
    t.hParent = sel;
    t.hAfter = TVI_LAST;
  }
  if (t.container == nullptr) return FALSE;
  t.index = (int)t.container->m_children.size();
  return TRUE;
}

HTREEITEM CBMOrganizeDlg::Insert(const Target& t, std::unique_ptr<CBMNode> node, const CString& label, int image,
                                 int selImage) {
  // The tree item comes first, while the unique_ptr still owns the node. If the tree refuses it,
  // the node is freed on return and the model is unchanged.
  HTREEITEM item = m_bookmarks.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, label, image,
                                          selImage, 0, 0, (LPARAM)node.get(), t.hParent, t.hAfter);
  if (item == nullptr) return nullptr;
  const int at = std::clamp(t.index, 0, (int)t.container->m_children.size());
  t.container->m_children.insert(t.container->m_children.begin() + at, std::move(node));
  // TVI_ROOT is a marker and not an item, so it can't be expanded.
  if (t.hParent != TVI_ROOT) m_bookmarks.Expand(t.hParent, TVE_EXPAND);
  SelectQuietly(item);
  return item;
}

void CBMOrganizeDlg::SelectQuietly(HTREEITEM hItem) {
  // This must be set before SelectItem, which sends TVN_SELCHANGING during the call; a null value
  // there can make OnNotify refuse the selection.
  m_hLastClicked = hItem ? hItem : kNoClickYet;
  m_bookmarks.SelectItem(hItem);
  if (hItem) m_bookmarks.EnsureVisible(hItem);
}

BOOL CBMOrganizeDlg::AddSelectedCatalogItem() {
  CBMNode* node = NodeOf(m_catalog, m_catalog.GetSelectedItem());
  // Only links can be added; a heading of the catalog is ignored without a message.
  if (node == nullptr || node->m_nKind != kBMItem) return FALSE;
  const auto* leaf = static_cast<CBMItem*>(node);
  if (leaf->m_strText.IsEmpty() || leaf->m_strUrl.IsEmpty()) return FALSE;
  Target t;
  if (!FindInsertTarget(t)) return FALSE;
  if ((int)t.container->m_children.size() >= kMaxBookmarkChildren) {
    ShowBookmarkMessage(this, IDS_BM_TOO_MANY_CHILDREN);
    return FALSE;
  }
  auto taken = [&](const CString& caption) {
    // Only links directly in the target container compete for the caption; a folder may bear the
    // same name.
    for (const auto& child : t.container->m_children)
      if (child->m_nKind == kBMItem && SameBookmarkName(static_cast<CBMItem*>(child.get())->m_strText, caption)) return true;
    return false;
  };
  CString caption = leaf->m_strText;
  // The number is always appended to the original text: with "Quotes" and "Quotes(1)" taken, the
  // result is "Quotes(2)" and not "Quotes(1)(1)".
  for (int n = 1; taken(caption); ++n) caption.Format("%s(%d)", (LPCSTR)leaf->m_strText, n);
  // The bookmark gets a node of its own, because the catalog's nodes are destroyed when another
  // source is chosen.
  Insert(t, std::make_unique<CBMItem>(caption, leaf->m_strUrl), caption, kImageItem, kImageItem);
  UpdateButtons();
  return TRUE;
}

BOOL CBMOrganizeDlg::CreateFolder(const CString& strName) {
  if (strName.IsEmpty()) return FALSE;
  Target t;
  if (!FindInsertTarget(t)) return FALSE;
  if ((int)t.container->m_children.size() >= kMaxBookmarkChildren) {
    ShowBookmarkMessage(this, IDS_BM_TOO_MANY_CHILDREN);
    return FALSE;
  }
  // The depth counts the target folder and its ancestors: a top-level folder gives 1, a folder
  // inside it 2. Folders placed directly in the category skip the check.
  if (t.hParent != TVI_ROOT) {
    int depth = 0;
    for (HTREEITEM h = t.hParent; h; h = m_bookmarks.GetParentItem(h)) ++depth;
    if (depth >= kMaxBookmarkFolderDepth) {
      ShowBookmarkMessage(this, IDS_BM_FOLDER_TOO_DEEP);
      return FALSE;
    }
  }
  for (const auto& child : t.container->m_children) {
    // Folder names are compared with sibling folders only, so a link with the same caption is no
    // obstacle.
    if (child->m_nKind == kBMFolder && SameBookmarkName(static_cast<CBMFolder*>(child.get())->m_strName, strName)) {
      ShowBookmarkMessage(this, IDS_BM_NAME_USED);
      return FALSE;
    }
  }
  Insert(t, std::make_unique<CBMFolder>(strName), strName, kImageFolder, kImageOpenFolder);
  UpdateButtons();
  return TRUE;
}

// ---- Renaming, deleting, moving ----

BOOL CBMOrganizeDlg::ApplyLabel(HTREEITEM hItem, const CString& strText) {
  CBMNode* node = NodeOf(m_bookmarks, hItem);
  // A FALSE from any check leaves the node unchanged; the notification handler then reopens the
  // editor.
  if (node == nullptr || (node->m_nKind != kBMItem && node->m_nKind != kBMFolder)) return FALSE;
  CString trimmed = strText;
  trimmed.Trim(' ');
  if (!CCheckFileName::IsValidName(this, trimmed, TRUE)) return FALSE;
  if (trimmed.GetLength() > kMaxBookmarkNameBytes) {
    ShowBookmarkMessage(this, IDS_BM_NAME_TOO_LONG);
    return FALSE;
  }
  CBMContainer* parent = ContainerOf(hItem);
  if (parent == nullptr) return FALSE;
  for (const auto& sibling : parent->m_children) {
    // Skipping the node itself allows a label to be kept or changed only in case. Links compete
    // with links and folders with folders.
    if (sibling.get() == node || sibling->m_nKind != node->m_nKind) continue;
    if (SameBookmarkName(LabelOf(sibling.get()), strText)) {
      ShowBookmarkMessage(this, IDS_BM_NAME_USED);
      return FALSE;
    }
  }
  if (node->m_nKind == kBMItem) {
    static_cast<CBMItem*>(node)->m_strText = strText;
  } else {
    static_cast<CBMFolder*>(node)->m_strName = strText;
  }
  return TRUE;
}

void CBMOrganizeDlg::DeleteSelected() {
  HTREEITEM sel = m_bookmarks.GetSelectedItem();
  CBMNode* node = NodeOf(m_bookmarks, sel);
  CBMContainer* parent = ContainerOf(sel);
  if (node == nullptr || parent == nullptr) return;
  // The next entry outside the deleted one, else the one before it.
  HTREEITEM next = nullptr;
  // Climbing finds the follower even for the last child of a folder: if folder F is followed by G,
  // deleting the last entry in F selects G. The search must precede the deletion, which
  // invalidates sel.
  for (HTREEITEM h = sel; h && next == nullptr; h = m_bookmarks.GetParentItem(h)) next = m_bookmarks.GetNextSiblingItem(h);
  if (next == nullptr) next = m_bookmarks.GetPrevVisibleItem(sel);
  // Deleting the selected item can make the tree select another one by itself; this value keeps
  // that from being refused.
  m_hLastClicked = kNoClickYet;
  m_bookmarks.DeleteItem(sel);
  // The node is still alive here, since only its tree item is gone. Erasing it frees a folder
  // together with everything in it.
  const int at = parent->IndexOf(node);
  if (at >= 0) parent->m_children.erase(parent->m_children.begin() + at);
  SelectQuietly(next);
  UpdateButtons();
}

HTREEITEM CBMOrganizeDlg::CopyTreeItem(HTREEITEM hFrom, HTREEITEM hParent, HTREEITEM hAfter) {
  // Copies an item and its subtree within the tree only. The copy refers to the same nodes as the
  // original, so the caller must delete the original and reorder the model itself.
  char label[1024] = "";
  TVITEMA item = {};
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  item.hItem = hFrom;
  item.pszText = label;
  item.cchTextMax = (int)sizeof label - 1;
  item.stateMask = TVIS_EXPANDED;
  if (!m_bookmarks.GetItem(&item)) return nullptr;
  HTREEITEM copy = m_bookmarks.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, label, item.iImage,
                                          item.iSelectedImage, 0, 0, item.lParam, hParent, hAfter);
  if (copy == nullptr) return nullptr;
  // The children are appended one after another, which preserves their order.
  for (HTREEITEM child = m_bookmarks.GetChildItem(hFrom); child; child = m_bookmarks.GetNextSiblingItem(child))
    CopyTreeItem(child, copy, TVI_LAST);
  // The expanded state can be restored only now that the copy has its children.
  if (item.state & TVIS_EXPANDED) m_bookmarks.Expand(copy, TVE_EXPAND);
  return copy;
}

void CBMOrganizeDlg::MoveSelectedUp() {
  HTREEITEM sel = m_bookmarks.GetSelectedItem();
  HTREEITEM prev = sel ? m_bookmarks.GetPrevSiblingItem(sel) : nullptr;
  CBMContainer* parent = ContainerOf(sel);
  if (prev == nullptr || parent == nullptr) return;
  HTREEITEM owner = m_bookmarks.GetParentItem(sel);
  // The neighbour moves instead of the selected item, so the selected handle stays valid. With A,
  // B and B selected, A is copied behind B and the first A is deleted, giving B, A.
  CopyTreeItem(prev, owner ? owner : TVI_ROOT, sel);
  m_bookmarks.DeleteItem(prev);
  const int at = parent->IndexOf(NodeOf(m_bookmarks, sel));
  if (at > 0) std::swap(parent->m_children[at - 1], parent->m_children[at]);
  SelectQuietly(sel);
  UpdateButtons();
}

void CBMOrganizeDlg::MoveSelectedDown() {
  HTREEITEM sel = m_bookmarks.GetSelectedItem();
  HTREEITEM next = sel ? m_bookmarks.GetNextSiblingItem(sel) : nullptr;
  CBMContainer* parent = ContainerOf(sel);
  if (next == nullptr || parent == nullptr) return;
  // The node has to be fetched before DeleteItem, after which the item data can't be read.
  CBMNode* node = NodeOf(m_bookmarks, sel);
  HTREEITEM owner = m_bookmarks.GetParentItem(sel);
  // Here the selected item itself is copied behind its neighbour, so its old handle dies and the
  // copy is selected afterwards.
  HTREEITEM copy = CopyTreeItem(sel, owner ? owner : TVI_ROOT, next);
  m_hLastClicked = kNoClickYet;
  m_bookmarks.DeleteItem(sel);
  const int at = parent->IndexOf(node);
  if (at >= 0 && at + 1 < (int)parent->m_children.size()) std::swap(parent->m_children[at], parent->m_children[at + 1]);
  SelectQuietly(copy);
  UpdateButtons();
}

void CBMOrganizeDlg::ClickBookmarks(CPoint pt) {
  UINT flags = 0;
  HTREEITEM hit = m_bookmarks.HitTest(pt, &flags);
  // A click beside the items stores null and clears the selection, so the next addition goes to
  // the end of the category. The null also makes OnNotify refuse a selection the tree then tries
  // to make.
  m_hLastClicked = (hit && (flags & TVHT_ONITEM)) ? hit : nullptr;
  m_bookmarks.SelectItem(m_hLastClicked);
  UpdateButtons();
}

void CBMOrganizeDlg::UpdateButtons() {
  // Notifications may arrive before DoDataExchange has attached the tree.
  if (m_bookmarks.m_hWnd == nullptr) return;
  HTREEITEM sel = m_bookmarks.GetSelectedItem();
  // Moving works among siblings only, so the first and last entry of a folder can't leave it with
  // these buttons.
  m_up.EnableWindow(sel && m_bookmarks.GetPrevSiblingItem(sel));
  m_down.EnableWindow(sel && m_bookmarks.GetNextSiblingItem(sel));
  m_rename.EnableWindow(sel != nullptr);
  m_delete.EnableWindow(sel != nullptr);
  m_add.EnableWindow(m_catalog.GetSelectedItem() != nullptr);
}

// ---- Messages ----

BOOL CBMOrganizeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case kUp:
        MoveSelectedUp();
        return TRUE;
      case kDown:
        MoveSelectedDown();
        return TRUE;
      case kAdd:
        AddSelectedCatalogItem();
        return TRUE;
      case kRename:
        // TRUE cancels a label edit already in progress, so that the next line starts a fresh one.
        if (m_bookmarks.GetEditControl()) m_bookmarks.SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
        if (HTREEITEM sel = m_bookmarks.GetSelectedItem()) m_bookmarks.EditLabel(sel);
        return TRUE;
      case kDelete:
        DeleteSelected();
        return TRUE;
      case kNewFolder: {
        // The guard lives to the end of this case and thus spans the modal name dialog.
        CModalDialogGuard guard;
        if (!guard.CanShowDialog(this)) return TRUE;
        CBMNameDlg dlg(this, CString(), CBMNameDlg::kNewFolder);
        if (dlg.DoModal() == IDOK) CreateFolder(dlg.GetName());
        return TRUE;
      }
      default:
        break;
    }
  }
  if (id == kSource && code == CBN_SELCHANGE) {
    FillCatalog();
    UpdateButtons();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CBMOrganizeDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr == nullptr) return CDialog::OnNotify(wParam, lParam, pResult);
  if (hdr->idFrom == kCatalog) {
    if (hdr->code == TVN_SELCHANGED) UpdateButtons();
    if (hdr->code == NM_DBLCLK) {
      // NM_DBLCLK carries no position, so it comes from the message. The casts to short keep
      // coordinates negative on a monitor left of or above the primary one.
      const DWORD pos = ::GetMessagePos();
      CPoint pt((short)LOWORD(pos), (short)HIWORD(pos));
      m_catalog.ScreenToClient(&pt);
      UINT flags = 0;
      if (m_catalog.HitTest(pt, &flags) && (flags & TVHT_ONITEM)) AddSelectedCatalogItem();
    }
  } else if (hdr->idFrom == kBookmarks) {
    switch (hdr->code) {
      case TVN_SELCHANGING:
        // Nothing is selected and the last click hit no item, so the tree is choosing by itself;
        // TRUE refuses that.
        if (m_hLastClicked == nullptr && m_bookmarks.GetSelectedItem() == nullptr) {
          *pResult = TRUE;
          return TRUE;
        }
        break;
      case TVN_SELCHANGED:
        UpdateButtons();
        break;
      case NM_CLICK: {
        const DWORD pos = ::GetMessagePos();
        CPoint pt((short)LOWORD(pos), (short)HIWORD(pos));
        m_bookmarks.ScreenToClient(&pt);
        ClickBookmarks(pt);
        break;
      }
      case TVN_BEGINLABELEDIT:
        // The tree has already created its edit control at this point, so its length can be
        // limited. The FALSE result permits the editing.
        if (CEdit* edit = m_bookmarks.GetEditControl()) edit->LimitText(60);
        *pResult = FALSE;
        return TRUE;
      case TVN_ENDLABELEDIT: {
        const auto* info = reinterpret_cast<const NMTVDISPINFO*>(lParam);
        *pResult = FALSE;
        // A null text means the edit was cancelled, so there is nothing to apply or refuse.
        if (info->item.pszText == nullptr) return TRUE;
        // TRUE makes the tree adopt the typed text, matching what ApplyLabel has just put into the
        // node.
        if (ApplyLabel(info->item.hItem, info->item.pszText)) {
          *pResult = TRUE;
        } else {
          // The tree is still closing its editor during this notification, so reopening is posted
          // and happens after it has finished.
          PostMessage(WM_REOPEN_EDITOR, 0, (LPARAM)info->item.hItem);
        }
        return TRUE;
      }
      case TVN_ITEMEXPANDED: {
        const auto* tv = reinterpret_cast<const NMTREEVIEW*>(lParam);
        // The folder's picture follows its state, and both image indexes are set so that it looks
        // the same when selected.
        const int image = (tv->itemNew.state & TVIS_EXPANDED) ? kImageOpenFolder : kImageFolder;
        m_bookmarks.SetItemImage(tv->itemNew.hItem, image, image);
        break;
      }
      default:
        break;
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CBMOrganizeDlg::OnReopenEditor(WPARAM, LPARAM lParam) {
  if (HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam)) m_bookmarks.EditLabel(item);
  return 0;
}

BOOL CBMOrganizeDlg::PreTranslateMessage(MSG* pMsg) {
  // While a label is being edited, Enter and Escape go to its edit control. Otherwise the dialog
  // would take them for OK and Cancel and close.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    if (CEdit* edit = m_bookmarks.m_hWnd ? m_bookmarks.GetEditControl() : nullptr) {
      edit->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CBMOrganizeDlg::OnOK() {
  // The whole array is written, including the categories this dialog doesn't show.
  SaveBookmarkCategories(m_categories, m_hWnd);
  EndDialog(IDOK);
}
