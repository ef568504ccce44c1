// The news pane's wizard filter page: the trees of the news sources with the stored codes marked
// (a parent with some children chosen partly), the filters the boxes and marks settle on Finish,
// the refusals, the watch list that turns the symbol filter on, and the stored choices kept while
// the sources have not come.
#include "miratholm/panes/wizard/CWizNewsFilterPage.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"
#include "platform/win32/codepage.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using Page = CWizNewsFilterPage;
constexpr int kNews = 11;

class WizNewsFilterPageTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    CNewsSourceRecords::SetFiller([](CNewsSourceRecords& l) {
      l.AddProvider("CNA", "cna");
      l.AddProvider("UDN", "udn");
      l.AddCategory("", "A", "a");
      l.AddCategory("", "B", "b");
      l.AddCategory("A", "A1", "a1");
      l.AddCategory("A", "A2", "a2");
    });
  }
  void TearDown() override {
    SetSymbolListPicker(nullptr);
    CNewsSourceRecords::SetFiller(nullptr);
    ModeSheetTest::TearDown();
  }
  static int Image(CTreeCtrl& tree, HTREEITEM item) {
    int image = 0, selected = 0;
    tree.GetItemImage(item, image, selected);
    return image;
  }
  // "name[image]" of the items, children in braces.
  static std::string Shape(CTreeCtrl& tree) {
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
  static std::string Join(const CStringArray& a) {
    std::string s;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::string(a[i].GetString()) + " ";
    return s;
  }
  static void Fill(CStringArray& a, std::initializer_list<const char*> items) {
    a.RemoveAll();
    for (const char* s : items) a.Add(s);
  }
  static std::unique_ptr<CNewsModeData> Result(Wizard& wizard) {
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CNewsModeData*>(result.get());
    if (out) result.release();
    return std::unique_ptr<CNewsModeData>(out);
  }
};

// Each case: the stored filters and codes; what is done on the page (the provider box clicked, the
// first provider or the first category's first child toggled); the trees shown, the message of a
// refused Finish, and the filters and codes written.
TEST_F(WizNewsFilterPageTest, TreesBoxesAndWhatFinishWrites) {
  const struct {
    int filterProvider, filterCat;
    std::initializer_list<const char*> providers, cats;
    bool clickProvider, toggleProvider, toggleChild;
    const char *providerTree, *catTree, *refusal;
    int wantProvider, wantCat;
    const char *wantProviders, *wantCats;
  } cases[] = {
      // Stored codes in any case; a gone one is dropped; a parent with one child chosen is partly.
      {1, 1, {"udn", "GONE"}, {"A", "A1"}, false, false, false, "cna[0] udn[1] ", "a[2]{a1[1]a2[0]} b[0] ", "", 1,
       1, "UDN ", "A A1 "},
      // The provider box off clears its marks; the codes go with them.
      {1, 0, {"UDN"}, {}, true, false, false, "cna[0] udn[1] ", "a[0]{a1[0]a2[0]} b[0] ", "", 0, 0, "", ""},
      // A mark checks the box through the tree's notice.
      {0, 0, {}, {}, false, true, false, "cna[0] udn[0] ", "a[0]{a1[0]a2[0]} b[0] ", "", 1, 0, "CNA ", ""},
      // On with nothing chosen: refused, the providers first.
      {1, 1, {}, {}, false, false, false, "cna[0] udn[0] ", "a[0]{a1[0]a2[0]} b[0] ", "43513 ", 0, 0, "", ""},
      {0, 1, {}, {}, false, false, false, "cna[0] udn[0] ", "a[0]{a1[0]a2[0]} b[0] ", "43514 ", 0, 0, "", ""},
      // A chosen child chooses its parent, partly.
      {0, 0, {}, {}, false, false, true, "cna[0] udn[0] ", "a[0]{a1[0]a2[0]} b[0] ", "", 0, 1, "", "A A1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filterProvider << c.filterCat << c.clickProvider << c.toggleProvider
                                    << c.toggleChild << c.providers.size());
    CNewsModeData pane;
    pane.m_nFilterProvider = c.filterProvider;
    pane.m_nFilterCat = c.filterCat;
    CStringArray codes;
    Fill(codes, c.providers);
    pane.SetProviders(codes);
    Fill(codes, c.cats);
    pane.SetCategories(codes);
    Wizard wizard(&owner_, nullptr, kNews, &pane, true);
    wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
    wizard.steps.push_back([&](Wizard* w) {
      auto* p = dynamic_cast<Page*>(w->GetActivePage());
      ASSERT_NE(nullptr, p);
      EXPECT_FALSE(w->GetDlgItem(ID_WIZNEXT)->IsWindowVisible());  // the last page
      EXPECT_EQ(c.providerTree, Shape(p->m_treeProviders));
      EXPECT_EQ(c.catTree, Shape(p->m_treeCategories));
      if (c.clickProvider) Wizard::Toggle(p, Page::kFilterProvider);
      if (c.toggleProvider) p->m_treeProviders.Toggle(p->m_treeProviders.GetRootItem());
      if (c.toggleChild) p->m_treeCategories.Toggle(p->m_treeCategories.GetChildItem(p->m_treeCategories.GetRootItem()));
      w->Press(ID_WIZFINISH);
    });
    if (*c.refusal) {
      wizard.steps.push_back([&](Wizard* w) {
        EXPECT_EQ(c.refusal, messages_.Take());
        EXPECT_NE(nullptr, dynamic_cast<Page*>(w->GetActivePage()));
        w->Press(IDCANCEL);
      });
      EXPECT_EQ(IDCANCEL, wizard.DoModal());
      continue;
    }
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CNewsModeData> out = Result(wizard);
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantProvider, out->m_nFilterProvider);
    EXPECT_EQ(c.wantCat, out->m_nFilterCat);
    EXPECT_EQ(c.wantProviders, Join(out->m_arProvider));
    EXPECT_EQ(c.wantCats, Join(out->m_arCat));
  }
}

// A chosen watch list turns the symbol filter on; a cancelled pick changes nothing.
TEST_F(WizNewsFilterPageTest, AChosenWatchListTurnsTheSymbolFilterOn) {
  for (const bool chosen : {true, false}) {
    SCOPED_TRACE(chosen);
    SetSymbolListPicker([chosen](CWnd*, int& type, CString& id, int) {
      if (!chosen) return FALSE;
      type = 9;
      id = "MYLIST";
      return TRUE;
    });
    CNewsModeData pane;
    Wizard wizard(&owner_, nullptr, kNews, &pane, true);
    wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
    wizard.steps.push_back([&](Wizard* w) {
      auto* p = dynamic_cast<Page*>(w->GetActivePage());
      ASSERT_NE(nullptr, p);
      Wizard::Click(*p, Page::kPickList);
      CString shown;
      p->m_edList.GetWindowText(shown);
      if (chosen) {
        EXPECT_STREQ("MYLIST", shown);  // a list of another kind shows its id
      }
      EXPECT_EQ(chosen ? BST_CHECKED : BST_UNCHECKED, Wizard::Checked(p, Page::kFilterSymbol));
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CNewsModeData> out = Result(wizard);
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(chosen ? 1 : 0, out->m_nFilterSymbol);
    EXPECT_EQ(chosen ? 9 : 0, out->GetListID(TRUE)->GetType());
    EXPECT_STREQ(chosen ? "MYLIST" : "", out->GetListID(TRUE)->GetID());
  }
}

// Sources that have not come leave nothing to choose: the stored filters and codes stay.
TEST_F(WizNewsFilterPageTest, WithoutTheSourcesTheStoredChoicesStay) {
  CNewsSourceRecords::SetFiller([](CNewsSourceRecords&) {});
  CNewsModeData pane;
  pane.m_nFilterProvider = 1;
  pane.m_nFilterCat = 1;
  CStringArray codes;
  Fill(codes, {"UDN"});
  pane.SetProviders(codes);
  Fill(codes, {"A"});
  pane.SetCategories(codes);
  Wizard wizard(&owner_, nullptr, kNews, &pane, true);
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZFINISH); });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CNewsModeData> out = Result(wizard);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(1, out->m_nFilterProvider);
  EXPECT_EQ(1, out->m_nFilterCat);
  EXPECT_EQ("UDN ", Join(out->m_arProvider));
  EXPECT_EQ("A ", Join(out->m_arCat));
}

}  // namespace
