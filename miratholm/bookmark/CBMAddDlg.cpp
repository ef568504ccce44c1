/*
 * Lets the user name a link and choose the folder of one category that receives it. The category's
 * folders are loaded into a tree of CBMFolderRef, each keeping its live XML node; the tree view's
 * items point at those refs, and the selection sets m_target. OK checks the caption, closes the
 * dialog and then appends the link to the target node in the same document. The caller's category
 * index is used both for the folder tree and for finding captions already in use.
 */
#include "miratholm/bookmark/CBMAddDlg.h"

#include "clientlibs/goxUtil/CCheckFileName.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kStrTitle = 62998;
constexpr UINT kStrCaption = 43621;
constexpr UINT kStrSaveIn = 43622;
constexpr UINT kBitmapImages = 25349;
constexpr int kImageFolder = 3, kImageOpenFolder = 4;

// Registers the dialog template once per process. The constructor calls it, so the template is
// known before the dialog can be shown.
void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                               TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  DialogTemplate t(0, 0, 220, 200, LoadResString(kStrTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .LText(-1, LoadResString(kStrCaption), 7, 9, 40, 10)
      .EditText(CBMAddDlg::kCaption, 48, 7, 165, 14, ES_AUTOHSCROLL | WS_TABSTOP)
      .LText(-1, LoadResString(kStrSaveIn), 7, 28, 100, 10)
      .Control(WC_TREEVIEW, CBMAddDlg::kTree, "", kTreeStyle, 7, 40, 206, 134)
      .DefPushButton(IDOK, ACP("確定"), 108, 179, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 163, 179, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kBookmarkAddDialog), t);
}

BOOL IsNamed(const MSXML2::IXMLDOMNode& node, LPCSTR szName) {
  return node && node.GetnodeType() == MSXML2::NODE_ELEMENT && BookmarkNodeName(node).CompareNoCase(szName) == 0;
}

// Copies only the folder structure, leaving links out. An unnamed folder is skipped together with
// everything below it. The stored node is the element itself, so a link can later be appended
// straight to it.
void LoadFolders(const MSXML2::IXMLDOMNode& parent, CBMFolderRef& ref) {
  for (MSXML2::IXMLDOMNode n = parent.GetfirstChild(); n; n = n.GetnextSibling()) {
    if (!IsNamed(n, "FOLDER")) continue;
    auto child = std::make_unique<CBMFolderRef>();
    child->m_strName = BookmarkAttr(n, "Name");
    if (child->m_strName.IsEmpty()) continue;
    child->m_node = n;
    LoadFolders(n, *child);
    ref.m_children.push_back(std::move(child));
  }
}

// Counts direct children only, links and folders alike; comments and text between elements do not
// use up the limit.
int ElementChildCount(const MSXML2::IXMLDOMNode& node) {
  int n = 0;
  for (MSXML2::IXMLDOMNode c = node.GetfirstChild(); c; c = c.GetnextSibling())
    if (c.GetnodeType() == MSXML2::NODE_ELEMENT) ++n;
  return n;
}

}  // namespace

BOOL LoadCategoryFolderTree(MSXML2::IXMLDOMDocument& doc, CBMFolderRef& root, int nIndex) {
  // Cleared first, so after a failure no nodes of an earlier document remain in root.
  root = CBMFolderRef();
  MSXML2::IXMLDOMNode top;
  if (!OpenBookmarkDocument(doc, top) || nIndex < 0) return FALSE;
  int i = 0;
  for (MSXML2::IXMLDOMNode n = top.GetfirstChild(); n; n = n.GetnextSibling()) {
    if (n.GetnodeType() != MSXML2::NODE_ELEMENT) continue;
    // The index counts elements only. For nIndex 1 the first element is passed over with i at 0
    // and the second is taken, however many comments lie between them.
    if (i++ != nIndex) continue;
    root.m_strName = BookmarkAttr(n, "Name");
    root.m_node = n;
    LoadFolders(n, root);
    return TRUE;
  }
  return FALSE;
}

CBMAddDlg::CBMAddDlg(int nCategory, LPCSTR szCaption, LPCSTR szUrl, CWnd* pParent)
    : CDialog(kBookmarkAddDialog, pParent), m_strCaption(szCaption ? szCaption : ""), m_strUrl(szUrl ? szUrl : ""),
      m_nCategory(nCategory) {
  RegisterTemplate();
}

void CBMAddDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kCaption, m_edit);
  DDX_Control(pDX, kTree, m_tree);
}

BOOL CBMAddDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_images.Create(kBitmapImages, 16, 1, RGB(192, 192, 192))) m_tree.SetImageList(&m_images, TVSIL_NORMAL);
  const CString given = m_strCaption;
  // Proposes a caption still free in the category. The number is always put on the given text, so
  // News becomes News(1) and then News(2), never News(1)(2). An empty caption is left empty.
  for (int n = 1; !given.IsEmpty() && BookmarkTextExists(m_strCaption, m_nCategory); ++n)
    m_strCaption.Format("%s(%d)", (LPCSTR)given, n);
  m_edit.SetWindowText(m_strCaption);
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
  m_bLoaded = LoadCategoryFolderTree(m_doc, m_root, m_nCategory);
  if (m_bLoaded) {
    // The item data is a bare pointer into m_root, so that tree must not be rebuilt or moved while
    // the control shows it.
    HTREEITEM root = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, m_root.m_strName,
                                       kImageFolder, kImageFolder, 0, 0, (LPARAM)&m_root, TVI_ROOT, TVI_LAST);
    // The category itself is the target until another folder is selected, so pressing OK at once
    // adds the link at its top level.
    m_target = m_root.m_node;
    FillTree(m_root, root);
    m_tree.Expand(root, TVE_EXPAND);
  }
  // FALSE keeps the focus set on the edit box above; TRUE would let the dialog manager move it to
  // the first control.
  return FALSE;
}

void CBMAddDlg::FillTree(const CBMFolderRef& ref, HTREEITEM hParent) {
  for (const auto& child : ref.m_children) {
    // Children are held by unique_ptr, so the address stored here stays valid even when the vector
    // holding them grows.
    HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, child->m_strName,
                                       kImageFolder, kImageFolder, 0, 0, (LPARAM)child.get(), hParent, TVI_LAST);
    if (item) FillTree(*child, item);
  }
}

BOOL CBMAddDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // lParam is read as NMTREEVIEW only after the sender is known to be the tree; other controls
  // send different structures.
  if (hdr && hdr->idFrom == kTree) {
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(lParam);
    if (hdr->code == TVN_SELCHANGED && tv->itemNew.hItem) {
      if (const auto* ref = reinterpret_cast<const CBMFolderRef*>(m_tree.GetItemData(tv->itemNew.hItem))) m_target = ref->m_node;
    } else if (hdr->code == TVN_ITEMEXPANDED) {
      // The state tells an opened folder from a closed one, as the same notification reports both.
      const int image = (tv->itemNew.state & TVIS_EXPANDED) ? kImageOpenFolder : kImageFolder;
      m_tree.SetItemImage(tv->itemNew.hItem, image, image);
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

// Trims spaces and accepts the caption only if it is not empty, is a valid name and fits the byte
// limit. m_strCaption changes only on success; on failure the dialog stays open with the focus
// back in the edit box.
BOOL CBMAddDlg::CheckCaption() {
  CString caption;
  m_edit.GetWindowText(caption);
  caption.Trim(' ');
  m_bPassed = FALSE;
  if (caption.IsEmpty()) {
    ShowBookmarkMessage(this, IDS_BM_NAME_EMPTY);
    m_edit.SetFocus();
    return FALSE;
  }
  if (!CCheckFileName::IsValidName(this, caption, TRUE) || caption.GetLength() > kMaxBookmarkNameBytes) {
    if (caption.GetLength() > kMaxBookmarkNameBytes) ShowBookmarkMessage(this, IDS_BM_NAME_TOO_LONG);
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
    return FALSE;
  }
  m_strCaption = caption;
  m_bPassed = TRUE;
  return TRUE;
}

void CBMAddDlg::OnOK() {
  if (!CheckCaption()) return;
  // The dialog ends with IDOK before the remaining checks, so IDOK alone does not mean that a link
  // was stored; m_bAdded takes the result of the append. The messages below therefore belong to
  // the parent window.
  EndDialog(IDOK);
  CWnd* owner = GetParent();
  // Limits the chosen folder alone, not the category as a whole; a folder already holding
  // kMaxBookmarkChildren elements takes no more.
  if (m_target && ElementChildCount(m_target) >= kMaxBookmarkChildren) {
    ShowBookmarkMessage(owner, IDS_BM_TOO_MANY_CHILDREN);
    return;
  }
  if (m_strCaption.IsEmpty() || m_strUrl.IsEmpty() || !m_target || !m_bLoaded) return;
  // Checked again because the user may have replaced the free caption proposed at the start.
  if (BookmarkTextExists(m_strCaption, m_nCategory)) {
    ShowBookmarkMessage(owner, IDS_BM_NAME_USED);
    return;
  }
  if (!IsNamed(m_target, "FOLDER") && !IsNamed(m_target, "CATEGORY")) return;
  // The DOM escapes once more; whoever opens the link decodes twice.
  CString url = m_strUrl;
  url.Replace("<", "&lt;");
  url.Replace(">", "&gt;");
  url.Replace("&", "&amp;");
  // A link with a=1&b=2 is passed as a=1&amp;b=2 and stands in the file as a=1&amp;amp;b=2.
  m_bAdded = AppendBookmarkItem(m_doc, m_target, url, m_strCaption);
}
