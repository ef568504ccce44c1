/*
 * Lets the user manage the auto-play lists: a dialog shows the set's lists by name, and a property
 * page, run in a modal sheet, picks the pages of one list. The dialog's rows stand in the set's
 * order, so a row number serves as the index into the set. Add and Modify run the sheet, build a
 * new list from the page's results after OK, hand it to the set, save and refill the rows. Tree
 * leaves find their URL through a one-based number kept as item data, with 0 marking branches.
 */
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/docview/CAutoPlayListDlg.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxUtil/CCheckFileName.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kStrAddTitle = 47380, kStrModifyTitle = 47381, kStrFirstSource = 47390;
constexpr UINT kStrDeleteAsk = 47440, kStrNoName = 47441, kStrBadName = 35071, kStrNameUsed = 35079, kStrNoPages = 35084;
constexpr UINT kStrUp = 43615, kStrDown = 43616, kStrOk = 36041, kStrCancel = 36042;
// Source 0 is the user's page folder, 1 the favourites folder, and 2 to 4 are the top menus 0 to
// 2. Their captions have consecutive string IDs from kStrFirstSource on.
constexpr int kSourceCount = 5;
// Kept outside the dialog so that the next one opens in the style last chosen: 0 is the plain
// list, 1 the report with a header.
int g_viewStyle = 0;

void Message(CWnd* pWnd, UINT id) { GetCommonHost()->AppMessageBoxId(pWnd, id, MB_ICONEXCLAMATION); }

// Both constructors call this, so the templates are known before either window is created; the
// flag makes every later call return at once.
void RegisterTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  {
    DialogTemplate t(0, 0, 230, 160, ACP("自動播放清單"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .Control(WC_LISTVIEWA, CAutoPlayListDlg::kList, "",
                 WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 7, 160, 146)
        .PushButton(CAutoPlayListDlg::kAdd, ACP("新增(&A)"), 173, 7, 50, 14)
        .PushButton(CAutoPlayListDlg::kModify, ACP("修改(&M)"), 173, 25, 50, 14)
        .PushButton(CAutoPlayListDlg::kDelete, ACP("刪除(&D)"), 173, 43, 50, 14)
        .PushButton(CAutoPlayListDlg::kRename, ACP("更名(&R)"), 173, 61, 50, 14)
        .PushButton(CAutoPlayListDlg::kView, ACP("檢視"), 173, 79, 50, 14)
        .DefPushButton(IDOK, ACP("播放"), 173, 121, 50, 14)
        .PushButton(IDCANCEL, ACP("關閉"), 173, 139, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CAutoPlayListDlg::IDD), t);
  }
  {
    DialogTemplate t(0, 0, 300, 190, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("名稱:"), 7, 9, 30, 10)
        .EditText(CAutoPlayListPage::kName, 40, 7, 110, 14, ES_AUTOHSCROLL | WS_TABSTOP)
        .LText(-1, ACP("每頁秒數:"), 160, 9, 40, 10)
        .EditText(CAutoPlayListPage::kHidden, 205, 7, 30, 14, ES_NUMBER | ES_READONLY)
        .Control(UPDOWN_CLASSA, CAutoPlayListPage::kTime, "", WS_VISIBLE | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 235, 7, 10, 14)
        .ComboBox(CAutoPlayListPage::kSource, 7, 26, 125, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .Control(WC_TREEVIEWA, CAutoPlayListPage::kTree, "",
                 WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 7, 44, 125, 139)
        .PushButton(CAutoPlayListPage::kAdd, ACP("加入 >"), 138, 70, 40, 14)
        .PushButton(CAutoPlayListPage::kRemove, ACP("< 移除"), 138, 90, 40, 14)
        .PushButton(CAutoPlayListPage::kUp, ACP("上移"), 138, 130, 40, 14)
        .PushButton(CAutoPlayListPage::kDown, ACP("下移"), 138, 150, 40, 14)
        .ListBox(CAutoPlayListPage::kChosen, 184, 26, 109, 157, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CAutoPlayListPage::IDD), t);
  }
}

// Leaves of one folder (page and link files, by their title) and its sub-folders (dropped when
// empty), each group by name.
void FillFromFolder(CTreeCtrl& tree, HTREEITEM parent, const fs::path& dir, std::vector<CString>& urls,
                    const std::vector<CString>& chosen) {
  // Given ec, the iterator reports a folder that is missing or cannot be opened as an empty one
  // instead of throwing.
  std::error_code ec;
  std::vector<fs::path> dirs, files;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.is_directory(ec))
      dirs.push_back(e.path());
    else if (e.path().extension() == ".goxp" || e.path().extension() == ".goxl")
      files.push_back(e.path());
  }
  // A directory is read in no defined order; sorting keeps the tree the same each time it is
  // filled.
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());
  for (const fs::path& d : dirs) {
    HTREEITEM branch = tree.InsertItem(d.filename().string().c_str(), parent);
    tree.SetItemData(branch, 0);
    FillFromFolder(tree, branch, d, urls, chosen);
    // A branch is empty also when each of its pages is already chosen, since those get no leaf.
    if (!tree.ItemHasChildren(branch)) tree.DeleteItem(branch);
  }
  for (const fs::path& f : files) {
    const CString url(WinPathFromPosix(f.string()).c_str());
    // Chosen pages are recognised by URL, not by title, so two files of the same title in
    // different folders stay apart.
    if (std::find(chosen.begin(), chosen.end(), url) != chosen.end()) continue;
    HTREEITEM leaf = tree.InsertItem(f.stem().string().c_str(), parent);
    urls.push_back(url);
    // Taken after push_back, the size is the new URL's index plus one: the first leaf gets 1, and
    // 0 stays free to mean a branch.
    tree.SetItemData(leaf, urls.size());
  }
}

void AddLeaf(CTreeCtrl& tree, HTREEITEM parent, const CString& name, const CString& url, std::vector<CString>& urls,
             const std::vector<CString>& chosen) {
  // A leaf without a URL could not be played, and a page already chosen is not offered twice.
  if (url.IsEmpty() || std::find(chosen.begin(), chosen.end(), url) != chosen.end()) return;
  HTREEITEM leaf = tree.InsertItem(name, parent);
  urls.push_back(url);
  tree.SetItemData(leaf, urls.size());
}

// Mirrors the menu's nesting as branches. An entry with children serves as a branch only; a URL of
// its own is not offered. Entries without children become one leaf, or several when they stand for
// a symbol-list group.
void FillFromMenu(CTreeCtrl& tree, HTREEITEM parent, const CMenuItemRecord& menu, std::vector<CString>& urls,
                  const std::vector<CString>& chosen) {
  for (int i = 0; i < menu.GetChildCount(); ++i) {
    const CMenuItemRecord* child = menu.GetChild(i);
    if (child == nullptr) continue;
    if (child->GetChildCount() > 0) {
      CString text;
      child->GetText(text);
      HTREEITEM branch = tree.InsertItem(text, parent);
      tree.SetItemData(branch, 0);
      FillFromMenu(tree, branch, *child, urls, chosen);
      if (!tree.ItemHasChildren(branch)) tree.DeleteItem(branch);
      continue;
    }
    CString url, desc, text, param;
    if (!child->GetUrl(url) || url.IsEmpty()) continue;
    child->GetDesc(desc);
    child->GetText(text);
    int extType = 0;
    child->GetExtType(&extType);
    child->GetExtParam(param);
    if (extType != 1) {
      AddLeaf(tree, parent, desc.IsEmpty() ? text : desc, url, urls, chosen);
      continue;
    }
    // One leaf per entry of the symbol-list group the entry names.
    CGoxSymbolListMgr* lists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    int group = 0;
    // Without a stock manager, a group name or a known group there is nothing to expand, and the
    // entry adds no leaf.
    if (lists == nullptr || param.IsEmpty() || !lists->GetGroupHandle(1, param, &group, 0)) continue;
    const int count = lists->GetGroupCount(1, group);
    for (int k = 0; k < count; ++k) {
      HalpGroupInfo info{};
      if (!lists->GetGroupInfo(1, group, k, &info) || info.szID[0] == 0) continue;
      CString arg;
      // With param "G1" and the ID "07" the argument is "2,G1,07", so a URL "p?%s" becomes
      // "p?2,G1,07".
      arg.Format("%d,%s,%s", 2, (LPCSTR)param, info.szID);
      // The configuration's URL holds one "%s": the argument goes in as text, never as a format.
      CString link = url;
      link.Replace("%s", arg);
      AddLeaf(tree, parent, CString(info.szName), link, urls, chosen);
    }
  }
}

// Searches the item, its children and then its following siblings, in the order shown. Of several
// leaves with the same text the first one wins.
HTREEITEM FindLeaf(CTreeCtrl& tree, HTREEITEM item, const CString& name) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    // A branch with the same text as the wanted page is passed over, though its children are still
    // searched.
    if (tree.GetItemData(item) != 0 && tree.GetItemText(item) == name) return item;
    if (HTREEITEM found = FindLeaf(tree, tree.GetChildItem(item), name)) return found;
  }
  return nullptr;
}

// The checks of a list name common to both editors; FALSE (with its message) when refused.
BOOL CheckListName(CWnd* pWnd, const CString& strName) {
  if (!CCheckFileName::IsValidName(pWnd, strName, FALSE)) {
    Message(pWnd, kStrBadName);
    return FALSE;
  }
  // IsPlainListName lets a blank pass, so it is refused here: "Page 1" fails and "Page1" goes on.
  if (!IsPlainListName(strName) || strName.Find(' ') >= 0) {
    Message(pWnd, kStrBadName);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// Accepts 1 to 259 characters, none of them from the set below; "a.b" is refused for its dot.
BOOL IsPlainListName(const CString& strName) {
  const int n = strName.GetLength();
  if (n < 1 || n > 259) return FALSE;
  return strName.FindOneOf("/\\<>:\"|.") < 0;
}

// ---- The page-picking page ----

BEGIN_MESSAGE_MAP(CAutoPlayListPage, CPropertyPage)
ON_CBN_SELCHANGE(CAutoPlayListPage::kSource, OnSourceChange)
ON_BN_CLICKED(CAutoPlayListPage::kAdd, OnAddClicked)
ON_BN_CLICKED(CAutoPlayListPage::kRemove, OnRemoveClicked)
ON_BN_CLICKED(CAutoPlayListPage::kUp, OnUpClicked)
ON_BN_CLICKED(CAutoPlayListPage::kDown, OnDownClicked)
ON_LBN_SELCHANGE(CAutoPlayListPage::kChosen, OnChosenChange)
ON_NOTIFY(TVN_SELCHANGED, CAutoPlayListPage::kTree, OnTreeSelChanged)
ON_NOTIFY(NM_DBLCLK, CAutoPlayListPage::kTree, OnTreeDblClk)
ON_MESSAGE(CAutoPlayListPage::kMsgAddPage, OnAddPageMsg)
END_MESSAGE_MAP()

CAutoPlayListPage::CAutoPlayListPage(CWnd* pOwner, int nMode, const CAutoPlayList* pList, const CAutoPlayListSet* pSet)
    : CPropertyPage(IDD, nMode == kModeModify ? kStrModifyTitle : kStrAddTitle), m_nMode(nMode), m_pList(pList), m_pSet(pSet) {
  RegisterTemplates();
}

BOOL CAutoPlayListPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_source.SubclassDlgItem(kSource, this);
  m_tree.SubclassDlgItem(kTree, this);
  m_chosen.SubclassDlgItem(kChosen, this);
  m_spin.SubclassDlgItem(kTime, this);
  // The buddy edit is read-only, so the time changes through the arrows and stays within the range
  // set next.
  m_spin.SetBuddy(GetDlgItem(kHidden));
  m_spin.SetRange(5, 120);
  for (int i = 0; i < kSourceCount; ++i) m_source.AddString(LoadResString(kStrFirstSource + (UINT)i));
  m_source.SetCurSel(0);
  if (CWnd* up = GetDlgItem(kUp)) up->SetWindowText(LoadResString(kStrUp));
  if (CWnd* down = GetDlgItem(kDown)) down->SetWindowText(LoadResString(kStrDown));
  int time = 5;
  if (m_nMode == kModeModify && m_pList != nullptr) {
    SetDlgItemText(kName, m_pList->GetName());
    // An existing list keeps its name here; renaming is done in the list dialog.
    GetDlgItem(kName)->EnableWindow(FALSE);
    for (int i = 0; i < m_pList->GetItemCount(); ++i) {
      CAutoPlayItem item;
      m_pList->GetItem(i, item);
      m_names.push_back(item.GetName());
      m_urls.push_back(item.GetUrl());
      m_chosen.AddString(item.GetName());
      // The page edits one time for the whole list, and the last item's time is shown. Items of 10
      // and 30 seconds open as 30, and OK gives both 30.
      time = item.GetTime();
    }
    // With the last entry selected, the first page added goes to the end of the list.
    m_chosen.SetCurSel(m_chosen.GetCount() - 1);
  }
  // A stored time outside the range is moved to its edge: 3 shows as 5 and 300 as 120.
  m_spin.SetPos(std::clamp(time, 5, 120));
  m_nSource = 0;
  // Must follow the loop above: FillTree leaves out the pages it finds in m_urls.
  FillTree();
  UpdateButtons();
  return TRUE;
}

BOOL CAutoPlayListPage::OnSetActive() {
  // The sheet's OK and Cancel stand where its (hidden) Apply button would.
  if (CWnd* sheet = GetParent()) {
    if (CWnd* ok = sheet->GetDlgItem(IDOK)) ok->SetWindowText(LoadResString(kStrOk));
    if (CWnd* cancel = sheet->GetDlgItem(IDCANCEL)) cancel->SetWindowText(LoadResString(kStrCancel));
  }
  return CPropertyPage::OnSetActive();
}

void CAutoPlayListPage::SelectSource(int nSource) {
  // Also catches the -1 that the combo box reports when nothing is selected.
  if (nSource < 0 || nSource >= kSourceCount) return;
  m_nSource = nSource;
  // The box is set only when it differs, since the call may come from the box's own selection
  // change.
  if (m_source.m_hWnd != nullptr && m_source.GetCurSel() != nSource) m_source.SetCurSel(nSource);
  FillTree();
  UpdateButtons();
}

void CAutoPlayListPage::OnSourceChange() { SelectSource(m_source.GetCurSel()); }

void CAutoPlayListPage::FillTree() {
  m_tree.DeleteAllItems();
  // The leaves' numbers point into m_treeUrls, so tree and vector are emptied and refilled
  // together.
  m_treeUrls.clear();
  if (m_nSource == 0 || m_nSource == 1) {
    const CString folder = m_nSource == 0 ? GetUserPageFolder() : GetUserFavoriteFolder();
    if (!folder.IsEmpty()) FillFromFolder(m_tree, TVI_ROOT, fs::path(PosixPathFromWin(folder)), m_treeUrls, m_urls);
  } else if (const CTopMenu* menu = GetUserMenuConfig().GetTopMenu(m_nSource - 2)) {
    FillFromMenu(m_tree, TVI_ROOT, *menu, m_treeUrls, m_urls);
  }
  if (HTREEITEM first = m_tree.GetFirstVisibleItem()) m_tree.SelectItem(first);
}

// Searches the tree of the source now shown, so a page from another source gives FALSE and leaves
// the selection as it was.
BOOL CAutoPlayListPage::SelectTreePage(const CString& strName) {
  HTREEITEM leaf = FindLeaf(m_tree, m_tree.GetRootItem(), strName);
  if (leaf == nullptr) return FALSE;
  m_tree.EnsureVisible(leaf);
  m_tree.SelectItem(leaf);
  UpdateButtons();
  return TRUE;
}

void CAutoPlayListPage::AddSelected() {
  HTREEITEM item = m_tree.GetSelectedItem();
  const DWORD_PTR data = item != nullptr ? m_tree.GetItemData(item) : 0;
  // Refuses a missing selection and a branch, and keeps data - 1 within m_treeUrls.
  if (data == 0 || data > m_treeUrls.size()) {
    UpdateButtons();
    return;
  }
  const int sel = m_chosen.GetCurSel();
  // The page goes in behind the selected entry, or to the front when none is selected: with entry
  // 1 selected it becomes entry 2. Selecting it afterwards makes repeated adds keep their order.
  const int at = sel < 0 ? 0 : sel + 1;
  const CString name = m_tree.GetItemText(item);
  m_names.insert(m_names.begin() + at, name);
  // m_names, m_urls and the rows of the list box run in parallel; each change must be made to all
  // three at the same index.
  m_urls.insert(m_urls.begin() + at, m_treeUrls[data - 1]);
  m_chosen.InsertString(at, name);
  m_chosen.SetCurSel(at);
  // The leaf goes, but its URL stays in m_treeUrls: erasing it would shift the numbers held by the
  // other leaves.
  m_tree.DeleteItem(item);
  UpdateButtons();
}

void CAutoPlayListPage::RemoveSelected() {
  const int sel = m_chosen.GetCurSel();
  if (sel < 0 || sel >= (int)m_names.size()) return;
  // Copied before the erase, since the name is needed to find the page in the refilled tree.
  const CString name = m_names[(size_t)sel];
  m_names.erase(m_names.begin() + sel);
  m_urls.erase(m_urls.begin() + sel);
  m_chosen.DeleteString(sel);
  const int count = m_chosen.GetCount();
  // The selection stays at the same index and so passes to the next entry. Removing entry 3 of
  // four leaves a count of 3, and entry 2 is selected.
  if (count > 0) m_chosen.SetCurSel(sel < count ? sel : count - 1);
  // The removed page can be offered again only by a refill, and it shows up only if it belongs to
  // the current source.
  FillTree();
  SelectTreePage(name);
  UpdateButtons();
}

void CAutoPlayListPage::MoveSelected(int nStep) {
  const int sel = m_chosen.GetCurSel();
  const int to = sel + nStep;
  // Covers a missing selection and both ends: the first entry cannot go up nor the last one down.
  if (sel < 0 || to < 0 || to >= (int)m_names.size()) return;
  // Swapping equals moving only for a step of one; a longer step would leave the vectors in
  // another order than the list box.
  std::swap(m_names[(size_t)sel], m_names[(size_t)to]);
  std::swap(m_urls[(size_t)sel], m_urls[(size_t)to]);
  m_chosen.DeleteString(sel);
  // The index fits after the deletion as well: in {A, B, C}, moving B down deletes it, leaving {A,
  // C}, and inserts it at 2, giving {A, C, B}.
  m_chosen.InsertString(to, m_names[(size_t)to]);
  m_chosen.SetCurSel(to);
  UpdateButtons();
}

void CAutoPlayListPage::UpdateButtons() {
  // The controls can be asked only while the page's window exists.
  if (m_hWnd == nullptr) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  // A branch has data 0 and cannot be added.
  GetDlgItem(kAdd)->EnableWindow(item != nullptr && m_tree.GetItemData(item) != 0);
  const int sel = m_chosen.GetCurSel();
  GetDlgItem(kRemove)->EnableWindow(sel >= 0);
  GetDlgItem(kUp)->EnableWindow(sel > 0);
  GetDlgItem(kDown)->EnableWindow(sel >= 0 && sel < m_chosen.GetCount() - 1);
}

void CAutoPlayListPage::OnTreeSelChanged(NMHDR*, LRESULT* pResult) {
  UpdateButtons();
  *pResult = 0;
}

void CAutoPlayListPage::OnTreeDblClk(NMHDR*, LRESULT* pResult) {
  // Posted rather than called, because adding deletes the clicked item while the tree is still
  // handling the double click.
  PostMessage(kMsgAddPage, 0, 0);
  *pResult = 0;
}

LRESULT CAutoPlayListPage::OnAddPageMsg(WPARAM, LPARAM) {
  AddSelected();
  return 0;
}

int CAutoPlayListPage::GetSpinTime() {
  BOOL bad = FALSE;
  const int pos = m_spin.GetPos32(&bad);
  return bad ? 5 : std::clamp(pos, 5, 120);
}

// The sheet calls this when the page is left or OK is pressed; FALSE keeps it open for correction.
// The name and time stored here are what the dialog reads after the sheet has closed, when the
// controls are gone.
BOOL CAutoPlayListPage::OnKillActive() {
  CString name;
  GetDlgItemText(kName, name);
  name.Trim();
  if (name.IsEmpty()) {
    Message(this, kStrNoName);
    return FALSE;
  }
  if (!CheckListName(this, name)) return FALSE;
  if (m_names.empty()) {
    Message(this, kStrNoPages);
    return FALSE;
  }
  if (m_names.size() != m_urls.size()) {
    ::MessageBoxA(m_hWnd, "Url not match Name", AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  m_nTime = GetSpinTime();
  // Checked for new lists only: in modify mode the set already holds the list under this very
  // name.
  if (m_nMode == kModeNew && m_pSet != nullptr && m_pSet->ContainsName(name)) {
    Message(this, kStrNameUsed);
    return FALSE;
  }
  m_strName = name;
  return CPropertyPage::OnKillActive();
}

// ---- The list dialog ----

BEGIN_MESSAGE_MAP(CAutoPlayListDlg, CDialog)
ON_BN_CLICKED(CAutoPlayListDlg::kAdd, OnAddClicked)
ON_BN_CLICKED(CAutoPlayListDlg::kModify, OnModifyClicked)
ON_BN_CLICKED(CAutoPlayListDlg::kDelete, OnDeleteClicked)
ON_BN_CLICKED(CAutoPlayListDlg::kRename, OnRenameClicked)
ON_BN_CLICKED(CAutoPlayListDlg::kView, OnViewClicked)
ON_NOTIFY(LVN_ITEMCHANGED, CAutoPlayListDlg::kList, OnListChanged)
ON_NOTIFY(NM_CLICK, CAutoPlayListDlg::kList, OnListClick)
ON_EN_KILLFOCUS(CAutoPlayListDlg::kLabelEdit, OnLabelKillFocus)
END_MESSAGE_MAP()

CAutoPlayListDlg::CAutoPlayListDlg(CAutoPlayListSet* pSet, int nKey, CWnd* pParent)
    : CDialog(IDD, pParent), m_pSet(pSet), m_nKey(nKey) {
  RegisterTemplates();
}

int CAutoPlayListDlg::GetViewStyle() { return g_viewStyle; }

BOOL CAutoPlayListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  // The View button is a drop-down button: its caption and a small arrow.
  m_viewButton.SubclassDlgItem(kView, this);
  m_viewButton.SetDisplayStyle(1, FALSE);
  SetViewStyle(g_viewStyle);
  return TRUE;
}

void CAutoPlayListDlg::SetViewStyle(int nStyle) {
  // Read first, because Fill deletes the rows and the selection mark with them.
  const int former = GetSelected() >= 0 ? GetSelected() : m_list.GetSelectionMark();
  g_viewStyle = nStyle == 1 ? 1 : 0;
  if (m_list.m_hWnd == nullptr) return;
  // The list style is one column of names without a header (this list view draws rows only);
  // the report style shows the column's header "Name".
  m_list.ModifyStyle(LVS_TYPEMASK | LVS_NOCOLUMNHEADER, LVS_REPORT | (g_viewStyle == 1 ? 0 : LVS_NOCOLUMNHEADER));
  // Deletes the first column until none is left, so that a change of style ends up with exactly
  // one.
  while (m_list.DeleteColumn(0)) {
  }
  CRect rc;
  m_list.GetClientRect(&rc);
  m_list.InsertColumn(0, "Name", LVCFMT_LEFT, rc.Width());
  Fill();
  if (former >= 0 && m_list.GetItemCount() > 0) {
    // The row gets the focus but is not selected, so the buttons that need a selection stay
    // disabled. If the list became shorter, the last row is used.
    const int at = std::min(former, m_list.GetItemCount() - 1);
    m_list.SetItemState(at, LVIS_FOCUSED, LVIS_FOCUSED);
    m_list.EnsureVisible(at, FALSE);
  }
}

// Row i is always entry i of the set; the methods below pass the selected row straight to the set,
// so the rows must not be sorted or filtered.
void CAutoPlayListDlg::Fill() {
  m_list.DeleteAllItems();
  for (int i = 0; m_pSet != nullptr && i < m_pSet->GetCount(); ++i) {
    CString name, id;
    m_pSet->GetNameAndID(i, name, id);
    m_list.InsertItem(i, name, 9);
  }
  m_list.SetSelectionMark(-1);
  UpdateButtons();
}

// Gives -1 when nothing is selected and also before the list control is attached.
int CAutoPlayListDlg::GetSelected() const {
  return m_list.m_hWnd != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CAutoPlayListDlg::SelectEntry(int nIndex) {
  m_list.SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  UpdateButtons();
}

void CAutoPlayListDlg::UpdateButtons() {
  if (m_hWnd == nullptr) return;
  const BOOL selected = GetSelected() >= 0;
  // These four act on the selected list; Add and View work without one.
  for (UINT id : {(UINT)kModify, (UINT)kDelete, (UINT)kRename, (UINT)IDOK})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(selected);
}

void CAutoPlayListDlg::OnListChanged(NMHDR*, LRESULT* pResult) {
  UpdateButtons();
  *pResult = 0;
}

void CAutoPlayListDlg::OnListClick(NMHDR*, LRESULT* pResult) {
  UpdateButtons();
  *pResult = 0;
}

BOOL CAutoPlayListDlg::PreTranslateMessage(MSG* pMsg) {
  // Caught before the dialog sees the keys; there Enter would press the default button and Escape
  // would close the dialog in the middle of a rename.
  if (m_nEditing >= 0 && pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_edit.m_hWnd &&
      (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    EndRename(pMsg->wParam == VK_RETURN);
    return TRUE;
  }
  // Alt with a letter arrives as this message, with the capital letter as its key code whatever
  // the shift state.
  if (pMsg->message == WM_SYSKEYDOWN) {
    UINT id = 0;
    switch (pMsg->wParam) {
      case 'A':
        id = kAdd;
        break;
      case 'M':
        id = kModify;
        break;
      case 'D':
        id = kDelete;
        break;
      case 'R':
        id = kRename;
        break;
      default:
        break;
    }
    if (id != 0) {
      CWnd* button = GetDlgItem(id);
      // Sent as an ordinary click, so key and mouse take the same path. The key of a disabled
      // button is swallowed without effect.
      if (button != nullptr && button->IsWindowEnabled()) SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

CString CAutoPlayListDlg::GetSaveFolder() const { return GetUserDataFolderPath(); }

void CAutoPlayListDlg::SaveSet() {
  if (m_pSet != nullptr) m_pSet->Save(GetSaveFolder());
}

// The page belongs to the caller and outlives the sheet, so its results can be read after DoModal
// returns.
INT_PTR CAutoPlayListDlg::RunSheet(CAutoPlayListPage& page, UINT nTitleId) {
  CPropertySheet sheet(LoadResString(nTitleId), this);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  sheet.AddPage(&page);
  return sheet.DoModal();
}

// Every item gets the page's one time. The caller owns the returned list and hands it to the set.
CAutoPlayList* CAutoPlayListDlg::MakeList(const CString& strName, const CString& strID, const CAutoPlayListPage& page) const {
  auto* list = new CAutoPlayList;
  list->SetName(strName);
  list->SetID(strID);
  const auto& names = page.GetPageNames();
  const auto& urls = page.GetPageUrls();
  for (size_t i = 0; i < names.size() && i < urls.size(); ++i) list->AddItem(names[i], urls[i], page.GetTime());
  return list;
}

void CAutoPlayListDlg::Add() {
  if (m_pSet == nullptr) return;
  CAutoPlayListPage page(this, CAutoPlayListPage::kModeNew, nullptr, m_pSet);
  // Nothing has been changed up to here, so Cancel needs no undoing; Modify works the same way.
  if (RunSheet(page, kStrAddTitle) != IDOK) return;
  m_pSet->Add(MakeList(page.GetListName(), NewAutoPlayListID(), page));
  SaveSet();
  Fill();
}

void CAutoPlayListDlg::Modify() {
  const int sel = GetSelected();
  CAutoPlayList* old = nullptr;
  if (m_pSet == nullptr || sel < 0 || !m_pSet->GetAt(sel, old) || old == nullptr) return;
  CAutoPlayListPage page(this, CAutoPlayListPage::kModeModify, old, m_pSet);
  if (RunSheet(page, kStrModifyTitle) != IDOK) return;
  const CString id = old->GetID();
  // The ID is kept so that the list stays the same one to whoever refers to it. MakeList reads the
  // old name before the set deletes the old list; old must not be used after this line.
  m_pSet->ReplaceByID(id, MakeList(old->GetName(), id, page));
  SaveSet();
  Fill();
}

void CAutoPlayListDlg::Delete() {
  const int sel = GetSelected();
  CString name, id;
  // The ID is fetched before the question is asked, and the removal goes by ID, not by row.
  if (m_pSet == nullptr || sel < 0 || !m_pSet->GetNameAndID(sel, name, id)) return;
  if (GetCommonHost()->AppMessageBoxId(this, kStrDeleteAsk, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  m_pSet->RemoveByID(id);
  SaveSet();
  Fill();
}

void CAutoPlayListDlg::OnRenameClicked() { BeginRename(); }

BOOL CAutoPlayListDlg::BeginRename() {
  const int sel = GetSelected();
  if (sel < 0) return FALSE;
  CRect rc;
  if (!m_list.GetItemRect(sel, &rc, LVIR_LABEL)) return FALSE;
  // The rectangle comes in the list's coordinates, while the edit box is a child of the dialog.
  m_list.MapWindowPoints(this, &rc);
  rc.right = std::max(rc.right, rc.left + 120);
  // The edit box is created at the first rename and hidden afterwards, so later renames just move
  // and refill it.
  if (m_edit.m_hWnd == nullptr &&
      !m_edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rc, this, kLabelEdit))
    return FALSE;
  // The same limit as in IsPlainListName.
  m_edit.LimitText(259);
  m_edit.MoveWindow(&rc);
  m_edit.SetWindowText(m_list.GetItemText(sel, 0));
  // List and edit box are siblings; without being raised, the box could be covered by the list.
  m_edit.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
  // Set last: as long as it is negative, EndRename ignores focus changes caused by the steps
  // above.
  m_nEditing = sel;
  return TRUE;
}

void CAutoPlayListDlg::EndRename(BOOL bCommit) {
  if (m_nEditing < 0) return;
  const int item = m_nEditing;
  // Cleared before the box is hidden and the focus moves, since both can raise OnLabelKillFocus.
  // That nested call would otherwise commit the text, even after Escape.
  m_nEditing = -1;
  CString text;
  m_edit.GetWindowText(text);
  m_edit.ShowWindow(SW_HIDE);
  m_list.SetFocus();
  // RenameSelected works on the selected row, so the text is dropped when the selection has moved
  // off the row being edited.
  if (bCommit && !text.IsEmpty() && item == GetSelected()) RenameSelected(text);
}

// Clicking elsewhere keeps the typed name; Escape is the way to discard it.
void CAutoPlayListDlg::OnLabelKillFocus() { EndRename(TRUE); }

BOOL CAutoPlayListDlg::RenameSelected(const CString& strText) {
  const int sel = GetSelected();
  CAutoPlayList* list = nullptr;
  if (m_pSet == nullptr || sel < 0 || strText.IsEmpty() || !m_pSet->GetAt(sel, list) || list == nullptr) return FALSE;
  for (int i = 0; i < m_pSet->GetCount(); ++i) {
    CString name, id;
    // The row itself is left out, so confirming an unchanged name is not taken for a duplicate.
    if (i != sel && m_pSet->GetNameAndID(i, name, id) && name == strText) {
      Message(this, kStrNameUsed);
      return FALSE;
    }
  }
  if (!CheckListName(this, strText)) return FALSE;
  // The list is changed in place, so its ID and items stay and one row is updated without a
  // refill.
  list->SetName(strText);
  m_list.SetItemText(sel, 0, strText);
  SaveSet();
  return TRUE;
}

void CAutoPlayListDlg::OnViewClicked() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING | (g_viewStyle == 0 ? MF_CHECKED : 0), kCmdListStyle, ACP("清單"));
  menu.AppendMenu(MF_STRING | (g_viewStyle == 1 ? MF_CHECKED : 0), kCmdReportStyle, ACP("詳細資料"));
  CRect rc;
  GetDlgItem(kView)->GetWindowRect(&rc);
  // TPM_RETURNCMD makes the call return the chosen command instead of sending it; a menu closed
  // without a choice gives 0, which matches neither style.
  const UINT cmd = (UINT)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, rc.left, rc.bottom, this);
  if (cmd == kCmdListStyle || cmd == kCmdReportStyle) SetViewStyle(cmd == kCmdReportStyle ? 1 : 0);
}

void CAutoPlayListDlg::OnOK() {
  const int sel = GetSelected();
  // Without a selection the dialog stays open, so IDOK tells the caller that a row was chosen and,
  // given a set, stored under m_nKey.
  if (sel < 0) return;
  if (m_pSet != nullptr) m_pSet->SetSelected(m_nKey, sel);
  EndDialog(IDOK);
}
