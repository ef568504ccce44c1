// The news pane's settings sheet on its settings object: the display page's type, speed, font and
// title; the filter page's provider and category trees from the news snapshot, their marks and
// the refusal of a filter with nothing chosen; restore and save of mode 11's defaults.
#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Lets a step act on a page's buttons as a user would. Setting a check state sends no notice to
// the parent, so each helper changes the state and then sends the page the WM_COMMAND that a real
// click brings.
class CStepSheet : public TStepSheet<CNewsModePropertySheet, CStepSheet> {
 public:
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
  // Flips the button's present state, so a second click on the same id undoes the first. The
  // ASSERT leaves only this helper when the page has no such control; the calling step goes on.
  void Click(CWnd* page, int id) {
    auto* b = static_cast<CButton*>(page->GetDlgItem(id));
    ASSERT_NE(nullptr, b);
    b->SetCheck(b->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b->m_hWnd));
  }
  // Clears the whole group before checking id, because SetCheck on one radio button leaves its
  // neighbours as they were. group must therefore name every button of the set, id included.
  void Radio(CWnd* page, int id, std::initializer_list<int> group) {
    for (int other : group) static_cast<CButton*>(page->GetDlgItem(other))->SetCheck(BST_UNCHECKED);
    static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(BST_CHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
};

// A default set whose slot 11 points at its own news member, so a test can prepare mode 11's
// default and read back what a save wrote there.
class CDefaults : public CTestDefaultModeSet {
 public:
  CDefaults() { modes[11] = &news; }
  CNewsModeData news;
};

// Gives each test the same small news snapshot: three flat providers and two levels of categories.
class NewsSheetTest : public ModeSheetTest {
 protected:
  // The base SetUp has to run first: the default set installed here replaces the one it put in
  // place.
  void SetUp() override {
    ModeSheetTest::SetUp();
    CModePropertySheet::SetDefaultModeSet(&defaults_);  // the fixture's own set
    CNewsSourceRecords::SetFiller([](CNewsSourceRecords& l) {
      l.AddProvider("CNA", ACP("中央社"));
      l.AddProvider("UDN", ACP("經濟日報"));
      l.AddProvider("MOPS", ACP("公開資訊"));
      l.AddCategory("", "A", ACP("台股"));
      l.AddCategory("", "B", ACP("國際"));
      l.AddCategory("", "C", ACP("產業"));
      l.AddCategory("A", "A1", ACP("上市"));
      l.AddCategory("A", "A2", ACP("上櫃"));
      l.AddCategory("C", "C1", ACP("電子"));
      l.AddCategory("B", "B1", ACP("美股"));  // its parent lies before C's: it and the rest go to the top
      l.AddCategory("C", "C2", ACP("金融"));
    });
  }
  // The filler is static and would outlast this test, so it is taken out again before the base
  // fixture is torn down.
  void TearDown() override {
    CNewsSourceRecords::SetFiller(nullptr);
    ModeSheetTest::TearDown();
  }
  // A new fixture object is made for each test, so a default saved by one test is not seen by the
  // next.
  CDefaults defaults_;
};

int Image(CTreeCtrl& tree, HTREEITEM item) {
  int image = 0, selected = 0;
  tree.GetItemImage(item, image, selected);
  return image;
}

// "name[image]" of the items, children in braces.
std::string Shape(CTreeCtrl& tree) {
  // A parent with one of its two children marked reads "P[2]{X[1]Y[0]} ". Each top-level item ends
  // in a space, children have none between them, and deeper levels are not walked.
  std::string s;
  for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
    s += std::string(tree.GetItemText(top).GetString()) + "[" + std::to_string(Image(tree, top)) + "]";
    if (HTREEITEM child = tree.GetChildItem(top)) {
      s += "{";
      for (; child; child = tree.GetNextSiblingItem(child)) {
        s += std::string(tree.GetItemText(child).GetString()) + "[" + std::to_string(Image(tree, child)) + "]";
      }
      s += "}";
    }
    s += " ";
  }
  return s;
}

// Each id is followed by a space, the last one too: one id gives "UDN ", an empty array gives "".
std::string Join(const CStringArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::string(a[i].GetString()) + " ";
  return s;
}

TEST_F(NewsSheetTest, DisplayPageStoresTheTypeWithItsStoryWindowAndTheSpeed) {
  struct Case {
    int radio, type, detail;
  };
  // Each radio button with the type and the story window flag that OK must store for it; only type
  // 2 turns the story window on.
  const Case cases[] = {{1162, 1, 0}, {1163, 2, 1}, {1161, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    CStepSheet sheet(&owner_);
    sheet.m_data.SetType(3);
    sheet.m_data.m_nSpeed = 3;
    // 5 is a value no case expects, so the check after OK fails if the page leaves the field
    // alone.
    sheet.m_data.m_nShowDetailWnd = 5;
    CNewsDisplayPage& page = sheet.m_pageDisplay;
    // The step runs inside DoModal, while the page's windows exist; what OK stored is checked
    // after DoModal has returned.
    sheet.steps.push_back([&](CStepSheet* s) {
      EXPECT_TRUE(page.m_cbSpeed.IsWindowEnabled());
      // Stored speed 3 is entry 2 of the list (NewsSpeedIndex). Choosing entry 0 below must come
      // back as speed 1.
      EXPECT_EQ(2, page.m_cbSpeed.GetCurSel());
      if (c.radio == 1161) Shot(s, "news_sheet_display.png");
      page.m_cbSpeed.SetCurSel(0);
      s->Radio(&page, c.radio, {1161, 1162, 1163});
      // Only the ticker type, button 1161, leaves the speed box enabled.
      EXPECT_EQ(c.radio == 1161, page.m_cbSpeed.IsWindowEnabled() != FALSE);
      // Control ids are looked up per page: 1182 is the title box here, but the category filter's
      // box on the filter page.
      s->Click(&page, 1182);
      s->Press(IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(c.type, sheet.m_data.GetType());
    EXPECT_EQ(c.detail, sheet.m_data.m_nShowDetailWnd);
    EXPECT_EQ(1, sheet.m_data.m_nSpeed);  // stored also while the box is disabled
    EXPECT_EQ(0, sheet.m_data.m_nShowTitle);
  }
}

TEST_F(NewsSheetTest, FilterTreesShowTheSnapshotWithTheStoredChoices) {
  CStepSheet sheet(&owner_);
  CNewsModeData& d = sheet.m_data;
  d.m_nFilterProvider = 1;
  d.m_nFilterCat = 1;
  CStringArray providers, cats;
  for (const char* id : {"udn", "GONE"}) providers.Add(id);  // letters without case; a gone one is dropped
  // A is chosen without its child A2, so it must show as partly chosen. C1 is chosen without its
  // parent C, which must stay unmarked.
  for (const char* id : {"A", "A1", "C1", "B1"}) cats.Add(id);
  d.SetProviders(providers);
  d.SetCategories(cats);
  CNewsFilterPage& page = sheet.m_pageFilter;
  // The page is shown in a step of its own, so the next step finds its trees already filled.
  sheet.steps.push_back([&](CStepSheet* s) { s->SetActivePage(1); });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(std::string(ACP("中央社")) + "[0] " + ACP("經濟日報") + "[1] " + ACP("公開資訊") + "[0] ",
              Shape(page.m_treeProviders));
    EXPECT_EQ(std::string(ACP("台股")) + "[2]{" + ACP("上市") + "[1]" + ACP("上櫃") + "[0]} " + ACP("國際") + "[0] " +
                  ACP("產業") + "[0]{" + ACP("電子") + "[1]} " + ACP("美股") + "[1] " + ACP("金融") + "[0] ",
              Shape(page.m_treeCategories));
    Shot(s, "news_sheet_filter.png");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  // The id comes back as the news record spells it, not as the stored "udn", and "GONE" has no
  // item to be read from.
  EXPECT_EQ("UDN ", Join(d.m_arProvider));
  // A partly chosen parent is stored like a full one, so A is kept beside A1. The order is that of
  // the tree, which puts B1 after C's children.
  EXPECT_EQ("A A1 C1 B1 ", Join(d.m_arCat));
}

// News sources that have not come: both trees give way to words that say so, and OK keeps the
// pane's providers and categories (and their filters) rather than the empty trees.
TEST_F(NewsSheetTest, WithoutTheNewsSourcesThePageSaysSoAndKeepsThePanesChoices) {
  // This filler runs but adds no record, which leaves both counts at zero.
  CNewsSourceRecords::SetFiller([](CNewsSourceRecords&) {});
  CStepSheet sheet(&owner_);
  CNewsModeData& d = sheet.m_data;
  d.m_nFilterProvider = 1;
  d.m_nFilterCat = 1;
  CStringArray providers, cats;
  providers.Add("UDN");
  cats.Add("A");
  d.SetProviders(providers);
  d.SetCategories(cats);
  CNewsFilterPage& page = sheet.m_pageFilter;
  sheet.steps.push_back([&](CStepSheet* s) { s->SetActivePage(1); });
  sheet.steps.push_back([&](CStepSheet* s) {
    for (CWnd* tree : {static_cast<CWnd*>(&page.m_treeProviders), static_cast<CWnd*>(&page.m_treeCategories)}) {
      CWnd* note = GetMissingDataNote(&page, *tree);
      ASSERT_NE(nullptr, note);
      CString text;
      note->GetWindowText(text);
      EXPECT_FALSE(text.IsEmpty());
    }
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  // Both filters are on and no item is marked, yet OK is not refused: the rule against an empty
  // choice does not apply to a tree that had no data to show.
  EXPECT_EQ(1, d.m_nFilterProvider);
  EXPECT_EQ(1, d.m_nFilterCat);
  EXPECT_EQ("UDN ", Join(d.m_arProvider));
  EXPECT_EQ("A ", Join(d.m_arCat));
}

// Follows one page through a refused commit, the notices its trees send and a commit that
// succeeds, so each step depends on the state the one before left.
TEST_F(NewsSheetTest, AFilterWithNothingChosenIsRefusedAndTheTreesDriveTheirBoxes) {
  CStepSheet sheet(&owner_);
  CNewsModeData& d = sheet.m_data;
  CStringArray cats;
  cats.Add("B");
  d.SetCategories(cats);
  d.m_nFilterCat = 1;
  CNewsFilterPage& page = sheet.m_pageFilter;
  sheet.steps.push_back([&](CStepSheet* s) { s->SetActivePage(1); });
  sheet.steps.push_back([&](CStepSheet* s) {
    s->Click(&page, 1182);  // unchecked: every category mark goes at once
    // The second top-level item is category B, the one that was marked when the page opened.
    EXPECT_EQ(0, page.m_treeCategories.GetCheck(page.m_treeCategories.GetNextSiblingItem(page.m_treeCategories.GetRootItem())));
    s->Click(&page, 1181);  // on, with no provider chosen
    EXPECT_FALSE(page.Commit());
    EXPECT_EQ(1, s->GetActiveIndex());
    EXPECT_EQ(0, d.m_nFilterProvider);  // the working copy is untouched
    // The marks on the page are gone, but a refused commit writes nothing, so B is still stored.
    EXPECT_EQ("B ", Join(d.m_arCat));
    // A tree's notice sets its box; other values are ignored.
    page.SendMessage(WM_LBUTTONDOWN, 1202, 0);
    // The notice carries the tree's id in wParam and the new check state in lParam. The box was on
    // since the click above, so the 0 has really cleared it.
    EXPECT_EQ(BST_UNCHECKED, page.m_chkFilterProvider.GetCheck());
    page.SendMessage(WM_LBUTTONDOWN, 1203, 1);
    EXPECT_EQ(BST_CHECKED, page.m_chkFilterCat.GetCheck());
    page.SendMessage(WM_LBUTTONDOWN, 1203, 5);
    // 5 is neither on nor off, so the box keeps the state that the 1 before it set.
    EXPECT_EQ(BST_CHECKED, page.m_chkFilterCat.GetCheck());
    // Marking the first provider, CNA, turns its filter on without a click on the box, and OK then
    // has a provider to store.
    page.m_treeProviders.Toggle(page.m_treeProviders.GetRootItem());
    EXPECT_EQ(BST_CHECKED, page.m_chkFilterProvider.GetCheck());
    page.m_treeCategories.Toggle(page.m_treeCategories.GetRootItem());  // a parent takes its children
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(1, d.m_nFilterProvider);
  EXPECT_EQ(1, d.m_nFilterCat);
  EXPECT_EQ("CNA ", Join(d.m_arProvider));
  EXPECT_EQ("A A1 A2 ", Join(d.m_arCat));
}

// A stock manager in which only the symbol lists are real; lookups find nothing and a symbol
// passes through unchanged. It owns the lists and hands out their address, so it must outlive the
// sheets that use it.
class CListStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
  CGoxSymbolListMgr lists;
};

// The watch-list box names the pane's list; a pane without a list of its own follows the default
// list, which the box names, and keeps no list of its own on OK.
TEST_F(NewsSheetTest, TheWatchListBoxNamesTheListOrTheDefaultOne) {
  // The list manager works in a directory of its own, so the test depends on no lists already on
  // the machine.
  const std::string dir = gox::test::MakeTempDir("news_sheet_lists");
  CListStockMgr stocks;
  ASSERT_TRUE(stocks.lists.Init(dir.c_str()));
  UseStockMgr(&stocks);
  GoxSymbolListInfo info{};
  ASSERT_TRUE(stocks.lists.GetGoxSymbolListInfo(stocks.lists.GetDefaultListIdx(), &info, 1));
  CString defaultName;
  stocks.lists.GetGoxSymbolListName(info.szID, defaultName, 1);
  // Without this, two empty names would compare equal below and the test would prove nothing.
  ASSERT_FALSE(defaultName.IsEmpty());
  struct Case {
    int type;
    // No list of its own, then the default list named outright. Both show the same name, so only
    // the stored type tells them apart.
    CString id;
  } cases[] = {{0, ""}, {1, info.szID}};
  for (const Case& c : cases) {
    CStepSheet sheet(&owner_);
    CListID list(c.type, c.id);
    sheet.m_data.SetListID(&list);
    // The text is taken while the edit box still has its window and compared after the sheet has
    // closed.
    CString shown;
    sheet.steps.push_back([&](CStepSheet* s) { s->SetActivePage(1); });
    sheet.steps.push_back([&](CStepSheet* s) {
      sheet.m_pageFilter.m_edList.GetWindowText(shown);
      s->Press(IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(defaultName, shown) << c.type;
    // Type 0 must stay 0: the default list's name is only shown, not stored as the pane's choice.
    EXPECT_EQ(c.type, sheet.m_data.GetListID(TRUE)->GetType());
  }
  std::filesystem::remove_all(dir);
}

// Restore brings the default into the working copy and its controls, while save goes the other way
// and only after a yes.
TEST_F(NewsSheetTest, RestoresAndSavesTheDefaults) {
  defaults_.news.SetType(3);
  defaults_.news.m_nUseUserFont = 1;
  CStepSheet sheet(&owner_);
  CNewsModeData& d = sheet.m_data;
  CNewsDisplayPage& page = sheet.m_pageDisplay;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->Press(5052);
    EXPECT_EQ(3, d.GetType());
    // The default has 1 here, but restoring takes only the news values, so the sheet's own flag
    // stays 0.
    EXPECT_EQ(0, d.m_nUseUserFont);
    EXPECT_EQ(BST_CHECKED, page.m_rdTicker.GetCheck());
    s->Radio(&page, 1163, {1161, 1162, 1163});
    s->answer = FALSE;
    s->Press(5051);
    // The page's choice reaches the working copy before the question is answered, so a no still
    // leaves type 2 there while the default keeps type 3.
    EXPECT_EQ(2, d.GetType());
    EXPECT_EQ(3, defaults_.news.GetType());
    s->answer = TRUE;
    s->Press(5051);
    EXPECT_EQ(2, defaults_.news.GetType());
    EXPECT_EQ(1, defaults_.news.IsInitialized());
    // Two presses but one save: the declined one did not count.
    EXPECT_EQ(1, defaults_.saves);
    s->Press(1116);  // Alt+R: the filter page
    EXPECT_EQ(1, s->GetActiveIndex());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
