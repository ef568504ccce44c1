// The title manager's editor of column-title sets: a set is chosen in the combo box, its name
// and cycle time edited, and its columns (each a field of the first title level, the other
// levels kept) added from the field list, removed and moved. Every set is edited on a copy;
// OK saves the sets that changed, Cancel forgets them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/user.h"
#include "platform/win32/codepage.h"

namespace {

// The template in RunEditor creates the controls with these ids and TitleEditProc finds them by
// the same ids.
enum : int {
  kSets = 1201,
  kName = 1202,
  kCycle = 1203,
  kColumns = 1204,
  kFields = 1205,
  kAdd = 1206,
  kRemove = 1207,
  kUp = 1208,
  kDown = 1209,
  kMessage = 1210,
};

// Lives on RunEditor's stack while the modal loop runs; the dialog keeps a pointer to it. The
// order of sets is that of the manager's vector, with a new set after the last, so one index
// serves the copies, the combo box and the save.
struct TitleEditState {
  const CGoxTitleMgr* mgr;
  std::vector<CGoxTitle> sets;
  int cur = 0;
  std::vector<int> fields;  // the field list's ids, in its order
};

// Trimmed, so a name made of blanks counts as empty in TakeBoxes.
CString Text(HWND hDlg, int id) {
  char buf[256] = {0};
  GetWindowTextA(GetDlgItem(hDlg, id), buf, sizeof buf);
  CString s = buf;
  s.Trim();
  return s;
}

// For the messages that ask for the current selection; the result is -1 when no row is selected,
// so callers check the range.
int Sel(HWND hDlg, int id, UINT msg) { return static_cast<int>(SendMessageA(GetDlgItem(hDlg, id), msg, 0, 0)); }

std::vector<GoxTitleField> Columns(const CGoxTitle& t) {
  std::vector<GoxTitleField> out;
  GoxTitleField f;
  for (int i = 0; t.GetTitleField(i, &f); ++i) out.push_back(f);
  return out;
}

// Writes the columns in the text form and lets ChangeTitleField read them back. Zero levels at the
// end are dropped but one in the middle stays, to hold the place of the next: {48, 0, 0} gives
// "48" and {48, 0, 52} gives "48/0/52".
void SetColumns(CGoxTitle& t, const std::vector<GoxTitleField>& cols) {
  std::string text;
  for (size_t i = 0; i < cols.size(); ++i) {
    if (i) text += ",";
    int levels = 3;
    while (levels > 1 && cols[i].nField[levels - 1] == 0) --levels;
    for (int l = 0; l < levels; ++l) text += (l ? "/" : "") + std::to_string(cols[i].nField[l]);
  }
  t.ChangeTitleField(text.c_str());
}

// Empty levels are skipped, so 48/0/52 shows two names with one "/" between them. A field without
// a name shows its number.
CString ColumnText(const CGoxTitleMgr* mgr, const GoxTitleField& f) {
  CString out;
  for (int l = 0; l < 3; ++l) {
    if (f.nField[l] == 0) continue;
    CString name;
    if (!mgr->GetFieldName(f.nField[l], name) || name.IsEmpty()) name.Format("%d", f.nField[l]);
    if (!out.IsEmpty()) out += "/";
    out += name;
  }
  return out;
}

// Refilling the list loses its selection, so the caller passes the row to select. A row past the
// end becomes the last one; with no columns it becomes -1, which selects nothing.
void ShowColumns(HWND hDlg, TitleEditState* st, int sel) {
  HWND list = GetDlgItem(hDlg, kColumns);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const std::vector<GoxTitleField> cols = Columns(st->sets[static_cast<size_t>(st->cur)]);
  for (const GoxTitleField& f : cols) {
    const CString s = ColumnText(st->mgr, f);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.GetString()));
  }
  sel = std::min(sel, static_cast<int>(cols.size()) - 1);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
}

void ShowSet(HWND hDlg, TitleEditState* st) {
  const CGoxTitle& t = st->sets[static_cast<size_t>(st->cur)];
  SetWindowTextA(GetDlgItem(hDlg, kName), t.GetName());
  CString cycle;
  cycle.Format("%d", t.GetCycleTime());
  SetWindowTextA(GetDlgItem(hDlg, kCycle), cycle);
  ShowColumns(hDlg, st, 0);
}

// The name and cycle time of the boxes go into the current copy; FALSE (told) when they are
// not acceptable.
bool TakeBoxes(HWND hDlg, TitleEditState* st) {
  CGoxTitle& t = st->sets[static_cast<size_t>(st->cur)];
  const CString name = Text(hDlg, kName), cycle = Text(hDlg, kCycle);
  if (name.IsEmpty()) {
    SetWindowTextA(GetDlgItem(hDlg, kMessage), ACP("請輸入名稱。"));
    return false;
  }
  char* end = nullptr;
  const long seconds = std::strtol(cycle.GetString(), &end, 10);
  // strtol stops at the first character it cannot use, so "x5" and "5s" leave end on a letter and
  // are refused. An empty box needs its own test, because there end already points at the
  // terminating zero. A number too large for long comes back as the largest long and fails the
  // upper limit.
  if (cycle.IsEmpty() || *end != 0 || seconds < 0 || seconds > 3600) {
    SetWindowTextA(GetDlgItem(hDlg, kMessage), ACP("輪播秒數須為 0 到 3600。"));
    return false;
  }
  // Both boxes have passed by now; a refused one leaves the copy with its old name and cycle time.
  t.SetName(name);
  t.SetCycleTime(static_cast<int>(seconds));
  return true;
}

// Works on a list taken from the current copy. An early return leaves the copy and the shown list
// unchanged.
void ColumnCommand(HWND hDlg, TitleEditState* st, int id) {
  SetWindowTextA(GetDlgItem(hDlg, kMessage), "");
  CGoxTitle& t = st->sets[static_cast<size_t>(st->cur)];
  std::vector<GoxTitleField> cols = Columns(t);
  const int n = static_cast<int>(cols.size());
  const int col = Sel(hDlg, kColumns, LB_GETCURSEL);
  int next = col;
  if (id == kAdd) {
    const int f = Sel(hDlg, kFields, LB_GETCURSEL);
    if (f < 0 || f >= static_cast<int>(st->fields.size())) return;
    const int field = st->fields[static_cast<size_t>(f)];
    // Compares first levels only: with a column 48/49, field 48 is refused but 49 can still become
    // a column of its own.
    if (std::any_of(cols.begin(), cols.end(), [&](const GoxTitleField& c) { return c.nField[0] == field; })) {
      SetWindowTextA(GetDlgItem(hDlg, kMessage), ACP("此欄位已在欄位組中。"));
      return;
    }
    // Goes after the selected column, or to the end when none is selected. In "2,48/49,52" with
    // row 0 selected, adding 78 inserts at 1 and gives "2,78,48/49,52".
    next = col >= 0 && col < n ? col + 1 : n;
    cols.insert(cols.begin() + next, GoxTitleField{{field, 0, 0}});
  } else if (id == kRemove) {
    // A set keeps one column at least.
    if (col < 0 || col >= n || n <= 1) return;
    cols.erase(cols.begin() + col);
    // n is the count before the removal, so n - 2 is the new last row: removing row 3 of 4 selects
    // row 2.
    next = std::min(col, n - 2);
  } else {
    next = id == kUp ? col - 1 : col + 1;
    if (col < 0 || col >= n || next < 0 || next >= n) return;
    std::swap(cols[static_cast<size_t>(col)], cols[static_cast<size_t>(next)]);
  }
  // The copy must change first, as ShowColumns reads the columns from it.
  SetColumns(t, cols);
  ShowColumns(hDlg, st, next);
}

INT_PTR CALLBACK TitleEditProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = reinterpret_cast<TitleEditState*>(GetWindowLongPtrA(hDlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      st = reinterpret_cast<TitleEditState*>(lParam);
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      HWND sets = GetDlgItem(hDlg, kSets);
      // The combo box and the field list are created without a sort style, so a row number is also
      // the index into sets or fields.
      for (const CGoxTitle& t : st->sets)
        SendMessageA(sets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.GetDispName().GetString()));
      SendMessageA(sets, CB_SETCURSEL, static_cast<WPARAM>(st->cur), 0);
      HWND fields = GetDlgItem(hDlg, kFields);
      for (int id : st->fields) {
        CString name;
        st->mgr->GetFieldName(id, name);
        SendMessageA(fields, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
      }
      SendMessageA(fields, LB_SETCURSEL, 0, 0);
      ShowSet(hDlg, st);
      return TRUE;
    }
    case WM_COMMAND: {
      // The state pointer is stored in WM_INITDIALOG; a command sent before that finds none.
      if (!st) return FALSE;
      const int id = LOWORD(wParam);
      // Both notifications can come for one choice. Whether the first switched the set or was
      // refused, the second finds the selection equal to cur and does nothing.
      if (id == kSets && (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_SELENDOK)) {
        const int sel = Sel(hDlg, kSets, CB_GETCURSEL);
        if (sel < 0 || sel >= static_cast<int>(st->sets.size()) || sel == st->cur) return TRUE;
        // The set left behind keeps what its boxes hold; boxes it cannot take keep it shown.
        if (!TakeBoxes(hDlg, st)) {
          SendMessageA(GetDlgItem(hDlg, kSets), CB_SETCURSEL, static_cast<WPARAM>(st->cur), 0);
          return TRUE;
        }
        // Changed after TakeBoxes, which stores the boxes into the set that cur names.
        st->cur = sel;
        SetWindowTextA(GetDlgItem(hDlg, kMessage), "");
        ShowSet(hDlg, st);
        return TRUE;
      }
      if (id == kAdd || (id == kFields && HIWORD(wParam) == LBN_DBLCLK) || id == kRemove || id == kUp ||
          id == kDown) {
        // A double click in the field list acts as the add button.
        ColumnCommand(hDlg, st, id == kFields ? kAdd : id);
        return TRUE;
      }
      if (id == IDOK) {
        // Takes the boxes of the shown set; the other sets had theirs taken when they were left.
        if (TakeBoxes(hDlg, st)) EndDialog(hDlg, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace

int CGoxTitleMgr::RunEditor(int nIndex, CGoxTitle* pNew) {
  // Copies the whole vector, so nothing the dialog does reaches m_titles before the save loop
  // below.
  TitleEditState st{this, m_titles, nIndex, {}};
  if (pNew) {
    st.sets.push_back(*pNew);
    st.cur = static_cast<int>(st.sets.size()) - 1;
  }
  if (st.sets.empty()) return 0;
  st.cur = std::clamp(st.cur, 0, static_cast<int>(st.sets.size()) - 1);
  for (int id = 1; id <= GetFieldCount(); ++id) {
    CString name;
    if (GetFieldName(id, name) && !name.IsEmpty()) st.fields.push_back(id);
  }
  DialogTemplate t(0, 0, 280, 200, ACP("欄位設定"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("欄位組:"), 7, 9, 40, 8)
      .ComboBox(kSets, 50, 7, 223, 120, CBS_DROPDOWNLIST | WS_VSCROLL)
      .LText(-1, ACP("名稱:"), 7, 27, 40, 8)
      .EditText(kName, 50, 25, 120, 14, ES_AUTOHSCROLL)
      .LText(-1, ACP("輪播秒數:"), 176, 27, 45, 8)
      .EditText(kCycle, 223, 25, 50, 14, ES_AUTOHSCROLL | ES_NUMBER)
      .LText(-1, ACP("欄位:"), 7, 45, 110, 8)
      .ListBox(kColumns, 7, 56, 110, 104, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .PushButton(kAdd, ACP("< 加入"), 122, 56, 36, 14)
      .PushButton(kRemove, ACP("移除"), 122, 74, 36, 14)
      .PushButton(kUp, ACP("上移"), 122, 92, 36, 14)
      .PushButton(kDown, ACP("下移"), 122, 110, 36, 14)
      .LText(-1, ACP("可用欄位:"), 163, 45, 110, 8)
      .ListBox(kFields, 163, 56, 110, 104, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .LText(kMessage, "", 7, 164, 266, 10)
      .DefPushButton(IDOK, ACP("確定"), 169, 179, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 223, 179, 50, 14);
  // Any result but IDOK, a dialog that could not be created included, drops the copies.
  if (DialogBoxIndirectParamA(nullptr, t.Get(), GetActiveWindow(), TitleEditProc, reinterpret_cast<LPARAM>(&st)) != IDOK)
    return 0;
  int saved = 0;
  for (size_t i = 0; i < st.sets.size(); ++i) {
    const CGoxTitle& s = st.sets[i];
    // Saving replaces a set in place, so index i keeps naming the same set during the loop. A new
    // set lies past the end of m_titles and is therefore saved even when the user changed nothing.
    if (i < m_titles.size() && s == m_titles[i]) continue;
    // System sets need this path because AddNewTitle refuses their ids.
    if (i < m_systemCount) saved += SaveSysTitleList(&s) ? 1 : 0;
    else
      saved += AddNewTitle(s.GetID(), s.GetName(), s.GetCycleTime(), s.GetFieldList()) ? 1 : 0;
  }
  return saved > 0 ? 1 : 0;
}

int CGoxTitleMgr::DoTitleEditUI(CString szID) {
  int index = GetDefaultIndex();
  // An id that matches no set leaves the default index.
  for (int i = 0; i < GetCount(); ++i)
    if (m_titles[static_cast<size_t>(i)].GetID() == szID) index = i;
  return RunEditor(index, nullptr);
}

int CGoxTitleMgr::DoTitleNewUI() {
  CString id;
  // Takes the lowest free number: with USER_1 and USER_3 present the new id is USER_2.
  for (int n = 1;; ++n) {
    id.Format("USER_%d", n);
    if (std::none_of(m_titles.begin(), m_titles.end(), [&](const CGoxTitle& t) { return t.GetID() == id; })) break;
  }
  CString name;
  // Numbered by the count of user sets plus one, so with two of them the suggested name ends in 3.
  // The id is what must be unique, not this name.
  name.Format("%s%d", ACP("自訂欄位"), GetCount() - static_cast<int>(m_systemCount) + 1);
  const CGoxTitle* base = GetDefaultIndex() >= 0 ? &m_titles[static_cast<size_t>(GetDefaultIndex())] : nullptr;
  CGoxTitle fresh(id, name, 0, base ? base->GetFieldList() : CString("1,2,48"), FALSE);
  return RunEditor(GetCount(), &fresh);
}
