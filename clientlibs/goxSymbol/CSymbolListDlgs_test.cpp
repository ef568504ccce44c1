// The symbol-list manager's add dialog and list editor, driven from inside their modal loops
// over the fake controls: what the user types and clicks, what the lists hold afterwards, and
// that a refused input keeps the dialog open with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/dialog_user_testutil.h"
#include "platform/user/dialog_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Control ids of the two dialogs.
constexpr int kAddSymbol = 1001, kAddLists = 1002, kAddMessage = 1003;
constexpr int kEdLists = 1101, kEdListName = 1102, kEdNew = 1103, kEdRename = 1104, kEdDelete = 1105,
              kEdEntries = 1111, kEdSymbol = 1112, kEdAdd = 1113, kEdRemove = 1114, kEdUp = 1115, kEdDown = 1116,
              kEdMessage = 1120;

using dlguser::AfterInit;
using dlguser::g_hook;
using dlguser::g_user;

// Reads at most 255 bytes of a control's text. The zeroed buffer makes a failed read come back as
// an empty string, which the tests take as "no message shown".
std::string Text(HWND dlg, int id) {
  char buf[256] = {0};
  GetWindowTextA(GetDlgItem(dlg, id), buf, sizeof buf);
  return buf;
}

// Reads the rows as the list box holds them, top to bottom, so comparisons also check their order.
// LB_GETTEXT is given no buffer size, so a row in these tests must stay under 256 bytes.
std::vector<std::string> Items(HWND dlg, int id) {
  HWND list = GetDlgItem(dlg, id);
  std::vector<std::string> out;
  for (int i = 0; i < SendMessageA(list, dlgtest::kLB_GETCOUNT, 0, 0); i++) {
    char buf[256] = {0};
    SendMessageA(list, dlgtest::kLB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

// The selected row counted from 0, or -1 (LB_ERR) when nothing is selected.
int Cur(HWND dlg, int id) { return static_cast<int>(SendMessageA(GetDlgItem(dlg, id), dlgtest::kLB_GETCURSEL, 0, 0)); }

// Sends the button's notification straight to the dialog. SendMessage returns only after the
// dialog has handled it, so the next line of a test can check the outcome at once.
void Click(HWND dlg, int id) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// LB_SETCURSEL changes the selection without notifying the parent, so LBN_SELCHANGE is sent by
// hand as a real click would send it. Without the second message the dialog would not learn of the
// choice.
void Choose(HWND dlg, int list, int index) {
  SendMessageA(GetDlgItem(dlg, list), dlgtest::kLB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, list)));
}

std::string Stored(const CGoxSymbolListMgr& mgr, const char* id) {
  CString text;
  if (!mgr.GetSymbolListIDs(1, id, &text, nullptr)) return "<none>";
  return text.GetString();
}

// Gives each test two saved user lists in a fresh folder and a small symbol table. A test sets
// g_user to the actions of the user and then calls a dialog function, which blocks until those
// actions close the dialog.
class SymbolListDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlgtest::RegisterFakeControls();
    dir = gox::test::MakeTempDir("goxsymboldlg");
    src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    src.AddSymbol("6488.TWO", "環球晶", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    // A group's type and id together form the text the picker works with: type 1 with id "24" is
    // "1,24", and type 2 with id "AI" is "2,AI".
    QuoteGroupInfo semi{1, "24", "半導體業", {0, 2}};
    QuoteGroupInfo elec{1, "28", "電子零組件", {1}};
    QuoteGroupInfo ai{2, "AI", "AI概念", {0, 1, 2}};
    src.SetGroups({semi, elec, ai});
    ASSERT_TRUE(HalpSetDataSource(&src));
    ASSERT_TRUE(mgr.Init(dir.c_str()));
    ASSERT_TRUE(mgr.AddSymbolList("ID_1", 1, "one", "2330.TW", FALSE));
    ASSERT_TRUE(mgr.AddSymbolList("ID_2", 1, "two", "6488.TWO,2330.TW", TRUE));
    // WH_CALLWNDPROCRET hooks see a message after the window procedure has handled it, so g_user
    // meets a dialog whose controls are already filled. The hook covers this thread only, so the
    // dialogs must be opened on the test's own thread.
    g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_hook);
    // The stored lambda captures locals of the finished test by reference, so it must not stay
    // callable for the next one.
    g_user = nullptr;
    // The proxy was given a pointer to src, so it is shut down while that member still exists.
    HalpFini();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  CHalpTestSource src;
  CGoxSymbolListMgr mgr;
};

TEST_F(SymbolListDialogTest, TheAddDialogPutsAKnownSymbolAtTheEndOfTheChosenList) {
  // The cases share one manager and build on each other, so one and two give the running contents
  // of both lists. "2317" first becomes 2317.TW at the end of ID_2; the name typed next puts the
  // same symbol into ID_1; the three refused cases must leave both lists as they were. Reordering
  // the rows changes the expected texts.
  struct Case {
    const char* what;
    const char* given;   // the symbol the caller hands in
    // Accepted as type and id ("1,ID_2") or as the id alone ("ID_1"). Empty text opens the dialog
    // on the first list.
    const char* list;    // the caller's list text
    const char* typed;   // typed over it (nullptr: left as given)
    int choose;          // list chosen by the user (-1: as the dialog opened)
    int shownList;       // the list selected when the dialog opened
    bool added;
    const char* one;
    const char* two;
  } cases[] = {
      {"a code of the default market, into the list named", "2317", "1,ID_2", nullptr, -1, 1, true, "2330.TW",
       "6488.TWO,2330.TW,2317.TW"},
      {"a name typed, into the list chosen", "", "", ACP("鴻海"), 0, 0, true, "2330.TW,2317.TW",
       "6488.TWO,2330.TW,2317.TW"},
      {"unknown", "9999", "ID_1", nullptr, -1, 0, false, "2330.TW,2317.TW", "6488.TWO,2330.TW,2317.TW"},
      {"already listed", "2330.TW", "ID_2", nullptr, -1, 1, false, "2330.TW,2317.TW", "6488.TWO,2330.TW,2317.TW"},
      {"nothing typed", "", "ID_2", nullptr, -1, 1, false, "2330.TW,2317.TW", "6488.TWO,2330.TW,2317.TW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expectations inside the lambda count only if it runs; this flag makes the case fail if
    // the dialog never opened.
    bool seen = false;
    g_user = [&](HWND dlg) {
      seen = true;
      EXPECT_EQ(std::vector<std::string>({"one", "two"}), Items(dlg, kAddLists));
      EXPECT_EQ(c.shownList, Cur(dlg, kAddLists));
      EXPECT_EQ(c.given, Text(dlg, kAddSymbol));
      if (c.typed) SetWindowTextA(GetDlgItem(dlg, kAddSymbol), c.typed);
      if (c.choose >= 0) Choose(dlg, kAddLists, c.choose);
      Click(dlg, IDOK);
      if (!c.added) {
        // Refused: the reason is shown and the dialog stays until the user gives up.
        EXPECT_FALSE(Text(dlg, kAddMessage).empty());
        // A refused OK leaves the modal loop running, so DoSymbolAddUI would not return without
        // this cancel.
        Click(dlg, IDCANCEL);
      }
    };
    // The result is 1 after an accepted OK and 0 when the user gave up.
    EXPECT_EQ(c.added ? 1 : 0, CGoxSymbolListMgr::DoSymbolAddUI(&mgr, mgr.GetSymbolTableMgr(), nullptr, c.given, c.list));
    EXPECT_TRUE(seen);
    EXPECT_EQ(c.one, Stored(mgr, "ID_1"));
    EXPECT_EQ(c.two, Stored(mgr, "ID_2"));
  }
  // What was added is in the user's file.
  CGoxSymbolListMgr reread;
  // A second manager on the same folder can know the additions only from disk, so this shows that
  // they were saved and not just held in memory.
  ASSERT_TRUE(reread.Init(dir.c_str()));
  EXPECT_EQ("6488.TWO,2330.TW,2317.TW", Stored(reread, "ID_2"));
  EXPECT_EQ(0, CGoxSymbolListMgr::DoSymbolAddUI(nullptr, nullptr, nullptr, "2330.TW", ""));
}

TEST_F(SymbolListDialogTest, TheListEditorChangesListsAndSymbolsOnlyWhenConfirmed) {
  CSymbolList* two = nullptr;
  ASSERT_TRUE(mgr.GetSymbolList("ID_2", &two, 1));
  CSymbolList* again = nullptr;
  ASSERT_TRUE(mgr.GetSymbolList("ID_2", &again, 1));
  // Repeated calls hand out the same object for an id. A miss sets the pointer to null, so the
  // value left from the earlier call can't be mistaken for a result.
  EXPECT_EQ(two, again);
  EXPECT_FALSE(mgr.GetSymbolList("ID_9", &again, 1));
  EXPECT_EQ(nullptr, again);

  // Cancel forgets everything done in the dialog.
  g_user = [&](HWND dlg) {
    Click(dlg, kEdRemove);
    Click(dlg, IDCANCEL);
  };
  EXPECT_FALSE(CGoxSymbolListMgr::DoGroupListUI(&mgr, mgr.GetSymbolTableMgr(), two, 0, nullptr, 1));
  // The entry was removed in the editor before the cancel, so the editor must work on a copy until
  // it is confirmed.
  EXPECT_EQ("6488.TWO,2330.TW", Stored(mgr, "ID_2"));

  g_user = [&](HWND dlg) {
    // Opened on the list handed in, its symbols with their names.
    EXPECT_EQ(1, Cur(dlg, kEdLists));
    // A row is the full code, a space and the name in the ANSI code page. The step loop below
    // relies on that space to cut out the code.
    EXPECT_EQ(std::vector<std::string>({std::string("6488.TWO ") + ACP("環球晶"), std::string("2330.TW ") + ACP("台積電")}),
              Items(dlg, kEdEntries));
    // Each step starts from the state the last one left, selection included. The added 2317.TW
    // lands after the selected 6488.TWO and becomes the selected entry itself: Down moves it from
    // second to third, a second Down does nothing, Up brings it back and Remove takes it out. New
    // then opens an empty list, "watch", which receives 6488 as 6488.TWO.
    struct Step {
      const char* typed;  // into the symbol box (or the name box for the list buttons)
      int button;
      std::vector<std::string> codes;  // the current list's entries afterwards, by code
      bool refused;
    } steps[] = {
        {"2317", kEdAdd, {"6488.TWO", "2317.TW", "2330.TW"}, false},  // after the first (selected) entry
        {"2317.tw", kEdAdd, {"6488.TWO", "2317.TW", "2330.TW"}, true},
        {"nosuch", kEdAdd, {"6488.TWO", "2317.TW", "2330.TW"}, true},
        {nullptr, kEdDown, {"6488.TWO", "2330.TW", "2317.TW"}, false},
        {nullptr, kEdDown, {"6488.TWO", "2330.TW", "2317.TW"}, false},  // already last
        {nullptr, kEdUp, {"6488.TWO", "2317.TW", "2330.TW"}, false},
        {nullptr, kEdRemove, {"6488.TWO", "2330.TW"}, false},
        {"watch", kEdNew, {}, false},
        {"6488", kEdAdd, {"6488.TWO"}, false},
        {"", kEdRename, {"6488.TWO"}, true},
        {"   ", kEdRename, {"6488.TWO"}, true},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.button);
      // New and Rename read the name box, the other buttons the symbol box. With nullptr both
      // boxes keep what they held.
      if (s.typed) SetWindowTextA(GetDlgItem(dlg, s.button == kEdNew || s.button == kEdRename ? kEdListName : kEdSymbol), s.typed);
      Click(dlg, s.button);
      std::vector<std::string> codes;
      // Cuts each row at its first space, for example "2317.TW" plus its name down to "2317.TW".
      for (const std::string& row : Items(dlg, kEdEntries)) codes.push_back(row.substr(0, row.find(' ')));
      EXPECT_EQ(s.codes, codes);
      // Checks both directions: a refusal must show a reason, and a later accepted step must clear
      // it. The first Down follows two refusals and still expects an empty message.
      EXPECT_EQ(s.refused, !Text(dlg, kEdMessage).empty());
    }
    EXPECT_EQ(std::vector<std::string>({"one", "two", "watch"}), Items(dlg, kEdLists));
    // The first list is renamed, then removed; the user's other lists stay.
    Choose(dlg, kEdLists, 0);
    SetWindowTextA(GetDlgItem(dlg, kEdListName), "first");
    Click(dlg, kEdRename);
    EXPECT_EQ(std::vector<std::string>({"first", "two", "watch"}), Items(dlg, kEdLists));
    // The renamed list is still the current one, so it is the one deleted. The editor then moves
    // on to "two" with its first entry selected, which is why the symbol added next appears
    // between 6488.TWO and 2330.TW.
    Click(dlg, kEdDelete);
    EXPECT_EQ(std::vector<std::string>({"two", "watch"}), Items(dlg, kEdLists));
    // Enter in the filled symbol box adds it instead of closing the editor.
    SetWindowTextA(GetDlgItem(dlg, kEdSymbol), "2317");
    // OK acts by focus: with the filled symbol box focused it adds the symbol and the editor stays
    // open.
    SetFocus(GetDlgItem(dlg, kEdSymbol));
    Click(dlg, IDOK);
    EXPECT_EQ(std::vector<std::string>({std::string("6488.TWO ") + ACP("環球晶"), std::string("2317.TW ") + ACP("鴻海"),
                                        std::string("2330.TW ") + ACP("台積電")}),
              Items(dlg, kEdEntries));
    // Focus has to leave the symbol box first, so that this OK confirms and closes the editor.
    SetFocus(GetDlgItem(dlg, kEdLists));
    Click(dlg, IDOK);
  };
  EXPECT_TRUE(CGoxSymbolListMgr::DoGroupListUI(&mgr, mgr.GetSymbolTableMgr(), two, 0, nullptr, 1));
  CGoxSymbolListMgr reread;
  ASSERT_TRUE(reread.Init(dir.c_str()));
  // One of the two original lists was deleted and "watch" was added, so the count is 2 again.
  ASSERT_EQ(2, reread.GetGoxSymbolListCount(1));
  EXPECT_EQ("<none>", Stored(reread, "ID_1"));
  EXPECT_EQ("6488.TWO,2317.TW,2330.TW", Stored(reread, "ID_2"));
  GoxSymbolListInfo info;
  // The new list's id is made by the manager, so the test reads it from the record at index 1
  // instead of assuming it.
  ASSERT_TRUE(reread.GetGoxSymbolListInfo(1, &info, 1));
  EXPECT_STREQ("watch", info.szName);
  EXPECT_EQ("6488.TWO", Stored(reread, info.szID));

  // Confirming without a change changes nothing.
  g_user = [&](HWND dlg) { Click(dlg, IDOK); };
  // The result tells whether lists were changed, not whether OK was pressed, so an OK without
  // edits gives FALSE.
  EXPECT_FALSE(CGoxSymbolListMgr::DoGroupListUI(&mgr, nullptr, two, 0, nullptr, 1));
  EXPECT_FALSE(CGoxSymbolListMgr::DoGroupListUI(&mgr, nullptr, two, 0, nullptr, 2));
}

TEST_F(SymbolListDialogTest, ThePickerGivesTheChosenListOfAnyKind) {
  constexpr int kKinds = 1201, kItems = 1202;
  // Kind rows are 0 for the user's lists, 1 and 2 for the group types 1 and 2, and 3 for all
  // symbols, which comes back as type 4 with an empty id. Items count from 0 within their kind, so
  // "1,28" is kind 1, item 1.
  struct Case {
    const char* what;
    int type;
    const char* id;
    int shownKind, shownItem;  // selected when the picker opened
    int chooseKind, chooseItem;  // chosen by the user (-1: as shown)
    bool ok;
    int outType;
    const char* outId;
  } cases[] = {
      {"a user list, kept", 1, "ID_2", 0, 1, -1, -1, true, 1, "ID_2"},
      {"a group named by ids, another sub-group", 2, "1,28", 1, 1, -1, 0, true, 2, "1,24"},
      {"a group named by names", 2, "產業類股,電子零組件", 1, 1, -1, -1, true, 2, "1,28"},
      {"all symbols", 1, "ID_1", 0, 0, 3, -1, true, 4, ""},
      {"another kind's list", 4, "", 3, 0, 2, 0, true, 2, "2,AI"},
      {"cancelled", 1, "ID_1", 0, 0, 1, 0, false, 1, "ID_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_user = [&](HWND dlg) {
      EXPECT_EQ(c.shownKind, Cur(dlg, kKinds));
      EXPECT_EQ(c.shownItem, Cur(dlg, kItems));
      // The kind goes first because an item row has a meaning only within the kind on display.
      if (c.chooseKind >= 0) Choose(dlg, kKinds, c.chooseKind);
      if (c.chooseItem >= 0) Choose(dlg, kItems, c.chooseItem);
      Click(dlg, c.ok ? IDOK : IDCANCEL);
    };
    // Type and id are both input and output, so each case works on its own copies. After a cancel
    // they must still hold what was passed in.
    int type = c.type;
    // The ids given by name hold Chinese text, which the ANSI dialogs expect in the code page and
    // not in UTF-8.
    CString id = ACP(c.id);
    EXPECT_EQ(c.ok ? 1 : 0, CGoxSymbolListMgr::DoSelectUI(&mgr, nullptr, nullptr, &type, id, 0, FALSE));
    EXPECT_EQ(c.outType, type);
    EXPECT_STREQ(c.outId, id.GetString());
  }
}

TEST_F(SymbolListDialogTest, ThePickerGivesABasketAsItsSpecialList) {
  constexpr int kKinds = 1201, kItems = 1202;
  src.SetGroups({{1, "24", "半導體業", {0, 2}}, {5, "2317.TW", "鴻海籃", {1}}});
  // The source is detached and set again so that the proxy takes up the changed groups; the
  // manager is then told to refresh type 5.
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src));
  ASSERT_TRUE(mgr.UpdateGroupType(5));
  // Type 2 has no groups here, so kind row 2 is now the baskets of type 5. A basket comes back as
  // LISTID_SPECIAL even if it was passed in as type 2, while an industry group comes back as type
  // 2.
  const struct {
    const char* what;
    int type;
    const char* id;
    int shownKind;
    int chooseKind;  // -1: as shown
    int outType;
    const char* outId;
  } cases[] = {
      {"a basket chosen", 1, "ID_1", 0, 2, LISTID_SPECIAL, "5,2317.TW"},
      {"a basket kept", LISTID_SPECIAL, "5,2317.TW", 2, -1, LISTID_SPECIAL, "5,2317.TW"},
      {"a basket kept as a group", 2, "5,2317.TW", 2, -1, LISTID_SPECIAL, "5,2317.TW"},
      {"an industry stays a group", LISTID_SPECIAL, "5,2317.TW", 2, 1, 2, "1,24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_user = [&](HWND dlg) {
      EXPECT_EQ(c.shownKind, Cur(dlg, kKinds));
      if (c.chooseKind >= 0) Choose(dlg, kKinds, c.chooseKind);
      // No item is chosen by the test, so the picker itself must select the first one when the
      // kind changes; otherwise OK would have nothing to return.
      EXPECT_EQ(0, Cur(dlg, kItems));
      Click(dlg, IDOK);
    };
    int type = c.type;
    CString id = c.id;
    EXPECT_EQ(1, CGoxSymbolListMgr::DoSelectUI(&mgr, nullptr, nullptr, &type, id, 0, FALSE));
    EXPECT_EQ(c.outType, type);
    EXPECT_STREQ(c.outId, id.GetString());
  }
}

TEST_F(SymbolListDialogTest, TheSearchOffersMatchingSymbolsAndGivesTheChosenRecord) {
  // The text is trimmed, compared without regard to case and looked for in both ids and names.
  // Empty text finds nothing rather than everything.
  struct Case {
    const char* text;
    std::vector<std::string> ids;
  } cases[] = {
      {"23", {"2330.TW", "2317.TW"}},
      {"tw", {"2330.TW", "2317.TW", "6488.TWO"}},  // ids holding it; the default market's first
      {"環球", {"6488.TWO"}},
      {" 6488 ", {"6488.TWO"}},
      {"9999", {}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.ids, CGoxSymbolListMgr::SearchSymbols(mgr.GetSymbolTableMgr(), ACP(c.text), 10)) << c.text;
  // The last argument caps the result: "23" matches two symbols, but only one may come back.
  EXPECT_EQ(1u, CGoxSymbolListMgr::SearchSymbols(mgr.GetSymbolTableMgr(), "23", 1).size());

  constexpr int kText = 1301, kList = 1302;
  SymbolInfo answer{};
  g_user = [&](HWND dlg) {
    // The caller passes " 23 " and the box shows it trimmed.
    EXPECT_EQ("23", Text(dlg, kText));
    EXPECT_EQ(2u, Items(dlg, kList).size());
    // Typing narrows the list; OK takes the selected one.
    SetWindowTextA(GetDlgItem(dlg, kText), "2317");
    // The change notification is sent by hand, so the list is filtered again whether or not the
    // fake edit control reports new text.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kText, EN_CHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, kText)));
    EXPECT_EQ(std::vector<std::string>({std::string("2317.TW ") + ACP("鴻海")}), Items(dlg, kList));
    // Nothing was selected by the test, so OK relies on the dialog having selected the single
    // remaining row.
    Click(dlg, IDOK);
  };
  EXPECT_EQ(1, CGoxSymbolListMgr::DoSearchUI(&mgr, nullptr, nullptr, " 23 ", &answer, 0, nullptr));
  EXPECT_STREQ("2317.TW", answer.szSymbol);
  // Nothing found: OK is refused; the user cancels.
  g_user = [&](HWND dlg) {
    Click(dlg, IDOK);
    EXPECT_FALSE(Text(dlg, 1303).empty());
    Click(dlg, IDCANCEL);
  };
  EXPECT_EQ(0, CGoxSymbolListMgr::DoSearchUI(&mgr, nullptr, nullptr, "9999", &answer, 0, nullptr));
}

TEST_F(SymbolListDialogTest, TheSearchListsTheUsersExchangesInTheirOrder) {
  // Exchanges 1 (TW) and 2 (TWO); 7 has no symbol here.
  struct Case {
    // Exchange ids, first to last. The order is also a filter: with {2} the two TW symbols drop
    // out although their ids contain "tw".
    std::vector<int> order;
    std::vector<std::string> ids;
  } cases[] = {
      {{2, 1}, {"6488.TWO", "2330.TW", "2317.TW"}},
      {{1, 2}, {"2330.TW", "2317.TW", "6488.TWO"}},
      {{2}, {"6488.TWO"}},  // only the exchanges of the order
      {{7}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.ids, CGoxSymbolListMgr::SearchSymbols(mgr.GetSymbolTableMgr(), "tw", 10, c.order)) << c.order.front();

  CUIntArray order, back;
  // 2, 1, 2 must be stored as 2, 1: the repeat is dropped and does not move exchange 2 to the end.
  for (UINT id : {2u, 1u, 2u}) order.Add(id);
  mgr.LoadDefExchOrder(order);
  mgr.GetDefExchOrder(back);
  ASSERT_EQ(2, back.GetSize()) << "an exchange named twice keeps its first place";
  EXPECT_EQ(2u, back[0]);
  EXPECT_EQ(1u, back[1]);
  constexpr int kText = 1301, kList = 1302;
  SymbolInfo answer{};
  g_user = [&](HWND dlg) {
    EXPECT_EQ("tw", Text(dlg, kText));
    const std::vector<std::string> rows = Items(dlg, kList);
    ASSERT_EQ(3u, rows.size());
    // rfind with position 0 can match only at the start, so 0 means the row begins with this code.
    // The search call is not given the order; it has to come from the manager.
    EXPECT_EQ(0u, rows[0].rfind("6488.TWO ", 0)) << rows[0];
    EXPECT_EQ(0u, rows[2].rfind("2317.TW ", 0)) << rows[2];
    SendMessageA(GetDlgItem(dlg, kList), LB_SETCURSEL, 0, 0);
    Click(dlg, IDOK);
  };
  EXPECT_EQ(1, CGoxSymbolListMgr::DoSearchUI(&mgr, nullptr, nullptr, "tw", &answer, 0, nullptr));
  EXPECT_STREQ("6488.TWO", answer.szSymbol);
  // An empty order lists every exchange again, the default one's first.
  mgr.LoadDefExchOrder(CUIntArray());
  // The array still holds the two ids read earlier, so a size of 0 also shows that GetDefExchOrder
  // replaces its contents instead of appending.
  mgr.GetDefExchOrder(back);
  EXPECT_EQ(0, back.GetSize());
}

TEST_F(SymbolListDialogTest, ListsSetAsAWholeKeepOneListPerId) {
  std::vector<CGoxSymbolListMgr::ListData> lists = mgr.GetUserLists();
  ASSERT_EQ(2u, lists.size());
  // ID_2 is already taken by the list before it. The earlier list keeps the id and this one is
  // stored under a new one, ID_3.
  lists.push_back({"ID_2", "copy", {"2317.TW"}});
  // An empty id asks for a new one, here ID_4. The tab in the name and the comma in "a,b" become
  // spaces and the empty entry is dropped; a comma left inside an entry would split it in two in
  // the comma-separated text.
  lists.push_back({"", "new\tone", {"2330.TW", "", "a,b"}});
  ASSERT_TRUE(mgr.SetUserLists(lists));
  const std::vector<CGoxSymbolListMgr::ListData> got = mgr.GetUserLists();
  ASSERT_EQ(4u, got.size());
  EXPECT_EQ("6488.TWO,2330.TW", Stored(mgr, "ID_2"));
  // New lists never take an id in use or one given before.
  EXPECT_EQ("ID_3", got[2].id);
  EXPECT_EQ("ID_4", got[3].id);
  EXPECT_EQ("new one", got[3].name);
  EXPECT_EQ(std::vector<std::string>({"2330.TW", "a b"}), got[3].entries);
}

}  // namespace
