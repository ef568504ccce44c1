/*
 * Runs two modal-style colour tables over one working copy of rows. The constructor registers the
 * layouts, the caller then hands over rows, palettes, scheme and titles, and OnInitDialog builds
 * the list from them. ShowGroup fills the list and records in m_shown which row each list line
 * stands for; palette lookups, edits and resets go through that mapping. The list reports a chosen
 * colour through OnCommand, which parses the cell texts back into the rows, so the rows stay
 * current while groups are switched.
 */
#include "miratholm/panes/sector/ColorTableDlgs.h"

#include <algorithm>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// Notification code in the high word of the list's WM_COMMAND; OnCommand matches it together with
// the list's id.
constexpr WORD kColorChosen = 10028;
// The last id starts a run of three consecutive strings, one per colour column: 37012, 37013 and
// 37014.
constexpr UINT kStrName = 37025, kStrSymbolKind = 37011, kStrColorFirst = 37012;

// The dialogs' layouts, registered once under their resource numbers.
void RegisterTemplates() {
  // The static's initialiser runs on the first call alone, so constructing more dialogs registers
  // nothing again.
  static const bool done = [] {
    const DWORD list = WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED;
    DialogTemplate field(0, 0, 300, 220, ACP("欄位顏色設定"));
    field.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("欄位群組"), 7, 9, 40, 9)
        .ComboBox(CColorTableDlg::kIdGroups, 50, 7, 120, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .Control("SysListView32", CColorTableDlg::kIdList, "", list, 7, 26, 286, 164)
        .PushButton(CColorTableDlg::kIdReset, ACP("預設值"), 7, 198, 55, 14)
        .DefPushButton(IDOK, ACP("確定"), 184, 198, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 243, 198, 50, 14);
    DialogTemplate symbol(0, 0, 300, 200, ACP("商品顏色設定"));
    symbol.Font(9, "MS Shell Dlg")
        .Control("SysListView32", CColorTableDlg::kIdList, "", list, 7, 7, 286, 164)
        .PushButton(CColorTableDlg::kIdReset, ACP("預設值"), 7, 178, 55, 14)
        .DefPushButton(IDOK, ACP("確定"), 184, 178, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 243, 178, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CFieldColorDlg::IDD), field) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CSymbolColorDlg::IDD), symbol);
  }();
  (void)done;
}

CString Res(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The scheme's reset colours of the first six symbol rows.
constexpr int kResetIds[6][3] = {{389, 390, 391}, {392, 393, 394}, {410, 411, 412},
                                 {413, 414, 415}, {416, 417, 418}, {419, 420, 421}};

}  // namespace

// ---- The list ---------------------------------------------------------------------------------

BOOL CColorTableList::GetPalette(int row, int col, int* count, COLORREF** colours, COLORREF* defaultColour) {
  return m_dlg && m_dlg->CellChoice(row, col, count, colours, defaultColour);
}

CString CColorTableList::ColorToHexString(COLORREF colour) {
  // COLORREF is unsigned, so the special values are compared as int: 0xFFFFFFFE becomes -2 and is
  // written as "-2" instead of as hex digits.
  const auto v = static_cast<int>(colour);
  if (m_specials && (v == -1 || v == -2 || v == -3)) {
    CString s;
    s.Format("%d", v);
    return s;
  }
  return CColorListCtrl::ColorToHexString(colour);
}

COLORREF CColorTableList::HexStringToColor(const CString& text) {
  // The exact inverse of ColorToHexString: "-2" turns back into 0xFFFFFFFE. Both must accept the
  // same values, because edits travel through the cell text.
  if (m_specials && (text == "-1" || text == "-2" || text == "-3")) return static_cast<COLORREF>(std::atoi(text.GetString()));
  return CColorListCtrl::HexStringToColor(text);
}

void CColorTableList::ForgetEditedCell() {
  // These are list positions. After a refill the same position can stand for another row, so they
  // must not outlive the old contents.
  m_nEditRow = m_nEditColumn = m_nCurrentRow = -1;
}

// ---- The dialog -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorTableDlg, CDialog)
END_MESSAGE_MAP()

CColorTableDlg::CColorTableDlg(UINT idd, CWnd* parent, bool fields)
    : CDialog(idd, parent), m_fields(fields), m_list(fields) {
  // The layouts have to be registered before the window is created from its resource number, and
  // construction is the earliest common point.
  RegisterTemplates();
}

BOOL CColorTableDlg::SetRows(int count, const ColorTableRow* rows) {
  if (count <= 0 || rows == nullptr) return FALSE;
  // Copied, so the caller's array may go away. Set the rows before the window is created, since
  // OnInitDialog fills the list from them.
  m_rows.assign(rows, rows + count);
  return TRUE;
}

int CColorTableDlg::GetRows(int count, ColorTableRow* rows) const {
  if (rows == nullptr) return 0;
  // n can be negative for a negative count; the clamps below then copy nothing and return 0. The
  // caller's array needs room for count rows at most.
  const int n = std::min(count, static_cast<int>(m_rows.size()));
  std::copy(m_rows.begin(), m_rows.begin() + std::max(n, 0), rows);
  return std::max(n, 0);
}

BOOL CColorTableDlg::SetColorChoice(int column, int count, const COLORREF* colours, COLORREF defaultColour) {
  if (column < 0 || column > 2 || count <= 0 || colours == nullptr) return FALSE;
  m_choices[column].colours.assign(colours, colours + count);
  m_choices[column].defaultColour = defaultColour;
  return TRUE;
}

int CColorTableDlg::RowOfShown(int shown) const {
  return shown >= 0 && shown < static_cast<int>(m_shown.size()) ? m_shown[static_cast<size_t>(shown)] : -1;
}

COLORREF CColorTableDlg::ResetColor(CColorScheme* scheme, int row, int column) {
  if (column < 0 || column > 2) return 0;
  // Without a scheme the first six rows fall through to the fixed white, black, black as well.
  if (row >= 0 && row < 6 && scheme) return scheme->GetColor(kResetIds[row][column]);
  return column == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

BOOL CColorTableDlg::CellChoice(int row, int col, int* count, COLORREF** colours, COLORREF* defaultColour) {
  // List column 0 is the name, so colour column 1 uses choice 0. The returned pointer refers to
  // the dialog's own vector and holds until that column's choice is set again. The default handed
  // out is the same colour Reset would write to the cell.
  const int r = RowOfShown(row);
  if (col < 1 || col > 3 || r < 0) return FALSE;
  ColorChoice& c = m_choices[col - 1];
  if (c.colours.empty()) return FALSE;
  *count = static_cast<int>(c.colours.size());
  *colours = c.colours.data();
  *defaultColour = m_fields ? kNone : ResetColor(m_scheme, r, col - 1);
  return TRUE;
}

void CColorTableDlg::ShowGroup(int group) {
  m_list.DeleteAllItems();
  m_shown.clear();
  if (m_fields) {
    // The group's fields that have a row, name-like fields left out.
    std::map<int, int> byKey;
    // Maps field id to row index; if two rows share a key, the later one wins. The lines then
    // follow the group's order, not the order of the rows.
    for (size_t i = 0; i < m_rows.size(); ++i) byKey[m_rows[i].key] = static_cast<int>(i);
    CUIntArray ids;
    if (m_titles && m_titles->GetFieldGroupContent(group, &ids))
      for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const auto it = byKey.find(id);
        if (it != byKey.end() && !IsSpecialFieldId(id)) m_shown.push_back(it->second);
      }
  } else {
    for (size_t i = 0; i < m_rows.size(); ++i) m_shown.push_back(static_cast<int>(i));
  }
  for (size_t s = 0; s < m_shown.size(); ++s) {
    const ColorTableRow& row = m_rows[static_cast<size_t>(m_shown[s])];
    const int item = m_list.InsertItem(static_cast<int>(s), row.name);
    for (int c = 0; c < 3; ++c) m_list.SetItemText(item, c + 1, m_list.ColorToHexString(row.colors[c]));
  }
}

BOOL CColorTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kIdList, this);
  m_list.SetDialog(this);
  if (m_fields) {
    m_groups.SubclassDlgItem(kIdGroups, this);
    CStringArray names;
    if (m_titles && m_titles->GetFieldGroupNames(&names))
      for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const int at = m_groups.AddString(names[i]);
        // The group's index travels as item data, so OnCommand finds the group without relying on
        // the item's position.
        m_groups.SetItemData(at, static_cast<DWORD_PTR>(i));
      }
    m_groups.SetCurSel(0);
  }
  // The width of 10 is a placeholder until FitColumns runs.
  m_list.InsertColumn(0, Res(m_fields ? kStrName : kStrSymbolKind), LVCFMT_LEFT, 10);
  for (int c = 0; c < 3; ++c) {
    m_list.InsertColumn(c + 1, Res(kStrColorFirst + static_cast<UINT>(c)), LVCFMT_CENTER, 10);
    m_list.SetColorColumn(c + 1);
  }
  // Must precede FitColumns, which needs the items for their height, their count and the width of
  // the names.
  ShowGroup(0);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES);
  m_list.RemeasureItems();
  FitColumns();
  // The columns share the list's width between them: the user does not resize them.
  if (CHeaderCtrl* header = m_list.GetHeaderCtrl(); header && header->GetSafeHwnd() && m_header.SubclassWindow(header->GetSafeHwnd()))
    for (int c = 0; c <= 3; ++c) m_header.FreezeColumn(c);
  m_list.Invalidate();
  return TRUE;
}

void CColorTableDlg::FitColumns() {
  CRect rc;
  m_list.GetClientRect(&rc);
  int available = rc.Width();
  // Rows beyond the client height bring a scroll bar the client width does not yet leave out.
  CRect item;
  // One row is added to the count for the header, which lies inside the client area: 8 rows of 20
  // in a height of 170 give 180, so the width is reduced. With WS_VSCROLL already set the client
  // width excludes the bar, and subtracting again would leave a gap.
  if (m_list.GetItemCount() > 0 && m_list.GetItemRect(0, &item, LVIR_BOUNDS) &&
      item.Height() * (m_list.GetItemCount() + 1) > rc.Height() && !(m_list.GetStyle() & WS_VSCROLL))
    available -= ::GetSystemMetrics(SM_CXHSCROLL);
  int first = 0;
  if (m_fields) {
    CClientDC dc(&m_list);
    CFont* old = dc.SelectObject(m_list.GetFont());
    // Field names get a fixed sample width, so the columns do not depend on the group shown. The
    // list's own font must be selected for the measurement to fit.
    first = dc.GetTextExtent(ACP("國國國國國國%")).cx;
    dc.SelectObject(old);
  } else {
    m_list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    first = m_list.GetColumnWidth(0);
  }
  int column0 = 0, each = 0;
  SplitColumns(available, first, &column0, &each);
  m_list.SetColumnWidth(0, column0);
  for (int c = 1; c <= 3; ++c) m_list.SetColumnWidth(c, each);
}

// The division's remainder goes to column 0, so the four widths add up to the available width: 302
// with first 90 gives colours of 70 and column 0 of 92. With 600 and 90 the share of 170 is capped
// at 150, leaving 150 for column 0.
void CColorTableDlg::SplitColumns(int available, int first, int* column0, int* colour) {
  *colour = std::min((available - first) / 3, 150);
  *column0 = available - 3 * *colour;
}

void CColorTableDlg::Reset() {
  // For fields the loop runs to the larger of the two counts: with 40 rows and 5 shown, all 40
  // rows are reset but cells are written for the first 5 passes. Symbol rows are all shown, so
  // m_shown covers them.
  for (size_t s = 0; s < m_shown.size() || (m_fields && s < m_rows.size()); ++s) {
    if (m_fields) {
      // Every row back to "none"; the shown cells too.
      if (s < m_rows.size()) std::fill(std::begin(m_rows[s].colors), std::end(m_rows[s].colors), kNone);
      if (s < m_shown.size())
        for (int c = 1; c <= 3; ++c) m_list.SetItemText(static_cast<int>(s), c, m_list.ColorToHexString(kNone));
      continue;
    }
    const int r = m_shown[s];
    for (int c = 0; c < 3; ++c) {
      m_rows[static_cast<size_t>(r)].colors[c] = ResetColor(m_scheme, r, c);
      m_list.SetItemText(static_cast<int>(s), c + 1, m_list.ColorToHexString(m_rows[static_cast<size_t>(r)].colors[c]));
    }
  }
  m_list.Invalidate();
}

BOOL CColorTableDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kIdList && code == kColorChosen) {
    // The edited row's three cells go back into its row.
    const int shown = m_list.GetCurrentRow(), r = RowOfShown(shown);
    // The edit goes into m_rows at once, which is why it survives a group change. Cancel does not
    // restore the rows, so the caller must look at the dialog's result before reading them.
    if (r >= 0)
      for (int c = 0; c < 3; ++c) {
        const CString text = m_list.GetItemText(shown, c + 1);
        // An empty cell text leaves the row's colour as it was.
        if (!text.IsEmpty()) m_rows[static_cast<size_t>(r)].colors[c] = m_list.HexStringToColor(text);
      }
    return TRUE;
  }
  if (id == kIdGroups && code == CBN_SELENDOK && m_fields) {
    const int sel = m_groups.GetCurSel();
    // With no selection the list falls back to group 0.
    ShowGroup(sel < 0 ? 0 : static_cast<int>(m_groups.GetItemData(sel)));
    m_list.ForgetEditedCell();
    m_list.Invalidate();
    return TRUE;
  }
  if (id == kIdReset && code == BN_CLICKED) {
    Reset();
    return TRUE;
  }
  // OK and Cancel end up here, in the base class's handling.
  return CDialog::OnCommand(wParam, lParam);
}
