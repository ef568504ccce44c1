/*
 * Shows the folders and matching files below one root folder as lines or picture tiles, and lets
 * the user open, rename, delete, cut, copy, paste and move them. Show, MoveTo and MoveUp set
 * m_folder, and Refresh then rebuilds m_items from disk, so item indexes hold only until the next
 * Refresh. File operations fetch the path with GetItemInfo, test it against m_root, change the
 * disk, tell the moved hook where a path changed, and refresh. Layout, hit testing and painting
 * share GetItemRect and the scroll offset m_nTop. The owner hears of events through SendNotify.
 */
#include "miratholm/layout/CFolderListCtrl.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "clientlibs/goxUtil/CCheckFileName.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/FileUtil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CFileFind.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/pathmap.h"

namespace {

// Height in pixels of a text line and of the header row, so both layouts and the rename box depend
// on it.
constexpr int kLineHeight = 18;
constexpr UINT kStrAskDelete = 43710;
// RenameItem and DoMoveItem return these ids as results, and EndRename shows such an id as a
// message; 0 means done and 0x7fffffff a failure without a message of its own.
constexpr UINT kStrBadName = 35071;
constexpr UINT kStrNameUsed = 59325;
constexpr UINT kRenameEdit = 1001;
// Posted by the rename box to its list: end the rename (wParam: commit).
constexpr UINT kMsgEndRename = WM_APP + 0x3A1;
// Bits of m_nOp, each allowing one kind of operation in the menu and from the keyboard.
enum : UINT { kOpDelete = 2, kOpRename = 4, kOpNewFolder = 8, kOpCutCopy = 16, kOpPaste = 32 };
// Numbered from 1 because TrackPopupMenu returns 0 when nothing is chosen.
enum : UINT { kMenuCut = 1, kMenuCopy, kMenuPaste, kMenuDelete, kMenuRename, kMenuNewFolder };

// The box a name is typed into over its item: Enter and leaving the box commit, Escape cancels.
// It only tells its list, which ends the rename outside the box's own messages.
class CRenameEdit : public CEdit {
 public:
  CRenameEdit(CWnd* list, int generation) : m_list(list), m_generation(generation) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // Without this a dialog would take Enter and Escape for its default and cancel buttons
      // before the box saw them.
      case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CEdit::WindowProc(message, wParam, lParam);
      case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
          // Posted, not sent: ending the rename destroys this box, which must not happen while its
          // own WindowProc is still running.
          m_list->PostMessage(kMsgEndRename, wParam == VK_RETURN ? TRUE : FALSE, m_generation);
          return 0;
        }
        break;
      case WM_CHAR:
        // The key press still yields a character message of its own, which a single-line edit
        // would answer with a beep.
        if (wParam == '\r' || wParam == 27) return 0;
        break;
      // Destroying the box also takes its focus, so this message can arrive after the rename is
      // over; EndRename then finds no box and does nothing.
      case WM_KILLFOCUS: m_list->PostMessage(kMsgEndRename, TRUE, m_generation); break;
      default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
  }

 private:
  // Not owned. The list holds the box in m_renameEdit, so it outlives it.
  CWnd* m_list;
  int m_generation;  // which rename the box serves: a late word of an earlier box is ignored
};

// The name a pasted item gets in a folder: its own, else "name (n)" (the extension kept).
CString FreeNameIn(const CString& folder, const CString& name, BOOL isFolder) {
  CString base = name, ext;
  const int dot = name.ReverseFind('.');
  // A dot in first place is part of the name, so ".txt" is numbered as ".txt (2)".
  if (!isFolder && dot > 0) {
    base = name.Left(dot);
    ext = name.Mid(dot);
  }
  CString path = folder + "\\" + name;
  for (int n = 2; ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; ++n) {
    if (n >= 1000) return CString();
    CString numbered;
    numbered.Format("%s (%d)%s", base.GetString(), n, ext.GetString());
    path = folder + "\\" + numbered;
  }
  return path;
}

// With no separator in it the whole text is returned.
CString LastPart(const CString& path) {
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return cut >= 0 ? path.Mid(cut + 1) : path;
}

// Paths are joined and compared without a trailing separator; a lone "\" is kept.
CString TrimSlash(CString path) {
  while (path.GetLength() > 1 && (path.Right(1) == "\\" || path.Right(1) == "/")) path = path.Left(path.GetLength() - 1);
  return path;
}

// A "." or ".." part would lead the text somewhere its letters do not say.
BOOL HasDotPart(const CString& path) {
  CString p = path;
  p.Replace('/', '\\');
  // Separators on both ends let one search find a dot part at the start, middle or end, while
  // "a..b" does not match.
  p = "\\" + p + "\\";
  return p.Find("\\.\\") >= 0 || p.Find("\\..\\") >= 0;
}

// Compares text, not the disk, and ignores case; the root itself counts as under the root. The
// character after the shared start must be a separator, so "c:\data2" is not under "c:\data"
// though it begins with it.
BOOL IsUnder(const CString& path, const CString& root) {
  if (HasDotPart(path)) return FALSE;
  CString p = TrimSlash(path), r = TrimSlash(root);
  p.MakeLower();
  r.MakeLower();
  if (p == r) return TRUE;
  return p.GetLength() > r.GetLength() && p.Left(r.GetLength()) == r && (p[r.GetLength()] == '\\' || p[r.GetLength()] == '/');
}

}  // namespace

CFolderListCtrl::CFolderListCtrl() = default;
CFolderListCtrl::~CFolderListCtrl() = default;

BEGIN_MESSAGE_MAP(CFolderListCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_MOUSEWHEEL()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kMsgEndRename, OnEndRenameMsg)
END_MESSAGE_MAP()

BOOL CFolderListCtrl::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, rect, parent, id);
}

// Puts the list where a placeholder control of the same id stands. The rectangle is read in screen
// coordinates and turned into the parent's before the placeholder is destroyed, and the id is free
// again by the time Create uses it.
BOOL CFolderListCtrl::CreateInPlaceOf(CWnd* parent, UINT id) {
  CWnd* place = parent ? parent->GetDlgItem(id) : nullptr;
  if (place == nullptr) return FALSE;
  CRect rc;
  place->GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  place->DestroyWindow();
  return Create(rc, parent, id);
}

// Style 3 is the tile layout and any other value the lines. The scroll offset is in pixels of the
// old layout, so it starts again at 0.
void CFolderListCtrl::SetDispStyle(int style) {
  m_nDisp = style;
  m_nTop = 0;
  if (m_hWnd) Invalidate(TRUE);
}

// A start folder that is empty or outside the root is dropped for the root itself. The fields must
// be set before Refresh, which lists by them. The result says that a folder is set, not that it
// exists on disk.
BOOL CFolderListCtrl::Show(const CString& root, const CString& start, const CString& extension, int subfolders, const CString& caption) {
  m_root = TrimSlash(root);
  m_folder = !start.IsEmpty() && IsUnder(start, m_root) ? TrimSlash(start) : m_root;
  m_ext = extension;
  m_nSubfolders = subfolders;
  m_caption = caption;
  Refresh(0);
  return !m_folder.IsEmpty();
}

// Rebuilds m_items from m_folder, with folders before files. The old items go first, and with them
// the selection and scroll position, which Refresh restores in part.
void CFolderListCtrl::ListFolder() {
  DeleteAllItems();
  if (m_folder.IsEmpty()) return;
  // m_ext is given without its dot: "TXT" becomes ".txt", to be compared with the lowered name.
  CString suffix = "." + m_ext;
  suffix.MakeLower();
  std::vector<Item> folders, files;
  CFileFind find;
  BOOL more = find.FindFile(m_folder + "\\*.*");
  while (more) {
    // The finder's getters work only after FindNextFile, which returns zero on the last entry
    // although that entry is valid; so the entry is handled before the loop tests the result.
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    const BOOL isFolder = find.IsDirectory();
    CString name = find.GetFileName();
    CString lower = name;
    lower.MakeLower();
    // Folders appear only if m_nSubfolders is set. A file must be longer than the suffix: "a.txt"
    // (5 against 4) stays and gets the title "a", while ".txt" would have an empty title and is
    // skipped.
    if (isFolder ? !m_nSubfolders : (lower.GetLength() <= suffix.GetLength() || lower.Right(suffix.GetLength()) != suffix)) continue;
    Item item;
    item.info = std::make_unique<CFolderItemInfo>();
    item.info->fullName = find.GetFilePath();
    item.info->title = isFolder ? name : name.Left(name.GetLength() - suffix.GetLength());
    item.info->folder = isFolder ? 1 : 0;
    item.text = item.info->title;
    (isFolder ? folders : files).push_back(std::move(item));
  }
  find.Close();
  auto byName = [](const Item& a, const Item& b) { return a.text.CompareNoCase(b.text) < 0; };
  // With m_nSort at 0 the order is the one in which the file system returned the entries.
  if (m_nSort != 0) {
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
  }
  for (auto& f : folders) m_items.push_back(std::move(f));
  for (auto& f : files) m_items.push_back(std::move(f));
}

void CFolderListCtrl::Refresh(int focusIndex) {
  // A folder listed again keeps a selection where the focus was; a folder newly shown has none.
  const BOOL again = m_hWnd && ::GetFocus() == m_hWnd && m_listed.CompareNoCase(m_folder) == 0;
  ListFolder();
  m_listed = m_folder;
  // The clamp needs at least one item. After the last of three items is deleted, DeleteItem passes
  // 1, and index 1 of the remaining two is selected. The selection is set directly here, so no
  // kNotifySelChange goes out.
  if (again && !m_items.empty()) m_nSel = std::clamp(focusIndex, 0, GetItemCount() - 1);
  if (m_hWnd) Invalidate(TRUE);
  SendNotify(kNotifyRefreshed, 0);
}

// Gives 0 when no handler is set, which OnPaint takes as "no preview was drawn".
int CFolderListCtrl::SendNotify(int code, LPARAM param) { return m_proc ? m_proc(code, param, m_owner) : 0; }

// An index out of range clears the selection. If nothing would change it returns early without a
// notification; otherwise any multiple selection is reduced to this one item.
void CFolderListCtrl::SetSelectedIndex(int index) {
  const int sel = index >= 0 && index < GetItemCount() ? index : -1;
  if (sel == m_nSel && m_extra.empty()) return;
  m_nSel = sel;
  m_extra.clear();
  EnsureVisible(sel);
  if (m_hWnd) Invalidate(FALSE);
  SendNotify(kNotifySelChange, sel);
}

// m_nSel is the current item and m_extra holds the others, in no set order and possibly with
// repeats, so the joined list is sorted and made unique.
std::vector<int> CFolderListCtrl::GetSelectedIndexes() const {
  std::vector<int> all = m_extra;
  if (m_nSel >= 0) all.push_back(m_nSel);
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// The last valid index becomes the current item: {2, 5, 7} gives m_nSel 7 and m_extra {2, 5}, or
// just 7 without m_bMulti. Unlike SetSelectedIndex it notifies even if nothing changed.
void CFolderListCtrl::SetSelectedIndexes(const std::vector<int>& indexes) {
  m_extra.clear();
  m_nSel = -1;
  for (int i : indexes) {
    if (i < 0 || i >= GetItemCount()) continue;
    if (m_nSel >= 0 && m_bMulti) m_extra.push_back(m_nSel);
    m_nSel = i;
  }
  if (m_hWnd) Invalidate(FALSE);
  SendNotify(kNotifySelChange, m_nSel);
}

// Returns FALSE for an index out of range and for an item inserted without info, leaving the
// outputs untouched. The file operations start here, so they refuse such items. The strings are
// copies and stay valid when a Refresh destroys the item.
BOOL CFolderListCtrl::GetItemInfo(int index, CString& path, CString& name, int& isFolder) const {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  const CFolderItemInfo* info = m_items[static_cast<size_t>(index)].info.get();
  if (info == nullptr) return FALSE;
  path = info->fullName;
  name = info->title;
  isFolder = info->folder;
  return TRUE;
}

BOOL CFolderListCtrl::GetCurSelInfo(CString& path, CString& name, int& isFolder) const { return GetItemInfo(m_nSel, path, name, isFolder); }

// Looks for a full path, not a title, ignoring case; -1 if it is not listed.
int CFolderListCtrl::GetSpecifiedIndex(const CString& name) const {
  if (name.IsEmpty()) return -1;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CFolderItemInfo* info = m_items[static_cast<size_t>(i)].info.get();
    if (info && info->fullName.CompareNoCase(name) == 0) return i;
  }
  return -1;
}

// A name without separators is taken inside the current folder, anything else as a whole path. A
// bare ".." becomes a path ending in "\..", which IsUnder refuses, so going up is left to MoveUp.
BOOL CFolderListCtrl::MoveTo(const CString& name) {
  CString target = name;
  if (target.Find('\\') < 0 && target.Find('/') < 0) target = m_folder + "\\" + name;
  if (!IsUnder(target, m_root)) return FALSE;
  const DWORD attr = ::GetFileAttributesA(target);
  if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  m_folder = TrimSlash(target);
  Refresh(0);
  SendNotify(kNotifyFolder, 0);
  return TRUE;
}

BOOL CFolderListCtrl::CanMoveUp() const { return !m_folder.IsEmpty() && TrimSlash(m_folder).CompareNoCase(m_root) != 0; }

BOOL CFolderListCtrl::MoveUp() {
  if (!CanMoveUp()) return FALSE;
  const int cut = std::max(m_folder.ReverseFind('\\'), m_folder.ReverseFind('/'));
  if (cut <= 0) return FALSE;
  const CString from = m_folder;
  m_folder = m_folder.Left(cut);
  // Should the parent lie outside the root, the list goes to the root instead.
  if (!IsUnder(m_folder, m_root)) m_folder = m_root;
  Refresh(0);
  // Selects the folder just left, which can be found only once Refresh has listed its parent.
  SetSelectedIndex(GetSpecifiedIndex(from));
  SendNotify(kNotifyFolder, 0);
  return TRUE;
}

namespace {
// One hook shared by all lists of the program; setting another replaces it, and null turns it off.
FolderItemMovedHook g_itemMoved = nullptr;
// An empty "to" tells the hook that the item was deleted.
void TellItemMoved(const CString& from, const CString& to, BOOL folder) {
  if (g_itemMoved) g_itemMoved(from, to, folder);
}
}  // namespace

void SetFolderItemMovedHook(FolderItemMovedHook hook) { g_itemMoved = hook; }

// Asks the user first; DeleteItem does the same work without asking and checks the item again for
// itself.
BOOL CFolderListCtrl::DoDeleteItem(int index) {
  CString path, name;
  int folder = 0;
  if (!GetItemInfo(index, path, name, folder) || !IsUnder(path, m_root)) return FALSE;
  CWnd* owner = m_hWnd ? GetParent() : nullptr;
  if (GetCommonHost()->AppMessageBoxId(owner ? owner : this, kStrAskDelete, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  return DeleteItem(index);
}

BOOL CFolderListCtrl::DeleteItem(int index) {
  CString path, name;
  int folder = 0;
  if (!GetItemInfo(index, path, name, folder) || !IsUnder(path, m_root)) return FALSE;
  // RemoveDirectoryA removes only an empty folder, so one with contents stays and the result is
  // FALSE.
  const BOOL done = folder ? ::RemoveDirectoryA(path) : ::DeleteFileA(path);
  if (done) {
    TellItemMoved(path, CString(), folder);
    Refresh(std::max(0, index - 1));
  }
  return done;
}

// Returns 0 when renamed or unchanged, a string id when the user can mend the name, and 0x7fffffff
// for other failures. The root itself cannot be renamed.
UINT CFolderListCtrl::RenameItem(int index, const CString& typed) {
  CString path, title;
  int folder = 0;
  if (!GetItemInfo(index, path, title, folder) || !IsUnder(path, m_root) || TrimSlash(path).CompareNoCase(m_root) == 0) return 0x7fffffff;
  CString name = typed;
  name.Trim();
  // The name is a name in the item's own folder, never a path out of it.
  if (!CCheckFileName::IsValidName(nullptr, name, FALSE) || !IsValidBaseFileName(name)) return kStrBadName;
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  if (cut <= 0) return 0x7fffffff;
  CString target = path.Left(cut + 1) + name;
  // The title shown has no extension, so the old one is put back: "C:\d\a.txt" with "b" typed
  // gives "C:\d\b.txt". The dot must come after the last separator, or one in a folder's name, as
  // in "C:\d.x\a", would be taken for it.
  if (!folder) {
    const int dot = path.ReverseFind('.');
    if (dot > cut) target += path.Mid(dot);
  }
  // Exact comparison, so a change of case alone still reaches MoveFileA. It passes by the test for
  // a used name, which would find the item itself.
  if (target == path) return 0;
  // Another item of that name (in any case: the design's file system ignores it) is never overwritten.
  if (target.CompareNoCase(path) != 0 && ::GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES) return kStrNameUsed;
  if (!::MoveFileA(path, target)) return 0x7fffffff;
  TellItemMoved(path, target, folder);
  Refresh(index);
  // The new name may sort elsewhere, so the item is found again by its path, not its old index.
  SetSelectedIndex(GetSpecifiedIndex(target));
  return 0;
}

// Opens the name box over the item and returns at once; the rename itself happens later in
// EndRename. A box still open is cancelled first.
BOOL CFolderListCtrl::DoUIRenameItem(int index) {
  CString path, title;
  int folder = 0;
  if (!m_hWnd || !GetItemInfo(index, path, title, folder) || !IsUnder(path, m_root)) return FALSE;
  if (m_renameEdit) EndRename(FALSE);
  // Scrolls first, because GetItemRect depends on the scroll offset.
  EnsureVisible(index);
  CRect rc = GetItemRect(index);
  if (rc.IsRectEmpty()) return FALSE;
  // A tile's name sits under its picture.
  if (m_nDisp == 3) rc.top = rc.bottom - kLineHeight - 4;
  // The new number makes messages still queued from an earlier box stale; OnEndRenameMsg drops
  // them.
  auto edit = std::make_unique<CRenameEdit>(this, ++m_renameGeneration);
  if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, this, kRenameEdit)) return FALSE;
  edit->SetFont(GetFont());
  edit->LimitText(200);
  edit->SetWindowText(title);
  edit->SetSel(0, -1);
  edit->SetFocus();
  // The path is kept, not the index, since a Refresh while the box is open can renumber the items.
  m_renamePath = path;
  m_renameEdit = std::move(edit);
  return TRUE;
}

CWnd* CFolderListCtrl::GetRenameEdit() const { return m_renameEdit.get(); }

LRESULT CFolderListCtrl::OnEndRenameMsg(WPARAM commit, LPARAM generation) {
  if (static_cast<int>(generation) == m_renameGeneration) EndRename(commit != 0 ? TRUE : FALSE);
  return 0;
}

// Returns FALSE only if the name was refused with a message and the box stays open. A failure of
// 0x7fffffff closes the box like a success.
BOOL CFolderListCtrl::EndRename(BOOL commit) {
  if (!m_renameEdit || m_bEndingRename) return TRUE;
  CString typed;
  m_renameEdit->GetWindowText(typed);
  if (commit) {
    // An item no longer listed under its path cannot be renamed, and the box just closes.
    const int index = GetSpecifiedIndex(m_renamePath);
    const UINT why = index >= 0 ? RenameItem(index, typed) : 0x7fffffff;
    if (why != 0 && why != 0x7fffffff) {
      // The box keeps the refused name for the user to mend; the message box takes the focus
      // from it, which must not end the rename again.
      m_bEndingRename = TRUE;
      CWnd* owner = GetParent();
      GetCommonHost()->AppMessageBoxId(owner ? owner : this, why, MB_OK | MB_ICONEXCLAMATION);
      m_bEndingRename = FALSE;
      if (m_renameEdit) {
        m_renameEdit->SetFocus();
        static_cast<CEdit*>(m_renameEdit.get())->SetSel(0, -1);
      }
      return FALSE;
    }
  }
  // The member is emptied before the window is destroyed, so the focus message this causes finds
  // no rename to end.
  std::unique_ptr<CWnd> edit = std::move(m_renameEdit);
  m_renamePath.Empty();
  m_bEndingRename = TRUE;
  if (edit->m_hWnd) edit->DestroyWindow();
  m_bEndingRename = FALSE;
  if (m_hWnd) SetFocus();
  return TRUE;
}

// Remembers only the path and whether to move it; the system clipboard is not used, and the disk
// is first touched at paste.
BOOL CFolderListCtrl::DoCopyItemToCB(int index, BOOL cut) {
  CString path, title;
  int folder = 0;
  if (!GetItemInfo(index, path, title, folder) || !IsUnder(path, m_root) || TrimSlash(path).CompareNoCase(m_root) == 0) return FALSE;
  m_clipboard = path;
  m_bCut = cut;
  return TRUE;
}

// The remembered item may have been moved or deleted since, so the disk is asked each time.
BOOL CFolderListCtrl::IsCBAvailable() const {
  return !m_clipboard.IsEmpty() && IsUnder(m_clipboard, m_root) && ::GetFileAttributesA(m_clipboard) != INVALID_FILE_ATTRIBUTES;
}

BOOL CFolderListCtrl::DoPasteFromCB() {
  if (!IsCBAvailable() || m_folder.IsEmpty()) return FALSE;
  const DWORD attr = ::GetFileAttributesA(m_clipboard);
  const BOOL isFolder = (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A folder never goes into itself or below it.
  if (isFolder && IsUnder(m_folder, m_clipboard)) return FALSE;
  // A copy, because ClearCB empties the clipboard while the path is still needed.
  const CString from = m_clipboard;
  const int cut = std::max(from.ReverseFind('\\'), from.ReverseFind('/'));
  if (m_bCut && TrimSlash(from.Left(cut)).CompareNoCase(TrimSlash(m_folder)) == 0) {
    ClearCB();  // cut and pasted where it was: nothing moves
    return TRUE;
  }
  // A name in use is not overwritten but numbered, so copying "a.txt" into its own folder gives "a
  // (2).txt".
  const CString target = FreeNameIn(m_folder, LastPart(from), isFolder);
  if (target.IsEmpty()) return FALSE;
  BOOL done = FALSE;
  if (m_bCut) {
    done = ::MoveFileA(from, target);
    if (done) {
      TellItemMoved(from, target, isFolder);
      // Cleared only after a successful move: a failed one can be tried again, and a copied item
      // can be pasted many times.
      ClearCB();
    }
  } else if (isFolder) {
    std::error_code ec;
    // With the error code passed in, a failed copy is reported through ec and not by an exception.
    std::filesystem::copy(PosixPathFromWin(from), PosixPathFromWin(target), std::filesystem::copy_options::recursive, ec);
    done = !ec;
  } else {
    // TRUE makes the copy fail if the target has come into being since its name was chosen.
    done = ::CopyFileA(from, target, TRUE);
  }
  if (!done) return FALSE;
  Refresh(0);
  SetSelectedIndex(GetSpecifiedIndex(target));
  return TRUE;
}

// Results are as in RenameItem. Unlike pasting, a name already used in the target folder is
// refused with kStrNameUsed, not numbered.
UINT CFolderListCtrl::DoMoveItem(int index, const CString& folder) {
  CString path, title;
  int isFolder = 0;
  if (!GetItemInfo(index, path, title, isFolder) || !IsUnder(path, m_root) || TrimSlash(path).CompareNoCase(m_root) == 0)
    return 0x7fffffff;
  const CString to = TrimSlash(folder);
  const DWORD attr = ::GetFileAttributesA(to);
  if (!IsUnder(to, m_root) || attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return 0x7fffffff;
  // IsUnder also holds for equal paths, so this covers moving a folder into itself as well as
  // below itself.
  if (isFolder && IsUnder(to, path)) return 0x7fffffff;
  const CString target = to + "\\" + LastPart(path);
  if (target.CompareNoCase(path) == 0) return 0;
  if (::GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES) return kStrNameUsed;
  if (!::MoveFileA(path, target)) return 0x7fffffff;
  TellItemMoved(path, target, isFolder);
  Refresh(std::max(0, index - 1));
  return 0;
}

void CFolderListCtrl::OnContextMenu(CWnd*, CPoint pt) {
  if (m_bPlain) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  const BOOL item = m_nSel >= 0;
  const auto add = [&](UINT id, const char* text, BOOL enabled) {
    menu.AppendMenu(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, ACP(text));
  };
  add(kMenuCut, "剪下", item && (m_nOp & kOpCutCopy));
  add(kMenuCopy, "複製", item && (m_nOp & kOpCutCopy));
  add(kMenuPaste, "貼上", (m_nOp & kOpPaste) && IsCBAvailable());
  menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
  add(kMenuDelete, "刪除", item && (m_nOp & kOpDelete));
  add(kMenuRename, "重新命名", item && (m_nOp & kOpRename));
  // Where subfolders are not listed, a new one would not show up, so the entry is grey.
  add(kMenuNewFolder, "新增資料夾", (m_nOp & kOpNewFolder) && m_nSubfolders);
  // The keyboard opens the menu with (-1, -1). It then appears at the current item's corner, or at
  // the first item's if none is selected; an empty list gives the client area's corner.
  if (pt.x == -1 && pt.y == -1) {
    CRect rc = GetItemRect(std::max(0, m_nSel));
    pt = rc.TopLeft();
    ClientToScreen(&pt);
  }
  // TPM_RETURNCMD returns the chosen id here instead of sending a command message.
  switch (static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this))) {
    case kMenuCut: DoCopyItemToCB(m_nSel, TRUE); break;
    case kMenuCopy: DoCopyItemToCB(m_nSel, FALSE); break;
    case kMenuPaste: DoPasteFromCB(); break;
    case kMenuDelete: DoDeleteItem(m_nSel); break;
    case kMenuRename: DoUIRenameItem(m_nSel); break;
    case kMenuNewFolder: DoUINewFolder(nullptr); break;
    default: break;
  }
}

// A null name and an empty one differ: both create "New Folder", but only null opens the rename
// box afterwards.
BOOL CFolderListCtrl::DoUINewFolder(const CString* name) {
  if (m_folder.IsEmpty()) return FALSE;
  CString base = name && !name->IsEmpty() ? *name : CString("New Folder");
  CString path = m_folder + "\\" + base;
  // Tries numbers up to 999; if that name is used too, CreateDirectoryA fails on it and the result
  // is FALSE.
  for (int n = 2; ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && n < 1000; ++n) {
    CString numbered;
    numbered.Format("%s (%d)", base.GetString(), n);
    path = m_folder + "\\" + numbered;
  }
  if (!::CreateDirectoryA(path, nullptr)) return FALSE;
  Refresh(0);
  const int index = GetSpecifiedIndex(path);
  SetSelectedIndex(index);
  // A folder the user asked for without a name is named by the user at once, in place.
  if (name == nullptr && m_hWnd != nullptr) DoUIRenameItem(index);
  return TRUE;
}

// Takes ownership of info, which may be null. The position is clamped, so a large one appends, and
// the index really used is returned.
int CFolderListCtrl::InsertItem(int pos, const CString& text, int image, CFolderItemInfo* info) {
  Item item;
  item.text = text;
  item.image = image;
  item.info.reset(info);
  const int at = std::clamp(pos, 0, GetItemCount());
  m_items.insert(m_items.begin() + at, std::move(item));
  if (m_hWnd) Invalidate(FALSE);
  return at;
}

// Also deletes the items' info objects, so pointers to them end here. The selection is dropped
// without a notification.
void CFolderListCtrl::DeleteAllItems() {
  m_items.clear();
  m_nSel = -1;
  m_extra.clear();
  m_nTop = 0;
  if (m_hWnd) Invalidate(TRUE);
}

int CFolderListCtrl::InsertColumn(int index, const CString& title, int format, int width) {
  Column column;
  column.title = title;
  column.format = format;
  const int at = std::clamp(index, 0, GetColumnCount());
  m_columns.insert(m_columns.begin() + at, column);
  // A negative width asks for a fitted one. The column must already be in m_columns, as
  // SetColumnWidth finds it by index.
  if (width >= 0) m_columns[static_cast<size_t>(at)].width = width;
  else SetColumnWidth(at, LVSCW_AUTOSIZE_USEHEADER);
  if (m_hWnd) Invalidate(TRUE);
  return at;
}

// Measures with the font OnPaint draws with, so fitted widths match the screen. Without a window
// the screen's device context serves.
int CFolderListCtrl::TextWidth(const CString& text) const {
  CClientDC dc(m_hWnd != nullptr ? const_cast<CFolderListCtrl*>(this) : nullptr);
  HGDIOBJ old = dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
  const int width = dc.GetTextExtent(text).cx;
  dc.SelectObject(old);
  return width;
}

BOOL CFolderListCtrl::SetColumnWidth(int index, int width) {
  if (index < 0 || index >= GetColumnCount()) return FALSE;
  Column& column = m_columns[static_cast<size_t>(index)];
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    // The text's margins on both sides, as the lines draw it.
    int widest = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(column.title) : 0;
    // Only the first column shows item text, so the others are fitted to their title alone or to
    // nothing.
    if (index == 0)
      for (const Item& item : m_items) widest = std::max(widest, TextWidth(item.text));
    // OnPaint leaves 6 pixels on each side, so a widest text of 40 gives a column of 52.
    width = widest + 12;
  }
  column.width = std::max(0, width);
  if (m_hWnd) Invalidate(TRUE);
  return TRUE;
}

void CFolderListCtrl::DeleteAllColumns() {
  m_columns.clear();
  if (m_hWnd) Invalidate(TRUE);
}

CString CFolderListCtrl::GetColumnTitle(int index) const {
  return index >= 0 && index < GetColumnCount() ? m_columns[static_cast<size_t>(index)].title : CString();
}

int CFolderListCtrl::GetColumnWidth(int index) const {
  return index >= 0 && index < GetColumnCount() ? m_columns[static_cast<size_t>(index)].width : 0;
}

// Empty without a header, so callers can use its height as the top of the lines in either case.
CRect CFolderListCtrl::GetHeaderRect() const {
  if (!HasHeader()) return CRect(0, 0, 0, 0);
  CRect rc(0, 0, 200, 0);
  if (m_hWnd) GetClientRect(&rc);
  return CRect(0, 0, rc.right, kLineHeight);
}

// Tiles per row, or 1 for lines. At least 1 even in a very narrow window, because GetItemRect
// divides by it.
int CFolderListCtrl::Columns() const {
  if (m_nDisp != 3 || m_hWnd == nullptr) return 1;
  CRect rc;
  GetClientRect(&rc);
  return std::max(1, static_cast<int>(rc.Width() / kTileWidth));
}

CRect CFolderListCtrl::GetItemRect(int index) const {
  if (index < 0 || index >= GetItemCount()) return CRect(0, 0, 0, 0);
  if (m_nDisp == 3) {
    const int cols = Columns();
    const int x = (index % cols) * kTileWidth, y = (index / cols) * kTileHeight - m_nTop;
    return CRect(x, y, x + kTileWidth, y + kTileHeight);
  }
  CRect rc(0, 0, 200, 0);
  if (m_hWnd) GetClientRect(&rc);
  const int y = index * kLineHeight - m_nTop + GetHeaderRect().Height();
  return CRect(0, y, rc.right, y + kLineHeight);
}

int CFolderListCtrl::HitTest(CPoint pt) const {
  // Lines scrolled under the header still have rectangles there, so the header is ruled out first.
  if (GetHeaderRect().PtInRect(pt)) return -1;
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItemRect(i).PtInRect(pt)) return i;
  return -1;
}

// Scrolls just as far as needed: under an 18 pixel header a line at 8 lowers m_nTop by 10, and one
// ending at 130 in a window 100 high raises it by 30.
void CFolderListCtrl::EnsureVisible(int index) {
  if (index < 0 || m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const CRect rc = GetItemRect(index);
  const int top = GetHeaderRect().Height();
  if (rc.top < top) m_nTop += rc.top - top;
  else if (rc.bottom > client.bottom) m_nTop += rc.bottom - client.bottom;
  m_nTop = std::max(0, m_nTop);
}

void CFolderListCtrl::OpenItem(int index) {
  CString path, name;
  int folder = 0;
  if (!GetItemInfo(index, path, name, folder)) {
    // An item without info has no path to open, but the owner is still told of it.
    if (index >= 0 && index < GetItemCount()) SendNotify(kNotifyOpen, index);
    return;
  }
  // Folders are entered by the list itself, and the owner learns of it through kNotifyFolder.
  if (folder) MoveTo(path);
  else SendNotify(kNotifyOpen, index);
}

// OnPaint fills the whole background, so erasing it before would only cause flicker.
BOOL CFolderListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CFolderListCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  HGDIOBJ oldFont = dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  for (int i = 0; i < GetItemCount(); ++i) {
    const CRect rc = GetItemRect(i);
    if (rc.bottom < 0 || rc.top > client.bottom) continue;
    const Item& item = m_items[static_cast<size_t>(i)];
    const BOOL selected = i == m_nSel || std::find(m_extra.begin(), m_extra.end(), i) != m_extra.end();
    if (m_nDisp == 3) {
      CRect picture(rc.left + 12, rc.top + 8, rc.right - 12, rc.bottom - 26);
      if (selected) dc.FillSolidRect(rc.left + 4, rc.top + 2, rc.Width() - 8, rc.Height() - 4, ::GetSysColor(COLOR_HIGHLIGHT));
      // Lives on the stack, so the handler may use it only during the call. It draws into the
      // given rectangle and returns nonzero; on 0 a plain framed box is drawn instead.
      PreviewInfo info{i, dc.GetSafeHdc(), picture};
      if (!SendNotify(kNotifyPreview, reinterpret_cast<LPARAM>(&info))) {
        dc.FillSolidRect(&picture, ::GetSysColor(COLOR_BTNFACE));
        dc.Draw3dRect(&picture, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
      }
      CRect text(rc.left + 2, rc.bottom - 24, rc.right - 2, rc.bottom - 4);
      dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      dc.DrawText(item.text, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    } else {
      if (selected) dc.FillSolidRect(&rc, ::GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      CRect text(rc.left + 6, rc.top, rc.right - 2, rc.bottom);
      UINT align = DT_LEFT;
      if (HasHeader()) {
        // front() needs at least one column, so HasHeader() must not hold without one.
        const Column& first = m_columns.front();
        text.right = std::min(text.right, static_cast<LONG>(rc.left + first.width - 6));
        align = (first.format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? DT_RIGHT : (first.format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
      }
      const BOOL folder = item.info && item.info->folder;
      dc.DrawText(folder ? "[" + item.text + "]" : item.text, &text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
  }
  // The header row stays at the top over the lines scrolled under it.
  if (HasHeader()) {
    const CRect header = GetHeaderRect();
    dc.FillSolidRect(&header, ::GetSysColor(COLOR_BTNFACE));
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    int x = header.left;
    for (const Column& column : m_columns) {
      CRect cell(x, header.top, x + column.width, header.bottom);
      dc.Draw3dRect(&cell, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
      CRect text(cell.left + 6, cell.top, cell.right - 6, cell.bottom);
      dc.DrawText(column.title, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      x = cell.right;
    }
  }
  // The stock font must be out of the device context before that is released.
  dc.SelectObject(oldFont);
}

// The owner hears of the click before the selection changes. Without Ctrl or Shift, or without
// m_bMulti, the click selects one item, and a click beside the items clears the selection.
void CFolderListCtrl::OnLButtonDown(UINT flags, CPoint pt) {
  SetFocus();
  SendNotify(kNotifyClick, 0);
  const int hit = HitTest(pt);
  if (!m_bMulti || hit < 0 || !(flags & (MK_CONTROL | MK_SHIFT))) {
    SetSelectedIndex(hit);
    return;
  }
  std::vector<int> sel = GetSelectedIndexes();
  // Adds the range between the current item and the one hit: from 2 to 5 adds 2, 3, 4 and 5. Item
  // 2 then appears twice, which GetSelectedIndexes evens out.
  if (flags & MK_SHIFT) {
    const int from = m_nSel < 0 ? hit : m_nSel;
    for (int i = std::min(from, hit); i <= std::max(from, hit); ++i) sel.push_back(i);
  } else if (std::find(sel.begin(), sel.end(), hit) != sel.end()) {
    sel.erase(std::find(sel.begin(), sel.end(), hit));
  } else {
    // Put last so that SetSelectedIndexes makes it the current item.
    sel.push_back(hit);
  }
  SetSelectedIndexes(sel);
}

void CFolderListCtrl::OnLButtonDblClk(UINT, CPoint pt) {
  const int index = HitTest(pt);
  if (index >= 0) OpenItem(index);
}

// Without this a dialog would use the arrow keys to move between its controls.
UINT CFolderListCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CFolderListCtrl::OnKeyDown(UINT key, UINT, UINT) {
  const int cols = Columns();
  int to = m_nSel;
  switch (key) {
    case VK_LEFT: to = m_nSel - 1; break;
    case VK_RIGHT: to = m_nSel + 1; break;
    case VK_UP: to = m_nSel - cols; break;
    // With nothing selected m_nSel is -1, and adding 4 tiles per row would land on item 3, so the
    // first item is chosen outright.
    case VK_DOWN: to = m_nSel < 0 ? 0 : m_nSel + cols; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = GetItemCount() - 1; break;
    case VK_BACK: MoveUp(); return;
    case VK_DELETE:
      if (!m_bPlain && (m_nOp & kOpDelete)) DoDeleteItem(m_nSel);
      return;
    case VK_F2:
      if (!m_bPlain && (m_nOp & kOpRename)) DoUIRenameItem(m_nSel);
      return;
    case 'X':
    case 'C':
    case 'V':
      // The high bit of GetKeyState means that Ctrl is held down.
      if (m_bPlain || !(::GetKeyState(VK_CONTROL) & 0x8000)) return;
      if (key == 'V') {
        if (m_nOp & kOpPaste) DoPasteFromCB();
      } else if (m_nOp & kOpCutCopy) {
        DoCopyItemToCB(m_nSel, key == 'X');
      }
      return;
    default: return;
  }
  // A step past either end is ignored; handed on, it would clear the selection.
  if (to >= 0 && to < GetItemCount()) SetSelectedIndex(to);
}

BOOL CFolderListCtrl::OnMouseWheel(UINT, short delta, CPoint) {
  // One wheel notch is 120, so it scrolls 60 pixels, upwards when the delta is positive and no
  // further than the top.
  m_nTop = std::max(0, m_nTop - delta / 2);
  Invalidate(FALSE);
  return TRUE;
}
