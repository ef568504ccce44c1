/*
 * Offers pane modes, user layouts and system layouts in one preview list and turns the selected
 * item into an answer for the caller. The source shown is process-wide state: the list is filled
 * from it, and the buttons and the OK handling depend on it. List events come back through a
 * static callback that updates the buttons or confirms the choice. A layout or a blank page ends
 * the dialog with IDOK and a result text, while a pane mode ends it with IDCANCEL and is sent to
 * the parent window as a message.
 */
#include "miratholm/layout/CNewPageDlg.h"

#include <algorithm>
#include <cstdlib>

#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

int CNewPageDlg::s_source = 2;
CString CNewPageDlg::s_lastResult;
CSize CNewPageDlg::s_size(0, 0);

namespace {

constexpr UINT kStrPrompt = 47700;
constexpr UINT kStrFirstMode = 36001;
constexpr UINT kModePictures = 1055;

// The constructor calls this, so the template exists before the dialog is created; the flag keeps
// later dialogs from registering it again. The kList text is only a placeholder whose place the
// preview list takes in OnInitDialog.
void RegisterNewPageTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 340, 236, ACP("開新頁面"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  t.Font(9, "MS Shell Dlg")
      .LText(CNewPageDlg::kPrompt, "", 7, 7, 326, 10)
      .PushButton(CNewPageDlg::kModesSource, ACP("窗格"), 7, 20, 40, 30)
      .PushButton(CNewPageDlg::kUserSource, ACP("自訂"), 7, 54, 40, 30)
      .PushButton(CNewPageDlg::kSystemSource, ACP("系統"), 7, 88, 40, 30)
      .PushButton(CNewPageDlg::kUp, "", 260, 7, 14, 12)
      .PushButton(CNewPageDlg::kDelete, "", 276, 7, 14, 12)
      .PushButton(CNewPageDlg::kNewFolder, "", 292, 7, 14, 12)
      .PushButton(CNewPageDlg::kRename, "", 308, 7, 14, 12)
      .LText(CNewPageDlg::kList, "", 7, 20, 326, 186)
      .PushButton(CNewPageDlg::kBlank, ACP("空白頁面"), 175, 214, 50, 14)
      .DefPushButton(IDOK, ACP("確定"), 229, 214, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 283, 214, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kNewPageDialog), t);
}

}  // namespace

// ---- The preview list ----

int CLayoutPreviewListCtrl::SendNotify(int code, LPARAM param) {
  // Only the preview request is answered here, and the base class handles every other code. A
  // result of 0 tells the list that no picture was drawn, as for a folder, an unknown index or a
  // layout that cannot be read.
  if (code != kNotifyPreview) return CFolderListCtrl::SendNotify(code, param);
  const auto* info = reinterpret_cast<const PreviewInfo*>(param);
  if (info == nullptr) return 0;
  CString path, name;
  int folder = 0;
  if (!GetItemInfo(info->index, path, name, folder) || folder) return 0;
  if (m_nSourceKind == 0) {
    // A pane mode's tile shows the mode's picture in the middle of the tile's picture area.
    const int mode = std::atoi(path);
    // The picture index is one below the mode number. A 32 x 32 picture in a 100 x 80 area lands
    // at (100 - 32) / 2 = 34 and (80 - 32) / 2 = 24.
    int cx = 0, cy = 0;
    if (m_pModeImages == nullptr || mode < 1 || mode > m_pModeImages->GetImageCount() || !m_pModeImages->GetIconSize(&cx, &cy))
      return 0;
    CDC* dc = CDC::FromHandle(info->dc);
    const CRect& r = info->rect;
    return m_pModeImages->Draw(dc, mode - 1, CPoint(r.left + (r.right - r.left - cx) / 2, r.top + (r.bottom - r.top - cy) / 2),
                               ILD_NORMAL);
  }
  return m_nSourceKind == 1 ? DrawLayoutPreviewFromFile(path, info->dc, info->rect) : DrawLayoutPreviewFromStore(path, info->dc, info->rect);
}

// System layouts are not found by searching a folder: their names come from a range of string
// resources, and each string that loads becomes one item. The other source kinds use the base
// class's refresh.
void CLayoutPreviewListCtrl::Refresh(int focusIndex) {
  if (m_nSourceKind != 2) {
    CFolderListCtrl::Refresh(focusIndex);
    return;
  }
  if (GetCurrentFolderName().IsEmpty()) return;
  // The focus is read before the items go, because it decides below whether an item is selected
  // again.
  const BOOL hadFocus = m_hWnd && ::GetFocus() == m_hWnd;
  DeleteAllItems();
  // The report view names its one column; a refresh leaves it the only one.
  DeleteAllColumns();
  if (GetDispStyle() == 4) InsertColumn(0, "Name", LVCFMT_LEFT, 0);
  for (int id = kFirstSystemLayoutString; id <= kLastSystemLayoutString; ++id) {
    CString name;
    // Ids without a text are passed over, so the range may have gaps and the item index is not the
    // id's offset.
    if (!name.LoadString(static_cast<UINT>(id)) || name.IsEmpty()) continue;
    if (name.GetLength() > 1024) name = name.Left(1024);
    auto* info = new CFolderItemInfo;
    info->fullName = name;
    // The title ends at the first dot, so "Grid.abc" is shown as "Grid" while fullName keeps the
    // whole name.
    const int dot = name.Find('.');
    info->title = dot >= 0 ? name.Left(dot) : name;
    InsertItem(GetItemCount(), info->title, -1, info);
  }
  if (GetDispStyle() == 4) SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  // An index past the end falls back to the last item: 9 in a list of 6 selects item 5, and a
  // negative one selects item 0.
  if (hadFocus && GetItemCount() > 0) SetSelectedIndex(std::clamp(focusIndex, 0, GetItemCount() - 1));
  // In the dialog this arrives in ListNotify, which brings the buttons in line with the new items.
  SendNotify(kNotifyRefreshed, 0);
}

// ---- The dialog ----

BEGIN_MESSAGE_MAP(CNewPageDlg, CXTResizeDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewPageDlg::CNewPageDlg(CWnd* parent) : CXTResizeDialog(kNewPageDialog, parent) { RegisterNewPageTemplate(); }

void CNewPageDlg::ResetProcessState() {
  s_source = 2;
  s_lastResult.Empty();
  s_size = CSize(0, 0);
}

// Being static, it gets the dialog through the owner pointer given to SetNotifyProc. It returns 1
// for the codes it takes and 0 for the rest; opening an item counts as pressing OK.
int CNewPageDlg::ListNotify(int code, LPARAM, void* owner) {
  auto* dlg = static_cast<CNewPageDlg*>(owner);
  switch (code) {
    case CFolderListCtrl::kNotifyClick:
      return 1;
    case CFolderListCtrl::kNotifySelChange:
    case CFolderListCtrl::kNotifyFolder:
    case CFolderListCtrl::kNotifyRefreshed:
      dlg->UpdateButtons();
      return 1;
    case CFolderListCtrl::kNotifyOpen:
      dlg->OnOK();
      return 1;
    default:
      return 0;
  }
}

BOOL CNewPageDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  // The controls are hidden but still exist, so their WM_COMMAND ids keep working and the source
  // can still be switched.
  for (UINT id : {kUp, kDelete, kNewFolder, kRename, kModesSource, kUserSource, kSystemSource, kBlank})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  CString prompt;
  prompt.LoadString(kStrPrompt);
  SetDlgItemText(kPrompt, prompt);
  CBitmap modes;
  // Grey (192, 192, 192) becomes the transparent colour. The list gets the pictures only when
  // every step succeeds; otherwise the preview code finds no image list and draws none.
  if (modes.LoadBitmap(kModePictures) && m_modeImages.Create(32, 32, ILC_COLOR24 | ILC_MASK, 0, 16) &&
      m_modeImages.Add(&modes, RGB(192, 192, 192)) >= 0)
    m_list.SetModeImages(&m_modeImages);
  const UINT small[4] = {kUp, kDelete, kNewFolder, kRename};
  for (int i = 0; i < 4; ++i)
    if (GetDlgItem(static_cast<int>(small[i])) && m_btnSmall[i].SubclassDlgItem(small[i], this))
      m_btnSmall[i].SetBitmap(51, 16, 16, i, RGB(192, 192, 192));
  // The bitmap's cells are in another order than the sources: modes use cell 2, user layouts cell
  // 0 and system layouts cell 1.
  const int sourceCells[3] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    const UINT id = kModesSource + static_cast<UINT>(i);
    if (GetDlgItem(static_cast<int>(id)) && m_btnSources[i].SubclassDlgItem(id, this))
      m_btnSources[i].SetBitmap(52, 32, 32, sourceCells[i], RGB(192, 192, 192));
  }
  m_list.CreateInPlaceOf(this, kList);
  // A larger dialog shows more layouts a row; the buttons keep to the bottom-right corner.
  SetResize(kList, XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMRIGHT);
  SetResize(kPrompt, XT_ANCHOR_TOPLEFT, XT_ANCHOR_TOPRIGHT);
  for (int id : {static_cast<int>(kBlank), IDOK, IDCANCEL}) SetResize(id, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  m_list.ClearCB();
  m_list.SetNotifyProc(&CNewPageDlg::ListNotify, this);
  // A zero size means that no dialog has been closed yet, so the template's size stays. The
  // anchors are set before this, so that the controls follow the change.
  if (s_size.cx > 0 && s_size.cy > 0) {
    SetWindowPos(nullptr, 0, 0, s_size.cx, s_size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
  }
  ShowSource();
  // The last answer is looked up in the current source's list, and is forgotten when the list does
  // not have it.
  const int last = m_list.GetSpecifiedIndex(s_lastResult);
  if (last < 0) s_lastResult.Empty();
  else m_list.SetSelectedIndex(last);
  ShowSource();
  // The source has just been listed anew, so the selection is repeated, provided the answer still
  // has the same index.
  if (last >= 0 && m_list.GetSpecifiedIndex(s_lastResult) == last) m_list.SetSelectedIndex(last);
  TickSource();
  UpdateButtons();
  m_list.SetFocus();
  // FALSE keeps the focus on the list; TRUE would let the dialog manager move it to the default
  // control.
  return FALSE;
}

// The source kind is set first because both the list's refresh and its previews depend on it.
void CNewPageDlg::ShowSource() {
  m_list.SetSourceKind(s_source);
  if (m_list.m_hWnd) m_list.SetFocus();
  m_list.SetSortStyle(1);
  m_list.SetDispStyle(3);
  if (s_source == 0) {
    m_list.SetOp(0);
    m_list.DeleteAllItems();
    // Each item carries its mode number as text in fullName, and OnOK reads it back from there.
    // The list index cannot stand in for it: with mode 14 hidden, item 13 is mode 15. The caption
    // of mode 1 is string 36002, and a mode without a caption shows its number.
    for (int mode = 1; mode <= 16; ++mode) {
      if (IsPaneModeHidden(mode)) continue;
      CString text;
      text.LoadString(kStrFirstMode + static_cast<UINT>(mode));
      auto* info = new CFolderItemInfo;
      info->fullName.Format("%d", mode);
      info->title = info->fullName;
      m_list.InsertItem(m_list.GetItemCount(), text.IsEmpty() ? info->fullName : text, mode - 1, info);
    }
    m_list.SetSelectedIndex(0);
  } else if (s_source == 1) {
    m_list.SetOp(51);
    m_list.Show(GetUserLayoutFolder(), GetUserLayoutFolder(), GetLayoutExtension(), 0, "");
  } else {
    m_list.SetOp(0);
    m_list.Show(GetSystemLayoutFolder(), GetSystemLayoutFolder(), GetLayoutExtension(), 0, "");
  }
}

void CNewPageDlg::SwitchSource(int source) {
  if (source == s_source || source < 0 || source > 2) return;
  // The new source must be stored before the calls below, since they all read it.
  s_source = source;
  ShowSource();
  UpdateButtons();
  TickSource();
}

// BM_SETSTATE only changes how a button is drawn; it sends no click, so this cannot start another
// switch.
void CNewPageDlg::TickSource() {
  for (int s = 0; s < 3; ++s)
    if (CWnd* w = GetDlgItem(kModesSource + static_cast<UINT>(s))) w->SendMessage(BM_SETSTATE, s == s_source ? TRUE : FALSE);
}

void CNewPageDlg::UpdateButtons() {
  // The list can notify while the dialog has no window.
  if (m_hWnd == nullptr) return;
  CString path, name;
  int folder = 0;
  const BOOL selected = m_list.GetCurSelInfo(path, name, folder);
  const BOOL anyItem = m_list.GetSelectedIndex() >= 0 && m_list.GetItemCount() > 0;
  auto enable = [this](UINT id, BOOL on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  };
  enable(kUp, FALSE);
  enable(kNewFolder, FALSE);
  enable(kDelete, s_source == 1 && anyItem);
  enable(kRename, s_source == 1 && anyItem);
  // A selected pane mode is enough for OK, but a layout source needs a real layout, because a
  // folder cannot be an answer. The default button follows: while OK is disabled it is kBlank.
  const BOOL ok = s_source == 0 ? anyItem : (selected && !folder);
  enable(IDOK, ok);
  SendMessage(DM_SETDEFID, ok ? IDOK : kBlank);
}

BOOL CNewPageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case kModesSource:
    case kUserSource:
    case kSystemSource:
      // The three source ids are consecutive, so 1106 - 1105 gives source 1.
      SwitchSource(static_cast<int>(id - kModesSource));
      return TRUE;
    case kDelete:
      if (s_source != 2) m_list.DoDeleteItem(m_list.GetSelectedIndex());
      UpdateButtons();
      return TRUE;
    case kRename:
      if (s_source == 1) m_list.DoUIRenameItem(m_list.GetSelectedIndex());
      UpdateButtons();
      return TRUE;
    case kBlank:
      m_bBlank = TRUE;
      OnOK();
      return TRUE;
    default:
      break;
  }
  return CXTResizeDialog::OnCommand(wParam, lParam);
}

BOOL CNewPageDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_SYSKEYDOWN && (msg->wParam == 'I' || msg->wParam == 'i')) {
    SendMessage(WM_COMMAND, kModesSource + static_cast<UINT>((s_source + 1) % 3));
    return TRUE;
  }
  return CXTResizeDialog::PreTranslateMessage(msg);
}

void CNewPageDlg::OnOK() {
  if (s_source == 0) {
    CString path, name;
    int folder = 0;
    const BOOL selected = m_list.GetCurSelInfo(path, name, folder);
    m_nEnd = IDCANCEL;
    // The parent is fetched before the dialog ends, and it gets its message only after EndDialog
    // has been called.
    CWnd* parent = GetParent();
    EndDialog(IDCANCEL);
    if (!selected) return;
    char* end = nullptr;
    const long mode = std::strtol(path.GetString(), &end, 10);
    // The whole text must be a number from 1 to 16, otherwise the parent is not asked.
    if (end != path.GetString() && *end == '\0' && mode >= 1 && mode <= 16 && parent)
      parent->SendMessage(kMsgNewPaneModePage, static_cast<WPARAM>(mode), 0);
    return;
  }
  if (m_bBlank) {
    m_strResult = s_lastResult = "Blank";
  } else {
    CString path, name;
    int folder = 0;
    if (!m_list.GetCurSelInfo(path, name, folder) || folder) {
      // Confirming a folder opens it in the list and leaves the dialog up, with the end code
      // unchanged.
      if (folder) m_list.MoveTo(path);
      return;
    }
    m_strResult = s_lastResult = path;
  }
  m_bSystem = s_source == 2;
  m_nEnd = IDOK;
  EndDialog(IDOK);
}

void CNewPageDlg::OnCancel() {
  m_nEnd = IDCANCEL;
  CXTResizeDialog::OnCancel();
}

void CNewPageDlg::OnDestroy() {
  // The size is taken while the window still exists, and however the dialog was ended, so a
  // cancelled dialog's size is kept too.
  CRect rc;
  GetWindowRect(&rc);
  s_size = CSize(rc.Width(), rc.Height());
  CXTResizeDialog::OnDestroy();
}
