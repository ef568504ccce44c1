/*
 * Edits the button lists of two toolbars in a property sheet, one page each. On opening, a page
 * fills its chosen list from m_ids and its available list from the offered master ids not yet
 * chosen. The button handlers then move rows, and the list boxes hold the working state until
 * DoDataExchange copies the chosen rows back into m_ids on saving. A separator is 0 in the master
 * list and in m_ids but 333 as a row's item data, so code that passes ids between the two converts
 * it. m_ids must be set before a page's window is created.
 */
#include "miratholm/frame/ToolbarButtonsSheet.h"

#include <algorithm>

#include "platform/mfc/CButton.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/XTPControlListBox.h"

namespace {

constexpr UINT kIdsSheetCaption = 36071;
constexpr UINT kIdsSeparatorRow = 36072;
constexpr UINT kIdPageKeyFirst = 1105;  // hidden buttons: Alt+A and Alt+B choose the pages
constexpr UINT kIdMovePictures = 55;  // 16 x 16 cells; 3 the up arrow, 4 the down arrow

// The toolbar button table: command id and kind (1 plain, 2 group head, 3 group member).
struct ToolButtonRow {
  UINT id;
  int kind;
};

// The order of the rows is the order in which the available list shows the buttons. An id placed
// out of numeric sequence, such as 6243 ahead of 6233, must be left out of the ranges, or it would
// appear twice.
std::vector<ToolButtonRow> BuildTable() {
  std::vector<ToolButtonRow> t;
  auto plain = [&t](UINT first, UINT last) {
    for (UINT id = first; id <= last; ++id) t.push_back({id, 1});
  };
  for (UINT id : {6001u, 6002u, 6003u, 6004u, 6005u, 6007u, 6008u, 6009u, 6017u, 6015u, 6016u, 6019u, 6020u})
    t.push_back({id, 1});
  plain(6101, 6118);
  for (UINT id : {6227u, 6228u, 6229u, 6255u, 6480u, 6201u, 6202u, 6203u, 6204u, 6205u, 6206u, 6265u, 6257u, 6258u,
                  6268u, 6259u, 6260u, 6231u, 6232u, 6243u})
    t.push_back({id, 1});
  plain(6233, 6242);
  plain(6244, 6250);
  for (UINT id : {6208u, 6209u, 6430u, 6431u}) t.push_back({id, 1});
  plain(5031, 5037);
  t.push_back({5041, 1});
  plain(7051, 7066);
  for (UINT id : {5001u, 5011u, 5021u}) t.push_back({id, 2});
  for (UINT id = 5002; id <= 5005; ++id) t.push_back({id, 3});
  for (UINT id = 5012; id <= 5017; ++id) t.push_back({id, 3});
  for (UINT id : {5022u, 5023u}) t.push_back({id, 3});
  t.push_back({25341, 2});
  t.push_back({25348, 3});
  t.push_back({25342, 1});
  t.push_back({25343, 1});
  return t;
}

// Runs from the page's constructor, so the template exists before a page window is made from it;
// the flag keeps the second page from registering it again.
void RegisterPageTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  const DWORD page = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
  // Without LBS_SORT, AddString appends; sorting would break the bar's order and the row numbers
  // the page computes.
  const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
  DialogTemplate t(0, 0, 300, 190, "", page);
  // Only the first radio button carries WS_GROUP: it makes the three one group, which DDX_Radio
  // needs to number them 0 to 2.
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("可用的按鈕:"), 7, 6, 110, 9)
      .ListBox(CToolbarButtonsPage::kIdAvailable, 7, 17, 115, 126, list)
      .PushButton(CToolbarButtonsPage::kIdAdd, ACP("新增 ->"), 128, 50, 44, 14)
      .PushButton(CToolbarButtonsPage::kIdRemove, ACP("<- 移除"), 128, 70, 44, 14)
      .LText(-1, ACP("工具列的按鈕:"), 178, 6, 110, 9)
      .ListBox(CToolbarButtonsPage::kIdChosen, 178, 17, 115, 126, list)
      .PushButton(CToolbarButtonsPage::kIdUp, ACP("上移"), 178, 147, 55, 14)
      .PushButton(CToolbarButtonsPage::kIdDown, ACP("下移"), 238, 147, 55, 14)
      .GroupBox(-1, ACP("按鈕文字"), 7, 147, 165, 38)
      .RadioButton(CToolbarButtonsPage::kIdFirstCaptionMode, ACP("只顯示圖示"), 14, 158, 75, 10, WS_GROUP)
      .RadioButton(CToolbarButtonsPage::kIdFirstCaptionMode + 1, ACP("圖示與文字"), 92, 158, 75, 10)
      .RadioButton(CToolbarButtonsPage::kIdFirstCaptionMode + 2, ACP("文字在圖示下方"), 14, 171, 150, 10);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CToolbarButtonsPage::IDD), t);
}

}  // namespace

const std::vector<UINT>& GetAvailableButtonList() {
  static const std::vector<UINT> list = [] {
    std::vector<UINT> ids{0};
    // Group members are left out, so 5001 is listed but 5002 to 5005 are not.
    for (const ToolButtonRow& row : BuildTable())
      if (row.kind != 3) ids.push_back(row.id);
    return ids;
  }();
  return list;
}

int FindToolButtonKind(UINT nId) {
  static const std::vector<ToolButtonRow> table = BuildTable();
  for (const ToolButtonRow& row : table)
    if (row.id == nId) return row.kind;
  return 0;
}

// A plain exclusion list: any other id passes, even one the button table does not have.
BOOL IsButtonOffered(UINT nId) {
  static const UINT kHidden[] = {6017, 5031, 5032, 5033, 5034, 5035, 5036, 5037, 25341, 25342, 25343};
  return std::find(std::begin(kHidden), std::end(kHidden), nId) == std::end(kHidden);
}

// ---- The lists -----------------------------------------------------------------------------------

CString CToolbarButtonList::RowText(UINT nId) {
  CString text;
  if (nId == kIdSeparatorRow || nId == 0) {
    if (!text.LoadString(kIdsSeparatorRow)) text.Empty();
    return text;
  }
  CString full;
  if (full.LoadString(nId)) {
    // The tip starts one past the line feed: "Open a file\nOpen" gives "Open".
    const int cut = full.Find('\n');
    text = cut >= 0 ? full.Mid(cut + 1) : CString();
  }
  return text;
}

int CToolbarButtonList::AddId(UINT nId) {
  // Storing 333 for a separator leaves 0 free as GetId's answer for a row out of range.
  const UINT id = nId == 0 ? kIdSeparatorRow : nId;
  const int row = AddString(RowText(id));
  if (row < 0) return -1;
  SetItemData(row, id);
  return row;
}

int CToolbarButtonList::InsertId(int nRow, UINT nId) {
  // Row -1 is let through because InsertString appends for it; a row equal to the count appends as
  // well.
  if (nRow < -1 || nRow > GetCount()) return -1;
  const UINT id = nId == 0 ? kIdSeparatorRow : nId;
  const int row = InsertString(nRow, RowText(id));
  if (row < 0) return -1;
  SetItemData(row, id);
  return row;
}

BOOL CToolbarButtonList::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= GetCount()) return FALSE;
  return DeleteString(static_cast<UINT>(nRow)) >= 0;
}

// Refuses row 0 and also -1, so a list without a selection can pass its GetCurSel result directly.
BOOL CToolbarButtonList::MoveUp(int nRow) {
  if (nRow <= 0 || nRow >= GetCount()) return FALSE;
  const UINT id = GetId(nRow);
  DeleteRow(nRow);
  // Deleting a row does not shift those above it: moving row 2 of A, B, C leaves A, B, and
  // inserting at 1 gives A, C, B.
  InsertId(nRow - 1, id);
  SetCurSel(nRow - 1);
  return TRUE;
}

BOOL CToolbarButtonList::MoveDown(int nRow) {
  if (nRow < 0 || nRow >= GetCount() - 1) return FALSE;
  const UINT id = GetId(nRow);
  DeleteRow(nRow);
  // The row below has moved up into nRow, so nRow + 1 is the place after it: moving row 0 of A, B,
  // C leaves B, C and gives B, A, C.
  InsertId(nRow + 1, id);
  SetCurSel(nRow + 1);
  return TRUE;
}

UINT CToolbarButtonList::GetId(int nRow) const {
  if (nRow < 0 || nRow >= GetCount()) return 0;
  return static_cast<UINT>(GetItemData(nRow));
}

std::vector<UINT> CToolbarButtonList::GetIds() const {
  std::vector<UINT> ids;
  for (int i = 0; i < GetCount(); ++i) ids.push_back(GetId(i));
  return ids;
}

// ---- The page ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolbarButtonsPage, CPropertyPage)
  ON_BN_CLICKED(CToolbarButtonsPage::kIdAdd, OnAdd)
  ON_BN_CLICKED(CToolbarButtonsPage::kIdRemove, OnRemove)
  ON_BN_CLICKED(CToolbarButtonsPage::kIdUp, OnUp)
  ON_BN_CLICKED(CToolbarButtonsPage::kIdDown, OnDown)
  ON_LBN_DBLCLK(CToolbarButtonsPage::kIdAvailable, OnAdd)
  ON_LBN_SELCHANGE(CToolbarButtonsPage::kIdAvailable, OnSelChange)
  ON_LBN_SELCHANGE(CToolbarButtonsPage::kIdChosen, OnSelChange)
END_MESSAGE_MAP()

CToolbarButtonsPage::CToolbarButtonsPage() : CPropertyPage(IDD) { RegisterPageTemplate(); }

void CToolbarButtonsPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kIdAvailable, m_available);
  DDX_Control(pDX, kIdChosen, m_chosen);
  DDX_Control(pDX, kIdUp, m_up);
  DDX_Control(pDX, kIdDown, m_down);
  DDX_Radio(pDX, kIdFirstCaptionMode, m_nCaptionMode);
  // Only saving touches the ids; loading leaves the rows to OnInitDialog, which fills them once
  // the list controls are attached.
  if (pDX->m_bSaveAndValidate) {
    m_ids = m_chosen.GetIds();
    for (UINT& id : m_ids)
      if (id == kIdSeparatorRow) id = 0;
  }
}

BOOL CToolbarButtonsPage::OnInitDialog() {
  // The base call runs the data exchange that attaches the list and button members, so it must
  // precede any use of them.
  CPropertyPage::OnInitDialog();
  m_chosen.ResetContent();
  m_available.ResetContent();
  for (UINT id : m_ids) m_chosen.AddId(id);
  if (m_pMaster) {
    for (UINT id : *m_pMaster) {
      // The separator skips the test against m_ids, so it is available even when the bar already
      // holds one.
      if (id == 0) {
        m_available.AddId(0);
        continue;
      }
      if (IsButtonOffered(id) && std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end()) m_available.AddId(id);
    }
  }
  if (m_available.GetCount() > 0) m_available.SetCurSel(0);
  if (m_chosen.GetCount() > 0) m_chosen.SetCurSel(0);
  // The arrows of the settings pages' move buttons, before their captions.
  for (CGoxIconButton* button : {&m_up, &m_down}) {
    button->SetBitmap(kIdMovePictures, 16, 16, button == &m_up ? 3 : 4, RGB(192, 192, 192));
    button->SetDisplayStyle(1);
  }
  // The lists show each button as the frame's bars draw it; the view-mode buttons by their row
  // text alone, the symbol groups' heads with their icons even when no bar holds them.
  for (CToolbarButtonList* list : {&m_available, &m_chosen})
    XTPDrawListBoxAsControls(list->GetSafeHwnd(), m_hWnd, [](UINT id, BOOL bOnBars, CXTPControl* row) {
      if (id >= 6227 && id <= 6229) {
        row->SetCaption(CToolbarButtonList::RowText(id));
        row->SetStyle(xtpButtonCaption);
      } else if (!bOnBars && (id == 5001 || id == 5011 || id == 5021 || id == 6431)) {
        row->SetStyle(xtpButtonIconAndCaption);
      }
    });
  // Setting a selection from code sends no LBN_SELCHANGE, so the button states are updated by hand
  // here and after each move.
  EnableButtons();
  return TRUE;
}

void CToolbarButtonsPage::EnableButtons() {
  const int avail = m_available.GetCurSel();
  const int chosen = m_chosen.GetCurSel();
  const BOOL add = m_available.GetCount() > 0 && avail >= 0;
  const BOOL remove = m_chosen.GetCount() > 0 && chosen >= 0;
  // Read before the buttons change state, as the tests at the end need to know where the focus
  // stood.
  HWND focus = ::GetFocus();
  HWND addWnd = ::GetDlgItem(m_hWnd, kIdAdd), removeWnd = ::GetDlgItem(m_hWnd, kIdRemove);
  ::EnableWindow(addWnd, add);
  ::EnableWindow(removeWnd, remove);
  ::EnableWindow(::GetDlgItem(m_hWnd, kIdUp), chosen > 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, kIdDown), chosen >= 0 && chosen < m_chosen.GetCount() - 1);
  // Adding the last available button disables Add; the focus goes to Remove, so the keyboard user
  // is not left on a disabled button.
  if (!add && focus == addWnd) ::SetFocus(removeWnd);
  if (!remove && focus == removeWnd) ::SetFocus(addWnd);
}

int CToolbarButtonsPage::ReturnRow(UINT nId) const {
  if (!m_pMaster) return -2;
  const auto at = std::find(m_pMaster->begin(), m_pMaster->end(), nId);
  if (at == m_pMaster->end()) return -2;
  const size_t place = static_cast<size_t>(at - m_pMaster->begin());
  // The rows follow the master order: walk both from their starts.
  size_t m = 0;
  // With master 0, 6001, 6002, 6003 and rows separator, 6001, 6003, id 6002 has place 2; the third
  // row is the first whose master index, 3, reaches it, so the answer is row 2.
  for (int row = 0; row < m_available.GetCount(); ++row) {
    UINT id = m_available.GetId(row);
    if (id == kIdSeparatorRow) id = 0;
    while (m < m_pMaster->size() && (*m_pMaster)[m] != id) ++m;
    if (m >= m_pMaster->size()) return -1;
    if (m >= place) return row;
  }
  return -1;
}

void CToolbarButtonsPage::OnAdd() {
  const int sel = m_available.GetCurSel();
  if (sel < 0) return;
  const UINT id = m_available.GetId(sel);
  const int target = m_chosen.GetCurSel();
  if (m_chosen.GetCount() == 0) {
    m_chosen.SetCurSel(m_chosen.AddId(id));
  } else if (target >= 0) {
    // The new row becomes the selection, so repeated adds line up in the order they were made:
    // after row 1 come rows 2, 3 and so on.
    m_chosen.SetCurSel(m_chosen.InsertId(target + 1, id));
  } else {
    m_chosen.AddId(id);
  }
  if (id != kIdSeparatorRow) {
    m_available.DeleteRow(sel);
    // The same index now names the next row; after the last of five rows goes, index 4 is cut to
    // 3.
    if (m_available.GetCount() > 0) m_available.SetCurSel(std::min(sel, m_available.GetCount() - 1));
  }
  EnableButtons();
}

void CToolbarButtonsPage::OnRemove() {
  const int sel = m_chosen.GetCurSel();
  if (sel < 0) return;
  const UINT id = m_chosen.GetId(sel);
  m_chosen.DeleteRow(sel);
  if (m_chosen.GetCount() > 0) m_chosen.SetCurSel(std::min(sel, m_chosen.GetCount() - 1));
  // A removed separator just disappears, since the available list keeps its own.
  if (id != kIdSeparatorRow) {
    const int row = ReturnRow(id);
    // With -2 neither branch runs, and the id ends up in neither list.
    if (row == -1) m_available.AddId(id);
    else if (row >= 0) m_available.InsertId(row, id);
  }
  EnableButtons();
}

void CToolbarButtonsPage::OnUp() {
  m_chosen.MoveUp(m_chosen.GetCurSel());
  EnableButtons();
}

void CToolbarButtonsPage::OnDown() {
  m_chosen.MoveDown(m_chosen.GetCurSel());
  EnableButtons();
}

void CToolbarButtonsPage::OnSelChange() { EnableButtons(); }

// ---- The sheet -----------------------------------------------------------------------------------

CToolbarButtonsSheet::CToolbarButtonsSheet(CWnd* pParent, const std::vector<UINT>* pMaster)
    : CPropertySheet(kIdsSheetCaption, pParent), m_pMaster(pMaster) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_psh.dwFlags &= ~PSH_HASHELP;
  for (int i = 0; i < 2; ++i) {
    // The array's pages are default-constructed, so Construct gives each its caption string, 6997
    // or 6998; the flags are changed after it because it sets up m_psp anew.
    m_pages[i].Construct(CToolbarButtonsPage::IDD, kIdCustomToolBar1 + static_cast<UINT>(i));
    m_pages[i].m_psp.dwFlags &= ~PSP_HASHELP;
    // The page keeps just the pointer, so the list must outlive the sheet.
    m_pages[i].SetMasterList(pMaster);
    AddPage(&m_pages[i]);
  }
}

BOOL CToolbarButtonsSheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  for (const auto& [id, suffix] : {std::pair<int, const char*>{IDOK, "(&K)"}, {IDCANCEL, "(&C)"}}) {
    if (CWnd* button = GetDlgItem(id)) {
      CString text;
      button->GetWindowText(text);
      button->SetWindowText(text + suffix);
    }
  }
  const char* keys[2] = {"(&A)", "(&B)"};
  // The buttons have no size but stay WS_VISIBLE, because the dialog's mnemonic search passes over
  // hidden controls.
  for (int i = 0; i < 2; ++i)
    m_pageKeys[i].Create(keys[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this,
                         kIdPageKeyFirst + static_cast<UINT>(i));
  return result;
}

// Catches the two page keys, 1105 giving page 0 and 1106 page 1, and leaves other commands, OK and
// Cancel among them, to the base class.
BOOL CToolbarButtonsSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kIdPageKeyFirst || id == kIdPageKeyFirst + 1) {
    SetActivePage(static_cast<int>(id - kIdPageKeyFirst));
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}
