/*
 * Shows the user page numbers with the names of their pages and lets the user assign a page to a
 * number or clear it. Row r stands for number kFirstUser + r throughout, so the rows must stay in
 * the order they were inserted. Assigning and clearing change the page number map at once, along
 * with the row, and set m_bChanged; OnOK uses that flag to decide whether to save. The list
 * replaces a placeholder of the template during OnInitDialog, and Layout does nothing until it
 * exists.
 */
#include "miratholm/layout/CPageNoDlg.h"

#include <algorithm>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/CPageNoPrintDlg.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kStrNumberColumn = 44310;
constexpr UINT kStrPageColumn = 44311;
constexpr UINT kButtonBitmap = 55;

// One size for all instances: OnDestroy stores it and the next OnInitDialog restores it. Zero
// means that no dialog has been closed yet.
CSize& LastSize() {
  static CSize size(0, 0);
  return size;
}

void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 260, 220, ACP("頁碼設定"), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .LText(CPageNoDlg::kList, "", 7, 7, 190, 185)
      .PushButton(CPageNoDlg::kAssign, ACP("指定..."), 203, 7, 50, 14)
      .PushButton(CPageNoDlg::kClear, ACP("清除"), 203, 25, 50, 14)
      .PushButton(CPageNoDlg::kTable, ACP("一覽表"), 149, 199, 50, 14)
      .DefPushButton(IDOK, ACP("確定"), 203, 199, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kPageNoDialog), t);
}

// The open-page dialog gives the page of the number.
BOOL ChooseWithOpenPageDialog(CWnd* parent, CString* path) {
  COpenPageDlg dlg(parent);
  if (dlg.DoModal() != IDOK) return FALSE;
  *path = dlg.GetResult();
  // OK with no page picked counts as no choice.
  return !path->IsEmpty();
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageNoDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPageNoDlg::CPageNoDlg(CWnd* parent, CPageNoMap* map) : CDialog(kPageNoDialog, parent), m_pMap(map ? map : GetPageNoMap()) {
  // CDialog looks the template up when the window is created, so registering it in the constructor
  // is early enough.
  RegisterTemplate();
}

CPageNoDlg::~CPageNoDlg() = default;

// Hidden numbers look unassigned here: their name comes back empty even when the map has one.
CString CPageNoDlg::NameOf(int number) const {
  CString url, name;
  if (!m_pMap->Lookup(number, url, name) || CPageNoMap::IsHiddenNumber(number)) return CString();
  return name;
}

BOOL CPageNoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect place(0, 0, 0, 0);
  if (CWnd* stat = GetDlgItem(kList)) {
    // The rectangle has to be read before the placeholder is destroyed. The list then takes over
    // both its place and its ID, and OnNotify recognises the list by that ID.
    stat->GetWindowRect(&place);
    ScreenToClient(&place);
    stat->DestroyWindow();
  }
  // The assign and clear buttons show their pictures of the shared button strip before the text.
  const struct {
    CGoxIconButton* button;
    UINT id;
    int image;
  } icons[] = {{&m_assign, kAssign, 11}, {&m_clear, kClear, 12}};
  for (const auto& icon : icons) {
    if (!icon.button->SubclassDlgItem(icon.id, this)) continue;
    icon.button->SetBitmap(kButtonBitmap, 16, 16, icon.image, RGB(192, 192, 192));
    icon.button->SetDisplayStyle(1);
  }
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, place, this, kList);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CString number, page;
  number.LoadString(kStrNumberColumn);
  page.LoadString(kStrPageColumn);
  m_list.InsertColumn(0, number, LVCFMT_LEFT, place.Width() / 3);
  // A width of 300 gives columns of 100 and 180, with 20 pixels left over.
  m_list.InsertColumn(1, page, LVCFMT_LEFT, std::max(0, place.Width() - place.Width() / 3 - 20));
  for (int n = CPageNoMap::kFirstUser; n < CPageNoMap::kCount; ++n) {
    CString text;
    text.Format("%d", n);
    const int row = m_list.InsertItem(n - CPageNoMap::kFirstUser, text);
    m_list.SetItemText(row, 1, NameOf(n));
  }
  m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  UpdateClearButton();
  // The size is restored before centring, since CenterWindow works from the current size. The list
  // exists by now, so the WM_SIZE this causes lays out the controls.
  if (LastSize().cx > 0 && LastSize().cy > 0)
    SetWindowPos(nullptr, 0, 0, LastSize().cx, LastSize().cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
  m_list.SetFocus();
  // FALSE keeps the focus just set on the list; with TRUE the dialog manager would choose the
  // control itself.
  return FALSE;
}

int CPageNoDlg::GetNamedCount() const {
  int named = 0;
  for (int r = 0; r < m_list.GetItemCount(); ++r)
    if (!m_list.GetItemText(r, 1).IsEmpty()) ++named;
  return named;
}

void CPageNoDlg::UpdateClearButton() {
  const int row = m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
  // The first selected row decides: the button is on only if that row has a page name.
  if (CWnd* clear = GetDlgItem(kClear)) clear->EnableWindow(row >= 0 && !m_list.GetItemText(row, 1).IsEmpty());
}

void CPageNoDlg::AssignPage(const CString& path) {
  if (path.IsEmpty()) return;
  // With no row selected GetNextItem gives -1, and the page goes to the first row.
  const int row = std::max(0, m_list.GetNextItem(-1, LVNI_SELECTED));
  const int number = CPageNoMap::kFirstUser + row;
  m_pMap->SetUserPage(number, path);
  // The name is read back from the map, so the row shows what the map holds for the number, not
  // the path.
  m_list.SetItemText(row, 1, NameOf(number));
  m_bChanged = TRUE;
  UpdateClearButton();
}

void CPageNoDlg::ClearSelected() {
  // Each search starts after the row just cleared, so every selected row is visited once.
  for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
    m_pMap->SetUserPage(CPageNoMap::kFirstUser + row, CString());
    m_list.SetItemText(row, 1, "");
    m_bChanged = TRUE;
  }
  UpdateClearButton();
}

BOOL CPageNoDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kAssign: {
      CString path;
      // A chooser set in m_chooser takes the place of the open-page dialog.
      const BOOL chosen = m_chooser ? m_chooser(&path) : ChooseWithOpenPageDialog(this, &path);
      if (chosen) AssignPage(path);
      return TRUE;
    }
    case kClear:
      ClearSelected();
      return TRUE;
    case kTable: {
      CPageNoPrintDlg table(this, m_pMap);
      table.DoModal();
      return TRUE;
    }
    default:
      // IDOK and IDCANCEL come through here; the base class routes them to OnOK and OnCancel.
      return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CPageNoDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kList && (hdr->code == NM_CLICK || hdr->code == LVN_ITEMCHANGED || hdr->code == LVN_KEYDOWN))
    UpdateClearButton();
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CPageNoDlg::OnOK() {
  // Without a change nothing is saved, and VornCall runs only after a successful save. The dialog
  // closes in either case.
  if (m_bChanged && m_pMap->SaveFile()) VornCall("", -1, 13, "");
  EndDialog(IDOK);
}

void CPageNoDlg::Layout(int cx, int cy) {
  // WM_SIZE can arrive while the window is being created, before OnInitDialog has made the list.
  if (m_list.m_hWnd == nullptr) return;
  CRect list;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  // The strip of 90 pixels on the right holds the buttons. For a client area of 400 by 300 and a
  // list at 10, 10 the list becomes 300 by 250, the buttons start at x 318 and OK sits at y 268.
  const int right = cx - 90;
  m_list.SetWindowPos(nullptr, 0, 0, std::max(0, right - list.left), std::max(0, cy - list.top - 40), SWP_NOMOVE | SWP_NOZORDER);
  auto move = [&](int id, int x, int y) {
    if (CWnd* w = GetDlgItem(id)) w->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  };
  CRect assign;
  if (CWnd* w = GetDlgItem(kAssign)) {
    w->GetWindowRect(&assign);
    ScreenToClient(&assign);
    // Assign and clear keep their height in the dialog and move sideways only.
    move(kAssign, right + 8, assign.top);
    CRect clear;
    GetDlgItem(kClear)->GetWindowRect(&clear);
    ScreenToClient(&clear);
    move(kClear, right + 8, clear.top);
    move(IDOK, right + 8, cy - 32);
    // The table button has the template width of the assign button, so it ends 8 pixels left of
    // OK.
    move(kTable, right + 8 - assign.Width() - 8, cy - 32);
  }
  m_list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  // For the last column this mode fills the width that remains, so it must follow the resizing of
  // the list.
  m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

void CPageNoDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Minimizing reports a size of 0 by 0, which would shrink the list to nothing.
  if (type != SIZE_MINIMIZED) Layout(cx, cy);
}

void CPageNoDlg::OnDestroy() {
  CRect rc;
  // The rectangle is taken here because the window still exists during WM_DESTROY.
  GetWindowRect(&rc);
  LastSize() = rc.Size();
  CDialog::OnDestroy();
}
