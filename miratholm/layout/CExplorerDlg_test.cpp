/*
 * Drives a live explorer dialog, and the docking manager that hosts one, on a headless display and
 * judges them by tree texts, window sizes, pixels and received messages. The first fixture
 * supplies symbols and groups through a test data source and lists through a list manager, then
 * creates the dialog on a window that records what its pages announce. The second fixture adds a
 * docking frame, and its tests steer the explorer pane with document URLs, toggles and caption
 * buttons. The set-up needs the display and the data in place before any window, and the tear-down
 * removes the windows before the data and the display. Fake pages and in-memory settings are used
 * where a test has to see the calls themselves.
 */
#include "miratholm/layout/CExplorerDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <algorithm>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/CKelvoPane.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/layout/CSymbolExplorerPages.h"
#include "miratholm/layout/ExplorerHelpPages.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/user/backend.h"
#include "platform/display/display.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPFrameWnd.h"
#include "platform/user/monitor.h"

namespace {

// Lookups answer 0 and leave their output arguments untouched. The two list getters lead to the
// fixture's real list manager, so symbol lists behave as they do in use.
struct StockMgr : IStockMgr {
  // Borrowed from the fixture, which points it at its own manager in SetUp. It is null until then,
  // so GetSymbolTableMgr checks it before going through it.
  CGoxSymbolListMgr* lists = nullptr;
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  // Passes the symbol on unchanged, so "2330.TW" comes out as "2330.TW", and returns the pointer
  // it was given.
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return lists ? lists->GetSymbolTableMgr() : nullptr; }
};

// The main frame's side: what the explorer's pages announce.
class COwner : public CWnd {
 public:
  // Kept in order of arrival. Tests compare the whole vector, so an extra or repeated announcement
  // fails just as a missing one does.
  std::vector<std::string> symbols, lists;
  // The two messages carry pointers of different types in wParam: plain text for a symbol, a
  // CListID for a list. Both are copied into strings at once, so nothing here depends on the
  // sender's data after the message returns. The base class still gets the message afterwards.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgShowSymbol) symbols.emplace_back(reinterpret_cast<const char*>(wParam));
    if (message == kMsgShowList) lists.emplace_back(reinterpret_cast<const CListID*>(wParam)->ToString().GetString());
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class Explorer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writable arrays, because a string literal cannot initialise a char* in C++. The array ends
    // in a null pointer as a main function's argv does, while the count of 2 leaves it out.
    char arg0[] = "layout_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    // The values AddSymbol returns are what SetGroups takes as members, so the symbols have to be
    // added first. The tree shows a symbol as name and code, here "TSMC(2330.TW)".
    const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 60000);
    const int umc = src.AddSymbol("2303.TW", "UMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 5000);
    const int cht = src.AddSymbol("2412.TW", "CHT", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 12000);
    // Both groups are of kind 1. The kind and the id come back in announcements and links, so
    // Chips is "2,1,24" and Telecom is "2,1,27".
    src.SetGroups({{1, "24", "Chips", {tsmc, umc}}, {1, "27", "Telecom", {cht}}});
    ASSERT_TRUE(HalpSetDataSource(&src));
    // The folder is made before the list manager is initialised on it. The result of mkdir is
    // ignored, since the folder may be there from an earlier test. The manager takes the path in
    // its Windows form.
    const std::string data = GetDataRoot() + "/User";
    ::mkdir(data.c_str(), 0700);
    ASSERT_TRUE(lists.Init(WinPathFromPosix(data).c_str()));
    stock.lists = &lists;
    // Set before the explorer is created and cleared after its window is gone, as the object it
    // points at is a member of the fixture and ends with it.
    g_pStockMgr = &stock;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 500, nullptr, nullptr));
    ASSERT_TRUE(explorer.CreateOn(&owner, &owner));
    // At 260 wide the tabs have room for their pictures alone. The tab test counts on this width
    // and goes to 600 to see the names.
    explorer.MoveWindow(0, 0, 260, 480);
    explorer.ShowWindow(SW_SHOW);
    // Taken once and used across page changes: the pages fill one shared tree control, so this
    // pointer shows the items of whichever page is current.
    tree = &explorer.GetTree();
  }
  // Undoes SetUp from the top down: the explorer before the window it was created on, then the
  // global manager and the data source, and the display last, since destroying a window still
  // needs it.
  void TearDown() override {
    explorer.DestroyWindow();
    owner.DestroyWindow();
    g_pStockMgr = nullptr;
    HalpSetDataSource(nullptr);
    DisplayShutdown();
  }
  // Reads one level, top to bottom, without opening anything. TVI_ROOT is a marker and not a real
  // item, so the top level starts from GetRootItem instead. A closed branch gives {""}, its single
  // empty placeholder row, while an item with no rows at all gives an empty vector.
  std::vector<std::string> Texts(HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM at = parent == TVI_ROOT ? tree->GetRootItem() : tree->GetChildItem(parent); at; at = tree->GetNextSiblingItem(at))
      texts.emplace_back(tree->GetItemText(at).GetString());
    return texts;
  }
  // Looks at direct children only and returns the first match, or null. Deeper items are reached
  // by opening one level after the other, because a closed branch does not hold its real rows yet.
  HTREEITEM Find(HTREEITEM parent, const std::string& text) {
    for (HTREEITEM at = parent == TVI_ROOT ? tree->GetRootItem() : tree->GetChildItem(parent); at; at = tree->GetNextSiblingItem(at))
      if (text == tree->GetItemText(at).GetString()) return at;
    return nullptr;
  }
  // Expanding is what makes the page put the real rows in, so children can be looked up only after
  // this. A missing item is recorded as a failure without ending the test, hence the check before
  // Expand.
  HTREEITEM Open(HTREEITEM parent, const std::string& text) {
    HTREEITEM item = Find(parent, text);
    EXPECT_NE(item, nullptr) << text;
    if (item) tree->Expand(item, TVE_EXPAND);
    return item;
  }
  // Loaded from the string resource, so the expected captions follow the resource and need no
  // fixed text in the tests.
  std::string ListsTitle() {
    CString t;
    t.LoadString(CSymbolListTree::kListsTitle);
    return t.GetString();
  }

  // Members are destroyed in reverse order: the explorer object goes before its owner, and both go
  // before the stock manager, the lists and the data source.
  CHalpTestSource src;
  CGoxSymbolListMgr lists;
  StockMgr stock;
  COwner owner;
  CExplorerDlg explorer;
  CExplorerTree* tree = nullptr;
};

// Walks the first page from its top level down to single symbols, then reads the owner's vectors
// once near the end, so the order of the picks is checked along with their content.
TEST_F(Explorer, TheSymbolPageBrowsesGroupsAndListsDownToSymbolsAndAnnouncesThem) {
  EXPECT_EQ(explorer.GetCurrentKey(), 0);
  EXPECT_EQ(explorer.GetTabs().GetItemCount(), 5) << "every page has its tab";
  const std::string industry = HalpGroupName(1);
  EXPECT_EQ(Texts(TVI_ROOT), (std::vector<std::string>{ListsTitle(), industry}));
  HTREEITEM group = Open(TVI_ROOT, industry);
  EXPECT_EQ(Texts(group), (std::vector<std::string>{"Chips", "Telecom"})) << "a group with sub-groups shows them";
  HTREEITEM chips = Open(group, "Chips");
  EXPECT_EQ(Texts(chips), (std::vector<std::string>{"TSMC(2330.TW)", "UMC(2303.TW)"}));
  // Picking UMC must add "2303.TW" to the owner's symbols, and picking the group right after it
  // must add nothing. Both are settled by the one comparison further down.
  tree->SelectItem(Find(chips, "UMC(2303.TW)"));
  tree->SelectItem(group);
  // Opening another branch closes this one: one open branch per level.
  HTREEITEM root = Open(TVI_ROOT, ListsTitle());
  // Closing deletes the rows below the group, so the handle in chips is stale from here on. The
  // group's own handle still works, as the item itself stays.
  EXPECT_EQ(tree->GetChildItem(group) ? Texts(group) : std::vector<std::string>{}, (std::vector<std::string>{""})) << "back to its placeholder";
  GoxSymbolListInfo first{};
  lists.GetGoxSymbolListInfo(0, &first, 1);
  HTREEITEM list = Open(root, first.szName);
  ASSERT_NE(tree->GetChildItem(list), nullptr);
  // First child plus two siblings is the row at index 2. The list manager is asked for the member
  // at the same zero-based index below, which ties the order of the rows to the order of the
  // members.
  HTREEITEM third = tree->GetNextSiblingItem(tree->GetNextSiblingItem(tree->GetChildItem(list)));
  tree->SelectItem(third);
  SymbolInfo member{};
  lists.GetGoxSymbolInfo(first.szID, 2, &member, 1);
  EXPECT_EQ(owner.symbols, (std::vector<std::string>{"2303.TW", member.szSymbol})) << "groups announce nothing, symbols and members do";
  EXPECT_TRUE(owner.lists.empty());
  // The right click's link: the symbol and the list of the group it was picked from.
  auto* page = dynamic_cast<CSymbolExplorerPage*>(explorer.GetPageOfKey(0));
  ASSERT_NE(page, nullptr);
  HTREEITEM opened = Open(Open(TVI_ROOT, industry), "Telecom");
  // The part before the bar is the symbol. After it come 2 for a group, as against the 1 a stored
  // list's id starts with, then the group's kind 1 and its id 27. The branches had to be opened
  // again to get here, because opening the list section had closed them.
  EXPECT_EQ(std::string(page->LinkForItem(tree, tree->GetChildItem(opened), nullptr).GetString()), "2412.TW|2,1,27");
  EXPECT_TRUE(page->LinkForItem(tree, opened, nullptr).IsEmpty()) << "an item with children opens no menu";
}

// The indicator catalogue as the program's chart library gives it.
class CFamilies : public IExplorerHelpHost {
 public:
  // Any family number gets a name made from it, so the root captions of page 2 reveal which
  // families the page asked for and in what order: "Family1000" means it asked for 1000.
  int GetIndicatorFamily(int family, CString& name) override {
    name.Format("Family%d", family);
    return 1;
  }
};

// Uses injected mouse input instead of a hand-sent notification, so the path from the input queue
// through the tab control to the filled and painted tree is covered as a whole.
TEST_F(Explorer, EachTabAClickPicksShowsItsPagesItemsOnScreen) {
  static CFamilies families;  // outlives the test, whatever stops it
  SetExplorerHelpHost(&families);
  const std::string favourites = PosixPathFromWin(GetUserFavoriteFolder());
  std::filesystem::remove_all(favourites);  // whatever other tests left there
  std::filesystem::create_directories(favourites);
  // The page shows the file name without its extension, so this one becomes "Morning". The
  // temporary stream closes at the end of the statement, which puts the content on disk before the
  // page reads the folder.
  std::ofstream(favourites + "/Morning.goxl") << "<Link/>";
  // Leaving out key 4 makes each page's key equal to its tab position, which lets the code below
  // use a key as a tab index.
  explorer.SetPageOrder({0, 1, 2, 3});
  const std::string industry = HalpGroupName(1);
  // Starts with page 1 because page 0 is already the current one, and a click on its tab would
  // change nothing. Page 0 comes last, so returning to a page shown before is covered too.
  const struct {
    int key;
    std::vector<std::string> roots;
  } tabs[] = {
      {1, {ListsTitle(), industry}},
      {2, {"Family1000", "Family2000", "Family0", "Family100", "Family200"}},
      {3, {"Morning"}},
      {0, {ListsTitle(), industry}},
  };
  // Dark pixels (text) inside an item's row of the tree as the window shows it.
  const auto inked = [this](HTREEITEM item) {
    CRect row;
    // An item that is not visible has no rectangle and counts as 0 dark pixels, so the check on it
    // fails. TRUE limits the rectangle to the text, which keeps icons and lines out of the count.
    if (!tree->GetItemRect(item, &row, TRUE)) return 0;
    HDC dc = ::GetDC(tree->GetSafeHwnd());
    int dark = 0;
    for (int y = row.top; y < row.bottom; ++y)
      for (int x = row.left; x < row.right; ++x) {
        const COLORREF c = ::GetPixel(dc, x, y);
        // The three channels add up to between 0 and 765. RGB(60, 60, 60) gives 180 and counts as
        // dark, while a middle grey of 128 gives 384 and does not.
        if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
      }
    ::ReleaseDC(tree->GetSafeHwnd(), dc);
    return dark;
  };
  // Every tab shows its page's picture (32 x 16, one a page): the favourites' star is drawn gold.
  CImageList* pictures = explorer.GetTabs().GetImageList();
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(pictures->GetImageCount(), kExplorerPageCount);
  for (int i = 0; i < explorer.GetTabs().GetItemCount(); ++i) {
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    ASSERT_TRUE(explorer.GetTabs().GetItem(i, &item));
    // Picture, tab position and key agree here because the order set above is 0, 1, 2, 3.
    EXPECT_EQ(item.iImage, i) << "the tab of page " << i;
  }
  // The pane's width leaves room for the pictures alone: the names are in the tool tips; a
  // wider pane shows them with the pictures.
  EXPECT_FALSE(explorer.AreTabTextsShown());
  // The right edge of the fourth tab has to lie inside the strip's client area: the tabs fit side
  // by side even at the narrow width.
  CRect strip, lastTab;
  explorer.GetTabs().GetClientRect(&strip);
  ASSERT_TRUE(explorer.GetTabs().GetItemRect(3, &lastTab));
  EXPECT_LE(lastTab.right, strip.right);
  // A picture tab is its picture with 2 pixels of padding either side (and at most the strip's
  // gap after a picture), with no wider minimum.
  int iconW = 0, iconH = 0;
  ASSERT_TRUE(ImageList_GetIconSize(explorer.GetTabs().GetImageList()->GetSafeHandle(), &iconW, &iconH));
  // For a picture 32 wide the tab may be 36 to 38 wide: 2 pixels either side give 36, and the
  // strip's gap allows up to 2 more.
  EXPECT_GE(lastTab.Width(), iconW + 4);
  EXPECT_LE(lastTab.Width(), iconW + 6);
  // String ids of the page names, in tab order. The same numbers serve as the ids under which the
  // tips are registered.
  const UINT names[] = {62910, 62911, 62912, 62913};
  for (int i = 0; i < 4; ++i) {
    CString tip, name;
    name.LoadString(names[i]);
    TOOLINFOA ti = {};
    // The tip control finds a tool by its window and id together and copies the text into the
    // buffer supplied here, so the buffer has to be set before the message is sent. The rectangle
    // that comes back must match the tab's own, or the tip would appear over the wrong tab.
    ti.cbSize = sizeof ti;
    ti.hwnd = explorer.GetTabs().GetSafeHwnd();
    ti.uId = names[i];
    char text[128] = "";
    ti.lpszText = text;
    EXPECT_TRUE(explorer.GetTabTips().SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti))) << i;
    ASSERT_TRUE(explorer.GetTabs().GetItemRect(i, &lastTab));
    EXPECT_EQ(CRect(ti.rect), lastTab) << i;
  }
  // The names must appear when the pane widens and go again when it narrows. Ending at 260 also
  // leaves the pictures-only layout for the pixel count that follows.
  explorer.MoveWindow(0, 0, 600, 480);
  EXPECT_TRUE(explorer.AreTabTextsShown());
  explorer.MoveWindow(0, 0, 260, 480);
  EXPECT_FALSE(explorer.AreTabTextsShown());
  // RDW_UPDATENOW paints before the call returns. Without it GetPixel could read what was on
  // screen before the last change of size.
  owner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  {
    CRect star;
    ASSERT_TRUE(explorer.GetTabs().GetItemRect(3, &star));
    HDC dc = ::GetDC(explorer.GetTabs().GetSafeHwnd());
    // Counts exact matches of one colour inside the fourth tab. Asking for more than 10 rules out
    // a stray pixel without fixing the star's shape.
    int gold = 0;
    for (int y = star.top; y < star.bottom; ++y)
      for (int x = star.left; x < star.right; ++x)
        if (::GetPixel(dc, x, y) == RGB(0xF0, 0xB0, 0x10)) ++gold;
    ::ReleaseDC(explorer.GetTabs().GetSafeHwnd(), dc);
    EXPECT_GT(gold, 10);
  }
  // Pictures are written only when the environment names a folder for them. The owner is enlarged
  // first so that the wide explorer fits inside it, and the explorer then returns to 260, so the
  // clicks below meet the same width with or without the pictures.
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(explorer.GetSafeHwnd(), (std::string(keep) + "/explorer_tabs.png").c_str()));
    explorer.MoveWindow(0, 0, 600, 480);
    owner.MoveWindow(0, 0, 620, 500);
    owner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(DisplayScreenshot(explorer.GetSafeHwnd(), (std::string(keep) + "/explorer_tabs_wide.png").c_str()));
    explorer.MoveWindow(0, 0, 260, 480);
  }
  // A time stamp that moves on by 50 with each event, so that input never goes back in time: the
  // first tab is pressed at 900100 and released at 900150.
  DWORD t = 900000;
  for (const auto& tab : tabs) {
    CRect r;
    // The tab's rectangle is in the strip's client coordinates, while the injected mouse works on
    // the screen, hence the conversion before the centre is taken.
    ASSERT_TRUE(explorer.GetTabs().GetItemRect(tab.key, &r));
    explorer.GetTabs().ClientToScreen(&r);
    const CPoint at = r.CenterPoint();
    UserInjectMouse(at.x, at.y, USER_MOUSE_MOVE, 0, 0, t += 50);
    UserInjectMouse(at.x, at.y, USER_MOUSE_LDOWN, 0, 0, t += 50);
    UserInjectMouse(at.x, at.y, USER_MOUSE_LUP, 0, 0, t += 50);
    MSG m;
    // Injected events wait in the queue until they are dispatched. The loop empties it, after
    // which the tab change and the refill have happened and can be checked.
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
    owner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(explorer.GetCurrentKey(), tab.key);
    EXPECT_EQ(Texts(TVI_ROOT), tab.roots) << tab.key;
    ASSERT_NE(tree->GetRootItem(), nullptr) << tab.key;
    EXPECT_GT(inked(tree->GetRootItem()), 10) << "the first item of page " << tab.key << " is drawn";
  }
  SetExplorerHelpHost(nullptr);
  std::filesystem::remove_all(favourites);
}

// The second page answers a selection with the id of a list or group, where the first page
// announced nothing until a symbol was picked.
TEST_F(Explorer, TheListPageAnnouncesListsAndGroupsAndFollowsListChanges) {
  explorer.SetPageOrder({0, 1});
  // SetCurSel moves the selection without telling the parent, so the notification a user's click
  // would cause is sent by hand. Without it the explorer would stay on page 0.
  explorer.GetTabs().SetCurSel(1);
  NMHDR change{explorer.GetTabs().m_hWnd, CExplorerDlg::kTabs, static_cast<UINT>(TCN_SELCHANGE)};
  explorer.SendMessage(WM_NOTIFY, CExplorerDlg::kTabs, reinterpret_cast<LPARAM>(&change));
  ASSERT_EQ(explorer.GetCurrentKey(), 1);
  HTREEITEM root = Open(TVI_ROOT, ListsTitle());
  GoxSymbolListInfo first{};
  lists.GetGoxSymbolListInfo(0, &first, 1);
  EXPECT_EQ(Texts(root), (std::vector<std::string>{first.szName}));
  tree->SelectItem(Find(root, first.szName));
  // Opening the groups closes the list section, so the handles found below it are stale from here
  // on.
  HTREEITEM chips = Find(Open(TVI_ROOT, HalpGroupName(1)), "Chips");
  tree->SelectItem(chips);
  // A stored list is announced as "1," and its id. The group Chips is "2,1,24", from its kind 1
  // and id 24.
  EXPECT_EQ(owner.lists, (std::vector<std::string>{std::string("1,") + first.szID, "2,1,24"}));
  // A new list (notice 0x46E, kind 4): the section is rebuilt and the open path opened again.
  ASSERT_TRUE(lists.AddSymbolList("", 1, "Watch", "2412.TW", FALSE));
  // The section has to be open before the notice arrives, as the point is that an open section
  // comes back open and with the new list in it.
  root = Open(TVI_ROOT, ListsTitle());
  SymbolListNotice notice{4, ""};
  explorer.SendMessage(kMsgSymbolListNotice, 3, reinterpret_cast<LPARAM>(&notice));
  // Looked up anew, as a rebuilt section need not keep its old handle. It is not opened here: the
  // rows must be there already.
  root = Find(TVI_ROOT, ListsTitle());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Texts(root), (std::vector<std::string>{first.szName, "Watch"}));
  // A full reload only for the value 2; other values and empty texts leave the tree.
  const std::vector<std::string> before = Texts(TVI_ROOT);
  // "1 x" carries another value, the empty text none, and "x2" does not start with its number. The
  // last text begins with 2 and causes the refill, which shows in the section that was open before
  // the loop being closed after it.
  for (const char* text : {"1 x", "", "x2", "2 reload"}) {
    SymbolListNotice reload{18, text};
    explorer.SendMessage(kMsgSymbolListNotice, 3, reinterpret_cast<LPARAM>(&reload));
  }
  EXPECT_EQ(Texts(TVI_ROOT), before);
  EXPECT_EQ(Texts(Find(TVI_ROOT, ListsTitle())), (std::vector<std::string>{""})) << "refilled: the section closed again";
}

// A change of the group kinds (notice 13) lays the groups out anew below the list sections, which
// stay.
TEST_F(Explorer, NewGroupsOfAKindKeepTheListSectionsAboveThem) {
  const std::vector<std::string> before = Texts(TVI_ROOT);
  ASSERT_EQ(before, (std::vector<std::string>{ListsTitle(), HalpGroupName(1)}));
  // The message carries the address of the kind, not the kind itself. SendMessage returns only
  // after it is handled, so a local variable lives long enough.
  const int16_t kind = 1;
  explorer.SendMessage(kMsgStockData, 13, reinterpret_cast<LPARAM>(&kind));
  // Comparing the whole top level catches a section that was lost, doubled or moved below the
  // groups.
  EXPECT_EQ(Texts(TVI_ROOT), before);
  HTREEITEM group = Open(TVI_ROOT, HalpGroupName(1));
  EXPECT_EQ(Texts(group), (std::vector<std::string>{"Chips", "Telecom"}));
}

// On the list page a list opens onto its members, and a picked member announces its symbol.
TEST_F(Explorer, TheListPagesListsOpenOntoTheirMembers) {
  explorer.SetPageOrder({0, 1});
  explorer.GetTabs().SetCurSel(1);
  NMHDR change{explorer.GetTabs().m_hWnd, CExplorerDlg::kTabs, static_cast<UINT>(TCN_SELCHANGE)};
  explorer.SendMessage(WM_NOTIFY, CExplorerDlg::kTabs, reinterpret_cast<LPARAM>(&change));
  // Added after the page was shown, and no notice is sent. The closed section reads the lists when
  // it is opened, so "Watch" is found all the same.
  ASSERT_TRUE(lists.AddSymbolList("", 1, "Watch", "2412.TW,2330.TW", FALSE));
  HTREEITEM list = Open(Open(TVI_ROOT, ListsTitle()), "Watch");
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> members = Texts(list);
  ASSERT_EQ(members.size(), 2u);
  // The second member is 2330.TW. The owner must have that one symbol and no other, so opening the
  // section and the list may not announce anything.
  tree->SelectItem(Find(list, members[1]));
  EXPECT_EQ(owner.symbols, (std::vector<std::string>{"2330.TW"}));
}

// Treats the state text as the measure: what is loaded must be written back character for
// character, with the separate getters agreeing on each part.
TEST_F(Explorer, TheStateTextRoundTripsAndKeysOutsideTheOrderHaveNoTab) {
  struct Case {
    const char* text;
    BOOL tabs;
    std::vector<int> order;
    int current;
  };
  // The parts are the tab flag, the page keys and the current key: "0:0,4:4" hides the tabs,
  // orders pages 0 and 4 and shows the page with key 4. "1::0" has an empty order, which must stay
  // empty and not turn into a default set of pages.
  for (const Case& c : {Case{"1:0,1:1", TRUE, {0, 1}, 1}, Case{"0:0,4:4", FALSE, {0, 4}, 4}, Case{"1::0", TRUE, {}, 0}}) {
    explorer.LoadState(0, c.text);
    EXPECT_EQ(explorer.GetShowTabs(), c.tabs) << c.text;
    EXPECT_EQ(explorer.GetPageOrder(), c.order) << c.text;
    EXPECT_EQ(explorer.GetCurrentKey(), c.current) << c.text;
    EXPECT_EQ(std::string(explorer.GetStateText().GetString()), c.text);
  }
  explorer.LoadState(0, "0:0,4:4");
  // A position counts within the order and is not a key: in the order 0, 4 the key 4 stands at
  // position 1.
  EXPECT_EQ(explorer.CurrentPosition(), 1) << "with the tabs hidden the help page's position";
  // The tree's rows are 5 pixels taller than its font's (kept even, as the tree keeps them).
  tree->SetFont(explorer.GetFont());
  // Measured once the tree has the dialog's own font, so the height SetFonts arrives at can be
  // compared with that font's natural one.
  const int plain = tree->GetItemHeight();
  explorer.SetFonts();
  // Clearing the lowest bit rounds down to an even number: a plain height of 16 gives 21 and so
  // 20, a height of 18 gives 23 and so 22.
  EXPECT_EQ(tree->GetItemHeight(), (plain + 5) & ~1);
  explorer.LoadState(0, "1:1:1");
  EXPECT_EQ(explorer.GetTabs().GetItemCount(), 1);
  // FromHandlePermanent finds the object the window was really created with, where FromHandle
  // could make up a plain temporary CWnd. The cast can therefore show that the button is of the
  // drawing class.
  auto* arrow = dynamic_cast<CArrowButton*>(CWnd::FromHandlePermanent(explorer.GetDlgItem(CExplorerDlg::kArrow)->m_hWnd));
  ASSERT_NE(arrow, nullptr) << "the arrow is drawn, not a caption";
  EXPECT_EQ(arrow->GetDirection(), 2);
  // Each command folds or unfolds the explorer and turns the arrow: 2 points left while it is
  // open, 3 points right once it is folded. The dialog's value and the button's are both checked,
  // as the two have to change together.
  explorer.SendMessage(WM_COMMAND, CExplorerDlg::kArrow);
  EXPECT_EQ(explorer.GetArrowDirection(), 3);
  EXPECT_EQ(arrow->GetDirection(), 3);
  explorer.SendMessage(WM_COMMAND, CExplorerDlg::kArrow);
  EXPECT_EQ(explorer.GetArrowDirection(), 2);
  // The apex of each direction inside a 6 x 36 strip: top, bottom, left and right middle.
  const RECT strip{2, 2, 8, 38};
  // The strip's middle is x 5, y 20. The left and right arrows reach its edges at x 2 and x 8,
  // while the upper and lower ones stay near the middle at y 19 and y 22 and do not stretch to the
  // strip's ends.
  const POINT apex[4] = {{5, 19}, {5, 22}, {2, 20}, {8, 20}};
  for (int d = 0; d < 4; ++d) {
    POINT p[3];
    CArrowButton::TrianglePoints(strip, d, p);
    EXPECT_TRUE(p[0].x == apex[d].x && p[0].y == apex[d].y) << d << ": " << p[0].x << "," << p[0].y;
  }
}

// The frame's settings section, in memory.
struct MemorySettings : CExplorerSettings {
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  // Tests for the name first, because operator[] on a map would add an entry for a missing one. An
  // unknown name gives the caller's default.
  int LoadInt(LPCSTR name, int def) override { return ints.count(name) ? ints[name] : def; }
  // A name that was never saved reads as an empty text, the same as one saved empty.
  CString LoadString(LPCSTR name) override { return strings.count(name) ? strings[name].c_str() : ""; }
  void SaveInt(LPCSTR name, int value) override { ints[name] = value; }
  void SaveString(LPCSTR name, const CString& value) override { strings[name] = value.GetString(); }
};

// Without a settings object both directions answer FALSE. With one, the state has to survive the
// trip into a different dialog.
TEST_F(Explorer, TheStateGoesToTheSettingsAndComesBackFromThem) {
  EXPECT_FALSE(explorer.SaveState(nullptr));
  EXPECT_FALSE(explorer.LoadState(nullptr));
  explorer.SetPageOrder({0, 1, 2, 3});
  explorer.SelectPageKey(3);
  MemorySettings saved;
  ASSERT_TRUE(explorer.SaveState(&saved));
  EXPECT_EQ(saved.ints["szKelvoHelpMode"], 3);
  // Reads as tabs shown, pages 0 to 3 in order, and the page with key 3 current.
  EXPECT_EQ(saved.strings["szKelvoHelpState"], "1:0,1,2,3:3");

  // Loads into a new dialog, which starts with its own default pages and page 0. The first dialog
  // already has this state, so a load that did nothing would go unnoticed there.
  CExplorerDlg second;
  ASSERT_TRUE(second.CreateOn(&owner, &owner));
  ASSERT_TRUE(second.LoadState(&saved));
  EXPECT_EQ(second.GetPageOrder(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(second.GetCurrentKey(), 3);
  EXPECT_EQ(second.GetTabs().GetCurSel(), 3);
  // With nothing saved, numbers fall back to the caller's defaults and texts are empty. The dialog
  // has to cope by going from its fourth tab to the first.
  MemorySettings empty;
  second.LoadState(&empty);
  EXPECT_EQ(second.GetTabs().GetCurSel(), 0) << "no saved state: the first tab";
  second.DestroyWindow();
}

// Runs once with a registry that accepts the window and once with one that refuses it, recording
// each call as a pair of window and entering flag.
TEST_F(Explorer, TheWindowEntersTheNoticeListForItsLifetimeAndARefusalLeavesItWithoutTabs) {
  std::vector<std::pair<HWND, BOOL>> calls;
  for (BOOL accept : {TRUE, FALSE}) {
    calls.clear();
    CExplorerDlg other;
    // The registry is put in before the window is created, because entering happens during
    // creation. The vector is captured by reference so that the calls can be read afterwards, even
    // those made during destruction.
    other.SetNoticeRegistry([&calls, accept](HWND hWnd, BOOL enter) {
      calls.emplace_back(hWnd, enter);
      return accept;
    });
    other.CreateOn(&owner, &owner);
    ASSERT_TRUE(other.GetSafeHwnd());
    // Kept in a local because the dialog no longer has a handle after DestroyWindow, and the
    // recorded calls are compared with it.
    const HWND hWnd = other.GetSafeHwnd();
    EXPECT_EQ(other.GetTabs().GetItemCount(), accept ? 5 : 0) << accept;
    other.DestroyWindow();
    // An accepted window must leave the list again when it is destroyed. A refused one never got
    // in, so there must be no call to leave.
    const std::vector<std::pair<HWND, BOOL>> entered{{hWnd, TRUE}}, enteredAndLeft{{hWnd, TRUE}, {hWnd, FALSE}};
    EXPECT_EQ(calls, accept ? enteredAndLeft : entered) << accept;
  }
}

TEST_F(Explorer, ATabThatGoesAwayTakesItsTipWithIt) {
  CToolTipCtrl& tips = explorer.GetTabTips();
  // The count goes from 5 to 2 and then up to 3. Tips left over from earlier tabs would make the
  // last number larger, and tips that are not added again would make it smaller.
  EXPECT_EQ(tips.GetToolCount(), 5);
  explorer.SetPageOrder({0, 4});
  EXPECT_EQ(tips.GetToolCount(), 2);
  explorer.SetPageOrder({0, 1, 2});
  EXPECT_EQ(tips.GetToolCount(), 3);
}

// A page that counts its fills and the commands it gets.
struct CountingPage : CExplorerPage {
  // What Command returns. FALSE stands for a page that has nothing to show, and a test sets it to
  // TRUE to let the command succeed.
  BOOL answer = FALSE;
  int fills = 0;
  std::vector<int> commands;
  // The cast is needed because the item's text pointer is not const, although inserting only reads
  // it. InsertItem gives -1 on failure, which becomes FALSE here.
  BOOL InsertTab(CTabCtrl* tabs, int index) override {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>("page");
    return tabs->InsertItem(index, &item) >= 0;
  }
  BOOL Fill(CTreeCtrl* tree) override {
    ++fills;
    tree->InsertItem("item");
    return TRUE;
  }
  BOOL Command(int type, CString*) override {
    commands.push_back(type);
    return answer;
  }
};

// Command types are 0 for a menu, 1 for a topic and 2 for a reload. The counting pages answer
// FALSE, so a FALSE from the explorer means that the page was asked, and a TRUE that the explorer
// settled the command itself.
TEST_F(Explorer, HelpCommandsReachTheHelpPageOnlyWhereItCanBeShown) {
  // Both pages are handed over with SetPage and not deleted here. The pointers are used only while
  // the explorer still has them.
  auto* symbols = new CountingPage;
  auto* help = new CountingPage;
  explorer.SetPage(0, symbols);
  explorer.SetPage(4, help);
  explorer.SetPageOrder({0, 1});
  CString text = "menu.xml";
  EXPECT_TRUE(explorer.Command(1, &text)) << "a topic while another page is current";
  EXPECT_TRUE(explorer.Command(0, &text)) << "a menu where the help page has no tab";
  EXPECT_TRUE(help->commands.empty());
  // The menu command makes the help page current even though the order 0, 1 gives it no tab, and
  // the page itself was not asked.
  EXPECT_EQ(explorer.GetCurrentKey(), 4);
  explorer.SetPageOrder({0, 4});
  // Puts another page in front, so that the menu command has to switch to the help page. In the
  // order 0, 4 its tab is at position 1.
  explorer.SelectPageKey(0);
  EXPECT_FALSE(explorer.Command(0, &text)) << "the help page's own answer";
  EXPECT_EQ(explorer.GetTabs().GetCurSel(), 1) << "its tab is selected";
  EXPECT_FALSE(explorer.Command(1, &text));
  EXPECT_EQ(help->commands, (std::vector<int>{0, 1}));
  // A reload refills the page shown, but not the help page.
  explorer.SelectPageKey(0);
  // Taken after the selection, since selecting a page can fill it as well and only the fill caused
  // by the reload should count.
  const int fills = symbols->fills;
  EXPECT_TRUE(explorer.Command(2, &text));
  EXPECT_EQ(symbols->fills, fills + 1);
  explorer.SelectPageKey(4);
  const int helpFills = help->fills;
  EXPECT_TRUE(explorer.Command(2, &text));
  EXPECT_EQ(help->fills, helpFills);
  // Without tabs the help page is the current one.
  explorer.LoadState(0, "0:0,4:0");
  // The loaded state names page 0 as the current one, yet with the tabs hidden the topic reaches
  // the help page, whose FALSE is what comes back.
  EXPECT_FALSE(explorer.Command(1, &text));
  EXPECT_EQ(explorer.GetCurrentKey(), 4);
}

}  // namespace

namespace {

// A frame that owns the docking manager and listens to what it reports, in the place where an
// application's main frame would be.
class CDockFrame : public CXTPFrameWnd {
 public:
  CMainDockingPaneManager panes;
  std::vector<XTPDockingPaneAction> actions;  // what the panes told the site

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Copies just the action value, as the structure lParam points to belongs to the sender. The
    // message then goes on to the base class, so the listening does not change how the frame
    // reacts.
    if (message == XTPWM_DOCKINGPANE_NOTIFY && wParam == XTP_DPN_ACTION && lParam != 0)
      actions.push_back(reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam)->action);
    return CXTPFrameWnd::WindowProc(message, wParam, lParam);
  }
};

// Tests built on this work with the explorer inside the manager, reached through
// panes.GetExplorer(). The base fixture's own explorer exists beside it and takes no part in the
// docking.
class Docking : public Explorer {
 protected:
  void SetUp() override {
    Explorer::SetUp();
    // On the heap because MFC frame windows delete themselves once their window is destroyed.
    // TearDown therefore destroys the window and does not delete the object.
    frame = new CDockFrame;
    ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
    // The id AFX_IDW_PANE_FIRST makes this the child that gets whatever space the docked panes
    // leave, so its left edge tells how much room they take.
    view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);
    ASSERT_TRUE(frame->panes.InstallPanes(frame));
    ASSERT_NE(frame->panes.GetExplorerPane(), nullptr);
  }
  void TearDown() override {
    // The frame and its panes go before the base class shuts down the data source and the display.
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    Explorer::TearDown();
  }
  // Measures the container around the explorer, border included. The tests take under 20 pixels as
  // folded to the strip and over 200 as open.
  int ExplorerWidth() {
    CRect rc;
    frame->panes.GetExplorerPane()->GetContainer()->GetWindowRect(&rc);
    return rc.Width();
  }
  CDockFrame* frame = nullptr;
  CWnd view;
};

TEST_F(Docking, TheExplorerPaneFollowsTheDocumentKindAndCollapsesToAStrip) {
  CMainDockingPaneManager& panes = frame->panes;
  EXPECT_FALSE(panes.IsExplorerShown()) << "made hidden";
  EXPECT_EQ(panes.GetExplorer().GetManager(), &panes);
  struct Step {
    const char* url;
    // Has three meanings: -1 leaves the flag as the earlier steps set it, 0 clears it and 1 sets
    // it.
    int show;  // -1: leave the shared flag
    BOOL shown;
    int type;
  };
  // The steps build on each other. The flag set in the second step still holds in the fifth, so
  // the https page, counted as type 1, shows the pane without setting anything. In between, the
  // plain http page is type 2 and hides it, and the same address with ";KelvoHELP" shows it
  // although the flag was not touched.
  for (const Step& s : {Step{"page://Quote.goxp", -1, FALSE, 1}, Step{"page://Quote.goxp", TRUE, TRUE, 1},
                        Step{"http://host/a.htm", -1, FALSE, 2}, Step{"http://host/a.htm;KelvoHELP", -1, TRUE, 2},
                        Step{"https://host/b.htm", -1, TRUE, 1}, Step{"page://Tick.goxp", FALSE, FALSE, 1}}) {
    if (s.show >= 0) panes.SetShowForDocType(s.show);
    panes.OnDocumentUrl(s.url);
    EXPECT_EQ(panes.IsExplorerShown(), s.shown) << s.url;
    EXPECT_EQ(panes.GetDocType(), s.type) << s.url;
  }
  // The last step left the pane hidden. The document is told once to make its kind current, then
  // the flag is set, and the document is told again so that the pane follows the flag.
  panes.OnDocumentUrl("page://Quote.goxp");
  panes.SetShowForDocType(TRUE);
  panes.OnDocumentUrl("page://Quote.goxp");
  ASSERT_TRUE(panes.IsExplorerShown());
  // An ordinary document gets pages 0 to 3. The help page, key 4, is not among them.
  EXPECT_EQ(panes.GetExplorer().GetPageOrder(), (std::vector<int>{0, 1, 2, 3}));
  const int width = ExplorerWidth();
  EXPECT_GT(width, 200);
  panes.GetExplorer().SendMessage(WM_COMMAND, CExplorerDlg::kArrow);
  EXPECT_LT(ExplorerWidth(), 20);
  panes.GetExplorer().SendMessage(WM_COMMAND, CExplorerDlg::kArrow);
  // Unfolding has to give back the exact width from before, not a default one.
  EXPECT_EQ(ExplorerWidth(), width);
}

// The explorer's container names its close button in the program's language, leaves its caption
// out in the collapsed strip (the explorer takes the strip from its top) and restores the width it
// kept.
TEST_F(Docking, AHelpMenuShowsThePaneWhenItsPageCanShowItAndHidesItWhenNot) {
  // Follows the page's answer into the pane: a menu the page cannot show hides the pane, and one
  // it can show brings it back.
  CMainDockingPaneManager& panes = frame->panes;
  auto* help = new CountingPage;
  panes.GetExplorer().SetPage(4, help);
  CString menu = "menu.xml";
  panes.OnDocumentUrl("page://Quote.goxp");
  EXPECT_FALSE(panes.ShowHelpMenu(0, menu)) << "not for an ordinary document";
  EXPECT_TRUE(help->commands.empty());
  panes.OnDocumentUrl("http://host/a.htm;KelvoHELP");
  ASSERT_TRUE(panes.IsExplorerShown());
  // The page is asked this time, answers FALSE, and the pane that was open goes away.
  EXPECT_FALSE(panes.ShowHelpMenu(0, menu));
  EXPECT_FALSE(panes.IsExplorerShown()) << "nothing to show";
  help->answer = TRUE;
  EXPECT_TRUE(panes.ShowHelpMenu(1, menu));
  EXPECT_TRUE(panes.IsExplorerShown());
  // Two calls reached the page, types 0 and 1. The first menu, sent while an ordinary document was
  // current, is not among them.
  EXPECT_EQ(help->commands, (std::vector<int>{0, 1}));
}

TEST_F(Docking, TheExplorersContainerNamesItsCloseButtonAndHasNoCaptionInTheStrip) {
  CMainDockingPaneManager& panes = frame->panes;
  panes.OnDocumentUrl("page://Quote.goxp");
  panes.OnDocumentUrl("page://Quote.goxp");
  panes.SetShowForDocType(TRUE);
  panes.OnDocumentUrl("page://Quote.goxp");
  ASSERT_TRUE(panes.IsExplorerShown());
  auto* container = dynamic_cast<CKelvoPaneTabbedContainer*>(panes.GetExplorerPane()->GetContainer());
  ASSERT_NE(container, nullptr);
  EXPECT_TRUE(container->EnableToolTips(TRUE)) << "tips on from the start";
  // Taken while the explorer is open, since the strip has no buttons. Its centre serves as the
  // point for the hit test.
  const CRect close = container->GetCloseButtonRect();
  ASSERT_FALSE(close.IsRectEmpty());
  EXPECT_EQ(panes.GetExplorerPane()->GetOptions(), 4u) << "its option word keeps the close button";
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  // The hit test returns the id of the button under the point and fills in the tip text. The check
  // that the wanted string is not empty keeps two empty texts from passing as equal.
  ASSERT_EQ(container->OnToolHitTest(close.CenterPoint(), &info), static_cast<INT_PTR>(XTP_IDS_DOCKINGPANE_CLOSE));
  CString want;
  want.LoadString(CKelvoPaneTabbedContainer::kCloseTip);
  EXPECT_FALSE(want.IsEmpty());
  EXPECT_EQ(CString(info.lpszText), want);

  const int width = ExplorerWidth();
  EXPECT_EQ(container->GetCaptionRect().Height(), CXTPDockingPaneTabbedContainer::kCaptionHeight);
  panes.GetExplorer().SendMessage(WM_COMMAND, CExplorerDlg::kArrow);
  EXPECT_FALSE(container->IsCaptionShown());
  EXPECT_EQ(container->GetCaptionRect().Height(), 0);
  EXPECT_TRUE(container->GetCaptionButtons().empty());
  CRect content, box;
  // Both rectangles are in screen coordinates, so their difference is the space above the
  // explorer. At most 2 pixels may remain once the caption is gone.
  panes.GetExplorer().GetWindowRect(&content);
  container->GetWindowRect(&box);
  EXPECT_LE(content.top - box.top, 2) << "the explorer starts at the strip's top";
  panes.GetExplorer().SendMessage(WM_COMMAND, CExplorerDlg::kArrow);
  EXPECT_TRUE(container->IsCaptionShown());
  EXPECT_EQ(ExplorerWidth(), width);
  // After unfolding, the width kept for the next fold has to agree with the size the container is
  // docked at.
  EXPECT_EQ(container->m_rcSaved.Width(), container->GetDockSize());
}

// The main frame's pinned-away panes take no strip and no room beside the page, and its floating
// frames have no sizing border.
TEST_F(Docking, PinnedPanesTakeNoStripAndFloatingFramesNoSizingBorder) {
  CMainDockingPaneManager& panes = frame->panes;
  CXTPDockingPane* pinned = panes.CreatePane(7001, CRect(0, 0, 200, 300), xtpPaneDockLeft);
  ASSERT_NE(pinned, nullptr);
  pinned->Hide();
  // Lays the frame out again so that the hidden pane's strip and the view have their new places
  // before they are measured.
  frame->RecalcLayout();
  EXPECT_TRUE(pinned->IsHidden());
  EXPECT_EQ(0, panes.GetAutoHideRect(xtpPaneDockLeft).Width());
  CXTPDockingPaneAutoHidePanel* strip = panes.GetAutoHidePanel(xtpPaneDockLeft);
  ASSERT_NE(strip, nullptr);
  EXPECT_NE(nullptr, dynamic_cast<CMainDockingAutoHidePanel*>(strip));
  // The explorer pane starts out hidden, so nothing else is docked on the left. A view that begins
  // at x 0 of the frame therefore shows that the pinned-away pane took no room.
  CRect rc;
  view.GetWindowRect(&rc);
  frame->ScreenToClient(&rc);
  EXPECT_EQ(0, rc.left);

  CXTPDockingPane* floating = panes.CreatePane(7002, CRect(0, 0, 200, 300), xtpPaneDockRight);
  ASSERT_NE(floating, nullptr);
  panes.FloatPane(floating, CRect(100, 100, 400, 400));
  ASSERT_NE(floating->GetContainer(), nullptr);
  // A floating pane's container sits in a small frame of its own. The cast shows that it is the
  // manager's own frame class, and the style is checked on that window.
  auto* mini = dynamic_cast<CMainDockingMiniWnd*>(floating->GetContainer()->GetParent());
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(0u, mini->GetStyle() & WS_THICKFRAME);
}

// The tab the user picks is the one the manager brings back for its document type.
TEST_F(Docking, TheTabPickedIsKeptForTheDocumentTypeItWasPickedIn) {
  // The page picked under one ordinary document returns under another, after a help document in
  // between has switched to page 4. What is remembered thus belongs to the document type and not
  // to the single address.
  CMainDockingPaneManager& panes = frame->panes;
  CExplorerDlg& explorer = panes.GetExplorer();
  panes.OnDocumentUrl("page://Quote.goxp");
  panes.SetShowForDocType(TRUE);
  panes.OnDocumentUrl("page://Quote.goxp");
  ASSERT_TRUE(panes.IsExplorerShown());
  // The strip has to be on screen, because without tabs the page follows the document's kind, as
  // the next test shows.
  ASSERT_TRUE(explorer.GetTabs().IsWindowVisible());
  explorer.GetTabs().SetCurSel(2);
  NMHDR change{explorer.GetTabs().m_hWnd, CExplorerDlg::kTabs, static_cast<UINT>(TCN_SELCHANGE)};
  explorer.SendMessage(WM_NOTIFY, CExplorerDlg::kTabs, reinterpret_cast<LPARAM>(&change));
  ASSERT_EQ(explorer.GetCurrentKey(), 2);
  panes.OnDocumentUrl("http://host/a.htm;KelvoHELP");
  EXPECT_EQ(explorer.GetCurrentKey(), 4);
  panes.OnDocumentUrl("page://Tick.goxp");
  EXPECT_EQ(explorer.GetCurrentKey(), 2);
}

// Without its tab strip the explorer shows the page of the document's kind: the help menu for a
// web document, the first page for any other.
TEST_F(Docking, WithoutTabsEachDocumentKindShowsItsOwnPage) {
  CMainDockingPaneManager& panes = frame->panes;
  CExplorerDlg& explorer = panes.GetExplorer();
  panes.SetExplorerShowTabs(FALSE);
  EXPECT_FALSE(explorer.GetShowTabs());
  const struct {
    const char* url;
    int position;
  } cases[] = {{"http://host/a.htm;KelvoHELP", 1}, {"page://Quote.goxp", 0}};
  for (const auto& c : cases) {
    panes.OnDocumentUrl(c.url);
    // Makes the explorer lay itself out again. The hidden strip must not come back from that, and
    // the position must stay.
    explorer.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 400));
    EXPECT_FALSE(explorer.GetTabs().IsWindowVisible()) << c.url;
    EXPECT_EQ(explorer.CurrentPosition(), c.position) << c.url;
  }
}

// The close button of a floating frame hides the frame and leaves its panes open; the button, or
// the explorer asked for again, shows it, moved up into the work area when it lay at the bottom.
TEST_F(Docking, AFloatingFramesCloseButtonHidesItUntilItOrItsPaneIsShownAgain) {
  CMainDockingPaneManager& panes = frame->panes;
  CXTPDockingPane* pane = panes.GetExplorerPane();
  // FALSE asks for no docking. The explorer is hidden at this point, so the toggle shows it.
  panes.ToggleExplorer(FALSE);
  ASSERT_TRUE(panes.IsExplorerShown());
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(::GetMonitorInfo(::MonitorFromWindow(frame->m_hWnd, MONITOR_DEFAULTTONEAREST), &info));
  const int bottom = info.rcWork.bottom;
  // Just one row of pixels lies inside the work area. With its bottom at 1000 the frame spans 999
  // to 1299, and the expected place after showing it again is 700 to 1000, still 300 high.
  panes.FloatPane(pane, CRect(100, bottom - 1, 400, bottom + 299));
  ASSERT_NE(pane->GetContainer(), nullptr);
  auto* mini = dynamic_cast<CMainDockingMiniWnd*>(pane->GetContainer()->GetMiniWnd());
  ASSERT_NE(mini, nullptr);
  ASSERT_TRUE(mini->IsWindowVisible());
  // The click handler needs just the button's id, so a bare button object is enough. The same
  // click hides a visible frame and shows a hidden one.
  CXTPDockingPaneCaptionButton close;
  close.nID = XTP_IDS_DOCKINGPANE_CLOSE;
  mini->OnCaptionButtonClick(&close);
  EXPECT_FALSE(mini->IsWindowVisible());
  EXPECT_FALSE(pane->IsClosed()) << "the panes stay as they were";
  // The pane is not closed, yet the explorer does not count as shown, because the frame around it
  // is hidden. The toggle further down relies on this: it shows the frame where it would otherwise
  // hide the explorer.
  EXPECT_FALSE(panes.IsExplorerShown());
  mini->OnCaptionButtonClick(&close);
  ASSERT_TRUE(mini->IsWindowVisible());
  CRect rc;
  mini->GetWindowRect(&rc);
  EXPECT_EQ(rc, CRect(100, bottom - 300, 400, bottom)) << "moved up into the work area, same size";
  mini->OnCaptionButtonClick(&close);
  panes.ToggleExplorer(FALSE);
  EXPECT_TRUE(mini->IsWindowVisible()) << "the explorer asked for shows its frame";
  EXPECT_TRUE(panes.IsExplorerShown());
  EXPECT_TRUE(pane->IsFloating());
}

// Pinned, the explorer's close button hides it and its auto-hide button shows; unpinned (as the
// frame sets it up) the button leaves it shown, and the toggle folds it to its strip and back.
// The site hears a closing pane either way.
TEST_F(Docking, TheCloseButtonHidesAPinnedExplorerAndOnlyTellsTheFrameOfAnUnpinnedOne) {
  CMainDockingPaneManager& panes = frame->panes;
  auto* container = dynamic_cast<CKelvoPaneTabbedContainer*>(panes.GetExplorerPane()->GetContainer());
  ASSERT_NE(container, nullptr);
  // Shows the explorer whatever came before: make the kind current, set its flag, tell the
  // document again.
  const auto showExplorer = [&] {
    panes.OnDocumentUrl("page://Quote.goxp");
    panes.SetShowForDocType(TRUE);
    panes.OnDocumentUrl("page://Quote.goxp");
    ASSERT_TRUE(panes.IsExplorerShown());
  };
  const auto closeButton = [&] {
    CXTPDockingPaneCaptionButton b;
    b.nID = XTP_IDS_DOCKINGPANE_CLOSE;
    // Emptied before the click, so that what the frame records afterwards comes from that click
    // alone.
    frame->actions.clear();
    container->OnCaptionButtonClick(&b);
  };
  CXTPDockingPaneCaptionButton pin;
  pin.nID = XTP_IDS_DOCKINGPANE_AUTOHIDE;
  // Whether the button is visible depends on its state as well as its id, so the state the
  // container gives it is copied in. The copy with state 0 below shows the difference.
  pin.dwState = container->GetCaptionButtonState(pin.nID);

  showExplorer();
  EXPECT_TRUE(container->IsCaptionButtonVisible(&pin));
  closeButton();
  EXPECT_FALSE(panes.IsExplorerShown());
  // Counts just the closing notices, since hiding the pane may report further actions as well.
  EXPECT_EQ(std::count(frame->actions.begin(), frame->actions.end(), xtpPaneActionClosing), 1);

  // Pinned, the pin still shows only where the toolkit gives it its first state bit.
  CXTPDockingPaneCaptionButton stateless = pin;
  stateless.dwState = 0;
  EXPECT_FALSE(container->IsCaptionButtonVisible(&stateless));

  panes.SetExplorerPinFlag(FALSE);
  showExplorer();
  EXPECT_FALSE(container->IsCaptionButtonVisible(&pin));
  const int width = ExplorerWidth();
  closeButton();
  EXPECT_TRUE(panes.IsExplorerShown());
  // Unpinned, the closing notice is the whole of it: no other action follows, in line with the
  // explorer staying on screen.
  EXPECT_EQ(frame->actions, std::vector<XTPDockingPaneAction>{xtpPaneActionClosing});
  panes.ToggleExplorerIfUnpinned();
  EXPECT_LT(ExplorerWidth(), 20);
  panes.ToggleExplorerIfUnpinned();
  EXPECT_EQ(ExplorerWidth(), width);
  // Pinned again, the same toggle has to leave the width alone.
  panes.SetExplorerPinFlag(TRUE);
  panes.ToggleExplorerIfUnpinned();
  EXPECT_EQ(ExplorerWidth(), width) << "a pinned explorer keeps its width";
}

// The help pane command: docking puts the explorer back at the frame's left; without docking it
// shows where it last stood (here floating) and the manager's other panes close. Either way the
// document kind keeps the choice.
TEST_F(Docking, TheHelpPaneCommandShowsTheExplorerDockedOrWhereItStood) {
  CMainDockingPaneManager& panes = frame->panes;
  CXTPDockingPane* explorer = panes.GetExplorerPane();
  CXTPDockingPane* other = panes.CreatePane(7003, CRect(0, 0, 200, 300), xtpPaneDockRight);
  ASSERT_NE(other, nullptr);
  panes.OnDocumentUrl("page://Quote.goxp");
  // Floated and then closed, so that the last place the explorer stood in is a floating one. The
  // toggle without docking has to bring it back there.
  panes.FloatPane(explorer, CRect(100, 100, 360, 500));
  panes.ClosePane(explorer);
  ASSERT_FALSE(panes.IsExplorerShown());

  panes.ToggleExplorer(FALSE);
  EXPECT_TRUE(panes.IsExplorerShown());
  EXPECT_TRUE(explorer->IsFloating()) << "shown where it stood";
  EXPECT_TRUE(other->IsClosed()) << "the other panes close";
  // A different document of the same kind: the pane stays, so the toggle has changed the flag for
  // the kind and not just the pane.
  panes.OnDocumentUrl("page://Tick.goxp");
  EXPECT_TRUE(panes.IsExplorerShown()) << "the document kind keeps the choice";
  EXPECT_TRUE(explorer->IsFloating()) << "a shown explorer stays where it is";

  // The second toggle hides the explorer, and that choice too outlasts the next document.
  panes.ToggleExplorer(FALSE);
  EXPECT_FALSE(panes.IsExplorerShown());
  panes.OnDocumentUrl("page://Quote.goxp");
  EXPECT_FALSE(panes.IsExplorerShown());

  panes.ShowPane(other);
  // Docks at the left although the explorer last stood floating. The other pane was shown again
  // just before, so that leaving it open can be told from closing it.
  panes.ToggleExplorer(TRUE);
  EXPECT_TRUE(panes.IsExplorerShown());
  EXPECT_FALSE(explorer->IsFloating());
  EXPECT_EQ(explorer->GetDirection(), xtpPaneDockLeft);
  EXPECT_FALSE(other->IsClosed()) << "docking leaves the other panes alone";
}

// Folded to its strip (the close button of an unpinned explorer does it) and then closed, the
// explorer comes back at its width when it is shown again, docked or not.
TEST_F(Docking, AnExplorerClosedInItsStripOpensOutWhenShownAgain) {
  CMainDockingPaneManager& panes = frame->panes;
  panes.OnDocumentUrl("page://Quote.goxp");
  // Each pass toggles four times: show, close while folded, show again, close. It thus ends with
  // the explorer hidden, as the next pass needs it, and the argument under test applies to the
  // middle two.
  for (const BOOL dock : {TRUE, FALSE}) {
    panes.ToggleExplorer(TRUE);
    ASSERT_TRUE(panes.IsExplorerShown());
    const int width = ExplorerWidth();
    ASSERT_GT(width, 200);
    panes.GetExplorer().SendMessage(WM_COMMAND, CExplorerDlg::kArrow);
    ASSERT_LT(ExplorerWidth(), 20);
    panes.ToggleExplorer(dock);
    ASSERT_FALSE(panes.IsExplorerShown());
    panes.ToggleExplorer(dock);
    ASSERT_TRUE(panes.IsExplorerShown()) << dock;
    EXPECT_EQ(ExplorerWidth(), width) << dock;
    EXPECT_FALSE(panes.GetExplorer().IsCollapsed()) << dock;
    panes.ToggleExplorer(dock);
  }
}

}  // namespace

// A page of two folders and a leaf that refuses every selection change it is told of.
struct RefusingPage : CExplorerPage {
  int refusals = 0;
  // Uses one picture for both the normal and the selected state, so that a selection does not
  // change what the test reads. TVI_LAST keeps the rows in the order they are added, which the
  // walk through them depends on.
  static HTREEITEM Add(CTreeCtrl* tree, const char* text, int image, HTREEITEM parent) {
    return tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, image, 0, 0, 0, parent, TVI_LAST);
  }
  // Gives the visible rows A, A1, A2, A2x, B, C. Picture 0 is an open folder and 1 a closed one,
  // so B is a closed folder without rows. The folders are expanded after their children are in,
  // since an item without children cannot be expanded.
  BOOL Fill(CTreeCtrl* tree) override {
    HTREEITEM a = Add(tree, "A", 0, TVI_ROOT);
    Add(tree, "A1", 2, a);
    HTREEITEM a2 = Add(tree, "A2", 0, a);
    Add(tree, "A2x", 2, a2);
    tree->Expand(a2, TVE_EXPAND);
    tree->Expand(a, TVE_EXPAND);
    Add(tree, "B", 1, TVI_ROOT);
    Add(tree, "C", 9, TVI_ROOT);
    return TRUE;
  }
  // Sets the refusal in the event's result and returns FALSE. Had the tree received that TRUE, no
  // selection could change at all. The count proves that the page was asked.
  BOOL OnSelChanging(ExplorerEvent* event) override {
    ++refusals;
    *event->result = TRUE;
    return FALSE;
  }
};

TEST_F(Explorer, TheTreesKeysWalkAndFoldTheFoldersWhateverThePageAnswers) {
  auto* page = new RefusingPage;
  explorer.SetPage(0, page);
  // Page 0 is already current, but the tree still holds the old page's rows. Selecting it again
  // fills the tree from the new page.
  explorer.SelectPageKey(0);
  const auto image = [this](HTREEITEM item) {
    // Starts from -1, which matches no expected picture, so an item that cannot be read fails the
    // check.
    int normal = -1, selected = -1;
    tree->GetItemImage(item, normal, selected);
    return normal;
  };
  const auto selected = [this] {
    HTREEITEM at = tree->GetSelectedItem();
    return at ? std::string(tree->GetItemText(at).GetString()) : std::string();
  };
  // Sent straight to the tree, so the keyboard focus does not matter, and handled by the time the
  // call returns.
  const auto key = [this](UINT vk) { tree->SendMessage(WM_KEYDOWN, vk, 0); };
  HTREEITEM a = Find(TVI_ROOT, "A");
  ASSERT_NE(a, nullptr);
  tree->SelectItem(a);
  EXPECT_GT(page->refusals, 0);
  ASSERT_EQ(selected(), "A") << "the explorer answers 0 to the tree, whatever the page says";
  // Down enters an open folder, leaves the last child for the next sibling of its folder; Up
  // goes into an open folder's last visible row and from a first child to its folder.
  const struct {
    // Each step starts from where the last one ended. Down from A2x leaves two folders at once and
    // lands on B, and Up from B returns to A2x, the last visible row under A. The repeated C and A
    // at the ends show that the selection stays put when there is no further row.
    UINT vk;
    const char* to;
  } walk[] = {{VK_DOWN, "A1"}, {VK_DOWN, "A2"}, {VK_DOWN, "A2x"}, {VK_DOWN, "B"}, {VK_DOWN, "C"}, {VK_DOWN, "C"},
              {VK_UP, "B"},    {VK_UP, "A2x"},  {VK_UP, "A2"},   {VK_UP, "A1"},  {VK_UP, "A"},   {VK_UP, "A"}};
  for (const auto& step : walk) {
    key(step.vk);
    EXPECT_EQ(selected(), step.to) << "after " << (step.vk == VK_DOWN ? "Down" : "Up");
  }
  // Left closes an open folder (its rows go), Right opens a closed one; a leaf stays as it is.
  key(VK_LEFT);
  EXPECT_EQ(image(a), 1);
  EXPECT_EQ(tree->GetChildItem(a), nullptr) << "a closed folder is filled again when opened";
  key(VK_RIGHT);
  // Right turns the picture back to the open folder, but the page adds no rows, so A now counts as
  // open while being empty.
  EXPECT_EQ(image(a), 0);
  // An open folder whose rows went with the reset hands Down on to the next sibling.
  key(VK_DOWN);
  EXPECT_EQ(selected(), "B");
  key(VK_LEFT);
  // Left on a folder that is closed already must not flip its picture to 0.
  EXPECT_EQ(image(Find(TVI_ROOT, "B")), 1) << "a closed folder stays closed on Left";
  key(VK_DOWN);
  key(VK_RIGHT);
  // Picture 9 is neither of the two folder pictures, so Right leaves the leaf alone.
  EXPECT_EQ(image(Find(TVI_ROOT, "C")), 9);
}
