// The explorer's indicator, favourites and help-menu pages over a real tree: what each shows,
// how folders and families open one at a time, and what choosing an entry asks of the frame.
#include "miratholm/layout/ExplorerHelpPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/layout/PageTestFixture.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace fs = std::filesystem;

namespace pagetest {
namespace {

// Stands in for the main frame. As the tree's parent it receives the tree's notifications, and it
// records what the pages ask for instead of carrying it out.
class COwnerWnd : public CWnd {
 public:
  // Paths in the order asked, each copied while its message is handled, because WPARAM only points
  // at the sender's string.
  std::vector<CString> opened;
  std::vector<UINT> commands;
  // The page told of the tree's selection changes, as the explorer tells its current page.
  CExplorerPage* page = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // With page left null, as in the favourites and indicator tests, the tree's own selection
    // changes reach no page and Notify() is the only route to one.
    if (message == WM_NOTIFY && page != nullptr && reinterpret_cast<NMHDR*>(lParam)->code == TVN_SELCHANGEDA) {
      LRESULT result = 0;
      ExplorerEvent event{static_cast<CTreeCtrl*>(CWnd::FromHandle(reinterpret_cast<NMHDR*>(lParam)->hwndFrom)), this,
                          reinterpret_cast<NMHDR*>(lParam), &result};
      page->OnSelChanged(&event);
      return 0;
    }
    // The favourites tests read the list straight after Notify() without pumping, so this message
    // has to arrive before the page's handler returns.
    if (message == kMsgOpenPageUrl) {
      opened.push_back(*reinterpret_cast<CString*>(wParam));
      return 0;
    }
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A small catalogue: family 1000 has two indicators, 2000 has one, and any other family has a name
// but no indicators.
class CHelpHost : public IExplorerHelpHost {
 public:
  int GetIndicatorFamily(int family, CString& name) override {
    name.Format("F%d", family);
    return family == 1000 ? 2 : family == 2000 ? 1 : 0;
  }
  // Every index gets TRUE, so a page has to take the number of items from GetIndicatorFamily() and
  // cannot loop until FALSE. The command encodes both arguments: family 1000, index 1 gives 5000 +
  // 10 + 1 = 5011, and family 2000, index 0 gives 5020.
  BOOL GetIndicatorItem(int family, int index, CString& name, UINT& help) override {
    name.Format("I%d-%d", family, index);
    help = (UINT)(5000 + family / 1000 * 10 + index);
    return TRUE;
  }
  // The address is recorded whatever the mode, but only mode 1 is reported as shown.
  BOOL ShowUrlInHtmlView(CWnd*, int mode, const CString& url) override {
    shown.push_back(url);
    return mode == 1;
  }
  std::vector<CString> shown;
};

class ExplorerPagesTest : public PageFixture {
 protected:
  // The owner has to exist before the tree, which is created as its child.
  void SetUp() override {
    PageFixture::SetUp();
    SetExplorerHelpHost(&host_);
    ASSERT_TRUE(owner_.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 200, 400), &owner_, 1281));
  }
  // Undoes SetUp() in reverse. The host is a member of this fixture, so its registration is
  // cleared before the fixture goes away.
  void TearDown() override {
    tree_.DestroyWindow();
    owner_.DestroyWindow();
    SetExplorerHelpHost(nullptr);
    PageFixture::TearDown();
  }
  // Reads one level only, in sibling order. A blank placeholder under a closed folder counts as an
  // entry with the text "".
  std::vector<std::string> Texts(HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM h = parent == TVI_ROOT ? tree_.GetRootItem() : tree_.GetChildItem(parent); h; h = tree_.GetNextSiblingItem(h))
      out.push_back(tree_.GetItemText(h).GetString());
    return out;
  }
  HTREEITEM Find(HTREEITEM parent, const char* text) {
    for (HTREEITEM h = parent == TVI_ROOT ? tree_.GetRootItem() : tree_.GetChildItem(parent); h; h = tree_.GetNextSiblingItem(h))
      if (tree_.GetItemText(h) == text) return h;
    return nullptr;
  }
  // The explorer's notification of the item to the page.
  BOOL Notify(CExplorerPage& page, HTREEITEM item, bool expanding, UINT action = TVE_EXPAND) {
    // The notification is built by hand with just the code, action and item filled in, so the
    // pages under test have to manage with those three.
    NMTREEVIEWA nm{};
    nm.hdr.code = expanding ? TVN_ITEMEXPANDINGA : TVN_SELCHANGEDA;
    nm.action = action;
    nm.itemNew.hItem = item;
    LRESULT result = 0;
    ExplorerEvent event{&tree_, &owner_, &nm.hdr, &result};
    if (expanding) {
      const BOOL ok = page.OnItemExpanding(&event);
      // The tree opens the item after the page has answered, as with a real TVN_ITEMEXPANDING,
      // which gives the page time to insert the children first. The notifications this call raises
      // go to the owner, which hands on selection changes only.
      if (action & TVE_EXPAND) tree_.Expand(item, TVE_EXPAND);
      return ok;
    }
    return page.OnSelChanged(&event);
  }

  CHelpHost host_;
  COwnerWnd owner_;
  CTreeCtrl tree_;
};

TEST_F(ExplorerPagesTest, FavouritesShowFoldersAndNonPageFilesAndOpenOneFolderPerLevel) {
  const std::string fav = PosixPathFromWin(GetUserFavoriteFolder());
  // Starts from an empty folder so that files left by an earlier run cannot add entries.
  fs::remove_all(fav);
  fs::create_directories(fav + "/One");
  fs::create_directories(fav + "/Two");
  for (const char* f : {"/a.goxl", "/b.goxp", "/c.txt", "/One/x.goxl", "/Two/y.goxl"}) std::ofstream(fav + f) << "x";
  CFavoritePage page;
  ASSERT_TRUE(page.Fill(&tree_));
  std::vector<std::string> roots = Texts(TVI_ROOT);
  // Directory order is not fixed, so the names are sorted before comparing; capitals come first in
  // byte order, hence One, Two, a, c.
  std::sort(roots.begin(), roots.end());
  EXPECT_EQ(roots, (std::vector<std::string>{"One", "Two", "a", "c"})) << "every file but page packages";
  // Choosing c opens "<Favorite>\c.goxl".
  ASSERT_TRUE(Notify(page, Find(TVI_ROOT, "c"), false));
  ASSERT_EQ(owner_.opened.size(), 1u);
  EXPECT_EQ(owner_.opened[0], GetUserFavoriteFolder() + "\\c.goxl");
  EXPECT_FALSE(Notify(page, Find(TVI_ROOT, "One"), false)) << "a folder opens nothing";

  HTREEITEM one = Find(TVI_ROOT, "One"), two = Find(TVI_ROOT, "Two");
  ASSERT_TRUE(Notify(page, one, true));
  EXPECT_EQ(Texts(one), std::vector<std::string>{"x"});
  ASSERT_TRUE(Notify(page, Find(one, "x"), false));
  EXPECT_EQ(owner_.opened.back(), GetUserFavoriteFolder() + "\\One\\x.goxl");
  ASSERT_TRUE(Notify(page, two, true));
  EXPECT_EQ(Texts(two), std::vector<std::string>{"y"});
  // The blank child is what keeps the folder expandable, since a tree item without children has
  // nothing to open. The file x is gone from the tree and would be listed again at the next
  // expansion.
  EXPECT_EQ(Texts(one), std::vector<std::string>{""}) << "the other folder closed and stays expandable";
  EXPECT_FALSE(tree_.GetItemState(one, TVIS_EXPANDED) & TVIS_EXPANDED);
}

// Names in the user's language: the tree shows them in the program's code page, and choosing one
// opens the file of that name.
TEST_F(ExplorerPagesTest, FavouritesShowNamesInTheUsersLanguage) {
  const std::string fav = PosixPathFromWin(GetUserFavoriteFolder());
  fs::remove_all(fav);
  // The names are created on disk in UTF-8, while the tree and the posted path hold them in the
  // program's code page, so both directions of the conversion are exercised.
  fs::create_directories(fav + "/自選");
  std::ofstream(fav + "/大盤報價.goxl") << "x";
  CFavoritePage page;
  ASSERT_TRUE(page.Fill(&tree_));
  std::vector<std::string> roots = Texts(TVI_ROOT);
  std::sort(roots.begin(), roots.end());
  std::vector<std::string> want{Utf8ToAcp("大盤報價"), Utf8ToAcp("自選")};
  // Sorted after conversion, because the code page may order the two names differently from UTF-8.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(roots, want);
  ASSERT_TRUE(Notify(page, Find(TVI_ROOT, Utf8ToAcp("大盤報價").c_str()), false));
  ASSERT_EQ(owner_.opened.size(), 1u);
  EXPECT_EQ(owner_.opened[0], GetUserFavoriteFolder() + "\\" + Utf8ToAcp("大盤報價").c_str() + ".goxl");
  fs::remove_all(fav);
}

TEST_F(ExplorerPagesTest, IndicatorFamiliesOpenOneAtATimeAndPostTheirCommands) {
  CIndicatorHelpPage page;
  ASSERT_TRUE(page.Fill(&tree_));
  // The order is that of kFamilies, not numeric, and families without indicators are listed too.
  EXPECT_EQ(Texts(TVI_ROOT), (std::vector<std::string>{"F1000", "F2000", "F0", "F100", "F200"}));
  HTREEITEM first = Find(TVI_ROOT, "F1000"), second = Find(TVI_ROOT, "F2000");
  ASSERT_TRUE(Notify(page, first, true));
  EXPECT_EQ(Texts(first), (std::vector<std::string>{"I1000-0", "I1000-1"}));
  ASSERT_TRUE(Notify(page, Find(first, "I1000-1"), false));
  ASSERT_TRUE(Notify(page, second, true));
  // Unlike a favourites folder, a closed family keeps no blank child.
  EXPECT_TRUE(Texts(first).empty()) << "the family opened before is closed without its indicators";
  EXPECT_EQ(Texts(second), std::vector<std::string>{"I2000-0"});
  ASSERT_TRUE(Notify(page, Find(TVI_ROOT, "F100"), false));
  // The commands are compared only after pumping, so that posted ones have reached the owner.
  // Expanding the two families adds none to the list.
  Pump();
  EXPECT_EQ(owner_.commands, (std::vector<UINT>{5011, 100})) << "an indicator's help command, a family's number";
}

TEST_F(ExplorerPagesTest, TheHelpMenuShowsTopicsAndSelectsThemByCode) {
  CHelpMenuPage page;
  // Command() is given no tree, so the page needs one attached before the first menu arrives.
  page.AttachTree(&tree_);
  // From here real selection changes reach the page, which is what lets the test tell a selection
  // made by the page from one made by the user.
  owner_.page = &page;
  // Each entry covers one case: NoUrl has no address and is left out, the PopupMenu without Text
  // is dropped together with its child, Other is not a known element, and Named is listed although
  // its code A1 is not a number.
  CString menu =
      "<Menu><PopupMenu Text='Basics'><MenuItem Text='Start' Url='http://h/start' Code='0012'/>"
      "<MenuItem Text='NoUrl' Code='3'/></PopupMenu><PopupMenu><MenuItem Text='Hidden' Url='x'/></PopupMenu>"
      "<MenuItem Text='Named' Url='http://h/named' Code='A1'/><Other Text='x' Url='y'/>"
      "<MenuItem Text='Top' Url='http://h/top' Code='7'/></Menu>";
  EXPECT_TRUE(page.Command(0, &menu));
  EXPECT_EQ(Texts(TVI_ROOT), (std::vector<std::string>{"Basics", "Named", "Top"}));
  HTREEITEM basics = Find(TVI_ROOT, "Basics");
  EXPECT_EQ(Texts(basics), std::vector<std::string>{"Start"});

  // The code is the text as the menu gives it: "0012" finds its topic, "12" does not; a topic
  // selected by code opens nothing.
  CString code = "12";
  page.Command(1, &code);
  EXPECT_EQ(tree_.GetSelectedItem(), nullptr);
  code = "0012";
  EXPECT_TRUE(page.Command(1, &code));
  HTREEITEM start = Find(basics, "Start");
  EXPECT_EQ(tree_.GetSelectedItem(), start);
  // Selecting the item did raise a notification to the page, so the empty list shows that the page
  // ignores changes it causes itself.
  EXPECT_TRUE(host_.shown.empty()) << "selected by the page itself";
  // Choosing one opens it (the code now its number).
  tree_.SelectItem(Find(TVI_ROOT, "Top"));
  EXPECT_EQ(host_.shown, std::vector<CString>{"http://h/top"});
  EXPECT_EQ(page.GetCurrentCode(), "7");
  EXPECT_EQ(page.GetCurrentUrl(), "http://h/top");
  EXPECT_FALSE(Notify(page, Find(TVI_ROOT, "Named"), false)) << "a topic without a number does nothing";
  EXPECT_FALSE(Notify(page, basics, false)) << "nor does a folder";

  // The same menu again (in another case) keeps the tree; a broken one empties it.
  CString same = menu;
  // Only the case of one folder name differs. A second reading would have renamed the folder to
  // BASICS, and the case-sensitive Find() for "Basics" below would then fail.
  same.Replace("Basics", "BASICS");
  HTREEITEM top = Find(TVI_ROOT, "Top");
  EXPECT_TRUE(page.Command(0, &same));
  EXPECT_EQ(Find(TVI_ROOT, "Top"), top) << "not read again";
  EXPECT_NE(Find(TVI_ROOT, "Basics"), nullptr);
  // A root element other than Menu gives no topics: the command fails and the old entries are
  // removed too.
  CString broken = "<Nothing/>";
  EXPECT_FALSE(page.Command(0, &broken));
  EXPECT_EQ(tree_.GetCount(), 0u);
  page.Reset();
  EXPECT_TRUE(page.GetMenuFile().IsEmpty());
  // The page is local to this test while the owner lives on into TearDown(), where destroying the
  // tree could still send notifications to it.
  owner_.page = nullptr;
}

}  // namespace
}  // namespace pagetest
