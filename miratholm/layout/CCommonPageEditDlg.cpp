/*
 * Keeps the chosen pages as labels in the right tree, whose order is the order of the result,
 * while m_map files each page path under its name. The constructor fills the lists, OnInitDialog
 * attaches the controls and builds both trees, and the buttons, clicks and label edits then arrive
 * through OnCommand and OnNotify. Adding, renaming and removing change the labels and their
 * bookkeeping; moving changes labels only. OnOK finally reads the labels and looks their paths up
 * again by name, so GetResult has nothing to give before OnOK has run.
 */
#include "miratholm/layout/CCommonPageEditDlg.h"

#include <algorithm>

#include "clientlibs/goxUtil/CCheckFileName.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CFileFind.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kChosenPictures = 1001;
constexpr UINT kStrTooMany = 63513;
constexpr UINT kStrEmptyName = 63514;
constexpr UINT kStrNameUsed = 63515;
constexpr char kInstallMacro[] = "page://[Mirat.INSTALLFOLDER]";

// The static flag makes the registration happen once per process, however many dialogs are
// constructed. The constructor calls it, so the template is known before a window can be created
// from its id.
void RegisterCommonPageTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 330, 200, ACP("編輯常用頁面"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  const DWORD tree = WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS;
  t.Font(9, "MS Shell Dlg")
      .Control(WC_TREEVIEWA, CCommonPageEditDlg::kPages, "", tree, 7, 7, 140, 165)
      .PushButton(CCommonPageEditDlg::kAdd, ACP("加入 >>"), 152, 80, 40, 14)
      .Control(WC_TREEVIEWA, CCommonPageEditDlg::kChosen, "", tree | TVS_EDITLABELS, 197, 7, 110, 165)
      .PushButton(CCommonPageEditDlg::kUp, ACP("上"), 311, 7, 14, 14)
      .PushButton(CCommonPageEditDlg::kDown, ACP("下"), 311, 25, 14, 14)
      .PushButton(CCommonPageEditDlg::kRename, ACP("名"), 311, 43, 14, 14)
      .PushButton(CCommonPageEditDlg::kRemove, ACP("刪"), 311, 61, 14, 14)
      .DefPushButton(IDOK, ACP("確定"), 221, 179, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 275, 179, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kCommonPageDialog), t);
}

void Warn(CWnd* owner, UINT id) { GetCommonHost()->AppMessageBoxId(owner, id, MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

CCommonPageEditDlg::CCommonPageEditDlg(const std::vector<CString>& paths, const std::vector<CString>& names, CWnd* parent,
                                       const CString& installFolder)
    : CXTResizeDialog(kCommonPageDialog, parent) {
  RegisterCommonPageTemplate();
  // Pairs end with the shorter of the two vectors. A skipped pair is left out of m_paths and
  // m_names alike, so both start with matching indexes.
  for (size_t i = 0; i < paths.size() && i < names.size(); ++i) {
    if (paths[i].IsEmpty()) continue;
    CString path = paths[i];
    // The folder is put in once, here, so OnOK hands back full paths and not the macro.
    path.Replace(kInstallMacro, installFolder);
    m_paths.push_back(path);
    m_names.push_back(names[i]);
    m_map[names[i]] = path;
  }
}

CCommonPageEditDlg::~CCommonPageEditDlg() = default;

BOOL CCommonPageEditDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  // Subclassing ties the members to the template's controls. It has to come before Fill and the
  // InsertItem calls, which work through m_left and m_right.
  m_left.SubclassDlgItem(kPages, this);
  m_right.SubclassDlgItem(kChosen, this);
  // The two trees share the room a larger dialog gives; the buttons keep their places by them.
  SetResize(kPages, CXTResizeRect(0, 0, 0.5f, 1));
  // With both edges at one half the button keeps its size and moves by half of the growth: a
  // dialog 100 wider and 40 higher shifts it by 50 and 20.
  SetResize(kAdd, CXTResizeRect(0.5f, 0.5f, 0.5f, 0.5f));
  SetResize(kChosen, CXTResizeRect(0.5f, 0, 1, 1));
  for (int id : {kUp, kDown, kRename, kRemove}) SetResize(id, XT_ANCHOR_TOPRIGHT, XT_ANCHOR_TOPRIGHT);
  for (int id : {IDOK, IDCANCEL}) SetResize(id, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  // The small buttons are pictures; their tips say what they do.
  const struct {
    CGoxIconButton* button;
    UINT id, bitmap;
    int cell;
    UINT tip;
  } icons[] = {{&m_btnUp, kUp, 55, 3, 43615}, {&m_btnDown, kDown, 55, 4, 43616}, {&m_btnRename, kRename, 51, 3, 43617},
               {&m_btnRemove, kRemove, 51, 1, 43618}};
  m_tips.Create(this);
  for (const auto& icon : icons) {
    // A button that can't be attached gets neither picture nor tip, and the others go on.
    if (!icon.button->SubclassDlgItem(icon.id, this)) continue;
    icon.button->SetBitmap(icon.bitmap, 16, 16, icon.cell, RGB(192, 192, 192));
    if (m_tips.m_hWnd) m_tips.AddTool(icon.button, icon.tip);
  }
  CBitmap pictures;
  // Each step runs only if the one before it worked, so the tree gets the image list only when the
  // bitmap is really in it. Light grey is the transparent colour.
  if (pictures.LoadBitmap(kChosenPictures) && m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 5, 1) &&
      m_images.Add(&pictures, RGB(192, 192, 192)) >= 0)
    m_right.SetImageList(&m_images, TVSIL_NORMAL);
  // The empty folder name makes Fill start at the user page folder; m_root itself has no tree
  // item.
  Fill(CString(), TVI_ROOT, m_root);
  for (const CString& name : m_names) {
    if (name.IsEmpty()) break;
    m_right.InsertItem(name, TVI_ROOT, TVI_LAST);
  }
  UpdateButtons();
  return TRUE;
}

// Adds the sub-folders and page files of one folder under parent and calls itself for each
// sub-folder. The nodes mirror the tree and own the data its items point to.
void CCommonPageEditDlg::Fill(const CString& folder, HTREEITEM parent, Node& node) {
  const CString from = folder.IsEmpty() ? GetUserPageFolder() : folder;
  CString filter = "." + GetPageExtension();
  filter.MakeLower();
  CFileFind find;
  BOOL more = find.FindFile(from + "\\*.*");
  while (more) {
    // FindNextFile must run before the getters, and it returns FALSE while it delivers the last
    // entry. So the result is kept for the next round and the current entry is still handled.
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    const BOOL isFolder = find.IsDirectory();
    CString lower = find.GetFileName();
    lower.MakeLower();
    // Letter case doesn't matter, as both sides are lower case. The length test also skips a file
    // whose name is nothing but the extension: with ".goxp" a name needs at least 6 characters.
    if (!isFolder && (lower.GetLength() <= filter.GetLength() || lower.Right(filter.GetLength()) != filter)) continue;
    auto child = std::make_unique<Node>();
    child->name = isFolder ? find.GetFileName() : find.GetFileTitle();
    child->path = find.GetFilePath();
    HTREEITEM item = m_left.InsertItem(child->name, parent, TVI_LAST);
    // The item holds a bare pointer. It stays valid while m_root keeps the node, because a growing
    // children vector moves the unique_ptrs and not the nodes.
    m_left.SetItemData(item, reinterpret_cast<DWORD_PTR>(child.get()));
    // Taken before the move below, which leaves child empty.
    Node* made = child.get();
    node.children.push_back(std::move(child));
    if (isFolder) {
      Fill(made->path, item, *made);
      // Tested after the recursion, so emptiness travels upwards: a folder holding only a
      // page-less sub-folder loses that one first and is then dropped itself. The item goes before
      // its node, so no item points to a freed one, and pop_back hits the right node because it
      // was the last one added at this level.
      if (made->children.empty()) {
        m_left.DeleteItem(item);
        node.children.pop_back();
      }
    }
  }
  find.Close();
}

// Walks the tree without recursion: the stack holds first children, and the inner loop runs along
// their siblings. An empty tree gives a null root, which ends the search at once. Paths are
// compared without regard to letter case.
HTREEITEM CCommonPageEditDlg::FindPage(const CString& path) const {
  std::vector<HTREEITEM> todo{m_left.GetRootItem()};
  while (!todo.empty()) {
    HTREEITEM item = todo.back();
    todo.pop_back();
    for (; item; item = m_left.GetNextSiblingItem(item)) {
      const auto* node = reinterpret_cast<const Node*>(m_left.GetItemData(item));
      if (node && node->path.CompareNoCase(path) == 0) return item;
      if (HTREEITEM child = m_left.GetChildItem(item)) todo.push_back(child);
    }
  }
  return nullptr;
}

std::vector<CString> CCommonPageEditDlg::GetChosenNames() const {
  std::vector<CString> names;
  for (HTREEITEM item = m_right.GetRootItem(); item; item = m_right.GetNextSiblingItem(item)) names.push_back(m_right.GetItemText(item));
  return names;
}

void CCommonPageEditDlg::UpdateButtons() {
  // A tree without a window counts as having no selection, so its buttons are disabled.
  HTREEITEM chosen = m_right.m_hWnd ? m_right.GetSelectedItem() : nullptr;
  auto enable = [this](UINT id, BOOL on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  };
  enable(kUp, chosen && m_right.GetPrevSiblingItem(chosen));
  enable(kDown, chosen && m_right.GetNextSiblingItem(chosen));
  enable(kAdd, m_left.m_hWnd && m_left.GetSelectedItem() != nullptr);
  enable(kRename, chosen != nullptr);
  enable(kRemove, chosen != nullptr);
}

// Compares with m_names, ignoring letter case, and tries (1), (2) and so on until a name is free.
// With Quote and Quote(1) in m_names, Quote becomes Quote(2).
CString CCommonPageEditDlg::UniqueName(const CString& name) const {
  auto used = [this](const CString& text) {
    return std::any_of(m_names.begin(), m_names.end(), [&](const CString& n) { return n.CompareNoCase(text) == 0; });
  };
  if (!used(name)) return name;
  for (int n = 1;; ++n) {
    CString numbered;
    numbered.Format("%s(%d)", name.GetString(), n);
    if (!used(numbered)) return numbered;
  }
}

void CCommonPageEditDlg::AddSelected() {
  // The limit counts the labels in the right tree, so removing a page makes room again.
  if (static_cast<int>(GetChosenNames().size()) >= kMaxCommonPages) {
    Warn(this, kStrTooMany);
    return;
  }
  HTREEITEM item = m_left.GetSelectedItem();
  const auto* node = item ? reinterpret_cast<const Node*>(m_left.GetItemData(item)) : nullptr;
  // Only a leaf is a page. Fill drops folders without pages, so a folder in the tree has children
  // and is refused here without a message.
  if (node == nullptr || !node->children.empty() || m_left.ItemHasChildren(item)) return;
  m_paths.push_back(node->path);
  // For C:\Pages\Quote.goxp the last backslash is at 8, so Mid(9) gives Quote.goxp; its last dot
  // is at 5, and Left(5) leaves Quote.
  CString name = node->path.Mid(node->path.ReverseFind('\\') + 1);
  if (name.ReverseFind('.') >= 0) name = name.Left(name.ReverseFind('.'));
  // Has to come before the push_back, or the name would find itself in m_names and always get a
  // number.
  name = UniqueName(name);
  m_names.push_back(name);
  m_map[name] = node->path;
  m_right.InsertItem(name, TVI_ROOT, TVI_LAST);
  UpdateButtons();
}

void CCommonPageEditDlg::AddDoubleClicked(CPoint point) {
  UINT flags = 0;
  if (m_left.HitTest(point, &flags) == nullptr) return;
  // HitTest can also return an item for a point in its indent, on its expand button or to the
  // right of its label, so the flags decide.
  if ((flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0) AddSelected();
}

// Swaps the two labels and leaves the items where they are. Only the sign of step counts, so a
// move is one place. At either end, or without a selection, nothing happens. The paths need no
// swap, as OnOK finds them by label.
void CCommonPageEditDlg::MoveSelected(int step) {
  HTREEITEM item = m_right.GetSelectedItem();
  HTREEITEM other = item ? (step < 0 ? m_right.GetPrevSiblingItem(item) : m_right.GetNextSiblingItem(item)) : nullptr;
  if (other == nullptr) return;
  const CString a = m_right.GetItemText(item), b = m_right.GetItemText(other);
  m_right.SetItemText(item, b);
  m_right.SetItemText(other, a);
  // The selection follows the moved page, so repeated clicks carry the same page further.
  m_right.SelectItem(other);
  UpdateButtons();
}

BOOL CCommonPageEditDlg::RenameSelected(const CString& text) {
  HTREEITEM item = m_right.GetSelectedItem();
  if (item == nullptr) return FALSE;
  CString name = text;
  // Trimming comes before the checks, so a name of blanks counts as empty.
  name.Trim();
  if (name.IsEmpty()) {
    Warn(this, kStrEmptyName);
    return FALSE;
  }
  if (!CCheckFileName::IsValidName(this, name, TRUE)) return FALSE;
  // The list includes the selected page's own label, so a change of letter case alone is refused
  // as well.
  for (const CString& used : GetChosenNames())
    if (used.CompareNoCase(name) == 0) {
      Warn(this, kStrNameUsed);
      return FALSE;
    }
  const CString old = m_right.GetItemText(item);
  auto found = m_map.find(old);
  // The path is filed under the new name too, because OnOK looks it up by the label.
  if (found != m_map.end()) {
    const CString path = found->second;
    m_map[name] = path;
  }
  m_right.SetItemText(item, name);
  return TRUE;
}

void CCommonPageEditDlg::RemoveSelected() {
  HTREEITEM item = m_right.GetSelectedItem();
  if (item == nullptr) return;
  // Read before DeleteItem, after which the handle is no longer valid.
  const CString text = m_right.GetItemText(item);
  m_right.DeleteItem(item);
  auto it = std::find_if(m_names.begin(), m_names.end(), [&](const CString& n) { return n.CompareNoCase(text) == 0; });
  // With its name out of m_names, UniqueName can give that name out again.
  if (it != m_names.end()) m_names.erase(it);
  UpdateButtons();
}

BOOL CCommonPageEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kAdd: AddSelected(); return TRUE;
    case kUp: MoveSelected(-1); return TRUE;
    case kDown: MoveSelected(1); return TRUE;
    case kRemove: RemoveSelected(); return TRUE;
    case kRename:
      if (HTREEITEM item = m_right.GetSelectedItem()) {
        // A tree view must have the focus before it can open a label for editing. The finished
        // edit comes back as TVN_ENDLABELEDIT in OnNotify.
        m_right.SetFocus();
        m_right.EditLabel(item);
      }
      return TRUE;
    default: return CXTResizeDialog::OnCommand(wParam, lParam);
  }
}

void CCommonPageEditDlg::ChosenClicked(CPoint point) {
  UINT flags = 0;
  HTREEITEM item = m_right.HitTest(point, &flags);
  // Selecting null clears the selection, which disables the four buttons of the right tree.
  m_right.SelectItem(item && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) ? item : nullptr);
  UpdateButtons();
}

BOOL CCommonPageEditDlg::PreTranslateMessage(MSG* msg) {
  if (m_tips.m_hWnd) m_tips.RelayEvent(msg);
  // Enter and Esc end the label being edited, not the dialog.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) && m_right.m_hWnd) {
    // There is an edit control only while a label is being edited; otherwise both keys keep their
    // usual meaning in the dialog.
    if (CEdit* edit = m_right.GetEditControl()) {
      if (msg->hwnd == edit->m_hWnd) {
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
      } else {
        // The key was meant for another window, so it is passed on to the label's edit control.
        edit->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
      }
      return TRUE;
    }
  }
  return CXTResizeDialog::PreTranslateMessage(msg);
}

BOOL CCommonPageEditDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kChosen && hdr->code == TVN_ENDLABELEDIT) {
    const auto* info = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
    // A null text means that the edit was cancelled, and the label stays as it was.
    if (info->item.pszText == nullptr) {
      *pResult = FALSE;
      return TRUE;
    }
    const CString text(info->item.pszText);
    *pResult = RenameSelected(text) ? TRUE : FALSE;
    // A refused name opens the same label again. The message is posted, not sent, because the tree
    // is still ending the current edit while this notification runs.
    if (!*pResult) m_right.PostMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(info->item.hItem));
    return TRUE;
  }
  if (hdr && hdr->idFrom == kPages && hdr->code == NM_DBLCLK) {
    // The notification carries no position, so it comes from the message, in screen coordinates.
    // The casts to short keep the sign on monitors left of or above the primary one: -10 arrives
    // as 65526.
    const DWORD pos = ::GetMessagePos();
    CPoint point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    m_left.ScreenToClient(&point);
    AddDoubleClicked(point);
    *pResult = 1;
    return TRUE;
  }
  if (hdr && hdr->idFrom == kChosen && hdr->code == NM_CLICK) {
    const DWORD pos = ::GetMessagePos();
    CPoint point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    m_right.ScreenToClient(&point);
    ChosenClicked(point);
    *pResult = 1;
    return TRUE;
  }
  // Selection changes made by keyboard or by code refresh the buttons here, and the base class
  // still sees the notification.
  if (hdr && (hdr->idFrom == kPages || hdr->idFrom == kChosen) && hdr->code == TVN_SELCHANGED) UpdateButtons();
  return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}

void CCommonPageEditDlg::OnOK() {
  m_resultNames.clear();
  const std::vector<CString> chosen = GetChosenNames();
  for (size_t i = 0; i < chosen.size() && i < static_cast<size_t>(kMaxCommonPages); ++i) {
    m_resultNames.push_back(chosen[i]);
    CString path;
    // The search ignores letter case, unlike a find on the map.
    for (const auto& [name, where] : m_map)
      if (name.CompareNoCase(chosen[i]) == 0) {
        path = where;
        break;
      }
    if (i >= m_paths.size()) m_paths.resize(i + 1);
    // Writes the paths in label order over the old ones. A label without an entry in m_map leaves
    // the path at its index alone.
    if (!path.IsEmpty()) m_paths[i] = path;
  }
  EndDialog(IDOK);
}

std::vector<std::pair<CString, CString>> CCommonPageEditDlg::GetResult() const {
  std::vector<std::pair<CString, CString>> pairs;
  // m_paths can be longer than the result after pages were removed; the shorter of the two lists
  // ends the pairs.
  for (size_t i = 0; i < m_resultNames.size() && i < m_paths.size(); ++i) pairs.emplace_back(m_paths[i], m_resultNames[i]);
  return pairs;
}
