#include "miratholm/layout/CFolderListCtrl.h"

#include <algorithm>

#include "clientlibs/goxUtil/CCheckFileName.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/FileUtil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFileFind.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"

namespace {

constexpr int kLineHeight = 18;
constexpr UINT kStrAskDelete = 43710;
constexpr UINT kStrBadName = 35071;
constexpr UINT kStrNameUsed = 59325;
constexpr UINT kRenameTemplate = 23120;
constexpr UINT kRenameEdit = 1001;

// The new name of an item, typed in a small dialog of its own.
class CItemNameDlg : public CDialog {
 public:
  CItemNameDlg(const CString& name, CWnd* parent) : CDialog(kRenameTemplate, parent), m_name(name) {
    static bool registered = false;
    if (!registered) {
      registered = true;
      DialogTemplate t(0, 0, 200, 52, ACP("改名"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
      t.Font(9, "MS Shell Dlg")
          .LText(0xFFFF, ACP("新名稱:"), 7, 9, 36, 10)
          .EditText(kRenameEdit, 45, 7, 148, 14, ES_AUTOHSCROLL)
          .DefPushButton(IDOK, ACP("確定"), 89, 31, 50, 14)
          .PushButton(IDCANCEL, ACP("取消"), 143, 31, 50, 14);
      DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kRenameTemplate), t);
    }
  }
  CString m_name;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CWnd* edit = GetDlgItem(kRenameEdit);
    if (edit == nullptr) return TRUE;
    edit->SendMessage(EM_LIMITTEXT, 200);
    edit->SetWindowText(m_name);
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SetFocus();
    return FALSE;
  }
  void OnOK() override {
    GetDlgItemText(kRenameEdit, m_name);
    m_name.Trim();
    EndDialog(IDOK);
  }
};

CString TrimSlash(CString path) {
  while (path.GetLength() > 1 && (path.Right(1) == "\\" || path.Right(1) == "/")) path = path.Left(path.GetLength() - 1);
  return path;
}

BOOL IsUnder(const CString& path, const CString& root) {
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
END_MESSAGE_MAP()

BOOL CFolderListCtrl::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, rect, parent, id);
}

BOOL CFolderListCtrl::CreateInPlaceOf(CWnd* parent, UINT id) {
  CWnd* place = parent ? parent->GetDlgItem(id) : nullptr;
  if (place == nullptr) return FALSE;
  CRect rc;
  place->GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  place->DestroyWindow();
  return Create(rc, parent, id);
}

void CFolderListCtrl::SetDispStyle(int style) {
  m_nDisp = style;
  m_nTop = 0;
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CFolderListCtrl::Show(const CString& root, const CString& start, const CString& extension, int subfolders, const CString& caption) {
  m_root = TrimSlash(root);
  m_folder = !start.IsEmpty() && IsUnder(start, m_root) ? TrimSlash(start) : m_root;
  m_ext = extension;
  m_nSubfolders = subfolders;
  m_caption = caption;
  Refresh(0);
  return !m_folder.IsEmpty();
}

void CFolderListCtrl::ListFolder() {
  DeleteAllItems();
  if (m_folder.IsEmpty()) return;
  CString suffix = "." + m_ext;
  suffix.MakeLower();
  std::vector<Item> folders, files;
  CFileFind find;
  BOOL more = find.FindFile(m_folder + "\\*.*");
  while (more) {
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    const BOOL isFolder = find.IsDirectory();
    CString name = find.GetFileName();
    CString lower = name;
    lower.MakeLower();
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
  if (again && !m_items.empty()) m_nSel = std::clamp(focusIndex, 0, GetItemCount() - 1);
  if (m_hWnd) Invalidate(TRUE);
  SendNotify(kNotifyRefreshed, 0);
}

int CFolderListCtrl::SendNotify(int code, LPARAM param) { return m_proc ? m_proc(code, param, m_owner) : 0; }

void CFolderListCtrl::SetSelectedIndex(int index) {
  const int sel = index >= 0 && index < GetItemCount() ? index : -1;
  if (sel == m_nSel && m_extra.empty()) return;
  m_nSel = sel;
  m_extra.clear();
  EnsureVisible(sel);
  if (m_hWnd) Invalidate(FALSE);
  SendNotify(kNotifySelChange, sel);
}

std::vector<int> CFolderListCtrl::GetSelectedIndexes() const {
  std::vector<int> all = m_extra;
  if (m_nSel >= 0) all.push_back(m_nSel);
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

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

int CFolderListCtrl::GetSpecifiedIndex(const CString& name) const {
  if (name.IsEmpty()) return -1;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CFolderItemInfo* info = m_items[static_cast<size_t>(i)].info.get();
    if (info && info->fullName.CompareNoCase(name) == 0) return i;
  }
  return -1;
}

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
  if (!IsUnder(m_folder, m_root)) m_folder = m_root;
  Refresh(0);
  SetSelectedIndex(GetSpecifiedIndex(from));
  SendNotify(kNotifyFolder, 0);
  return TRUE;
}

namespace {
FolderItemMovedHook g_itemMoved = nullptr;
void TellItemMoved(const CString& from, const CString& to, BOOL folder) {
  if (g_itemMoved) g_itemMoved(from, to, folder);
}
}  // namespace

void SetFolderItemMovedHook(FolderItemMovedHook hook) { g_itemMoved = hook; }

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
  const BOOL done = folder ? ::RemoveDirectoryA(path) : ::DeleteFileA(path);
  if (done) {
    TellItemMoved(path, CString(), folder);
    Refresh(std::max(0, index - 1));
  }
  return done;
}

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
  if (!folder) {
    const int dot = path.ReverseFind('.');
    if (dot > cut) target += path.Mid(dot);
  }
  if (target == path) return 0;
  // Another item of that name (in any case: the design's file system ignores it) is never overwritten.
  if (target.CompareNoCase(path) != 0 && ::GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES) return kStrNameUsed;
  if (!::MoveFileA(path, target)) return 0x7fffffff;
  TellItemMoved(path, target, folder);
  Refresh(index);
  SetSelectedIndex(GetSpecifiedIndex(target));
  return 0;
}

BOOL CFolderListCtrl::DoUIRenameItem(int index) {
  CString path, title;
  int folder = 0;
  if (!GetItemInfo(index, path, title, folder)) return FALSE;
  CWnd* owner = m_hWnd ? GetParent() : nullptr;
  CItemNameDlg dlg(title, owner ? owner : this);
  for (;;) {
    if (dlg.DoModal() != IDOK) return FALSE;
    const UINT why = RenameItem(index, dlg.m_name);
    if (why == 0) return TRUE;
    if (why == 0x7fffffff) return FALSE;
    GetCommonHost()->AppMessageBoxId(owner ? owner : this, why, MB_OK | MB_ICONEXCLAMATION);
  }
}

BOOL CFolderListCtrl::DoUINewFolder(const CString* name) {
  if (m_folder.IsEmpty()) return FALSE;
  CString base = name && !name->IsEmpty() ? *name : CString("New Folder");
  CString path = m_folder + "\\" + base;
  for (int n = 2; ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && n < 1000; ++n) {
    CString numbered;
    numbered.Format("%s (%d)", base.GetString(), n);
    path = m_folder + "\\" + numbered;
  }
  if (!::CreateDirectoryA(path, nullptr)) return FALSE;
  Refresh(0);
  SetSelectedIndex(GetSpecifiedIndex(path));
  return TRUE;
}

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

void CFolderListCtrl::DeleteAllItems() {
  m_items.clear();
  m_nSel = -1;
  m_extra.clear();
  m_nTop = 0;
  if (m_hWnd) Invalidate(TRUE);
}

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
  const int y = index * kLineHeight - m_nTop;
  return CRect(0, y, rc.right, y + kLineHeight);
}

int CFolderListCtrl::HitTest(CPoint pt) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItemRect(i).PtInRect(pt)) return i;
  return -1;
}

void CFolderListCtrl::EnsureVisible(int index) {
  if (index < 0 || m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const CRect rc = GetItemRect(index);
  if (rc.top < 0) m_nTop += rc.top;
  else if (rc.bottom > client.bottom) m_nTop += rc.bottom - client.bottom;
  m_nTop = std::max(0, m_nTop);
}

void CFolderListCtrl::OpenItem(int index) {
  CString path, name;
  int folder = 0;
  if (!GetItemInfo(index, path, name, folder)) {
    if (index >= 0 && index < GetItemCount()) SendNotify(kNotifyOpen, index);
    return;
  }
  if (folder) MoveTo(path);
  else SendNotify(kNotifyOpen, index);
}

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
      const BOOL folder = item.info && item.info->folder;
      dc.DrawText(folder ? "[" + item.text + "]" : item.text, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
  }
  dc.SelectObject(oldFont);
}

void CFolderListCtrl::OnLButtonDown(UINT flags, CPoint pt) {
  SetFocus();
  SendNotify(kNotifyClick, 0);
  const int hit = HitTest(pt);
  if (!m_bMulti || hit < 0 || !(flags & (MK_CONTROL | MK_SHIFT))) {
    SetSelectedIndex(hit);
    return;
  }
  std::vector<int> sel = GetSelectedIndexes();
  if (flags & MK_SHIFT) {
    const int from = m_nSel < 0 ? hit : m_nSel;
    for (int i = std::min(from, hit); i <= std::max(from, hit); ++i) sel.push_back(i);
  } else if (std::find(sel.begin(), sel.end(), hit) != sel.end()) {
    sel.erase(std::find(sel.begin(), sel.end(), hit));
  } else {
    sel.push_back(hit);
  }
  SetSelectedIndexes(sel);
}

void CFolderListCtrl::OnLButtonDblClk(UINT, CPoint pt) {
  const int index = HitTest(pt);
  if (index >= 0) OpenItem(index);
}

UINT CFolderListCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CFolderListCtrl::OnKeyDown(UINT key, UINT, UINT) {
  const int cols = Columns();
  int to = m_nSel;
  switch (key) {
    case VK_LEFT: to = m_nSel - 1; break;
    case VK_RIGHT: to = m_nSel + 1; break;
    case VK_UP: to = m_nSel - cols; break;
    case VK_DOWN: to = m_nSel < 0 ? 0 : m_nSel + cols; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = GetItemCount() - 1; break;
    case VK_BACK: MoveUp(); return;
    case VK_DELETE:
      if (!m_bPlain && (m_nOp & 2)) DoDeleteItem(m_nSel);
      return;
    default: return;
  }
  if (to >= 0 && to < GetItemCount()) SetSelectedIndex(to);
}

BOOL CFolderListCtrl::OnMouseWheel(UINT, short delta, CPoint) {
  m_nTop = std::max(0, m_nTop - delta / 2);
  Invalidate(FALSE);
  return TRUE;
}
