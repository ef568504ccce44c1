/*
 * Runs two dialogs that collect what to export and where to; neither writes the package. Both hand
 * the final step to the chooser from GetExportFileChooser, which is a standard save-file dialog
 * unless SetExportFileChooser has put another in its place. In either dialog a cancelled save
 * returns from OnOK with the dialog still open, and an accepted one splits the target path, sets
 * the end code and closes. The page dialog keeps its source and last folders in statics, so they
 * outlive the dialog object; the symbol-list dialog keeps its state in the object.
 */
#include "miratholm/layout/CExportDlgs.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CMenu.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"

namespace {

constexpr UINT kStrBadName = 35071;
constexpr UINT kStrSymbolTitle = 47406;
constexpr UINT kStrPageTitle = 47407;
constexpr UINT kStrPagePrompt = 47703;
constexpr UINT kStrAll = 59380;
constexpr UINT kStrSystemList = 59382;  // the mark after a system list's name
constexpr UINT kStrNone = 59381;
// Byte layout of one symbol-list record: the id takes bytes 0 to 36 and the name bytes 37 to 101.
// Fill passes a buffer of this size as a GoxSymbolListInfo, so both numbers must follow that
// struct.
constexpr int kRecordSize = 102;
constexpr int kNameOffset = 37;

// Strips trailing separators of both kinds so that folders can be compared as text: "C:\Out\"
// becomes "C:\Out" and "C:\" becomes "C:". The last remaining character is kept, so "\" stays as
// it is.
CString NoSlash(CString path) {
  while (path.GetLength() > 1 && (path.Right(1) == "\\" || path.Right(1) == "/")) path = path.Left(path.GetLength() - 1);
  return path;
}

// ReverseFind gives -1 when the character is absent, so the larger value is the last separator of
// either kind, or -1 when the path has none.
int LastSeparator(const CString& path) { return std::max(path.ReverseFind('\\'), path.ReverseFind('/')); }

void RegisterExportTemplates() {
  // Both constructors call this; the flag makes the registration happen once per process.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // The kList text control below is just a placeholder: OnInitDialog has the folder list take its
  // position. The prompt is also empty here and gets its text there.
  DialogTemplate page(0, 0, 300, 210, ACP("匯出頁面"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  page.Font(9, "MS Shell Dlg")
      .LText(CExportPageDlg::kPrompt, "", 7, 7, 200, 10)
      .PushButton(CExportPageDlg::kUp, ACP("上層"), 210, 5, 20, 13)
      .PushButton(CExportPageDlg::kDelete, ACP("刪除"), 231, 5, 20, 13)
      .PushButton(CExportPageDlg::kNewFolder, ACP("新增"), 252, 5, 20, 13)
      .PushButton(CExportPageDlg::kRename, ACP("改名"), 273, 5, 20, 13)
      .PushButton(CExportPageDlg::kView, ACP("檢視"), 178, 5, 30, 13)
      .PushButton(CExportPageDlg::kPages, ACP("頁面"), 7, 22, 36, 28)
      .PushButton(CExportPageDlg::kFavorites, ACP("我的最愛"), 7, 54, 36, 28)
      .LText(CExportPageDlg::kList, "", 7, 22, 286, 160)
      .DefPushButton(IDOK, ACP("匯出"), 189, 189, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 243, 189, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kExportPageDialog), page);
  DialogTemplate lists(0, 0, 240, 200, ACP("匯出自選股"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  lists.Font(9, "MS Shell Dlg")
      .Control(WC_LISTVIEWA, CExportSymbolListDlg::kList, "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, 7, 7,
               226, 160)
      .PushButton(CExportSymbolListDlg::kPlace, "", 7, 177, 40, 14)
      .DefPushButton(IDOK, ACP("匯出"), 129, 177, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 183, 177, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kExportSymbolListDialog), lists);
}

// The save-file dialog that keeps to the folder it shows.
class CExportFileDialog : public CFileDialog {
 public:
  CExportFileDialog(const CString& ext, const CString& filter, CWnd* owner)
      : CFileDialog(FALSE, ext, "*." + ext, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, filter, owner), m_ext(ext) {}
  // MFC closes the dialog on FALSE and keeps it open on TRUE, so a good name returns FALSE and a
  // refused one shows the message first.
  BOOL OnFileNameOK() override {
    if (IsExportPathInFolder(m_strFolder, GetPathName(), m_ext)) return FALSE;
    GetCommonHost()->AppMessageBoxId(this, kStrBadName, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
  }

 private:
  CString m_ext;
};

class CFileDialogChooser : public IExportFileChooser {
 public:
  BOOL Choose(CWnd* owner, const CString& folder, const CString& ext, UINT titleId, CString& path) override {
    // For "goxo" this gives "goxo Files (*.goxo)|*.goxo||": label, pattern, and the double bar
    // that ends an MFC filter.
    const CString filter = ext + " Files (*." + ext + ")|*." + ext + "||";
    CExportFileDialog dlg(ext, filter, owner);
    CString title;
    title.LoadString(titleId);
    // m_ofn holds bare pointers into title and folder, so both strings must live and stay
    // unchanged until DoModal returns. A null title lets Windows use its default caption.
    dlg.m_ofn.lpstrTitle = title.IsEmpty() ? nullptr : title.GetString();
    dlg.m_ofn.lpstrInitialDir = folder.GetString();
    if (dlg.DoModal() != IDOK) return FALSE;
    path = dlg.GetPathName();
    return TRUE;
  }
};

// Not owned: whoever sets a chooser must keep it alive until it is replaced. Null selects the
// standard one.
IExportFileChooser* g_chooser = nullptr;

}  // namespace

BOOL IsExportPathInFolder(const CString& folder, const CString& path, const CString& ext) {
  const int cut = LastSeparator(path);
  // A bare file name gives -1 and "\x.goxo" gives 0; both are refused, as is an empty folder,
  // since there is nothing to compare.
  if (cut <= 0 || folder.IsEmpty()) return FALSE;
  const CString name = path.Mid(cut + 1);
  // The folder part must equal the shown folder as a whole, so a sub-folder fails as well as a
  // parent: "C:\Out\Sub\x.goxo" yields "C:\Out\Sub", which is not "C:\Out".
  if (NoSlash(path.Left(cut)).CompareNoCase(NoSlash(folder)) != 0) return FALSE;
  // Two dots are refused anywhere in the name, so "..pages.goxo" fails too. The colon is in the
  // set because on NTFS it would address a stream of a file.
  if (name.Find("..") >= 0 || name.FindOneOf("<>:\"|*?") >= 0) return FALSE;
  const CString suffix = "." + ext;
  // The name must be longer than the suffix, which rules out ".goxo" alone: 5 characters against
  // 5.
  return name.GetLength() > suffix.GetLength() && name.Right(suffix.GetLength()).CompareNoCase(suffix) == 0;
}

void CreateExportFolder(const CString& folder) {
  CString path = folder;
  path.Replace("//", "\\");
  // The search starts at index 3, past the "C:\" of a drive path. "C:\A\B" makes "C:\A" in the
  // loop and "C:\A\B" in the call after it. A folder that already exists just makes the call fail,
  // which does no harm.
  for (int at = path.Find('\\', 3); at >= 0; at = path.Find('\\', at + 1)) ::CreateDirectoryA(path.Left(at), nullptr);
  ::CreateDirectoryA(NoSlash(path), nullptr);
}

IExportFileChooser* GetExportFileChooser() {
  static CFileDialogChooser standard;
  return g_chooser ? g_chooser : &standard;
}

void SetExportFileChooser(IExportFileChooser* chooser) { g_chooser = chooser; }

// ---- Pages ----

int CExportPageDlg::s_source = 0;
// Index 0 is the page folder source and index 1 the favourites, matching s_source. An empty entry
// means that no folder has been remembered yet.
CString CExportPageDlg::s_lastFolder[2];

void CExportPageDlg::ResetProcessState() {
  s_source = 0;
  s_lastFolder[0].Empty();
  s_lastFolder[1].Empty();
}

// With no export folder given, the save step starts in the user page folder.
CExportPageDlg::CExportPageDlg(CWnd* parent, const CString& exportFolder)
    : CXTResizeDialog(kExportPageDialog, parent), m_strExportFolder(exportFolder.IsEmpty() ? GetUserPageFolder() : exportFolder) {
  RegisterExportTemplates();
}

// A plain callback without a this pointer: owner is the dialog that OnInitDialog passed to
// SetNotifyProc. A refresh falls through to UpdateButtons, which sets the OK button again from the
// selection.
int CExportPageDlg::ListNotify(int code, LPARAM, void* owner) {
  auto* dlg = static_cast<CExportPageDlg*>(owner);
  switch (code) {
    case CFolderListCtrl::kNotifyRefreshed:
      if (dlg->m_list.GetItemCount() == 0) dlg->GetDlgItem(IDOK)->EnableWindow(FALSE);
      [[fallthrough]];
    case CFolderListCtrl::kNotifyClick:
    case CFolderListCtrl::kNotifySelChange:
    case CFolderListCtrl::kNotifyFolder:
      dlg->UpdateButtons();
      return 1;
    case CFolderListCtrl::kNotifyOpen:
      return 1;
    default:
      return 0;
  }
}

BOOL CExportPageDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  // The two source buttons are hidden, yet they are still set up below and their command ids still
  // switch the source in OnCommand.
  GetDlgItem(kPages)->ShowWindow(SW_HIDE);
  GetDlgItem(kFavorites)->ShowWindow(SW_HIDE);
  const UINT small[4] = {kUp, kDelete, kNewFolder, kRename};
  for (int i = 0; i < 4; ++i)
    if (GetDlgItem(static_cast<int>(small[i])) && m_btnSmall[i].SubclassDlgItem(small[i], this))
      m_btnSmall[i].SetBitmap(51, 16, 16, i, RGB(192, 192, 192));
  if (GetDlgItem(kView) && m_btnView.SubclassDlgItem(kView, this)) m_btnView.SetBitmap(51, 16, 16, 4, RGB(192, 192, 192));
  // Relies on kFavorites being kPages + 1; ShowSource and OnCommand use the same arithmetic to
  // turn a button id into a source index and back.
  for (int i = 0; i < 2; ++i)
    if (m_btnSources[i].SubclassDlgItem(kPages + static_cast<UINT>(i), this))
      m_btnSources[i].SetBitmap(52, 32, 32, 3 + i, RGB(192, 192, 192));
  CString prompt;
  prompt.LoadString(kStrPagePrompt);
  SetDlgItemText(kPrompt, prompt);
  m_list.CreateInPlaceOf(this, kList);
  SetResize(kList, XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMRIGHT);
  for (int id : {kUp, kDelete, kNewFolder, kRename, kView}) SetResize(id, XT_ANCHOR_TOPRIGHT, XT_ANCHOR_TOPRIGHT);
  for (int id : {IDOK, IDCANCEL}) SetResize(id, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  m_list.ClearCB();
  // The callback is set before ShowSource fills the list, so notifications from that first fill
  // can reach the dialog.
  m_list.SetNotifyProc(&CExportPageDlg::ListNotify, this);
  // Read before ShowSource, which picks the list's display style from it.
  m_nDisplayStyle = CPageFileDlg::GetDisplayStyle();
  ShowSource();
  UpdateButtons();
  return TRUE;
}

void CExportPageDlg::ShowSource() {
  m_list.SetOp(255);
  m_list.SetSortStyle(1);
  // The dialog's 0 (lines) and 1 (details) become 1 and 4 for the list.
  m_list.SetDispStyle(m_nDisplayStyle == 1 ? 4 : 1);
  const CString root = s_source == 0 ? GetUserPageFolder() : GetUserFavoriteFolder();
  m_list.Show(root, s_lastFolder[s_source], s_source == 0 ? GetPageExtension() : GetLinkExtension(), 1, "");
  // The list may end up in another folder than the remembered one. The folder really shown is then
  // stored; when they differ merely in case or a trailing separator, the old text stays.
  if (s_lastFolder[s_source].IsEmpty() || m_list.GetCurrentFolderName().CompareNoCase(NoSlash(s_lastFolder[s_source])) != 0)
    s_lastFolder[s_source] = m_list.GetCurrentFolderName();
  // Draws the button of the current source as pressed and the other as released.
  for (int s = 0; s < 2; ++s)
    if (CWnd* w = GetDlgItem(kPages + static_cast<UINT>(s))) w->SendMessage(BM_SETSTATE, s == s_source);
}

void CExportPageDlg::UpdateButtons() {
  // The list can be used before the dialog has a window, and then there are no buttons to fetch.
  if (m_hWnd == nullptr) return;
  GetDlgItem(kUp)->EnableWindow(m_list.CanMoveUp());
  // These three stay off for good; OnCommand also swallows their ids, so a command sent directly
  // has no effect.
  for (UINT id : {kDelete, kNewFolder, kRename}) GetDlgItem(id)->EnableWindow(FALSE);
  GetDlgItem(IDOK)->EnableWindow(!m_list.GetSelectedIndexes().empty());
}

BOOL CExportPageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    // The View choice holds for this dialog only: the stored style stays the file dialogs'.
    case CPageFileDlg::kViewLines:
    case CPageFileDlg::kViewDetails:
      m_nDisplayStyle = id == CPageFileDlg::kViewDetails ? 1 : 0;
      m_list.SetDispStyle(m_nDisplayStyle == 1 ? 4 : 1);
      return TRUE;
    case kView:
      CPageFileDlg::TrackViewMenu(this, GetDlgItem(static_cast<int>(id)), m_nDisplayStyle);
      return TRUE;
    case kUp:
      m_list.MoveUp();
      UpdateButtons();
      return TRUE;
    case kDelete:
    case kNewFolder:
    case kRename:
      return TRUE;  // the list of an export is not edited
    case kPages:
    case kFavorites: {
      const int source = static_cast<int>(id - kPages);
      if (source == s_source) return TRUE;
      // The folder must be saved under the old source before s_source changes; in the other order
      // it would overwrite the entry of the source being opened.
      s_lastFolder[s_source] = m_list.GetCurrentFolderName();
      s_source = source;
      ShowSource();
      UpdateButtons();
      return TRUE;
    }
    default:
      return CXTResizeDialog::OnCommand(wParam, lParam);
  }
}

void CExportPageDlg::OnOK() {
  // Taken before the save step. An empty selection returns here, so a command sent while OK is
  // disabled does nothing.
  const std::vector<int> chosen = m_list.GetSelectedIndexes();
  if (chosen.empty()) return;
  CreateExportFolder(m_strExportFolder);
  CString target;
  if (!GetExportFileChooser()->Choose(this, m_strExportFolder, "goxo", kStrPageTitle, target)) return;
  std::vector<CString> paths;
  for (int index : chosen) {
    CString path, name;
    int folder = 0;
    // One item that can't be resolved drops the whole attempt. Paths are gathered in a local
    // vector, so the members still hold their earlier values and the dialog stays open.
    if (!m_list.GetItemInfo(index, path, name, folder) || path.IsEmpty()) return;
    paths.push_back(path);
  }
  m_selected = paths;
  const int cut = LastSeparator(target);
  // The separator is kept: for "C:\Out\week.goxo" cut is 6 and Left(7) gives "C:\Out\".
  m_strExportFolder = target.Left(cut + 1);
  m_strTarget = target;
  s_lastFolder[s_source] = m_list.GetCurrentFolderName();
  m_nEnd = IDOK;
  EndDialog(IDOK);
}

void CExportPageDlg::OnCancel() {
  m_nEnd = IDCANCEL;
  CXTResizeDialog::OnCancel();
}

// ---- Symbol lists ----

CExportSymbolListDlg::CExportSymbolListDlg(const CString& exportFolder, CWnd* parent, CGoxSymbolListMgr* lists)
    : CDialog(kExportSymbolListDialog, parent),
      m_pLists(lists ? lists : (g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr)),
      m_strExportFolder(exportFolder) {
  RegisterExportTemplates();
  // The default folder lies beside the user page folder: "C:\User\Page" is cut to "C:\User" and
  // becomes "C:\User\Data\Goxs\".
  if (m_strExportFolder.IsEmpty()) {
    CString data = GetUserPageFolder();
    data = data.Left(LastSeparator(data));
    m_strExportFolder = data + "\\Data\\Goxs\\";
  }
}

CExportSymbolListDlg::~CExportSymbolListDlg() = default;

BOOL CExportSymbolListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  // One unnamed column, as wide as the list: no empty header, no sideways scrolling.
  CRect client;
  m_list.GetClientRect(&client);
  m_list.InsertColumn(0, "", LVCFMT_LEFT, std::max(100, static_cast<int>(client.Width()) - 4));
  CString all, none;
  all.LoadString(kStrAll);
  none.LoadString(kStrNone);
  if (all.IsEmpty()) all = "All";
  if (none.IsEmpty()) none = "None";
  // The place button just marks a spot and is hidden at the end; the real buttons are made here
  // because their width depends on the loaded texts.
  if (CWnd* place = GetDlgItem(kPlace)) {
    CRect rc;
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // Both buttons share the width of the wider text plus 26. With texts of 20 and 30 the width is
    // 56, so All covers 0 to 56 and None 62 to 118, counted from the left edge of the place
    // button.
    const int width = std::max(dc.GetTextExtent(all).cx, dc.GetTextExtent(none).cx) + 26;
    if (old) dc.SelectObject(old);
    m_all.Create(all, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(rc.left, rc.top, rc.left + width, rc.bottom), this, kAll);
    m_none.Create(none, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(rc.left + width + 6, rc.top, rc.left + 2 * width + 6, rc.bottom),
                  this, kNone);
    if (font) {
      m_all.SetFont(font);
      m_none.SetFont(font);
    }
    place->ShowWindow(SW_HIDE);
  }
  Fill();
  UpdateOk();
  return TRUE;
}

void CExportSymbolListDlg::Fill() {
  m_list.DeleteAllItems();
  m_records.clear();
  // Without a list manager the list stays empty, and UpdateOk then keeps OK disabled.
  if (m_pLists == nullptr) return;
  const int count = m_pLists->GetGoxSymbolListCount(1);
  for (int i = 0; i < count; ++i) {
    // Zero-filled, so a record the manager leaves untouched reads as an empty id and name.
    std::vector<char> record(kRecordSize, 0);
    m_pLists->GetGoxSymbolListInfo(i, reinterpret_cast<GoxSymbolListInfo*>(record.data()), 1);
    // Forces an end on both texts: byte 36 closes the id and byte 101 the name. Without it a
    // full-length id would run on into the name.
    record[kNameOffset - 1] = 0;
    record[kRecordSize - 1] = 0;
    m_records.push_back(std::move(record));
  }
  for (int i = 0; i < static_cast<int>(m_records.size()); ++i) {
    const auto* info = reinterpret_cast<const GoxSymbolListInfo*>(m_records[static_cast<size_t>(i)].data());
    CString name = m_records[static_cast<size_t>(i)].data() + kNameOffset;
    CString mark;
    // The mark goes into the shown text and not into the record, so the id handed back is
    // unaffected.
    if (CGoxSymbolListMgr::IsSystemList(info, 1) && mark.LoadString(kStrSystemList)) name += mark;
    m_list.InsertItem(i, name);
    // Ties the row to its record; OnOK finds the id through this number and not through the row's
    // position.
    m_list.SetItemData(i, static_cast<DWORD_PTR>(i));
  }
}

void CExportSymbolListDlg::UpdateOk() {
  BOOL any = FALSE;
  // Stops at the first ticked row; an empty list leaves any at FALSE.
  for (int i = 0; i < m_list.GetItemCount() && !any; ++i) any = m_list.GetCheck(i);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(any);
}

BOOL CExportSymbolListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kAll || id == kNone) {
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, id == kAll);
    UpdateOk();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CExportSymbolListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Ticking a check box changes the item's state, which the list view reports as LVN_ITEMCHANGED;
  // that is how single ticks reach the OK button.
  if (hdr && hdr->idFrom == kList && hdr->code == LVN_ITEMCHANGED) UpdateOk();
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CExportSymbolListDlg::OnOK() {
  // Emptied before the save step, so a second try after a cancelled one does not add the same ids
  // twice.
  m_ticked.clear();
  CreateExportFolder(m_strExportFolder);
  CString target;
  if (!GetExportFileChooser()->Choose(this, m_strExportFolder, "goxs", kStrSymbolTitle, target)) return;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    if (!m_list.GetCheck(i)) continue;
    const size_t record = static_cast<size_t>(m_list.GetItemData(i));
    // The id starts at byte 0 of the record, so the string is read from there up to its ending
    // zero.
    if (record < m_records.size()) m_ticked.emplace_back(m_records[record].data());
  }
  const int cut = LastSeparator(target);
  m_strExportFolder = target.Left(cut + 1);
  m_strFileName = target.Mid(cut + 1);
  m_nEnd = IDOK;
  EndDialog(IDOK);
}
