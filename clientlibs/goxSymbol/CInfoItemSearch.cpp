/*
 * Runs a modal search dialog over a table of rows and hands back the entry the user picks.
 * RunInfoItemSearch puts a DialogState on its stack and passes it to SearchProc, which fills the
 * list once on opening and again at each change of the edit. Fill asks InfoItemMatches for the row
 * indexes and keeps them in the state, so Choose can turn the selected list position back into a
 * table row. The answer is written into the caller's InfoItemSearch, which must outlive the
 * dialog.
 */
#include "clientlibs/goxSymbol/CInfoItemSearch.h"

#include <cstring>

#include "platform/mfc/CStringArray.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/user.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kIdPrompt = 1001, kIdText = 1002, kIdList = 1003;
// No LBS_SORT here: list position k must stay the entry shown[k], which Fill and Choose rely on.
constexpr DWORD kListStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER;

const CStringArray* Row(const CPtrArray* rows, INT_PTR i) { return static_cast<const CStringArray*>(rows->GetAt(i)); }

// Upper case of code-page text: ASCII letters only, never a trail byte.
CString Upper(const CString& s) {
  CString u = s;
  for (int i = 0; i < u.GetLength(); i++) {
    char c = u[i];
    // A trail byte can have the value of a letter, so both bytes of a double-byte character are
    // stepped over.
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < u.GetLength()) {
      i++;
      continue;
    }
    if (c >= 'a' && c <= 'z') u.SetAt(i, static_cast<char>(c - 'a' + 'A'));
  }
  return u;
}

// Whether `hay` holds `needle` at a character boundary.
bool Contains(const CString& hay, const CString& needle) {
  const int n = needle.GetLength();
  // An empty needle matches at once; a needle longer than the text never enters the loop.
  for (int i = 0; i + n <= hay.GetLength(); i++) {
    if (std::memcmp(hay.GetString() + i, needle.GetString(), static_cast<size_t>(n)) == 0) return true;
    if (IsDBCSLeadByte(static_cast<BYTE>(hay[i]))) i++;
  }
  return false;
}

struct DialogState {
  InfoItemSearch* s;
  // Table row index for each list line, in the same order.
  std::vector<INT_PTR> shown;
};

void Fill(HWND hDlg, DialogState* st, const CString& text, const CString& select) {
  HWND list = GetDlgItem(hDlg, kIdList);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  st->shown = InfoItemMatches(*st->s, text);
  // Without a match for select the first line is selected; -1 clears the selection of an empty
  // list.
  int cur = st->shown.empty() ? -1 : 0;
  for (size_t k = 0; k < st->shown.size(); k++) {
    const CStringArray* r = Row(st->s->rows, st->shown[k]);
    CString line = r->GetAt(2) + "  " + InfoItemLabel(*st->s, st->shown[k]);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
    if (!select.IsEmpty() && r->GetAt(2) == select) cur = static_cast<int>(k);
  }
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(cur), 0);
}

void Choose(HWND hDlg, DialogState* st) {
  INT_PTR cur = SendMessageA(GetDlgItem(hDlg, kIdList), LB_GETCURSEL, 0, 0);
  InfoItemSearch& s = *st->s;
  // LB_GETCURSEL gives -1 without a selection; the dialog then still ends with IDOK and the answer
  // fields stay empty.
  if (cur >= 0 && static_cast<size_t>(cur) < st->shown.size()) {
    const INT_PTR i = st->shown[static_cast<size_t>(cur)];
    const CStringArray* r = Row(s.rows, i);
    s.key = r->GetAt(2);
    s.label = InfoItemLabel(s, i);
    s.number = r->GetSize() >= 5 ? r->GetAt(4) : CString("0");
  }
  EndDialog(hDlg, IDOK);
}

INT_PTR CALLBACK SearchProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = reinterpret_cast<DialogState*>(GetWindowLongPtrA(hDlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      st = reinterpret_cast<DialogState*>(lParam);
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      SetWindowTextA(hDlg, st->s->caption);
      SetWindowTextA(GetDlgItem(hDlg, kIdPrompt), st->s->prompt);
      Fill(hDlg, st, CString(), st->s->current);
      return TRUE;
    case WM_COMMAND:
      // Controls can send WM_COMMAND before WM_INITDIALOG has stored the state.
      if (!st) return FALSE;
      if (LOWORD(wParam) == kIdText && HIWORD(wParam) == EN_CHANGE) {
        char text[128] = {0};
        GetWindowTextA(GetDlgItem(hDlg, kIdText), text, sizeof text);
        Fill(hDlg, st, text, CString());
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kIdList && HIWORD(wParam) == LBN_DBLCLK)) {
        Choose(hDlg, st);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

CString InfoItemLabel(const InfoItemSearch& s, INT_PTR i) {
  const CStringArray* r = s.rows ? Row(s.rows, i) : nullptr;
  if (!r || r->GetSize() < 3) return CString();
  // A row of exactly three columns has a key but no label, so it is shown, and found, as
  // "Undefined".
  const CString label = r->GetSize() >= 4 ? r->GetAt(3) : CString("Undefined");
  return s.labelWithPrefix ? r->GetAt(0) + label : label;
}

std::vector<INT_PTR> InfoItemMatches(const InfoItemSearch& s, const CString& text) {
  std::vector<INT_PTR> out;
  if (!s.rows) return out;
  const CString want = Upper(text);
  for (INT_PTR i = 0; i < s.rows->GetSize(); i++) {
    const CStringArray* r = Row(s.rows, i);
    if (!r || r->GetSize() < 3 || r->GetAt(2).IsEmpty()) continue;
    if (want.IsEmpty() || Contains(Upper(r->GetAt(2)), want) || Contains(Upper(InfoItemLabel(s, i)), want))
      out.push_back(i);
  }
  return out;
}

INT_PTR RunInfoItemSearch(HWND hOwner, InfoItemSearch* s) {
  if (!s || !s->rows) return -1;
  // Cleared first, so that Cancel leaves no answer from an earlier run.
  s->key.Empty();
  s->label.Empty();
  s->number.Empty();
  DialogTemplate t(0, 0, 220, 180, "");
  t.Font(9, "MS Shell Dlg")
      .LText(kIdPrompt, "", 7, 7, 206, 8)
      .EditText(kIdText, 7, 18, 206, 14, ES_AUTOHSCROLL)
      .ListBox(kIdList, 7, 36, 206, 118, kListStyle)
      .DefPushButton(IDOK, ACP("確定"), 109, 159, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 163, 159, 50, 14);
  DialogState st{s, {}};
  return DialogBoxIndirectParamA(nullptr, t.Get(), hOwner, SearchProc, reinterpret_cast<LPARAM>(&st));
}
