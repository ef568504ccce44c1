// The news bar's settings dialog over the news snapshot: rows, trees with the stored choices
// (partly chosen parents), the refusal of a filter with nothing chosen, and the ids taken on OK.
#include "miratholm/layout/settings/sheets/news/CNewsBarSetDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/codepage.h"

namespace {

class NewsBarSetDlgTest : public ModeSheetTest {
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
    CNewsSourceRecords::SetFiller(nullptr);
    ModeSheetTest::TearDown();
  }
  static CDlgTreeCtrl& Tree(CNewsBarSetDlg& d, int id) { return *static_cast<CDlgTreeCtrl*>(d.GetDlgItem(id)); }
  static void Click(CNewsBarSetDlg& d, int id) {
    auto* b = static_cast<CButton*>(d.GetDlgItem(id));
    b->SetCheck(b->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b->m_hWnd));
  }
};

int Image(CTreeCtrl& tree, HTREEITEM item) {
  int image = 0, selected = 0;
  tree.GetItemImage(item, image, selected);
  return image;
}

// "name[image]" of the items, children in braces.
std::string Shape(CTreeCtrl& tree) {
  std::string s;
  for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
    s += std::string(tree.GetItemText(top).GetString()) + "[" + std::to_string(Image(tree, top)) + "]";
    if (HTREEITEM child = tree.GetChildItem(top)) {
      s += "{";
      for (; child; child = tree.GetNextSiblingItem(child))
        s += std::string(tree.GetItemText(child).GetString()) + "[" + std::to_string(Image(tree, child)) + "]";
      s += "}";
    }
    s += " ";
  }
  return s;
}

std::string Join(const CStringArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::string(a[i].GetString()) + " ";
  return s;
}

TEST_F(NewsBarSetDlgTest, ShowsTheStoredChoicesAndTakesTheMarkedIds) {
  CNewsBarModeData settings;
  settings.SetRows(5);
  settings.m_nFilterProvider = 1;
  settings.m_nFilterCat = 1;
  CStringArray providers, cats;
  for (const char* id : {"udn", "GONE"}) providers.Add(id);
  for (const char* id : {"A", "A1"}) cats.Add(id);
  settings.SetProviderIds(providers);
  settings.SetCategoryIds(cats);
  CNewsBarSetDlg dlg(settings, &owner_);
  ASSERT_TRUE(dlg.CreateModeless(&owner_));
  HeadlessPump();
  EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(1242))->GetCurSel(), 2);
  EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(1242))->GetCount(), 8);  // "3" .. "10"
  EXPECT_EQ(Shape(Tree(dlg, 1202)), "cna[0] udn[1] ");
  EXPECT_EQ(Shape(Tree(dlg, 1203)), "a[2]{a1[1]a2[0]} b[0] ");
  Shot(&dlg, "news_bar_settings.png");
  static_cast<CComboBox*>(dlg.GetDlgItem(1242))->SetCurSel(7);
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg.m_nResult, IDOK);
  EXPECT_EQ(dlg.GetData().GetRows(), 10);
  EXPECT_EQ(Join(dlg.GetData().m_arProvider), "UDN ");
  EXPECT_EQ(Join(dlg.GetData().m_arCat), "A A1 ");  // the partly chosen parent with its child
  EXPECT_TRUE(messages_.Take().empty());
  dlg.DestroyWindow();
}

TEST_F(NewsBarSetDlgTest, AFilterWithNothingChosenIsRefusedAfterTheRowsAreTaken) {
  CNewsBarModeData settings;
  settings.m_nFilterCat = 1;
  CNewsBarSetDlg dlg(settings, &owner_);
  ASSERT_TRUE(dlg.CreateModeless(&owner_));
  HeadlessPump();
  static_cast<CComboBox*>(dlg.GetDlgItem(1242))->SetCurSel(1);
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg.m_nResult, 0);
  EXPECT_EQ(messages_.Take(), "43514 ");
  EXPECT_EQ(dlg.GetData().GetRows(), 4);
  // The provider box on with nothing chosen names the providers first.
  Click(dlg, 1181);
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(messages_.Take(), "43513 ");
  // A tree's notice sets its box; clearing a box clears its tree.
  Tree(dlg, 1202).Toggle(Tree(dlg, 1202).GetRootItem());
  EXPECT_EQ(static_cast<CButton*>(dlg.GetDlgItem(1181))->GetCheck(), BST_CHECKED);
  Click(dlg, 1181);
  EXPECT_EQ(Shape(Tree(dlg, 1202)), "cna[0] udn[0] ");
  Click(dlg, 1182);  // the category filter off
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg.m_nResult, IDOK);
  EXPECT_EQ(dlg.GetData().m_nFilterProvider, 0);
  EXPECT_EQ(dlg.GetData().m_nFilterCat, 0);
  EXPECT_EQ(dlg.GetData().m_arProvider.GetSize(), 0);
  dlg.DestroyWindow();
}

}  // namespace
