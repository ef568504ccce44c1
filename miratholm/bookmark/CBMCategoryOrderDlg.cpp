/*
 * Lets the user reorder the bookmark categories in memory and saves them on OK. The constructor
 * registers the template and loads the array, and initialization fills the list from it. Each move
 * changes the array first and then rebuilds the list, so row n shows category n. Button states are
 * recomputed after each rebuild and selection change.
 */
#include "miratholm/bookmark/CBMCategoryOrderDlg.h"

#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kStrTitle = 62999;

void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  CString title, up, down;
  title.LoadString(kStrTitle);
  up.LoadString(43615);
  down.LoadString(43616);
  DialogTemplate t(0, 0, 190, 160, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .ListBox(CBMCategoryOrderDlg::kList, 7, 7, 120, 146, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP)
      .PushButton(CBMCategoryOrderDlg::kUp, up, 133, 7, 50, 14)
      .PushButton(CBMCategoryOrderDlg::kDown, down, 133, 25, 50, 14)
      .DefPushButton(IDOK, ACP("確定"), 133, 121, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 133, 139, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kBookmarkOrderDialog), t);
}

}  // namespace

CBMCategoryOrderDlg::CBMCategoryOrderDlg(CWnd* pParent) : CDialog(kBookmarkOrderDialog, pParent) {
  // The template must be registered before Create or DoModal looks it up by id.
  RegisterTemplate();
  LoadBookmarkCategories(m_categories);
}

void CBMCategoryOrderDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kUp, m_up);
  DDX_Control(pDX, kDown, m_down);
  DDX_Control(pDX, kList, m_list);
}

BOOL CBMCategoryOrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Fill(-1);
  return TRUE;
}

void CBMCategoryOrderDlg::Fill(int nSelect) {
  m_list.ResetContent();
  for (size_t i = 0; i < m_categories.size(); ++i) {
    // The list box has no sort style, so rows keep the array's order; Move relies on this when it
    // uses the row as an array index.
    const int at = m_list.AddString(m_categories[i].m_strName);
    m_list.SetItemData(at, (DWORD_PTR)i);
  }
  if (nSelect >= 0) m_list.SetCurSel(nSelect);
  UpdateButtons();
}

void CBMCategoryOrderDlg::UpdateButtons() {
  const int sel = m_list.GetCurSel();
  const int count = m_list.GetCount();
  m_up.EnableWindow(sel > 0);
  // Without a selection sel is -1, and -1 + 1 < count would wrongly enable the button, hence the
  // first test.
  m_down.EnableWindow(sel >= 0 && sel + 1 < count);
}

void CBMCategoryOrderDlg::Move(int nBy) {
  const int sel = m_list.GetCurSel();
  const int to = sel + nBy;
  if (sel < 0 || to < 0 || to >= (int)m_categories.size()) return;
  CBMCategory moved = m_categories[sel];
  // Moving row 0 of One, Two, Three down leaves Two, Three after the erase; inserting at 1 gives
  // Two, One, Three. A target of the last row equals the end of the shortened array.
  m_categories.erase(m_categories.begin() + sel);
  m_categories.insert(m_categories.begin() + to, std::move(moved));
  Fill(to);
}

void CBMCategoryOrderDlg::MoveUp() { Move(-1); }
void CBMCategoryOrderDlg::MoveDown() { Move(1); }

BOOL CBMCategoryOrderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kUp && code == BN_CLICKED) {
    MoveUp();
    return TRUE;
  }
  if (id == kDown && code == BN_CLICKED) {
    MoveDown();
    return TRUE;
  }
  if (id == kList && code == LBN_SELCHANGE) {
    UpdateButtons();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CBMCategoryOrderDlg::OnOK() {
  SaveBookmarkCategories(m_categories, m_hWnd);
  EndDialog(IDOK);
}
