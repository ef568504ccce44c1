// The symbol-list manager's own dialogs: adding a symbol to one of the user's lists, and the
// editor of the user's lists. Both are built in code and work on copies: nothing changes until
// the user confirms, and a refused input (an unknown symbol, one already listed) is told on the
// dialog's message line without closing it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "platform/mfc/CWnd.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/user.h"
#include "platform/win32/codepage.h"

namespace {

using ListData = CGoxSymbolListMgr::ListData;

// Text of a control without blanks at either end; at most 255 bytes are read.
CString WindowText(HWND hDlg, int id) {
  char buf[256] = {0};
  GetWindowTextA(GetDlgItem(hDlg, id), buf, sizeof buf);
  CString s = buf;
  s.Trim();
  return s;
}

void SetText(HWND hDlg, int id, const CString& text) { SetWindowTextA(GetDlgItem(hDlg, id), text); }

int CurSel(HWND hDlg, int id) { return static_cast<int>(SendMessageA(GetDlgItem(hDlg, id), LB_GETCURSEL, 0, 0)); }

// Replaces the whole content of a list box and selects row sel. LB_SETCURSEL sends no
// LBN_SELCHANGE, so a refill does not call back into the dialog's own selection handling.
void FillList(HWND hDlg, int id, const std::vector<CString>& items, int sel) {
  HWND list = GetDlgItem(hDlg, id);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const CString& s : items) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.GetString()));
  // A sel past the end falls back to the last row; for an empty list that is -1, which selects
  // nothing.
  if (sel >= static_cast<int>(items.size())) sel = static_cast<int>(items.size()) - 1;
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
}

// "code name" for a symbol the table knows, the entry itself otherwise (headers, lost symbols).
CString EntryText(CSymbolTableMgr* table, const std::string& entry) {
  CString name;
  // An entry with a colon is taken as a header and not looked up.
  if (!table || entry.find(':') != std::string::npos || !table->LookUpSymbolGetString(2, entry.c_str(), "", name))
    return CString(entry.c_str());
  return CString(entry.c_str()) + " " + name;
}

// Exact, case-sensitive comparison, so symbol has to be in the form the entries are stored in;
// callers pass what TypedSymbol resolved.
bool Holds(const ListData& l, const CString& symbol) {
  return std::find(l.entries.begin(), l.entries.end(), std::string(symbol.GetString())) != l.entries.end();
}

// The list a caller names: an id, or a list id text "1,<id>".
int FindListIndex(const std::vector<ListData>& lists, LPCSTR text) {
  if (!text || !*text) return -1;
  std::string t = text;
  // "1,5" is looked up as "5". Ids of other kinds keep their prefix and so match only a list whose
  // id is that whole text.
  if (t.size() > 2 && t[0] == '1' && t[1] == ',') t = t.substr(2);
  for (size_t i = 0; i < lists.size(); ++i)
    if (lists[i].id == t) return static_cast<int>(i);
  return -1;
}

// Every dialog here keeps its state in DWLP_USER, handed in as WM_INITDIALOG's lParam.
template <class State>
State* DialogState(HWND hDlg, UINT msg, LPARAM lParam) {
  // Stored on WM_INITDIALOG; a message that arrives earlier gets null, which is why the WM_COMMAND
  // branches test the pointer.
  if (msg == WM_INITDIALOG) SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
  return reinterpret_cast<State*>(msg == WM_INITDIALOG ? lParam : GetWindowLongPtrA(hDlg, DWLP_USER));
}

// The row chosen in a list of count rows; -1, with prompt on the message line, without one.
int ChosenRow(HWND hDlg, int list, size_t count, int message, const char* prompt) {
  const int row = CurSel(hDlg, list);
  // The row is checked against count as well, because callers use it directly as an index into
  // their vector.
  if (row >= 0 && row < static_cast<int>(count)) return row;
  SetText(hDlg, message, prompt);
  return -1;
}

// The symbol typed in box, resolved against the table; FALSE, told on the message line, when
// the box is empty or names no symbol.
bool TypedSymbol(HWND hDlg, int box, int message, CSymbolTableMgr* table, CString& symbol) {
  const CString typed = WindowText(hDlg, box);
  if (typed.IsEmpty()) {
    SetText(hDlg, message, ACP("請輸入商品代碼或名稱。"));
    return false;
  }
  // The message shows the text as typed, since symbol holds a usable id only after a successful
  // lookup.
  if (!CGoxSymbolListMgr::ResolveTypedSymbol(table, typed, symbol)) {
    SetText(hDlg, message, CString(ACP("找不到商品：")) + typed);
    return false;
  }
  return true;
}

// OK, or a double click in list, closes the dialog when take() accepts the choice; Cancel
// closes it. FALSE for any other command.
template <class Take>
bool PickOrCancel(HWND hDlg, WPARAM wParam, int list, Take take) {
  const int id = LOWORD(wParam);
  if (id == IDOK || (id == list && HIWORD(wParam) == LBN_DBLCLK)) {
    // When take() refuses, the dialog stays open but the command still counts as handled; take()
    // has to tell the user why.
    if (take()) EndDialog(hDlg, IDOK);
    return true;
  }
  if (id == IDCANCEL) {
    EndDialog(hDlg, IDCANCEL);
    return true;
  }
  return false;
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

// ---- Adding a symbol --------------------------------------------------------------------------

constexpr int kAddSymbol = 1001, kAddLists = 1002, kAddMessage = 1003;

// State of the add dialog. The rows of its list box are the elements of lists in the same order,
// so a row number is an index into lists.
struct AddState {
  CGoxSymbolListMgr* mgr;
  CSymbolTableMgr* table;
  CString symbol;
  // Row selected on opening; the choice itself is read from the list box.
  int list;
  std::vector<ListData> lists;
};

// Checks the typed symbol first, then the chosen list, then whether the symbol is already there.
// Each failed check leaves its own message and returns false, which keeps the dialog open.
bool AddChosen(HWND hDlg, AddState* st) {
  CString id;
  if (!TypedSymbol(hDlg, kAddSymbol, kAddMessage, st->table, id)) return false;
  const int sel = ChosenRow(hDlg, kAddLists, st->lists.size(), kAddMessage, ACP("請選擇要加入的清單。"));
  if (sel < 0) return false;
  // A reference into the dialog's copy, so the push_back below changes the set that is handed to
  // SetUserLists.
  ListData& l = st->lists[static_cast<size_t>(sel)];
  if (Holds(l, id)) {
    SetText(hDlg, kAddMessage, id + ACP(" 已在清單中：") + l.name.c_str());
    return false;
  }
  l.entries.push_back(id.GetString());
  // The manager takes the complete set of lists, not just the one that changed.
  if (!st->mgr->SetUserLists(st->lists)) {
    SetText(hDlg, kAddMessage, ACP("清單無法儲存。"));
    return false;
  }
  return true;
}

INT_PTR CALLBACK AddProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = DialogState<AddState>(hDlg, msg, lParam);
  switch (msg) {
    case WM_INITDIALOG: {
      SetText(hDlg, kAddSymbol, st->symbol);
      std::vector<CString> names;
      for (const ListData& l : st->lists) names.emplace_back(l.name.c_str());
      // An st->list of -1 opens the dialog without a selected list, and ChosenRow then asks for
      // one.
      FillList(hDlg, kAddLists, names, st->list);
      return TRUE;
    }
    case WM_COMMAND:
      if (!st) return FALSE;
      return PickOrCancel(hDlg, wParam, kAddLists, [&] { return AddChosen(hDlg, st); }) ? TRUE : FALSE;
  }
  return FALSE;
}

// ---- The list editor --------------------------------------------------------------------------

enum : int {
  // EditProc recognises the buttons by two ranges, kEdNew to kEdDelete and kEdAdd to kEdDown, so a
  // new button's id must lie inside one of them to reach EditCommand.
  kEdLists = 1101,
  kEdListName = 1102,
  kEdNew = 1103,
  kEdRename = 1104,
  kEdDelete = 1105,
  kEdEntries = 1111,
  kEdSymbol = 1112,
  kEdAdd = 1113,
  kEdRemove = 1114,
  kEdUp = 1115,
  kEdDown = 1116,
  kEdMessage = 1120,
};

// State of the list editor. The commands change only lists and list; DoGroupListUI decides after
// the dialog closes whether the result is stored.
struct EditState {
  CSymbolTableMgr* table;
  std::vector<ListData> lists;
  // Index of the list being edited, kept equal to the selected row of kEdLists. Current gives null
  // when it is out of range.
  int list = 0;
};

// Redraws the list names and puts the stored name of the current list into the name box, which
// discards a name typed there but not yet used.
void ShowLists(HWND hDlg, EditState* st) {
  std::vector<CString> names;
  for (const ListData& l : st->lists) names.emplace_back(l.name.c_str());
  FillList(hDlg, kEdLists, names, st->list);
  SetText(hDlg, kEdListName, st->list >= 0 && st->list < static_cast<int>(st->lists.size())
                                 ? CString(st->lists[static_cast<size_t>(st->list)].name.c_str())
                                 : CString());
  // Matches the check in EditCommand that refuses to delete the last list.
  EnableWindow(GetDlgItem(hDlg, kEdDelete), st->lists.size() > 1);
}

// Redraws the entries of the current list, one row per entry, headers included, so that row
// numbers are indexes into entries. Without a current list the box is emptied.
void ShowEntries(HWND hDlg, EditState* st, int sel) {
  std::vector<CString> rows;
  if (st->list >= 0 && st->list < static_cast<int>(st->lists.size()))
    for (const std::string& e : st->lists[static_cast<size_t>(st->list)].entries) rows.push_back(EntryText(st->table, e));
  FillList(hDlg, kEdEntries, rows, sel);
}

// The pointer goes into st->lists, so adding or erasing a list makes it invalid.
ListData* Current(EditState* st) {
  return st->list >= 0 && st->list < static_cast<int>(st->lists.size()) ? &st->lists[static_cast<size_t>(st->list)]
                                                                           : nullptr;
}

// Carries out one editor button on the copy in st. The selection and entry count are read once at
// the start, before a refill can move the selection; each change is followed by a redraw that also
// sets the new selection.
void EditCommand(HWND hDlg, EditState* st, int id) {
  // Clears the message of the command before, so a message on screen belongs to the latest one.
  SetText(hDlg, kEdMessage, CString());
  ListData* l = Current(st);
  const int entry = CurSel(hDlg, kEdEntries);
  const int count = l ? static_cast<int>(l->entries.size()) : 0;
  switch (id) {
    case kEdNew: {
      CString name = WindowText(hDlg, kEdListName);
      name.Trim();
      // The name box normally shows the current list's name, so an untouched box means that no new
      // name was given. With two lists the new one then gets the number 3.
      if (name.IsEmpty() || (l && name == l->name.c_str())) {
        name.Format("%s%d", ACP("自選股"), static_cast<int>(st->lists.size()) + 1);
      }
      // The list starts with an empty id and no entries. l may dangle from here on, as push_back
      // can move the vector's storage.
      st->lists.push_back(ListData{"", name.GetString(), {}});
      st->list = static_cast<int>(st->lists.size()) - 1;
      ShowLists(hDlg, st);
      ShowEntries(hDlg, st, -1);
      return;
    }
    case kEdRename: {
      // A name of blanks only shows as an empty line in the lists.
      CString name = WindowText(hDlg, kEdListName);
      name.Trim();
      if (!l) return;
      if (name.IsEmpty()) {
        SetText(hDlg, kEdMessage, ACP("請輸入清單名稱。"));
        return;
      }
      // Only the name changes; the id and the entries stay as they were.
      l->name = name.GetString();
      ShowLists(hDlg, st);
      return;
    }
    case kEdDelete:
      // The user keeps at least one list.
      if (!l || st->lists.size() <= 1) return;
      st->lists.erase(st->lists.begin() + st->list);
      // Deleting the last of three lists (index 2) leaves two and moves to index 1; otherwise the
      // list that followed takes over the same index.
      st->list = std::min(st->list, static_cast<int>(st->lists.size()) - 1);
      ShowLists(hDlg, st);
      ShowEntries(hDlg, st, 0);
      return;
    case kEdAdd: {
      CString symbol;
      // Without a current list nothing is looked up and no message appears.
      if (!l || !TypedSymbol(hDlg, kEdSymbol, kEdMessage, st->table, symbol)) return;
      if (Holds(*l, symbol)) {
        SetText(hDlg, kEdMessage, symbol + ACP(" 已在清單中。"));
        return;
      }
      // After the chosen entry, at the end without one.
      const int at = entry >= 0 && entry < count ? entry + 1 : count;
      // With entry 1 chosen out of 4 the symbol goes in at index 2; with no choice at index 4, the
      // end.
      l->entries.insert(l->entries.begin() + at, symbol.GetString());
      SetText(hDlg, kEdSymbol, CString());
      // The new entry becomes the selected one, so symbols added one after another keep the order
      // in which they were typed.
      ShowEntries(hDlg, st, at);
      return;
    }
    case kEdRemove:
      if (!l || entry < 0 || entry >= count) return;
      l->entries.erase(l->entries.begin() + entry);
      // Selects the entry that moved into the gap. Removing index 2 of 3 gives min(2, 1) = 1, the
      // new last row; removing the only entry gives -1, no selection.
      ShowEntries(hDlg, st, std::min(entry, count - 2));
      return;
    case kEdUp:
    case kEdDown: {
      const int other = id == kEdUp ? entry - 1 : entry + 1;
      // Up on the first entry gives other = -1 and Down on the last gives other = count, so both
      // do nothing.
      if (!l || entry < 0 || entry >= count || other < 0 || other >= count) return;
      std::swap(l->entries[static_cast<size_t>(entry)], l->entries[static_cast<size_t>(other)]);
      // The selection follows the moved entry, so pressing the button again carries it further.
      ShowEntries(hDlg, st, other);
      return;
    }
    default:
      return;
  }
}

INT_PTR CALLBACK EditProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = DialogState<EditState>(hDlg, msg, lParam);
  switch (msg) {
    case WM_INITDIALOG:
      ShowLists(hDlg, st);
      ShowEntries(hDlg, st, 0);
      return TRUE;
    case WM_COMMAND: {
      if (!st) return FALSE;
      const int id = LOWORD(wParam);
      if (id == kEdLists && HIWORD(wParam) == LBN_SELCHANGE) {
        const int sel = CurSel(hDlg, kEdLists);
        // Choosing the current list again does nothing, so a name being typed is not overwritten
        // by ShowLists.
        if (sel >= 0 && sel < static_cast<int>(st->lists.size()) && sel != st->list) {
          st->list = sel;
          ShowLists(hDlg, st);
          ShowEntries(hDlg, st, 0);
        }
        return TRUE;
      }
      if (id >= kEdNew && id <= kEdDelete) {
        EditCommand(hDlg, st, id);
        return TRUE;
      }
      if (id >= kEdAdd && id <= kEdDown) {
        EditCommand(hDlg, st, id);
        return TRUE;
      }
      // Enter in a filled symbol box adds the symbol; it does not close the editor.
      if (id == IDOK && GetFocus() == GetDlgItem(hDlg, kEdSymbol) && !WindowText(hDlg, kEdSymbol).IsEmpty()) {
        EditCommand(hDlg, st, kEdAdd);
        return TRUE;
      }
      if (id == IDOK || id == IDCANCEL) {
        // Closes with the id itself, so that DoGroupListUI can tell OK from Cancel.
        EndDialog(hDlg, id);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

// ---- The list picker --------------------------------------------------------------------------

constexpr int kSelKinds = 1201, kSelItems = 1202, kSelMessage = 1203;

// One row of the picker, used for both list boxes: the kinds on the left and the lists of the
// chosen kind on the right.
struct Choice {
  int type;
  std::string id;  // a list id; a group kind's id for the kinds
  CString label;
};

// State of the picker. type and id carry the current list in and the chosen one out; items belongs
// to the selected kind and is rebuilt whenever that changes.
struct SelectState {
  CGoxSymbolListMgr* mgr;
  std::vector<Choice> kinds;
  std::vector<Choice> items;
  int type;
  CString id;
};

// Text of a fixed-size field that may fill its n bytes without a terminating null.
CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(strnlen(p, n))); }

// Loads the lists of one kind into st->items and the right-hand box. Lists whose info cannot be
// read are left out, so rows follow st->items and not the manager's index. The item named by
// select is selected, or the first one without a match.
void FillItems(HWND hDlg, SelectState* st, int kind, const CString& select) {
  st->items.clear();
  const Choice& k = st->kinds[static_cast<size_t>(kind)];
  if (k.type == 1 || k.type == 6) {
    for (int i = 0; i < st->mgr->GetGoxSymbolListCount(k.type); ++i) {
      GoxSymbolListInfo info{};
      if (st->mgr->GetGoxSymbolListInfo(i, &info, k.type))
        st->items.push_back({k.type, Field(info.szID, sizeof info.szID).GetString(), Field(info.szName, sizeof info.szName)});
    }
  } else if (k.type == 2 || k.type == LISTID_SPECIAL) {
    int handle = 0;
    // The manager numbers group kinds differently from list types: special lists (type 3) come
    // from kind 3, ordinary group lists (type 2) from kind 1.
    const int groupKind = k.type == LISTID_SPECIAL ? 3 : 1;
    // Members are read through the group's handle, so a group the manager cannot find gives an
    // empty right-hand box. A member "IC" of group "Semis" gets the id "Semis,IC".
    if (st->mgr->GetGroupHandle(groupKind, k.id.c_str(), &handle, 0))
      for (int i = 0; i < st->mgr->GetGroupCount(groupKind, handle); ++i) {
        HalpGroupInfo info{};
        if (st->mgr->GetGroupInfo(groupKind, handle, i, &info))
          st->items.push_back({k.type, k.id + "," + Field(info.szID, sizeof info.szID).GetString(),
                               Field(info.szName, sizeof info.szName)});
      }
  } else {
    // Any other kind is a single list: one item with an empty id and the kind's own label.
    st->items.push_back({k.type, "", k.label});
  }
  int sel = st->items.empty() ? -1 : 0;
  std::vector<CString> labels;
  for (size_t i = 0; i < st->items.size(); ++i) {
    labels.push_back(st->items[i].label);
    // A group list may name its group and sub-group by id or by name.
    if (!select.IsEmpty() && (st->items[i].id == select.GetString() || k.label + "," + st->items[i].label == select))
      sel = static_cast<int>(i);
  }
  FillList(hDlg, kSelItems, labels, sel);
}

INT_PTR CALLBACK SelectProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = DialogState<SelectState>(hDlg, msg, lParam);
  switch (msg) {
    case WM_INITDIALOG: {
      // The kind the list handed in belongs to.
      const std::string group = st->id.Left(std::max(st->id.Find(','), 0)).GetString();
      int kind = 0;
      std::vector<CString> labels;
      for (size_t i = 0; i < st->kinds.size(); ++i) {
        labels.push_back(st->kinds[i].label);
        const Choice& k = st->kinds[i];
        // A basket kept as a plain group opens on its basket.
        const bool groupKind = k.type == 2 || k.type == LISTID_SPECIAL;
        const bool sameType = k.type == st->type || (groupKind && (st->type == 2 || st->type == LISTID_SPECIAL));
        // Kinds other than groups match by type alone; a group must also match by id or by name.
        // With no match, kind stays 0, the user's own lists.
        if (sameType && (!groupKind || k.id == group || k.label == group.c_str())) kind = static_cast<int>(i);
      }
      FillList(hDlg, kSelKinds, labels, kind);
      // Only this first fill passes the id, to select the list handed in; a later change of kind
      // starts at its first item.
      FillItems(hDlg, st, kind, st->id);
      return TRUE;
    }
    case WM_COMMAND: {
      if (!st) return FALSE;
      const int id = LOWORD(wParam);
      if (id == kSelKinds && HIWORD(wParam) == LBN_SELCHANGE) {
        const int kind = CurSel(hDlg, kSelKinds);
        if (kind >= 0 && kind < static_cast<int>(st->kinds.size())) FillItems(hDlg, st, kind, CString());
        return TRUE;
      }
      const bool done = PickOrCancel(hDlg, wParam, kSelItems, [&] {
        const int item = ChosenRow(hDlg, kSelItems, st->items.size(), kSelMessage, ACP("請選擇清單。"));
        if (item < 0) return false;
        // Type and id are taken from the item together, so the pair always names one list.
        st->type = st->items[static_cast<size_t>(item)].type;
        st->id = st->items[static_cast<size_t>(item)].id.c_str();
        return true;
      });
      return done ? TRUE : FALSE;
    }
  }
  return FALSE;
}

// ---- The symbol search ------------------------------------------------------------------------

constexpr int kSearchText = 1301, kSearchList = 1302, kSearchMessage = 1303;
// Upper limit of rows in the result list, which is rebuilt at each change of the text.
constexpr size_t kSearchMax = 300;

// Upper case of code-page text: ASCII letters only, never a trail byte.
std::string Upper(const std::string& s) {
  std::string u = s;
  for (size_t i = 0; i < u.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(u[i])) && i + 1 < u.size()) {
      ++i;
      continue;
    }
    if (u[i] >= 'a' && u[i] <= 'z') u[i] = static_cast<char>(u[i] - 'a' + 'A');
  }
  return u;
}

// Whether hay holds needle at a character boundary.
bool HoldsText(const std::string& hay, const std::string& needle) {
  // Stepping over the trail byte keeps a match from starting in the middle of a double-byte
  // character.
  for (size_t i = 0; i + needle.size() <= hay.size(); ++i) {
    if (hay.compare(i, needle.size(), needle) == 0) return true;
    if (IsDBCSLeadByte(static_cast<BYTE>(hay[i]))) ++i;
  }
  return false;
}

struct SearchState {
  CSymbolTableMgr* table;
  // Exchange ids by rank, handed on to SearchSymbols.
  std::vector<int> order;
  // Symbol ids behind the rows. The rows show id and name together, so the answer is taken from
  // here by row number.
  std::vector<std::string> shown;
  // On opening the text to search for, after OK the id of the chosen symbol.
  CString chosen;
};

// Searches for the current text and shows the result with its first row selected, so Enter takes
// the best-ranked hit. An empty box finds nothing and shows the same message as a text without
// hits.
void FillSearch(HWND hDlg, SearchState* st) {
  st->shown = CGoxSymbolListMgr::SearchSymbols(st->table, WindowText(hDlg, kSearchText), kSearchMax, st->order);
  std::vector<CString> rows;
  for (const std::string& id : st->shown) rows.push_back(EntryText(st->table, id));
  FillList(hDlg, kSearchList, rows, 0);
  SetText(hDlg, kSearchMessage, st->shown.empty() ? CString(ACP("找不到符合的商品。")) : CString());
}

INT_PTR CALLBACK SearchProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = DialogState<SearchState>(hDlg, msg, lParam);
  switch (msg) {
    case WM_INITDIALOG:
      SetText(hDlg, kSearchText, st->chosen);
      FillSearch(hDlg, st);
      return TRUE;
    case WM_COMMAND: {
      if (!st) return FALSE;
      const int id = LOWORD(wParam);
      if (id == kSearchText && HIWORD(wParam) == EN_CHANGE) {
        FillSearch(hDlg, st);
        return TRUE;
      }
      // chosen is written only once a row is selected; until then the dialog stays open with a
      // message.
      const bool done = PickOrCancel(hDlg, wParam, kSearchList, [&] {
        const int sel = ChosenRow(hDlg, kSearchList, st->shown.size(), kSearchMessage, ACP("請選擇商品。"));
        if (sel < 0) return false;
        st->chosen = st->shown[static_cast<size_t>(sel)].c_str();
        return true;
      });
      return done ? TRUE : FALSE;
    }
  }
  return FALSE;
}

}  // namespace

// Replaces the order used by DoSearchUI; ids 3, 1, 3 are kept as 3, 1. An empty order makes the
// search rank by home market instead.
void CGoxSymbolListMgr::LoadDefExchOrder(const CUIntArray& order) {
  m_exchOrder.clear();
  for (INT_PTR i = 0; i < order.GetSize(); ++i) {
    const int id = static_cast<int>(order[i]);
    // An exchange named twice keeps its first place.
    if (std::find(m_exchOrder.begin(), m_exchOrder.end(), id) == m_exchOrder.end()) m_exchOrder.push_back(id);
  }
}

void CGoxSymbolListMgr::GetDefExchOrder(CUIntArray& out) const {
  out.RemoveAll();
  for (int id : m_exchOrder) out.Add(static_cast<UINT>(id));
}

// Goes through the whole symbol table and returns the ids that match, at most max of them. With an
// order, hits are grouped by exchange in that order; without one, home-market symbols come before
// the others. Inside each group the table's order is kept. A blank text returns nothing.
std::vector<std::string> CGoxSymbolListMgr::SearchSymbols(CSymbolTableMgr* pTable, LPCSTR szText, size_t max,
                                                          const std::vector<int>& order) {
  std::vector<std::string> first, rest;
  // One bucket for each place in order; stays empty when no order is given.
  std::vector<std::vector<std::string>> byExchange(order.size());
  std::string text = Upper(szText ? szText : "");
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return first;
  // Without a table the home market is taken to be "TW".
  const CString home = pTable ? pTable->GetDefaultExchange() : CString("TW");
  for (const HalpSymbolPtr& s : CHalpCore::Get().Table()) {
    const std::string id = Upper(s->id);
    // The part before the first dot: "2330" for "2330.TW". An id without a dot is its own code.
    const std::string code = id.substr(0, id.find('.'));
    // A hit starts the code, or stands anywhere in the id or the name; both sides are in upper
    // case.
    if (code.compare(0, text.size(), text) != 0 && !HoldsText(id, text) && !HoldsText(Upper(s->name), text)) continue;
    if (!order.empty()) {
      const auto at = std::find(order.begin(), order.end(), s->exchId);
      // With an order given, a symbol of an exchange that is not in it is dropped, so the order is
      // also a filter.
      if (at != order.end()) byExchange[static_cast<size_t>(at - order.begin())].push_back(s->id);
      continue;
    }
    // The part after the first dot is compared with the home exchange without regard to case; an
    // id without a dot never counts as home market.
    const size_t dot = s->id.find('.');
    const bool homeMarket = dot != std::string::npos && home.CompareNoCase(s->id.substr(dot + 1).c_str()) == 0;
    (homeMarket ? first : rest).push_back(s->id);
  }
  // For the order 5, 2 the hits of exchange 5 come first, then those of exchange 2. In this case
  // first and rest were empty until here.
  for (const std::vector<std::string>& ids : byExchange) first.insert(first.end(), ids.begin(), ids.end());
  first.insert(first.end(), rest.begin(), rest.end());
  // Cut only after sorting into groups, so the lowest-ranked hits are the ones that fall off.
  if (first.size() > max) first.resize(max);
  return first;
}

// Lets the user search for a symbol and fills pAnswer for the chosen one. Returns 1 only when the
// dialog ended with OK and the manager gave the symbol's info, otherwise 0.
int CGoxSymbolListMgr::DoSearchUI(CGoxSymbolListMgr* pMgr, CSymbolTableMgr* pTable, HWND hOwner, LPCSTR szText,
                                  SymbolInfo* pAnswer, int, void*) {
  if (!pMgr || !pAnswer) return 0;
  // The exchange order is copied into the state, and szText becomes the first search text; null
  // counts as empty.
  SearchState st{pTable ? pTable : pMgr->GetSymbolTableMgr(), pMgr->m_exchOrder, {}, szText ? szText : ""};
  st.chosen.Trim();
  DialogTemplate t(0, 0, 220, 190, ACP("商品搜尋"), kDialogStyle);
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("代碼或名稱:"), 7, 9, 50, 8)
      .EditText(kSearchText, 60, 7, 153, 14, ES_AUTOHSCROLL)
      .ListBox(kSearchList, 7, 26, 206, 124, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .LText(kSearchMessage, "", 7, 153, 206, 10)
      .DefPushButton(IDOK, ACP("確定"), 109, 169, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 163, 169, 50, 14);
  if (DialogBoxIndirectParamA(nullptr, t.Get(), hOwner, SearchProc, reinterpret_cast<LPARAM>(&st)) != IDOK) return 0;
  return pMgr->GetSymbolInfo(st.chosen, pAnswer, -1) ? 1 : 0;
}

// Lets the user pick a list of any kind. pType and id name the list to open on and receive the
// choice; they stay as they were when the result is 0.
int CGoxSymbolListMgr::DoSelectUI(CGoxSymbolListMgr* pMgr, CSymbolTableMgr*, HWND hOwner, int* pType, CString& id,
                                  int, BOOL) {
  if (!pMgr || !pType) return 0;
  SelectState st{pMgr, {}, {}, *pType, id};
  // Placed first because SelectProc falls back to kind 0 when the list handed in matches no kind.
  st.kinds.push_back({1, "", ACP("自選股")});
  // The market's groups (kind 1), then its baskets (kind 3, one basket symbol a sub-group),
  // which are chosen as the special lists of their members.
  for (const int groupKind : {1, 3})
    for (int i = 0; i < pMgr->GetGroupCount(groupKind, 0); ++i) {
      HalpGroupInfo info{};
      if (!pMgr->GetGroupInfo(groupKind, 0, i, &info)) continue;
      // Inverse of the mapping in FillItems: group kind 3 becomes a special list, kind 1 a type 2
      // list.
      st.kinds.push_back({groupKind == 3 ? LISTID_SPECIAL : 2, Field(info.szID, sizeof info.szID).GetString(),
                          Field(info.szName, sizeof info.szName)});
    }
  st.kinds.push_back({4, "", ACP("全部商品")});
  // Offered only when there is at least one such list.
  if (pMgr->GetGoxSymbolListCount(6) > 0) st.kinds.push_back({6, "", ACP("帳戶庫存")});
  DialogTemplate t(0, 0, 250, 180, ACP("選擇商品清單"), kDialogStyle);
  t.Font(9, "MS Shell Dlg")
      .ListBox(kSelKinds, 7, 7, 90, 134, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .ListBox(kSelItems, 103, 7, 140, 134, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .LText(kSelMessage, "", 7, 144, 236, 10)
      .DefPushButton(IDOK, ACP("確定"), 139, 159, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 193, 159, 50, 14);
  if (DialogBoxIndirectParamA(nullptr, t.Get(), hOwner, SelectProc, reinterpret_cast<LPARAM>(&st)) != IDOK) return 0;
  *pType = st.type;
  id = st.id;
  return 1;
}

// Lets the user add a symbol to one of the user's lists. szSymbol only fills the box; it is
// resolved like typed text when the user presses OK. Returns 1 when the symbol was added and
// stored.
int CGoxSymbolListMgr::DoSymbolAddUI(CGoxSymbolListMgr* pMgr, CSymbolTableMgr* pTable, HWND hOwner, LPCSTR szSymbol,
                                     LPCSTR szList) {
  if (!pMgr) return 0;
  AddState st{pMgr, pTable ? pTable : pMgr->GetSymbolTableMgr(), szSymbol ? szSymbol : "", -1, pMgr->GetUserLists()};
  st.list = FindListIndex(st.lists, szList);
  // No list named, or one not found: the manager's default list is preselected.
  if (st.list < 0) st.list = pMgr->GetDefaultListIdx();
  DialogTemplate t(0, 0, 200, 170, ACP("加入自選股"), kDialogStyle);
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("商品:"), 7, 9, 40, 8)
      .EditText(kAddSymbol, 50, 7, 143, 14, ES_AUTOHSCROLL)
      .LText(-1, ACP("加入清單:"), 7, 27, 186, 8)
      .ListBox(kAddLists, 7, 38, 186, 90, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .LText(kAddMessage, "", 7, 132, 186, 10)
      .DefPushButton(IDOK, ACP("加入"), 89, 149, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 143, 149, 50, 14);
  return DialogBoxIndirectParamA(nullptr, t.Get(), hOwner, AddProc, reinterpret_cast<LPARAM>(&st)) == IDOK ? 1 : 0;
}

// Opens the editor for the user's lists; any nType but 1 is refused. TRUE means that something
// changed and was stored, so Cancel, OK without a change and a failed store all give FALSE.
BOOL CGoxSymbolListMgr::DoGroupListUI(CGoxSymbolListMgr* pMgr, CSymbolTableMgr* pTable, CSymbolList* pList, int,
                                      CWnd* pOwner, int nType) {
  if (!pMgr || nType != 1) return FALSE;
  EditState st{pTable ? pTable : pMgr->GetSymbolTableMgr(), pMgr->GetUserLists(), 0};
  // Kept to tell after the dialog whether anything was really changed.
  const std::vector<ListData> before = st.lists;
  // Opens on the caller's list if it is one of the user's; an id that is not found gives -1,
  // raised to 0.
  if (pList && pList->GetType() == 1) st.list = std::max(FindListIndex(st.lists, pList->GetID()), 0);
  DialogTemplate t(0, 0, 300, 212, ACP("編輯自選股"), kDialogStyle);
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("清單:"), 7, 7, 110, 8)
      .ListBox(kEdLists, 7, 18, 110, 118, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .EditText(kEdListName, 7, 140, 110, 14, ES_AUTOHSCROLL)
      .PushButton(kEdNew, ACP("新增"), 7, 158, 34, 14)
      .PushButton(kEdRename, ACP("更名"), 45, 158, 34, 14)
      .PushButton(kEdDelete, ACP("刪除"), 83, 158, 34, 14)
      .LText(-1, ACP("商品:"), 125, 7, 110, 8)
      .ListBox(kEdEntries, 125, 18, 120, 136, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .EditText(kEdSymbol, 125, 158, 120, 14, ES_AUTOHSCROLL)
      .PushButton(kEdAdd, ACP("加入"), 250, 158, 43, 14)
      .PushButton(kEdRemove, ACP("移除"), 250, 18, 43, 14)
      .PushButton(kEdUp, ACP("上移"), 250, 36, 43, 14)
      .PushButton(kEdDown, ACP("下移"), 250, 54, 43, 14)
      .LText(kEdMessage, "", 7, 176, 286, 10)
      .DefPushButton(IDOK, ACP("確定"), 189, 191, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 243, 191, 50, 14);
  HWND owner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  if (DialogBoxIndirectParamA(nullptr, t.Get(), owner, EditProc, reinterpret_cast<LPARAM>(&st)) != IDOK) return FALSE;
  // Edits that cancel each other out, such as an entry moved up and down again, leave the sets
  // equal and nothing is stored.
  if (st.lists == before) return FALSE;
  return pMgr->SetUserLists(st.lists) ? TRUE : FALSE;
}
