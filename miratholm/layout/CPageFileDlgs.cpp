/*
 * Runs five modal dialogs for opening and saving pages, saving layouts and keeping favourites on
 * one base class that branches on m_kind. OnInitDialog puts a folder list over a placeholder
 * control and ShowFolder fills it for the current root and file extension. List notifications and
 * commands then lead to UpdateButtons, which derives the button states from the selection and the
 * typed name. OnOK either enters a selected folder or closes the dialog, with the chosen path in
 * m_strResult where there is one. Static members carry the source, folders and window sizes from
 * one dialog to the next within the process.
 */
#include "miratholm/layout/CPageFileDlgs.h"

#include <cstdlib>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxUtil/CCheckFileName.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/UserRegistry.h"
#include "miratholm/common/text/FileUtil.h"
#include "miratholm/layout/CPageNoDlg.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/layout/LayoutMenus.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/xtp/CXTPCommandBars.h"

// 0 is the recent folder, 1 the page folder, 2 the favourites. It also indexes s_openFolder, so it
// has to stay within 0 to 2.
int CPageFileDlg::s_openSource = 1;
CString CPageFileDlg::s_openFolder[3];
CString CPageFileDlg::s_saveFolder;
// Indexed by dialog kind; 0 by 0 means that no size has been remembered and the template's size
// applies.
CSize CPageFileDlg::s_size[5];
BOOL CSavePageAsDlg::s_editSystem = FALSE;

namespace {

// Indexed by PageFileDlgKind, like the captions below; the order of both arrays must follow the
// enum.
constexpr UINT kTemplates[5] = {202, 203, 204, 205, 211};
constexpr UINT kStrBadName = 35071;
constexpr UINT kStrExists = 35072;
constexpr UINT kStrNumberUsed = 43507;
constexpr UINT kStrBadNumber = 43711;
constexpr UINT kStrOpenFolder = 43700;
constexpr UINT kStrSave = 43701;
constexpr UINT kStrOrganize = 43702;
constexpr UINT kStrAdd = 43703;
constexpr UINT kStrOpenText = 47701;
constexpr UINT kStrSaveText = 47702;
constexpr UINT kViewMenu = 11;
constexpr UINT kLargeButtons = 52;
constexpr char kSettings[] = "Settings";
constexpr char kDisplayStyle[] = "DisplayStyle";

BOOL IsUnder(const CString& path, const CString& root) {
  CString p = path, r = root;
  p.MakeLower();
  r.MakeLower();
  // The character after the root must be a backslash, so that C:\Pages holds C:\Pages\a but not
  // C:\Pages2. Equal lengths are tested first, since there is no such character then. The root has
  // to come without a trailing backslash, and an empty root holds nothing.
  return !r.IsEmpty() && p.Left(r.GetLength()) == r && (p.GetLength() == r.GetLength() || p[r.GetLength()] == '\\');
}

// Builds the five dialog templates in code and registers them under their ids. The static flag
// makes this happen once in the process, however many dialogs are constructed.
void RegisterPageFileTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  const char* captions[5] = {"開啟頁面", "另存頁面", "另存版面", "加入我的最愛", "整理我的最愛"};
  for (int kind = 0; kind < 5; ++kind) {
    // The kinds that have a name field, and therefore a shorter list above it.
    const bool save = kind == kSavePage || kind == kSaveLayout || kind == kAddFavorite;
    DialogTemplate t(0, 0, 330, 236, ACP(captions[kind]), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(kind == kSavePage ? CPageFileDlg::kSaveText : CPageFileDlg::kOpenText, "", 7, 7, 200, 10)
        .PushButton(CPageFileDlg::kUp, ACP("上層"), 214, 5, 26, 13)
        .PushButton(CPageFileDlg::kDelete, ACP("刪除"), 241, 5, 26, 13)
        .PushButton(CPageFileDlg::kNewFolder, ACP("新增"), 268, 5, 26, 13)
        .PushButton(CPageFileDlg::kRename, ACP("改名"), 295, 5, 26, 13);
    // The kSource ids change their role with the kind: kSource1 is a place in the open dialog, the
    // view button when saving a page and the page number button when organising favourites.
    // ViewButton() and the OnCommand handlers must agree with this block.
    if (kind == kOpenPage) {
      t.PushButton(CPageFileDlg::kSource0, ACP("最近"), 7, 22, 40, 30)
          .PushButton(CPageFileDlg::kSource1, ACP("頁面"), 7, 56, 40, 30)
          .PushButton(CPageFileDlg::kSource2, ACP("我的最愛"), 7, 90, 40, 30)
          .PushButton(CPageFileDlg::kViewOpen, ACP("檢視"), 180, 5, 30, 13);
    } else if (kind == kSavePage) {
      t.PushButton(CPageFileDlg::kSource0, "", 7, 22, 40, 30).PushButton(CPageFileDlg::kSource1, ACP("檢視"), 180, 5, 30, 13);
    } else if (kind == kSaveLayout) {
      t.PushButton(CPageFileDlg::kSource0, ACP("版面"), 7, 22, 40, 30);
    } else if (kind == kAddFavorite) {
      t.PushButton(CPageFileDlg::kSource0, ACP("檢視"), 180, 5, 30, 13);
    } else {
      t.PushButton(CPageFileDlg::kSource0, ACP("檢視"), 180, 5, 30, 13).PushButton(CPageFileDlg::kSource1, ACP("頁碼"), 7, 214, 50, 14);
    }
    // The layout dialog shows its place beside the list; the other dialogs' places stay hidden
    // under it.
    if (kind == kSaveLayout) t.LText(CPageFileDlg::kList, "", 52, 22, 271, 150);
    else t.LText(CPageFileDlg::kList, "", 7, 22, 316, save ? 150 : 186);
    if (save) {
      t.LText(CPageFileDlg::kNameLabel, ACP("名稱:"), 7, 178, 30, 10).EditText(CPageFileDlg::kName, 40, 176, 170, 14, ES_AUTOHSCROLL);
      if (kind == kSavePage) t.CheckBox(CPageFileDlg::kAsSystem, ACP("存成系統頁面"), 40, 196, 100, 10);
      if (kind == kAddFavorite)
        t.CheckBox(CPageFileDlg::kUseNumber, ACP("指定頁碼"), 40, 196, 60, 10)
            .LText(CPageFileDlg::kNumberLabel, ACP("頁碼:"), 104, 197, 24, 10)
            .EditText(CPageFileDlg::kNumber, 130, 195, 40, 14, ES_NUMBER);
    }
    t.DefPushButton(IDOK, ACP("確定"), 219, 214, 50, 14).PushButton(IDCANCEL, ACP("取消"), 273, 214, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kTemplates[kind]), t);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageFileDlg, CXTResizeDialog)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageFileDlg::CPageFileDlg(PageFileDlgKind kind, CWnd* parent) : CXTResizeDialog(kTemplates[kind], parent), m_kind(kind) {
  // The base class has been given just the template id; the template must be registered by the
  // time the dialog window is created from it.
  RegisterPageFileTemplates();
  if (kind == kSaveLayout) {
    auto* list = new CLayoutPreviewListCtrl;
    list->SetSourceKind(1);
    m_list.reset(list);
  } else {
    m_list = std::make_unique<CFolderListCtrl>();
  }
}

CPageFileDlg::~CPageFileDlg() = default;

// Puts the remembered source, folders and sizes back to their starting values. s_editSystem is not
// touched.
void CPageFileDlg::ResetProcessState() {
  s_openSource = 1;
  for (CString& f : s_openFolder) f.Empty();
  s_saveFolder.Empty();
  for (CSize& s : s_size) s = CSize(0, 0);
}

int CPageFileDlg::GetDisplayStyle() {
  DWORD value = 0;
  if (!ReadUserRegistryDword(kDisplayStyle, &value, kSettings)) value = 0;
  // A missing value, or one other than 1, counts as style 0.
  return value == 1 ? 1 : 0;
}

int CPageFileDlg::Ask(UINT id, UINT type) { return GetCommonHost()->AppMessageBoxId(this, id, type); }

int CPageFileDlg::AskAbout(UINT id, UINT type, const CString& name) {
  CString text;
  // A text that cannot be loaded or has no place for the name is shown by id instead, without the
  // name.
  if (!text.LoadString(id) || text.Find("%s") < 0) return Ask(id, type);
  // The name goes in where the text has it; the name itself is never read as a format.
  const int at = text.Find("%s");
  // For "File %s exists" the mark is at 5: Left(5) keeps "File ", Mid(7) keeps " exists", and the
  // name goes in between. A '%' within the name stays as typed.
  text = text.Left(at) + name + text.Mid(at + 2);
  return GetCommonHost()->AppMessageBoxText(this, text, type);
}

CString CPageFileDlg::GetRoot() const {
  switch (m_kind) {
    case kOpenPage: return s_openSource == 0 ? GetUserRecentFolder() : s_openSource == 2 ? GetUserFavoriteFolder() : GetUserPageFolder();
    case kSavePage: return GetUserPageFolder();
    case kSaveLayout: return GetUserLayoutFolder();
    default: return GetUserFavoriteFolder();
  }
}

CString CPageFileDlg::GetExtension() const {
  switch (m_kind) {
    // The page folder holds page files; the recent and favourites folders are listed by their
    // links.
    case kOpenPage: return s_openSource == 1 ? GetPageExtension() : GetLinkExtension();
    case kSavePage: return GetPageExtension();
    case kSaveLayout: return GetLayoutExtension();
    default: return GetLinkExtension();
  }
}

void CPageFileDlg::TrackViewMenu(CWnd* dialog, CWnd* button, int style) {
  CMenu menu;
  if (button == nullptr || !LoadLayoutMenu(kViewMenu, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  popup->CheckMenuItem(kViewLines, MF_BYCOMMAND | (style == 0 ? MF_CHECKED : MF_UNCHECKED));
  popup->CheckMenuItem(kViewDetails, MF_BYCOMMAND | (style == 1 ? MF_CHECKED : MF_UNCHECKED));
  CRect rc;
  button->GetWindowRect(&rc);
  // Opens below the button's lower left corner. The choice reaches the dialog as a kViewLines or
  // kViewDetails command, which OnCommand handles. The popup belongs to the local menu, which
  // lives until this call returns.
  CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, rc.left, rc.bottom, dialog);
}

UINT CPageFileDlg::ViewButton() const {
  switch (m_kind) {
    case kOpenPage: return kViewOpen;
    case kSavePage: return kSource1;
    // 0 means that the kind has no view button; callers test for it before using the id.
    case kSaveLayout: return 0;
    default: return kSource0;
  }
}

// Sets up the controls in an order that matters: the list replaces its placeholder before its
// resize anchors are set, a remembered size is applied after all anchors, and the folder is shown
// last, when the notify procedure is in place.
BOOL CPageFileDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  auto hide = [this](UINT id) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  };
  if (m_kind == kOpenPage) {
    for (UINT id : {kSource0, kSource1, kSource2}) hide(id);
    // A restricted dialog disables recent and favourites, which leaves the page folder as the
    // enabled place.
    if (m_bRestricted) {
      GetDlgItem(kSource0)->EnableWindow(FALSE);
      GetDlgItem(kSource2)->EnableWindow(FALSE);
    }
  }
  if (m_kind == kSavePage) hide(kSource0);
  // The layout dialog's place button shows where layouts go: it stays pressed.
  if (m_kind == kSaveLayout)
    if (CWnd* place = GetDlgItem(kSource0)) place->SendMessage(BM_SETSTATE, TRUE);
  CString text;
  if (m_kind == kOpenPage && text.LoadString(kStrOpenText)) SetDlgItemText(kOpenText, text);
  if (m_kind == kSavePage && text.LoadString(kStrSaveText)) SetDlgItemText(kSaveText, text);
  // The position in this array is also the image number in the bitmap, so the two orders must
  // match; the view button takes image 4.
  const UINT small[4] = {kUp, kDelete, kNewFolder, kRename};
  for (int i = 0; i < 4; ++i)
    if (GetDlgItem(static_cast<int>(small[i])) && m_btnSmall[i].SubclassDlgItem(small[i], this))
      m_btnSmall[i].SetBitmap(51, 16, 16, i, RGB(192, 192, 192));
  if (ViewButton() != 0 && GetDlgItem(static_cast<int>(ViewButton())) && m_btnView.SubclassDlgItem(ViewButton(), this))
    m_btnView.SetBitmap(51, 16, 16, 4, RGB(192, 192, 192));
  // The places: the open dialog's three sources, the save-page dialog's (hidden) page place and
  // the save-layout dialog's layout place.
  const int largeCells[3] = {m_kind == kOpenPage ? 2 : m_kind == kSavePage ? 3 : m_kind == kSaveLayout ? 0 : -1,
                             m_kind == kOpenPage ? 3 : -1, m_kind == kOpenPage ? 4 : -1};
  // An entry of -1 means that this kind has no place button there; the id may then belong to
  // another button, such as the view button.
  for (int i = 0; i < 3; ++i) {
    const UINT id = kSource0 + static_cast<UINT>(i);
    if (largeCells[i] >= 0 && GetDlgItem(static_cast<int>(id)) && m_btnLarge[i].SubclassDlgItem(id, this))
      m_btnLarge[i].SetBitmap(kLargeButtons, 32, 32, largeCells[i], RGB(192, 192, 192));
  }
  m_list->CreateInPlaceOf(this, kList);
  // The dialog is resizable: the list takes the change, the button row keeps to the right, the
  // name row and OK/Cancel to the bottom (never smaller than the template).
  SetResize(kList, XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMRIGHT);
  for (UINT id : {static_cast<UINT>(kUp), static_cast<UINT>(kDelete), static_cast<UINT>(kNewFolder), static_cast<UINT>(kRename), ViewButton()})
    if (id != 0) SetResize(static_cast<int>(id), XT_ANCHOR_TOPRIGHT, XT_ANCHOR_TOPRIGHT);
  for (int id : {kNameLabel, kAsSystem, kUseNumber, kNumberLabel, kNumber}) SetResize(id, XT_ANCHOR_BOTTOMLEFT, XT_ANCHOR_BOTTOMLEFT);
  SetResize(kName, XT_ANCHOR_BOTTOMLEFT, XT_ANCHOR_BOTTOMRIGHT);
  if (m_kind == kOrganizeFavorites) SetResize(kSource1, XT_ANCHOR_BOTTOMLEFT, XT_ANCHOR_BOTTOMLEFT);
  for (int id : {IDOK, IDCANCEL}) SetResize(id, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  m_list->ClearCB();
  // The list keeps this pointer and hands it back to ListNotify as owner.
  m_list->SetNotifyProc(&CPageFileDlg::ListNotify, this);
  const CSize size = s_size[m_kind];
  if (size.cx > 0 && size.cy > 0) {
    // Resized without moving, then centred again, because the window was placed for the template's
    // size.
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
  }
  ShowFolder();
  UpdateButtons();
  if (IsSave()) {
    if (CWnd* name = GetDlgItem(kName)) {
      // Limits typing to 260 characters.
      name->SendMessage(EM_LIMITTEXT, 260);
      name->SetFocus();
    }
    // FALSE tells the dialog manager that the focus has been set here; with TRUE it would move it
    // away from the name field.
    return FALSE;
  }
  return TRUE;
}

// Shows the root of the current kind and source in the list, starting in the folder last used
// there if that still fits. It also runs when the open dialog changes its source.
void CPageFileDlg::ShowFolder() {
  m_list->SetFocus();
  const BOOL recent = m_kind == kOpenPage && s_openSource == 0;
  m_list->SetOp(m_kind == kSaveLayout ? 51 : recent ? 1 : 255);
  m_list->SetSortStyle(recent ? 2 : 1);
  m_list->SetDispStyle(m_kind == kSaveLayout ? 3 : GetDisplayStyle() == 1 ? 4 : 1);
  const CString root = GetRoot();
  // The save-layout and favourites dialogs remember no folder and start at their root.
  CString* remembered = m_kind == kOpenPage ? &s_openFolder[s_openSource] : m_kind == kSavePage ? &s_saveFolder : nullptr;
  CString start = root;
  if (remembered) {
    // A remembered folder counts only while it lies under the current root; otherwise it is reset
    // to the root, so the list never starts outside it.
    if (!remembered->IsEmpty() && IsUnder(*remembered, root)) start = *remembered;
    else *remembered = root;
  }
  m_list->Show(root, start, GetExtension(), m_kind == kSaveLayout || recent ? 0 : 1, CString());
}

// Works out all button states afresh from the list and the name field. It can be called after any
// change, and does nothing while there is no window.
void CPageFileDlg::UpdateButtons() {
  if (m_hWnd == nullptr) return;
  auto enable = [this](UINT id, BOOL on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  };
  CString path, name;
  int folder = 0;
  const BOOL selected = m_list->GetCurSelInfo(path, name, folder);
  const BOOL item = m_list->GetItemCount() > 0 && m_list->GetSelectedIndex() >= 0;
  // In the recent source, moving up, new folders and renaming are off; deleting an entry stays
  // possible.
  const BOOL sourceOk = m_kind != kOpenPage || s_openSource != 0;
  enable(kUp, m_kind != kSaveLayout && sourceOk && m_list->CanMoveUp());
  enable(kDelete, item);
  enable(kNewFolder, m_kind != kSaveLayout && sourceOk);
  enable(kRename, item && sourceOk);
  CString name2;
  if (CWnd* box = GetDlgItem(kName)) box->GetWindowText(name2);
  // Trimmed, so a name of blanks counts as empty and leaves OK disabled.
  name2.Trim();
  CWnd* ok = GetDlgItem(IDOK);
  if (ok == nullptr) return;
  CString okText;
  switch (m_kind) {
    case kOpenPage:
      ok->EnableWindow(selected);
      break;
    case kSavePage:
    case kAddFavorite:
      // A selected folder turns OK into an open-folder button, enabled even without a name,
      // because OnOK will enter the folder and not save.
      if (selected && folder) {
        okText.LoadString(kStrOpenFolder);
        ok->EnableWindow(TRUE);
      } else {
        okText.LoadString(m_kind == kSavePage ? kStrSave : kStrAdd);
        ok->EnableWindow(!name2.IsEmpty());
      }
      break;
    case kSaveLayout:
      ok->EnableWindow(!name2.IsEmpty());
      break;
    case kOrganizeFavorites:
      okText.LoadString(selected && folder ? kStrOpenFolder : kStrOrganize);
      if (selected && folder) ok->EnableWindow(TRUE);
      break;
  }
  // Empty for the open and save-layout dialogs, which keep the template's caption; a string that
  // failed to load leaves the caption alone too.
  if (!okText.IsEmpty()) ok->SetWindowText(okText);
}

int CPageFileDlg::ListNotify(int code, LPARAM, void* owner) {
  auto* dlg = static_cast<CPageFileDlg*>(owner);
  // A double role of the open code: it is passed on in the open dialog alone, where it acts as OK.
  // In the other dialogs it is answered with 0, as are previews and codes outside 1 to 6.
  if (code == CFolderListCtrl::kNotifyPreview || (code == CFolderListCtrl::kNotifyOpen && dlg->m_kind != kOpenPage)) return 0;
  if (code < 1 || code > 6) return 0;
  dlg->OnListNotify(code);
  return 1;
}

void CPageFileDlg::OnListNotify(int code) {
  if (code == CFolderListCtrl::kNotifyOpen) {
    // Same path as the OK button, so opening a folder enters it and opening a file ends the
    // dialog.
    OnOK();
    return;
  }
  if (code == CFolderListCtrl::kNotifyClick && m_kind == kSaveLayout) return;
  if (code == CFolderListCtrl::kNotifySelChange && IsSave()) {
    CString path, name;
    int folder = 0;
    // Picking a file puts its name into the field, ready to be overwritten; picking a folder
    // leaves what the user has typed.
    if (m_list->GetCurSelInfo(path, name, folder) && !folder) SetDlgItemText(kName, name);
  }
  if (code == CFolderListCtrl::kNotifyRefreshed && m_kind == kOpenPage && m_list->GetItemCount() == 0) GetDlgItem(IDOK)->EnableWindow(FALSE);
  UpdateButtons();
}

void CPageFileDlg::SetView(int style) {
  WriteUserRegistryDword(kDisplayStyle, static_cast<DWORD>(style), kSettings);
  // Same mapping as in ShowFolder: stored style 1 is list style 4, anything else list style 1.
  m_list->SetDispStyle(style == 1 ? 4 : 1);
}

BOOL CPageFileDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const BOOL sourceOk = m_kind != kOpenPage || s_openSource != 0;
  if (HIWORD(wParam) == EN_CHANGE && id == kName) {
    UpdateButtons();
    return TRUE;
  }
  if (id == kViewLines || id == kViewDetails) {
    SetView(id == kViewDetails ? 1 : 0);
    return TRUE;
  }
  // Tested before the view button because the kSource ids are shared between kinds. The cast needs
  // every dialog of kind kOpenPage to be a COpenPageDlg.
  if (m_kind == kOpenPage && id >= kSource0 && id <= kSource2) {
    static_cast<COpenPageDlg*>(this)->SwitchSource(static_cast<int>(id - kSource0));
    return TRUE;
  }
  if (ViewButton() != 0 && id == ViewButton()) {
    TrackViewMenu(this, GetDlgItem(static_cast<int>(id)), GetDisplayStyle());
    return TRUE;
  }
  switch (id) {
    case kUp:
      if (sourceOk && m_list->CanMoveUp()) m_list->MoveUp();
      UpdateButtons();
      return TRUE;
    case kDelete:
      m_list->DoDeleteItem(m_list->GetSelectedIndex());
      if (m_kind == kOpenPage && m_list->GetItemCount() == 0) GetDlgItem(IDOK)->EnableWindow(FALSE);
      UpdateButtons();
      return TRUE;
    case kNewFolder:
      if (sourceOk) m_list->DoUINewFolder(nullptr);
      UpdateButtons();
      return TRUE;
    case kRename:
      if (sourceOk) m_list->DoUIRenameItem(m_list->GetSelectedIndex());
      UpdateButtons();
      return TRUE;
    default:
      return CXTResizeDialog::OnCommand(wParam, lParam);
  }
}

BOOL CPageFileDlg::PreTranslateMessage(MSG* msg) {
  if (m_kind == kOpenPage && msg->message == WM_SYSKEYDOWN && (msg->wParam == 'I' || msg->wParam == 'i')) {
    // The next source's command, as its (hidden) button would give it: disabled buttons of a
    // restricted dialog are reached this way too.
    SendMessage(WM_COMMAND, MAKEWPARAM(kSource0 + static_cast<UINT>((s_openSource + 1) % 3), BN_CLICKED), 0);
    return TRUE;
  }
  return CXTResizeDialog::PreTranslateMessage(msg);
}

// Builds the full target path from the list's current folder, the typed name and the extension of
// this kind. A name that fails either check gives a message, puts the focus back in the field and
// returns an empty string, which OnOK takes as a reason to stay open.
CString CPageFileDlg::CheckTypedName() {
  CString name;
  GetDlgItemText(kName, name);
  name.Trim();
  CWnd* box = GetDlgItem(kName);
  if (!CCheckFileName::IsValidName(this, name, FALSE) || !IsValidBaseFileName(name)) {
    Ask(kStrBadName, MB_OK | MB_ICONEXCLAMATION);
    if (box) box->SetFocus();
    return CString();
  }
  return m_list->GetCurrentFolderName() + "\\" + name + "." + GetExtension();
}

// Hook for the last step of a save: a derived dialog returns FALSE to keep the dialog open.
BOOL CPageFileDlg::AcceptSave(const CString&) { return TRUE; }

void CPageFileDlg::OnOK() {
  CString path, name;
  int folder = 0;
  const BOOL selected = m_list->GetCurSelInfo(path, name, folder);
  // A selected folder comes first, even when a name has been typed: OK then enters it and the
  // dialog stays open.
  if (selected && folder && m_kind != kSaveLayout) {
    m_list->SetFocus();
    m_list->MoveTo(path);
    UpdateButtons();
    return;
  }
  if (m_kind == kOrganizeFavorites) {
    m_nEnd = IDOK;
    EndDialog(IDOK);
    return;
  }
  if (m_kind == kOpenPage) {
    if (!selected || folder) return;
    // Stored under the current source, so that the next open dialog starts in this folder.
    s_openFolder[s_openSource] = m_list->GetCurrentFolderName();
    m_strResult = path;
    m_nEnd = IDOK;
    EndDialog(IDOK);
    return;
  }
  const CString target = CheckTypedName();
  if (target.IsEmpty()) return;
  // Remembered before the questions below, so the folder is kept even if the user then declines to
  // overwrite.
  if (m_kind == kSavePage) s_saveFolder = m_list->GetCurrentFolderName();
  // Succeeds for a file and for a folder of that name, so either one brings up the question.
  if (::GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES) {
    CString name;
    GetDlgItemText(kName, name);
    name.Trim();
    if (AskAbout(kStrExists, MB_YESNO | MB_ICONEXCLAMATION, name) != IDYES) return;
  }
  // Comes after the overwrite question because it can have effects: CAddFavoriteDlg records the
  // page number here, which must not happen for a save the user has declined.
  if (!AcceptSave(target)) return;
  m_strResult = target;
  m_nEnd = IDOK;
  EndDialog(IDOK);
}

void CPageFileDlg::OnCancel() {
  m_nEnd = IDCANCEL;
  CXTResizeDialog::OnCancel();
}

void CPageFileDlg::OnSize(UINT type, int cx, int cy) {
  CXTResizeDialog::OnSize(type, cx, cy);
  // The places frame is drawn by OnPaint and depends on the list's lower edge, so a new size needs
  // a full repaint.
  Invalidate(TRUE);
}

CRect CPageFileDlg::GetPlacesFrame() const {
  CWnd* place = GetDlgItem(kSource0);
  CWnd* list = GetDlgItem(kList);
  // The open, save-page and save-layout dialogs frame the place column's spot down to the list's
  // bottom, also where their places are hidden.
  if (m_kind == kAddFavorite || m_kind == kOrganizeFavorites || place == nullptr || list == nullptr) return CRect();
  CRect button, items;
  place->GetWindowRect(&button);
  list->GetWindowRect(&items);
  // GetWindowRect gives screen coordinates, while painting needs those of the client area.
  ScreenToClient(&button);
  ScreenToClient(&items);
  CRect frame(button.left, button.top, button.right, items.bottom);
  // One pixel outwards, so that the line runs around the buttons and not across them.
  frame.InflateRect(1, 1);
  return frame;
}

void CPageFileDlg::OnPaint() {
  CPaintDC dc(this);
  const CRect frame = GetPlacesFrame();
  if (!frame.IsRectEmpty()) dc.Draw3dRect(&frame, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

void CPageFileDlg::OnDestroy() {
  CRect rc;
  // Taken while the window still exists, and for OK and Cancel alike. It is the outer size, as
  // SetWindowPos expects it in OnInitDialog.
  GetWindowRect(&rc);
  s_size[m_kind] = CSize(rc.Width(), rc.Height());
  CXTResizeDialog::OnDestroy();
}

// ---- Open ----

COpenPageDlg::COpenPageDlg(CWnd* parent, int restricted) : CPageFileDlg(kOpenPage, parent) {
  m_bRestricted = restricted != 0;
  // The value is used as an array index, so one out of range is replaced by the page folder, whose
  // remembered path is dropped as well.
  if (s_openSource < 0 || s_openSource > 2) {
    s_openSource = 1;
    s_openFolder[1].Empty();
  }
}

void COpenPageDlg::SwitchSource(int source) {
  if (source == s_openSource || source < 0 || source > 2) return;
  // Must precede the change of s_openSource, or the old folder would be filed under the new
  // source.
  s_openFolder[s_openSource] = m_list->GetCurrentFolderName();
  s_openSource = source;
  ShowFolder();
  UpdateButtons();
  // Shows the button of the current source as pressed and releases the other two.
  for (int s = 0; s < 3; ++s)
    if (CWnd* w = GetDlgItem(kSource0 + static_cast<UINT>(s))) w->SendMessage(BM_SETSTATE, s == s_openSource);
}

// ---- Save page ----

CSavePageAsDlg::CSavePageAsDlg(CWnd* parent, const CString& currentPath) : CPageFileDlg(kSavePage, parent), m_strCurrent(currentPath) {}

BOOL CSavePageAsDlg::OnInitDialog() {
  const BOOL result = CPageFileDlg::OnInitDialog();
  // The system-page box is for sessions with s_editSystem on; otherwise it stays hidden.
  if (!s_editSystem)
    if (CWnd* box = GetDlgItem(kAsSystem)) box->ShowWindow(SW_HIDE);
  // Offers the current page's own name if its file still exists. "C:\Pages\Main.x" gives "Main"; a
  // dot in first place is not taken for an extension, so such a name stays whole.
  if (!m_strCurrent.IsEmpty() && ::GetFileAttributesA(m_strCurrent) != INVALID_FILE_ATTRIBUTES) {
    CString title = m_strCurrent.Mid(m_strCurrent.ReverseFind('\\') + 1);
    if (title.ReverseFind('.') > 0) title = title.Left(title.ReverseFind('.'));
    SetDlgItemText(kName, title);
    if (CWnd* box = GetDlgItem(kName)) {
      // Selects the whole name, so that typing replaces it.
      box->SendMessage(EM_SETSEL, 0, -1);
      box->SendMessage(EM_SCROLLCARET, 0, 0);
    }
  }
  UpdateButtons();
  return result;
}

BOOL CSavePageAsDlg::AcceptSave(const CString&) {
  // The box counts only while s_editSystem is on. It is read here because its control is gone once
  // the dialog has closed.
  m_bAsSystem = s_editSystem && IsDlgButtonChecked(kAsSystem);
  return TRUE;
}

// ---- Save layout ----

CSaveLayoutAsDlg::CSaveLayoutAsDlg(CWnd* parent) : CPageFileDlg(kSaveLayout, parent) {}

// ---- Add favourite ----

CAddFavoriteDlg::CAddFavoriteDlg(const CString& initialName, CWnd* parent, CPageNoMap* map)
    : CPageFileDlg(kAddFavorite, parent), m_strInitial(initialName), m_pMap(map ? map : GetPageNoMap()) {}

BOOL CAddFavoriteDlg::OnInitDialog() {
  const BOOL result = CPageFileDlg::OnInitDialog();
  // Proposes a free number, or 999 if the map is absent or has none left.
  const int free = m_pMap ? m_pMap->GetFreeNumber() : -1;
  SetDlgItemInt(kNumber, static_cast<UINT>(free < 0 ? 999 : free), FALSE);
  CheckDlgButton(kUseNumber, BST_UNCHECKED);
  // Matches the unchecked box; OnCommand switches the field whenever the box is clicked.
  GetDlgItem(kNumber)->EnableWindow(FALSE);
  if (!m_strInitial.IsEmpty()) SetDlgItemText(kName, m_strInitial);
  UpdateButtons();
  return result;
}

BOOL CAddFavoriteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kUseNumber && HIWORD(wParam) == BN_CLICKED) {
    GetDlgItem(kNumber)->EnableWindow(IsDlgButtonChecked(kUseNumber));
    return TRUE;
  }
  return CPageFileDlg::OnCommand(wParam, lParam);
}

BOOL CAddFavoriteDlg::AcceptSave(const CString& path) {
  // Without the box ticked, or without a map, the favourite is accepted and gets no number.
  if (!IsDlgButtonChecked(kUseNumber) || m_pMap == nullptr) return TRUE;
  BOOL ok = FALSE;
  const int number = static_cast<int>(GetDlgItemInt(kNumber, &ok, FALSE));
  // 500 and 999 are both allowed. Text that is not a number leaves ok at FALSE and is refused in
  // the same way.
  if (!ok || number < 500 || number > 999) {
    Ask(kStrBadNumber, MB_OK | MB_ICONEXCLAMATION);
    GetDlgItem(kNumber)->SetFocus();
    return FALSE;
  }
  // Yes gives the number to this favourite, No returns to the field for another one, and Cancel
  // accepts the favourite without recording a number.
  if (m_pMap->IsNumberUsed(number)) {
    const int answer = Ask(kStrNumberUsed, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return TRUE;
    if (answer == IDNO) {
      GetDlgItem(kNumber)->SetFocus();
      return FALSE;
    }
  }
  m_pMap->SetUserPage(number, path);
  // Set once the map has the number, so it tells the caller which number was recorded.
  m_nRecorded = number;
  // The call goes out only when the map file was written. A failed write still accepts the
  // favourite, with the entry held in the map in memory.
  if (m_pMap->SaveFile()) VornCall("", -1, 13, "");
  return TRUE;
}

// ---- Organise favourites ----

COrganizeFavoriteDlg::COrganizeFavoriteDlg(CWnd* parent, CPageNoMap* map)
    : CPageFileDlg(kOrganizeFavorites, parent), m_pMap(map ? map : GetPageNoMap()) {}

BOOL COrganizeFavoriteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // In this dialog kSource1 is the page number button. It is handled before the base class, which
  // has no action for that id in this kind, and the numbers are edited in the same map this dialog
  // holds.
  if (LOWORD(wParam) == kSource1 && HIWORD(wParam) == BN_CLICKED) {
    CPageNoDlg numbers(this, m_pMap);
    numbers.DoModal();
    return TRUE;
  }
  return CPageFileDlg::OnCommand(wParam, lParam);
}
