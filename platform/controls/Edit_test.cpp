// Edits driven by injected keys, input-method text and the mouse: typing and its
// notifications, double-byte text, selection, clipboard, undo, limits, styles, multi-line
// layout and scrolling, and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/controls/Edit_testutil.h"

using namespace ctltest;
using namespace edit_fixture;

namespace {

TEST_F(EditTest, TypedKeysInsertTextAndNotifyUpdateThenChange) {
  HWND e = Edit();
  TypeKeys("ab1");
  EXPECT_EQ(Text(e), "ab1");
  // One pair per key and not one for the whole run: three keys give three EN_UPDATE / EN_CHANGE
  // pairs, in typing order.
  EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  // Text set by the program notifies too, but is no modification by the user.
  ClearLog();
  SetWindowTextA(e, "xyz");
  EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
  EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  // Setting the text also drops the old caret at 3; it goes back to the start, so tests that
  // append afterwards move it with EM_SETSEL first.
  EXPECT_EQ(Sel(e), std::make_pair(0, 0));
  EXPECT_EQ(GetWindowTextLengthA(e), 3);
  char small[3];
  // The size counts the terminator: a 3-byte buffer takes "xy" plus the zero, and the return value
  // is the 2 bytes copied, not the full length of 3.
  EXPECT_EQ(GetWindowTextA(e, small, 3), 2);
  EXPECT_STREQ(small, "xy");
}

TEST_F(EditTest, DoubleByteTextKeepsTheCaretOnCharacterBoundaries) {
  HWND e = Edit();
  const std::string zh = ACP("中文");  // two double-byte characters
  // The offsets below rest on this: the characters start at bytes 0 and 2 and the text ends at 4,
  // so 1 and 3 are the positions no caret may take.
  ASSERT_EQ(zh.size(), 4u);
  Type(zh.c_str());
  EXPECT_EQ(Text(e), zh);
  EXPECT_EQ(Codes().size(), 4u) << "one update and one change per whole character";
  Press(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(2, 2));
  SendMessageA(e, EM_SETSEL, 1, 3);
  EXPECT_EQ(Sel(e), std::make_pair(0, 2)) << "positions inside a character snap to its start";
  Press(VK_END);
  // End puts the caret at 4 and Backspace removes bytes 2 and 3 together, which leaves the first
  // character whole.
  Press(VK_BACK, "\b");
  EXPECT_EQ(Text(e), zh.substr(0, 2));
  // A lead byte alone waits for its trail byte.
  ClearLog();
  // The cast to BYTE matters where char is signed: a byte of 0x80 or more would otherwise be
  // sign-extended into a huge WPARAM instead of a character code.
  SendMessageA(e, WM_CHAR, static_cast<BYTE>(zh[2]), 0);
  EXPECT_EQ(Text(e), zh.substr(0, 2));
  EXPECT_TRUE(Codes().empty());
  SendMessageA(e, WM_CHAR, static_cast<BYTE>(zh[3]), 0);
  EXPECT_EQ(Text(e), zh);
  Key(VK_SHIFT, true);
  Press(VK_LEFT);
  Key(VK_SHIFT, false);
  // The caret stood at 4 after the completed character, so one Shift+Left extends by a whole
  // character, two bytes, down to 2.
  EXPECT_EQ(Sel(e), std::make_pair(2, 4));
}

TEST_F(EditTest, KeysMoveAndExtendTheSelection) {
  HWND e = Edit(ES_AUTOHSCROLL, "one two three");
  // The steps are a chain, each starting from the selection the last one left. Words start at 0, 4
  // and 8 and the text ends at 13. Shift+Right after 4..8 gives 5..8, because the anchor stays at
  // 8 and the caret moves from 4. The plain Left at the end steps from the caret at 13 to 12 and
  // does not fall back to the selection's start at 4.
  struct Step {
    std::vector<UINT> mods;
    UINT vk;
    std::pair<int, int> sel;
  } steps[] = {
      {{}, VK_END, {13, 13}},
      {{VK_CONTROL}, VK_LEFT, {8, 8}},
      {{VK_SHIFT, VK_CONTROL}, VK_LEFT, {4, 8}},
      {{VK_SHIFT}, VK_RIGHT, {5, 8}},
      {{}, VK_HOME, {0, 0}},
      {{VK_CONTROL}, VK_RIGHT, {4, 4}},
      {{VK_SHIFT}, VK_END, {4, 13}},
      {{}, VK_LEFT, {12, 12}},
  };
  for (const Step& s : steps) {
    for (UINT m : s.mods) Key(m, true);
    Press(s.vk);
    // The modifiers are released before the next step, or they would turn its plain keys into
    // extending or word moves.
    for (UINT m : s.mods) Key(m, false);
    EXPECT_EQ(Sel(e), s.sel) << "key " << s.vk;
  }
  // EM_SETSEL: -1 deselects at the caret; 0..-1 selects everything; ends are ordered on reading.
  SendMessageA(e, EM_SETSEL, 9, 3);
  EXPECT_EQ(Sel(e), std::make_pair(3, 9));
  SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  // The collapse lands on 3 and not 9, which shows that the second EM_SETSEL argument is the caret
  // and the first the anchor, even when they are given in reverse.
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  SendMessageA(e, EM_SETSEL, 0, -1);
  EXPECT_EQ(Sel(e), std::make_pair(0, 13));
  EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), MAKELONG(0, 13));
  Press(VK_DELETE);
  EXPECT_EQ(Text(e), "");
}

TEST_F(EditTest, TheMousePlacesDragsAndSelectsWords) {
  HWND e = Edit(ES_AUTOHSCROLL, "alpha beta gamma", {10, 10, 310, 34});
  LRESULT endOfBeta = SendMessageA(e, EM_POSFROMCHAR, 10, 0);
  LRESULT startOfAlpha = SendMessageA(e, EM_POSFROMCHAR, 0, 0);
  // Coordinates come packed as 16-bit halves and are signed, so the cast to short keeps a position
  // left of or above the client area negative.
  int bx = static_cast<short>(LOWORD(endOfBeta)), ax = static_cast<short>(LOWORD(startOfAlpha));
  // EM_POSFROMCHAR answers with the top of the character; a few pixels more put the pointer inside
  // the line.
  int y = static_cast<short>(HIWORD(endOfBeta)) + 4;
  Mouse(e, bx, y, USER_MOUSE_LDOWN);
  EXPECT_EQ(Sel(e), std::make_pair(10, 10));
  Mouse(e, ax, y, USER_MOUSE_MOVE, 10);
  Mouse(e, ax, y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(Sel(e), std::make_pair(0, 10)) << "a drag selects from where it started";
  // The button release has to give the mouse capture back, or later mouse input would keep going
  // to this edit.
  EXPECT_EQ(GetCapture(), nullptr);
  // Three pixels left of the end of "beta" is inside its last letter, so the hit does not depend
  // on how the boundary with the blank is rounded. The word is bytes 6 to 10, without the blank
  // after it.
  DoubleClick(e, bx - 3, y);
  EXPECT_EQ(Sel(e), std::make_pair(6, 10)) << "a double click selects the word";
  EXPECT_EQ(LOWORD(SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(ax, y))), 0);
}

// What a Linux user does to replace a field's text: Ctrl+A, or a triple click on the line (a
// double click takes one word); what is typed then replaces the selection.
TEST_F(EditTest, CtrlAAndATripleClickSelectForReplacing) {
  HWND e = Edit(ES_AUTOHSCROLL, "2330.TW FITX");
  SendMessageA(e, EM_SETSEL, 3, 3);
  Ctrl('A');
  EXPECT_EQ(Sel(e), std::make_pair(0, 12));
  TypeKeys("2317");
  EXPECT_EQ(Text(e), "2317") << "typing replaces the whole text";

  HWND m = Edit(ES_MULTILINE, "", {10, 50, 110, 250}, 101);
  SetWindowTextA(m, "first\r\nthe second line wraps in a hundred pixels\r\nlast");
  // The text has three lines of its own, so any count above 3 must come from wrapping. The clicks
  // below need that second row to exist.
  ASSERT_GT(SendMessageA(m, EM_GETLINECOUNT, 0, 0), 3) << "the second line wraps";
  // A point in the second row of the wrapped line.
  LRESULT at = SendMessageA(m, EM_POSFROMCHAR, SendMessageA(m, EM_LINEINDEX, 2, 0) + 1, 0);
  // Row 0 is "first" and row 1 the start of the long line, so row 2 is its continuation; clicking
  // there proves that the third click reaches back over the wrap.
  const int x = static_cast<short>(LOWORD(at)), y = static_cast<short>(HIWORD(at)) + 4;
  DoubleClick(m, x, y);
  const std::pair<int, int> word = Sel(m);
  EXPECT_LT(word.second - word.first, 10) << "a double click takes a word";
  Mouse(m, x, y, USER_MOUSE_LDOWN, 10);
  Mouse(m, x, y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(Sel(m), std::make_pair(7, 48)) << "the third click takes the line, wrapped rows and all";
  // Slow clicks are clicks of their own.
  DoubleClick(m, x, y);
  // The long pause before this press keeps it from counting as the third click, so it only places
  // the caret and the selection ends up empty.
  Mouse(m, x, y, USER_MOUSE_LDOWN, 2000);
  Mouse(m, x, y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(Sel(m).first, Sel(m).second);
  Ctrl('A');
  EXPECT_EQ(Sel(m), std::make_pair(0, 54));
}

TEST_F(EditTest, ClipboardCutCopyPasteByKeysAndMessages) {
  HWND e = Edit(ES_AUTOHSCROLL, "copy this");
  SendMessageA(e, EM_SETSEL, 5, 9);
  Ctrl('C');
  EXPECT_EQ(Clipboard(), "this");
  Ctrl('X');
  EXPECT_EQ(Text(e), "copy ");
  Ctrl('V');
  // Cutting left the caret at 5 and each paste moves it past what it inserted, so the second paste
  // follows the first.
  Ctrl('V');
  EXPECT_EQ(Text(e), "copy thisthis");
  // A single line takes pasted text up to its first line break.
  SetClipboard("one\r\ntwo");
  SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "one");
  SendMessageA(e, EM_SETSEL, 0, 1);
  // Clearing deletes without touching the clipboard: the paste into the multi-line edit below
  // still finds "one\r\ntwo" there.
  SendMessageA(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(e), "ne");
  // A multi-line edit takes the line breaks.
  HWND m = Edit(ES_MULTILINE | ES_AUTOVSCROLL, "", {10, 50, 210, 150}, 101);
  SendMessageA(m, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(m), "one\r\ntwo");
  EXPECT_EQ(SendMessageA(m, EM_GETLINECOUNT, 0, 0), 2);
  // Nothing leaves a password edit.
  HWND p = Edit(ES_PASSWORD | ES_AUTOHSCROLL, "secret", {10, 160, 210, 184}, 102);
  SetClipboard("kept");
  SendMessageA(p, EM_SETSEL, 0, -1);
  SendMessageA(p, WM_COPY, 0, 0);
  // Cutting must do neither half of its work here: no copy, and no deletion either, as the text
  // check below shows.
  SendMessageA(p, WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard(), "kept");
  EXPECT_EQ(Text(p), "secret");
  EXPECT_EQ(SendMessageA(p, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST_F(EditTest, OneLevelOfUndoThatRedoes) {
  HWND e = Edit(ES_AUTOHSCROLL, "base ");
  SendMessageA(e, EM_SETSEL, 5, 5);
  TypeKeys("abc");
  // The Backspace belongs to the same undo step as the letters before it, so one Ctrl+Z goes from
  // "base ab" straight back to "base ".
  Press(VK_BACK, "\b");
  EXPECT_EQ(Text(e), "base ab");
  EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
  Ctrl('Z');
  EXPECT_EQ(Text(e), "base ") << "the typing is undone as one";
  Ctrl('Z');
  EXPECT_EQ(Text(e), "base ab") << "undoing the undo redoes";
  SendMessageA(e, EM_SETSEL, 0, 4);
  // The key replaces the selected "base", and deletion and insertion form one step: a single undo
  // both removes the "x" and brings the word back.
  TypeKeys("x");
  EXPECT_EQ(Text(e), "x ab");
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), "base ab");
  EXPECT_EQ(Sel(e), std::make_pair(0, 4)) << "the restored text is selected";
  SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("y"));
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0)) << "a replacement that cannot be undone empties the buffer";
  // This replacement can be undone, so there is something in the buffer for EM_EMPTYUNDOBUFFER to
  // discard; after the "y" above it was already empty.
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("z"));
  SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(e, EM_UNDO, 0, 0));
}

TEST_F(EditTest, TheLimitCutsInputAtWholeCharactersAndSaysSo) {
  HWND e = Edit();
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 30000);
  SendMessageA(e, EM_LIMITTEXT, 5, 0);
  TypeKeys("abcdef");
  EXPECT_EQ(Text(e), "abcde");
  std::vector<int> codes = Codes();
  ASSERT_FALSE(codes.empty());
  // Only the last code is checked, since the five accepted letters logged their own pairs before
  // the sixth was refused.
  EXPECT_EQ(codes.back(), EN_MAXTEXT);
  // Two bytes of room take one double-byte character of three, and never half of one.
  SetWindowTextA(e, "abc");
  SendMessageA(e, EM_SETSEL, 3, 3);
  // The limit is still 5 and the text has 3 bytes, so 2 are free: the first character fits and the
  // other two are dropped.
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(ACP("中文字")));
  EXPECT_EQ(Text(e), std::string("abc") + ACP("中"));
  // Now only one byte is free, less than any double-byte character, so nothing is inserted.
  SendMessageA(e, EM_LIMITTEXT, 4, 0);
  SetWindowTextA(e, "abc");
  SendMessageA(e, EM_SETSEL, 3, 3);
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(ACP("中")));
  EXPECT_EQ(Text(e), "abc");
  // The program's own text is not limited.
  SetWindowTextA(e, "longer than four");
  EXPECT_EQ(Text(e), "longer than four");
  // A line that does not scroll takes no more than it can show.
  HWND narrow = Edit(0, "", {10, 50, 50, 74}, 101);
  // Without ES_AUTOHSCROLL the 40-pixel width is the limit, far below the default byte limit, and
  // reaching it is reported with the same EN_MAXTEXT.
  TypeKeys("wwwwwwwwwwwwwwwwwwww");
  EXPECT_LT(Text(narrow).size(), 20u);
  EXPECT_FALSE(Text(narrow).empty());
  EXPECT_EQ(Codes(101).back(), EN_MAXTEXT);
}

TEST_F(EditTest, StylesFilterWhatIsTyped) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* result;
  } cases[] = {
      {ES_NUMBER, "1a2-3", "123"},
      {ES_UPPERCASE, "abC1", "ABC1"},
      {ES_LOWERCASE, "AbC", "abc"},
      {ES_READONLY, "abc", "start"},
  };
  for (const Case& c : cases) {
    HWND e = Edit(ES_AUTOHSCROLL | c.style, c.style == ES_READONLY ? "start" : "");
    TypeKeys(c.typed);
    EXPECT_EQ(Text(e), c.result) << "style " << c.style;
    DestroyWindow(e);
  }
  // A read-only edit still takes the program's replacements (log windows append so).
  HWND log = Edit(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, "", {10, 10, 210, 110});
  for (const char* line : {"12:00:01 connecting\r\n", "12:00:02 done\r\n"}) {
    // With -1 the caret stays where it is and does not jump to the end. Appending works because
    // the log starts empty and each replacement leaves the caret behind the text it inserted.
    SendMessageA(log, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    SendMessageA(log, EM_SCROLLCARET, 0, 0);
    SendMessageA(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line));
  }
  EXPECT_EQ(Text(log), "12:00:01 connecting\r\n12:00:02 done\r\n");
  // The text ends with a line break, and the empty line after it counts too.
  EXPECT_EQ(SendMessageA(log, EM_GETLINECOUNT, 0, 0), 3);
  SendMessageA(log, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLongA(log, GWL_STYLE) & ES_READONLY);
}

TEST_F(EditTest, ColoursComeFromTheParentByState) {
  std::vector<UINT> asked;
  // The hook only records and returns false, so the messages still get their normal handling and
  // the edit receives its colours.
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_CTLCOLOREDIT || m == WM_CTLCOLORSTATIC) asked.push_back(m);
    return false;
  });
  HWND e = Edit(ES_AUTOHSCROLL, "x");
  { Snapshot s(e); }
  SendMessageA(e, EM_SETREADONLY, TRUE, 0);
  { Snapshot s(e); }
  // Read-only is taken off before the edit is disabled, so that the third WM_CTLCOLORSTATIC can
  // come from the disabled state alone.
  SendMessageA(e, EM_SETREADONLY, FALSE, 0);
  EnableWindow(e, FALSE);
  { Snapshot s(e); }
  // The lambda refers to the local vector, so the hook must be gone before the test returns.
  usertest::SetHook(nullptr);
  EXPECT_EQ(asked, (std::vector<UINT>{WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORSTATIC}));
}

TEST_F(EditTest, MultiLineTextWrapsAndAnswersLineQueries) {
  HWND e = Edit(ES_MULTILINE, "", {10, 10, 110, 210});
  SetWindowTextA(e, "short\r\nthis line is much too long for a hundred pixels\r\n\r\nend");
  int lines = static_cast<int>(SendMessageA(e, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(lines, 4) << "the long line wraps";
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 7);
  // EM_LINELENGTH takes a character position, not a line number. Position 0 is in "short", whose 5
  // bytes are counted without the CR LF.
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 0, 0), 5);
  // Line numbers start at 0, so the count itself is the first number past the end.
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, lines, 0), -1);
  EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 7, 0), 1);
  // Wrapped lines break after blanks: every line but the paragraph's last ends with one.
  int second = static_cast<int>(SendMessageA(e, EM_LINEINDEX, 2, 0));
  char buf[64] = {};
  *reinterpret_cast<WORD*>(buf) = sizeof(buf);
  // EM_GETLINE reads the buffer size from the first WORD of the buffer, which must be set before
  // each call, and it adds no terminator; hence the returned count is used below.
  int n = static_cast<int>(SendMessageA(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)));
  ASSERT_GT(n, 0);
  EXPECT_EQ(buf[n - 1], ' ');
  // A wrap puts no bytes into the text, so the next row starts right after the blank that ended
  // this one; a real line break would add 2.
  EXPECT_EQ(second, 7 + n);
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, SendMessageA(e, EM_LINEINDEX, lines - 2, 0), 0), 0) << "the empty line";
  // Enter and the arrows.
  SendMessageA(e, EM_SETSEL, 2, 2);
  // The caret at 2 splits "short" and moves behind the inserted CR LF to 4, the start of "ort". Up
  // and Down then go between the row starts 0 and 4.
  Press(VK_RETURN, "\r");
  EXPECT_EQ(Text(e).substr(0, 9), "sh\r\nort\r\n");
  Press(VK_UP);
  EXPECT_EQ(Sel(e), std::make_pair(0, 0));
  Press(VK_DOWN);
  EXPECT_EQ(Sel(e), std::make_pair(4, 4));
  Press(VK_BACK, "\b");
  EXPECT_EQ(Text(e).substr(0, 7), "short\r\n") << "a line break goes as one";
}

TEST_F(EditTest, DialogCodesLeaveEnterToTheDialogUnlessWanted) {
  MSG enter = {};
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  MSG esc = enter;
  esc.wParam = VK_ESCAPE;
  // What each edit answers whatever its style. DLGC_WANTALLKEYS is the part that varies: a
  // multi-line edit claims it when asked without a message, claims Enter only with ES_WANTRETURN,
  // and leaves Escape to the dialog even then.
  const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  struct Case {
    DWORD style;
    const MSG* msg;
    LRESULT code;
  } cases[] = {
      {0, nullptr, base},
      {0, &enter, base},
      {ES_MULTILINE, nullptr, base | DLGC_WANTALLKEYS},
      {ES_MULTILINE, &enter, base},
      {ES_MULTILINE | ES_WANTRETURN, &enter, base | DLGC_WANTALLKEYS},
      {ES_MULTILINE | ES_WANTRETURN, &esc, base},
  };
  for (const Case& c : cases) {
    HWND e = Edit(c.style);
    EXPECT_EQ(SendMessageA(e, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(c.msg)), c.code) << c.style;
    DestroyWindow(e);
  }
}

TEST_F(EditTest, ScrollingKeepsTheCaretInViewAndNotifiesScrollBarUse) {
  HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", {10, 10, 210, 60});
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
  SetWindowTextA(e, text.c_str());
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageA(e, EM_SETSEL, text.size(), text.size());
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "selecting alone does not scroll";
  SendMessageA(e, EM_SCROLLCARET, 0, 0);
  int first = static_cast<int>(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 15);
  SCROLLINFO si = {sizeof(si), SIF_ALL};
  GetScrollInfo(e, SB_VERT, &si);
  EXPECT_EQ(si.nPos, first);
  EXPECT_EQ(si.nMax, 20);
  // Drops what setting the text logged, so that the check sees only the scroll bar's notification.
  ClearLog();
  SendMessageA(e, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(Codes(), std::vector<int>{EN_VSCROLL});
  SendMessageA(e, EM_LINESCROLL, 0, 3);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
  // A single line scrolls sideways to follow the caret.
  HWND s = Edit(ES_AUTOHSCROLL, "", {10, 100, 60, 124}, 101);
  TypeKeys("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(Text(s).size(), 26u);
  // For a single-line edit this message answers with the first visible character instead of a
  // line, so a value above 0 means the text has moved left.
  EXPECT_GT(SendMessageA(s, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  POINT caret;
  GetCaretPos(&caret);
  RECT rc;
  GetClientRect(s, &rc);
  EXPECT_LE(caret.x, rc.right);
}

TEST_F(EditTest, FocusNotificationsSeeWhereTheFocusWent) {
  HWND e = Edit();
  HWND other = Make(WC_BUTTON, "Cancel", 0, {10, 50, 90, 74}, IDCANCEL);
  HWND focusAtKill = nullptr;
  usertest::SetHook([&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    // The focus is read inside the notification, because afterwards it would no longer show what
    // the parent sees at that moment. A parent can thus tell that Cancel took the focus and skip
    // its validation.
    if (m == WM_COMMAND && LOWORD(w) == 100 && HIWORD(w) == EN_KILLFOCUS) focusAtKill = GetFocus();
    return false;
  });
  SetFocus(other);
  SetFocus(e);
  usertest::SetHook(nullptr);
  EXPECT_EQ(Codes(), (std::vector<int>{EN_KILLFOCUS, EN_SETFOCUS}));
  EXPECT_EQ(focusAtKill, other);
}

TEST_F(EditTest, AParentMayPutTheTextBackWhileHearingOfTheUpdate) {
  // The pattern of a numeric edit: on EN_UPDATE, a text that is no number goes back to the last
  // good one with its selection.
  HWND e = Edit();
  std::string good;
  // The handler re-enters the edit while it is still processing a key. SetWindowTextA sends
  // EN_UPDATE again, but the nested call finds the good text and only stores it, so the recursion
  // ends there. An empty text counts as good too.
  usertest::SetHook([&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m != WM_COMMAND || HIWORD(w) != EN_UPDATE) return false;
    std::string t = Text(e);
    if (t.find_first_not_of("0123456789.") != std::string::npos) {
      SetWindowTextA(e, good.c_str());
      // Setting the text sent the caret to 0; without this line the "2" typed next would land in
      // front and give "21.5".
      SendMessageA(e, EM_SETSEL, good.size(), good.size());
    } else {
      good = t;
    }
    return false;
  });
  TypeKeys("1.5x2");
  usertest::SetHook(nullptr);
  // "1", "1." and "1.5" are each kept as good, "1.5x" is put back to "1.5", and the "2" then
  // appends to it.
  EXPECT_EQ(Text(e), "1.52");
  EXPECT_EQ(Sel(e), std::make_pair(4, 4));
}

TEST_F(EditTest, PasswordCharacterIsShownAndCanBeTurnedOff) {
  HWND stars = Edit(ES_AUTOHSCROLL, "****", {10, 10, 110, 34}, 101);
  HWND plain = Edit(ES_AUTOHSCROLL, "abcd", {10, 40, 110, 64}, 102);
  HWND pw = Edit(ES_AUTOHSCROLL | ES_PASSWORD, "abcd", {10, 70, 110, 94});
  // Takes the focus from the edits, so that a caret or focus drawing in one of them cannot spoil
  // the pixel comparison.
  SetFocus(parent_);
  auto same = [](HWND a, HWND b) {
    Snapshot sa(a), sb(b);
    // The loops run over the first snapshot's size, so both edits must be equally large; all three
    // here are 100 by 24.
    for (int y = 0; y < sa.Rect().bottom; ++y)
      for (int x = 0; x < sa.Rect().right; ++x)
        if (sa.At(x, y) != sb.At(x, y)) return false;
    return true;
  };
  EXPECT_TRUE(same(pw, stars));
  EXPECT_FALSE(same(pw, plain));
  SendMessageA(pw, EM_SETPASSWORDCHAR, 0, 0);
  // A zero character clears the style bit as well, so code that tests ES_PASSWORD sees the change.
  EXPECT_FALSE(GetWindowLongA(pw, GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(SendMessageA(pw, EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_TRUE(same(pw, plain));
  SendMessageA(pw, EM_SETPASSWORDCHAR, '#', 0);
  EXPECT_EQ(SendMessageA(pw, EM_GETPASSWORDCHAR, 0, 0), '#');
  // The password character changes only what is drawn; the stored text stays readable to the
  // program throughout.
  EXPECT_EQ(Text(pw), "abcd");
}

}  // namespace
