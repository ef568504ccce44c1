/*
 * Drives the add-bookmark and category-order dialogs against a bookmark file on disk and checks
 * both what they show and what they leave in that file. The fixture supplies a parent window, and
 * its Add helper runs one complete add dialog, from opening to destruction. Each test writes a
 * small file and operates the dialogs through control texts, selections and command messages. It
 * then reads the categories back or compares the recorded message ids.
 */
#include "miratholm/bookmark/CBMAddDlg.h"

#include <gtest/gtest.h>

#include "miratholm/bookmark/BookmarkTestHost.h"
#include "miratholm/bookmark/CBMCategoryOrderDlg.h"

namespace {

class BookmarkDialogs : public BookmarkFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up before the window and torn down after it, so the window only
    // exists while the base environment does.
    BookmarkFixture::SetUp();
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    top.DestroyWindow();
    BookmarkFixture::TearDown();
  }
  // Runs the add dialog modelessly: picks the folder (NULL: the category), types the caption
  // when given, presses OK.
  BOOL Add(int category, const char* title, const char* url, const char* folder, const char* typed = nullptr,
           CString* proposed = nullptr) {
    CBMAddDlg dlg(category, title, url, &top);
    // Create instead of DoModal returns at once, which lets the helper operate the controls
    // itself. A dialog that can't be created counts as nothing added.
    if (!dlg.Create(kBookmarkAddDialog, &top)) return FALSE;
    // The proposal must be read here, before a typed caption replaces it.
    if (proposed) dlg.GetDlgItemText(CBMAddDlg::kCaption, *proposed);
    CTreeCtrl& tree = dlg.GetTree();
    for (HTREEITEM h = tree.GetRootItem(); folder && h; h = tree.GetNextItem(h, TVGN_NEXTVISIBLE)) {
      // Expanding first puts the children into the chain of visible items, so the next step
      // descends into them. With a null folder the loop doesn't run and the dialog's opening
      // selection stands.
      tree.Expand(h, TVE_EXPAND);
      if (tree.GetItemText(h) == folder) tree.SelectItem(h);
    }
    if (typed) dlg.SetDlgItemText(CBMAddDlg::kCaption, typed);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    // The result is read while the dialog is still intact; FALSE covers a refused OK as well as a
    // failed opening.
    const BOOL added = dlg.IsAdded();
    dlg.DestroyWindow();
    return added;
  }
  static std::vector<CString> Names(const CBMCategoryArray& model) {
    std::vector<CString> out;
    for (const auto& c : model) out.push_back(c.m_strName);
    return out;
  }
  CWnd top;
};

TEST_F(BookmarkDialogs, TheAddDialogProposesAFreeCaptionAndStoresTheLinkInThePickedFolder) {
  WriteBookmarkFile(
      "<?xml version='1.0' encoding='big5' ?><BOOKMARK><CATEGORY Name='A'><FOLDER Name='F'>"
      "<ITEM Text='Quotes' Url='page://q'/></FOLDER><FOLDER Name=''><FOLDER Name='Hidden'/></FOLDER></CATEGORY>"
      "<CATEGORY Name='B'><ITEM Text='Elsewhere' Url='page://e'/></CATEGORY></BOOKMARK>");
  CString proposed;
  const char* link = "http://h/q?a=1&b=<2>";
  ASSERT_TRUE(Add(0, "Quotes", link, "F", nullptr, &proposed));
  EXPECT_EQ(proposed, "Quotes(1)") << "the title is a caption inside a folder of the category";
  // The ampersand is escaped twice in the file and the angle brackets three times. Reading the XML
  // undoes one layer, which is why the check below decodes the loaded address twice.
  EXPECT_NE(ReadBookmarkFile().find("a=1&amp;amp;b=&amp;amp;lt;2&amp;amp;gt;"), std::string::npos);
  ASSERT_TRUE(Add(0, "Top", link, nullptr, "Elsewhere")) << "a caption of another category is free here";
  // Messages accumulate over the test, and the comparison below expects exactly one.
  host.messages.clear();
  // This differs only in case from the caption stored in folder F, while the pick is the category
  // itself: the check ignores case and spans the whole category.
  EXPECT_FALSE(Add(0, "Again", link, nullptr, "quotes(1)"));
  EXPECT_EQ(host.messages, std::vector<UINT>{IDS_BM_NAME_USED});

  CBMCategoryArray model;
  LoadBookmarkCategories(model);
  const auto* f = static_cast<CBMFolder*>(model[0].m_children[0].get());
  ASSERT_EQ(f->m_children.size(), 2u);
  const auto* added = static_cast<CBMItem*>(f->m_children[1].get());
  EXPECT_EQ(added->m_strText, "Quotes(1)");
  EXPECT_EQ(DecodeBookmarkUrl(DecodeBookmarkUrl(added->m_strUrl)), link) << "the link opens unchanged";
  ASSERT_EQ(model[0].m_children.size(), 2u) << "the unnamed folder is not shown, the category's new link is last";
  EXPECT_EQ(static_cast<CBMItem*>(model[0].m_children[1].get())->m_strText, "Elsewhere");
}

TEST_F(BookmarkDialogs, AFullFolderTakesNoLinkAndAMissingFileNone) {
  std::string items;
  for (int i = 0; i < kMaxBookmarkChildren; ++i) items += "<ITEM Text='I" + std::to_string(i) + "' Url='u'/>";
  WriteBookmarkFile("<BOOKMARK><CATEGORY Name='A'><FOLDER Name='Full'>" + items + "</FOLDER></CATEGORY></BOOKMARK>");
  // A refused link must leave the file byte for byte as it was.
  const std::string before = ReadBookmarkFile();
  EXPECT_FALSE(Add(0, "New", "page://n", "Full"));
  EXPECT_EQ(host.messages, std::vector<UINT>{IDS_BM_TOO_MANY_CHILDREN});
  EXPECT_EQ(ReadBookmarkFile(), before);
  // Only direct children count towards the limit: the category holds one folder, however full that
  // is.
  EXPECT_TRUE(Add(0, "New", "page://n", nullptr)) << "the category itself has room";
  EXPECT_FALSE(Add(3, "New", "page://n", nullptr)) << "no such category";
  ::unlink(BookmarkDiskPath().c_str());
  EXPECT_FALSE(Add(0, "New", "page://n", nullptr));
}

TEST_F(BookmarkDialogs, TheOrderDialogMovesCategoriesAndWritesTheOrderOnOk) {
  WriteBookmarkFile(
      "<BOOKMARK><CATEGORY Name='One'><ITEM Text='x' Url='y'/></CATEGORY><CATEGORY Name='Two'/>"
      "<CATEGORY Name='Three'/></BOOKMARK>");
  CBMCategoryOrderDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(kBookmarkOrderDialog, &top));
  CWnd* up = dlg.GetDlgItem(CBMCategoryOrderDlg::kUp);
  CWnd* down = dlg.GetDlgItem(CBMCategoryOrderDlg::kDown);
  EXPECT_FALSE(up->IsWindowEnabled());
  EXPECT_FALSE(down->IsWindowEnabled());
  dlg.GetList().SetCurSel(0);
  // Selecting a row from code sends no LBN_SELCHANGE, so the test sends the notification a click
  // would cause.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CBMCategoryOrderDlg::kList, LBN_SELCHANGE), 0);
  EXPECT_FALSE(up->IsWindowEnabled());
  EXPECT_TRUE(down->IsWindowEnabled());
  dlg.MoveDown();
  EXPECT_EQ(Names(dlg.GetModel()), (std::vector<CString>{"Two", "One", "Three"}));
  EXPECT_EQ(dlg.GetList().GetCurSel(), 1);
  // From Two, One, Three the last row climbs to Two, Three, One and then Three, Two, One; the
  // third call changes nothing.
  dlg.GetList().SetCurSel(2);
  dlg.MoveUp();
  dlg.MoveUp();
  dlg.MoveUp();  // already first
  EXPECT_EQ(Names(dlg.GetModel()), (std::vector<CString>{"Three", "Two", "One"}));
  EXPECT_FALSE(up->IsWindowEnabled());
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  CBMCategoryArray model;
  LoadBookmarkCategories(model);
  EXPECT_EQ(Names(model), (std::vector<CString>{"Three", "Two", "One"}));
  EXPECT_EQ(model[2].m_children.size(), 1u) << "a category moves with its content";
  dlg.DestroyWindow();

  WriteBookmarkFile("<BOOKMARK><CATEGORY Name='Only'/></BOOKMARK>");
  CBMCategoryOrderDlg single(&top);
  ASSERT_TRUE(single.Create(kBookmarkOrderDialog, &top));
  single.GetList().SetCurSel(0);
  // With a single row, index 0 is both first and last, so neither direction is open.
  single.SendMessage(WM_COMMAND, MAKEWPARAM(CBMCategoryOrderDlg::kList, LBN_SELCHANGE), 0);
  EXPECT_FALSE(single.GetDlgItem(CBMCategoryOrderDlg::kUp)->IsWindowEnabled());
  EXPECT_FALSE(single.GetDlgItem(CBMCategoryOrderDlg::kDown)->IsWindowEnabled());
  single.DestroyWindow();
}

}  // namespace
