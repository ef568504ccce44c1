/*
 * Drives the organiser dialog through its public methods and window messages, then checks the
 * bookmark tree, the model behind it and, where OK or Cancel is pressed, the file read back from
 * disk. A dialog test writes the bookmark file, calls Open() and only then selects and edits,
 * since every edit works on the current selection. The catalogue tests need no dialog: they build
 * a menu in memory and pass it to FillCatalogFromMenu. The news ones also depend on the global
 * g_pStockMgr, which their fixture sets once the manager is ready and clears before taking it
 * down.
 */
#include "miratholm/bookmark/CBMOrganizeDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "miratholm/bookmark/BookmarkTestHost.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/news/NewsTestMarket.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Gives each test a fresh page folder, a parent window and, after Open(), the dialog under test.
class Organiser : public BookmarkFixture {
 protected:
  void SetUp() override {
    BookmarkFixture::SetUp();
    pages = GetDataRoot() + "/User/Page";
    // Clears what an interrupted run may have left; a stray page file would upset the count of
    // catalogue entries.
    std::filesystem::remove_all(pages);
    std::filesystem::create_directories(pages + "/Sub");
    Page(pages + "/Alpha.goxp");
    Page(pages + "/Sub/Beta.goxp");
    // Two files the catalogue must leave out for different reasons: notes.txt has a valid page
    // root but the wrong extension, Broken.goxp has the right extension but does not parse.
    std::ofstream(pages + "/notes.txt") << "<Page/>";
    std::ofstream(pages + "/Broken.goxp") << "<Page";
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    // The dialog is a child of top, so it goes first. dlg is still null when SetUp failed before
    // Open() was reached.
    if (dlg) dlg->DestroyWindow();
    dlg.reset();
    top.DestroyWindow();
    std::filesystem::remove_all(pages);
    BookmarkFixture::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the dialog looks for it.
  static void Page(const std::string& path) { std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"big5\"?><Page/>\n"; }

  // Creates the dialog modeless, so the test keeps control and can call its methods directly. Call
  // it after WriteBookmarkFile. A failed ASSERT leaves just this helper, not the calling test.
  void Open(int category = 0) {
    dlg = std::make_unique<CBMOrganizeDlg>(&top, category, "Mine");
    ASSERT_TRUE(dlg->Create(kBookmarkOrganizeDialog, &top));
  }
  CTreeCtrl& Tree() { return dlg->GetBookmarkTree(); }
  // Clicks an entry of the bookmark tree (NULL: empty space below the entries).
  void Click(HTREEITEM item) {
    CRect rc(0, 0, 0, 0);
    if (item) {
      // TRUE asks for the rectangle of the label alone, so its centre falls on the text and not on
      // the expand button. The item must be showing, with its parent expanded, for the rectangle
      // to be filled in.
      Tree().GetItemRect(item, &rc, TRUE);
      dlg->ClickBookmarks(rc.CenterPoint());
    } else {
      Tree().GetClientRect(&rc);
      // Two pixels inside the lower right corner, because a client rectangle's right and bottom
      // edges already lie outside the window.
      dlg->ClickBookmarks(CPoint(rc.right - 2, rc.bottom - 2));
    }
  }
  // Selects the catalogue leaf with that label.
  void PickCatalog(const CString& label) {
    CTreeCtrl& cat = dlg->GetCatalogTree();
    for (HTREEITEM h = cat.GetRootItem(); h; h = cat.GetNextItem(h, TVGN_NEXTVISIBLE)) {
      // Expanding comes before the step to the next visible item, otherwise the walk would pass
      // over the children: Beta is reached only because Sub has just been opened.
      cat.Expand(h, TVE_EXPAND);
      if (cat.GetItemText(h) == label) {
        cat.SelectItem(h);
        return;
      }
    }
    FAIL() << "no catalogue entry " << (LPCSTR)label;
  }
  // Returns the first match among the visible entries, so one inside a collapsed folder is not
  // found. The comparison respects case, which lets the renaming test tell "box" from "Box".
  HTREEITEM Find(const CString& label) {
    for (HTREEITEM h = Tree().GetRootItem(); h; h = Tree().GetNextItem(h, TVGN_NEXTVISIBLE))
      if (Tree().GetItemText(h) == label) return h;
    return nullptr;
  }
  // The labels of a container's children in the model.
  static std::vector<CString> Labels(const CBMContainer& c) {
    // Reads one level only. Whatever is not a kBMItem is cast to a container, which holds for the
    // folders of a bookmark category.
    std::vector<CString> out;
    for (const auto& n : c.m_children)
      out.push_back(n->m_nKind == kBMItem ? static_cast<CBMItem*>(n.get())->m_strText
                                          : static_cast<CBMContainer*>(n.get())->m_strName);
    return out;
  }
  // The labels of a tree level.
  std::vector<CString> TreeLabels(HTREEITEM parent) {
    // A null parent means the top level. Siblings are followed, so the contents of folders are not
    // included.
    std::vector<CString> out;
    for (HTREEITEM h = parent ? Tree().GetChildItem(parent) : Tree().GetRootItem(); h; h = Tree().GetNextSiblingItem(h))
      out.push_back(Tree().GetItemText(h));
    return out;
  }

  std::string pages;
  CWnd top;
  // Null until Open() has run.
  std::unique_ptr<CBMOrganizeDlg> dlg;
};

// Tests address entries by position: in "Mine", One is 0, Box 1 and Three 2. "Other" is there to
// show that saving one category keeps the rest.
const char kTwoCategories[] =
    "<?xml version='1.0' encoding='big5' ?><BOOKMARK><CATEGORY Name='Mine'><ITEM Text='One' Url='page://1'/>"
    "<FOLDER Name='Box'><ITEM Text='Two' Url='page://2'/></FOLDER><ITEM Text='Three' Url='page://3'/></CATEGORY>"
    "<CATEGORY Name='Other'><ITEM Text='Keep' Url='page://k'/></CATEGORY></BOOKMARK>";

// Covers the way from page files through the catalogue and the model to the saved file.
TEST_F(Organiser, PageFilesAreCopiedInWithUniqueCaptionsAndOkWritesTheFile) {
  WriteBookmarkFile(kTwoCategories);
  Open();
  EXPECT_EQ(TreeLabels(nullptr), (std::vector<CString>{"One", "Box", "Three"}));
  CTreeCtrl& cat = dlg->GetCatalogTree();
  ASSERT_EQ(cat.GetItemText(cat.GetRootItem()), "Sub") << "sub-folders first; other files and broken pages left out";
  EXPECT_EQ(cat.GetItemText(cat.GetChildItem(cat.GetRootItem())), "Beta");
  EXPECT_EQ(cat.GetItemText(cat.GetNextSiblingItem(cat.GetRootItem())), "Alpha");
  // Sub, Beta and Alpha.
  EXPECT_EQ(cat.GetCount(), 3u);

  Click(Find("Box"));
  PickCatalog("Alpha");
  // The first copy goes to the end of the selected folder, after Two. It then becomes the
  // selection, so the second lands behind it. Since "Alpha" is taken by then, the next captions
  // become "Alpha(1)" and "Alpha(2)".
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(dlg->AddSelectedCatalogItem());
  const auto* box = static_cast<CBMFolder*>(dlg->GetModel()[0].m_children[1].get());
  EXPECT_EQ(Labels(*box), (std::vector<CString>{"Two", "Alpha", "Alpha(1)", "Alpha(2)"}))
      << "each new entry goes right after the one added before";

  // With an item selected the copy goes right behind it, at index 1, which pushes Box from 1 to 2.
  // The second Beta goes to the end of the same category and so needs the "(1)".
  Click(Find("One"));
  PickCatalog("Beta");
  EXPECT_TRUE(dlg->AddSelectedCatalogItem());
  Click(nullptr);
  EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
  EXPECT_TRUE(dlg->AddSelectedCatalogItem()) << "after a click on empty space: the end of the category";
  EXPECT_EQ(Labels(dlg->GetModel()[0]), (std::vector<CString>{"One", "Beta", "Box", "Three", "Beta(1)"}));
  dlg->ShowWindow(SW_SHOW);
  ShootWindow(dlg->m_hWnd, "bookmark_organiser.png");

  // SendMessage returns after the command has been handled, so the file can be read back at once.
  dlg->SendMessage(WM_COMMAND, IDOK, 0);
  CBMCategoryArray saved;
  LoadBookmarkCategories(saved);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(Labels(saved[0]), (std::vector<CString>{"One", "Beta", "Box", "Three", "Beta(1)"}));
  // Box now sits at index 2 and holds Two plus the three Alphas.
  EXPECT_EQ(Labels(*static_cast<CBMFolder*>(saved[0].m_children[2].get())).size(), 4u);
  EXPECT_EQ(Labels(saved[1]), std::vector<CString>{"Keep"}) << "other categories are written back as they were";
  const auto* beta = static_cast<CBMItem*>(saved[0].m_children[1].get());
  // The link of a page file is its own path in Windows form behind the page scheme.
  EXPECT_EQ(beta->m_strUrl, CString("page://") + WinPathFromPosix(pages + "/Sub/Beta.goxp").c_str());
}

// Moves are checked in tree and model alike, because the two are separate structures that must
// keep the same order.
TEST_F(Organiser, EntriesMoveUpAndDownWithTheirContentAndAreDeleted) {
  WriteBookmarkFile(kTwoCategories);
  Open();
  Click(Find("Box"));
  dlg->MoveSelectedUp();
  EXPECT_EQ(TreeLabels(nullptr), (std::vector<CString>{"Box", "One", "Three"}));
  EXPECT_EQ(TreeLabels(Find("Box")), std::vector<CString>{"Two"}) << "the folder keeps its content";
  EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Box");
  // From Box, One, Three this changes nothing. The first move down gives One, Box, Three, the
  // second One, Three, Box, and the third has nowhere left to go.
  dlg->MoveSelectedUp();  // already first
  dlg->MoveSelectedDown();
  dlg->MoveSelectedDown();
  dlg->MoveSelectedDown();  // already last
  EXPECT_EQ(TreeLabels(nullptr), (std::vector<CString>{"One", "Three", "Box"}));
  EXPECT_EQ(Labels(dlg->GetModel()[0]), (std::vector<CString>{"One", "Three", "Box"}));
  EXPECT_EQ(TreeLabels(Find("Box")), std::vector<CString>{"Two"});
  EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Box");
  // The buttons follow the position of the selection: a last entry can go up but not down.
  EXPECT_FALSE(dlg->GetDlgItem(CBMOrganizeDlg::kDown)->IsWindowEnabled());
  EXPECT_TRUE(dlg->GetDlgItem(CBMOrganizeDlg::kUp)->IsWindowEnabled());

  Click(Find("One"));
  // Leaves Three and Box, so Three takes over the selection. Deleting Box afterwards has no next
  // entry to offer and falls back to the one before.
  dlg->DeleteSelected();
  EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Three") << "the next entry is selected";
  Click(Find("Box"));
  dlg->DeleteSelected();
  EXPECT_EQ(Labels(dlg->GetModel()[0]), std::vector<CString>{"Three"});
  EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Three") << "the last one deleted: the one before";

  // Cancel drops every change.
  dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  // The file still has the order it was written with, although One and Box were deleted in the
  // dialog.
  CBMCategoryArray saved;
  LoadBookmarkCategories(saved);
  EXPECT_EQ(Labels(saved[0]), (std::vector<CString>{"One", "Box", "Three"}));
}

// Checks both limits, nesting depth and entries per container, and the message that goes with each
// refusal.
TEST_F(Organiser, FoldersNestThreeDeepAndContainersHoldThirtyEntries) {
  WriteBookmarkFile("<?xml version='1.0' encoding='big5' ?><BOOKMARK><CATEGORY Name='Mine'/></BOOKMARK>");
  Open();
  // Nothing is selected yet, so L1 goes into the category. A new folder becomes the selection,
  // which is why the next call nests inside it and L4 would be a fourth level.
  ASSERT_TRUE(dlg->CreateFolder("L1"));
  ASSERT_TRUE(dlg->CreateFolder("L2")) << "inside the selected new folder";
  ASSERT_TRUE(dlg->CreateFolder("L3")) << "inside a folder two deep";
  EXPECT_FALSE(dlg->CreateFolder("L4"));
  EXPECT_EQ(host.messages, std::vector<UINT>{IDS_BM_FOLDER_TOO_DEEP});
  Click(Find("L2"));
  // Folder names clash regardless of case: "l3" meets L3 inside L2.
  EXPECT_FALSE(dlg->CreateFolder("l3")) << "a folder of that name is there";
  EXPECT_EQ(host.messages.back(), (UINT)IDS_BM_NAME_USED);

  Click(nullptr);
  // Starts at 1 because L1 already fills one place at the top level.
  for (int i = 1; i < kMaxBookmarkChildren; ++i) {
    // Clears the selection on every round; otherwise the new folder would go inside the one just
    // made.
    Click(nullptr);
    CString name;
    name.Format("F%d", i);
    ASSERT_TRUE(dlg->CreateFolder(name)) << i;
  }
  // Drops the two earlier refusals so that the comparison below sees those of the full category
  // alone.
  host.messages.clear();
  Click(nullptr);
  EXPECT_FALSE(dlg->CreateFolder("Full"));
  PickCatalog("Alpha");
  EXPECT_FALSE(dlg->AddSelectedCatalogItem());
  EXPECT_EQ(host.messages, (std::vector<UINT>{IDS_BM_TOO_MANY_CHILDREN, IDS_BM_TOO_MANY_CHILDREN}));
  EXPECT_EQ(dlg->GetModel()[0].m_children.size(), (size_t)kMaxBookmarkChildren);
}

TEST_F(Organiser, RenamingChecksTheNameAgainstEntriesOfTheSameKind) {
  WriteBookmarkFile(kTwoCategories);
  Open();
  // The rows run in order on one dialog and build on each other: the first turns One into "box",
  // and the second looks it up under that name. A message of 0 means none was shown, as with
  // "a:b", which is refused silently.
  const struct {
    const char* entry;
    const char* text;
    bool taken;
    UINT message;
  } cases[] = {{"One", "box", true, 0},          // an item may share a folder's name
               {"box", "three", false, IDS_BM_NAME_USED},
               {"Three", "BOX", false, IDS_BM_NAME_USED},
               {"Three", "a:b", false, 0},
               {"Three", "1234567890123456789012345678901234567890123456789012345678901X", false,
                IDS_BM_NAME_TOO_LONG},
               {"Two", "Three", true, 0}};  // another folder's items do not count
  for (const auto& c : cases) {
    host.messages.clear();
    HTREEITEM item = Find(c.entry);
    ASSERT_NE(item, nullptr) << c.entry;
    EXPECT_EQ(dlg->ApplyLabel(item, c.text) != FALSE, c.taken) << c.entry << " -> " << c.text;
    EXPECT_EQ(host.messages.empty() ? 0u : host.messages[0], c.message) << c.entry << " -> " << c.text;
    // Puts the accepted text into the tree, as the control does itself after a real label edit, so
    // that later rows find the entry by its new name.
    if (c.taken) Tree().SetItemText(item, c.text);
  }
  const auto& model = dlg->GetModel()[0];
  // Three kept its name through its refused renames, and Two, now "Three", is inside Box and not
  // on this level.
  EXPECT_EQ(Labels(model), (std::vector<CString>{"box", "Box", "Three"}));
}

TEST(FuncCatalog, FeatureTagsLetEntriesThroughOnlyForTheUsersFeatures) {
  CTopMenu menu;
  // A null desc leaves the attribute out, while "" sets it empty. The catalogue treats these
  // differently: NoDesc is dropped, Textual falls back to its Text.
  auto fn = [](const char* text, const char* desc, const char* url) {
    auto item = std::make_unique<CMenuItemRecord>();
    item->SetAttr("Text", text);
    if (desc) item->SetAttr("Desc", desc);
    item->SetAttr("Url", url);
    return item;
  };
  menu.AddChild(fn("Plain", "Plain one", "page://p"));
  menu.AddChild(fn("NoDesc", nullptr, "page://n"));
  menu.AddChild(fn("Textual", "", "page://t"));
  menu.AddChild(fn("Tagged", "Tagged", "page://x;FUNC:ABC"));
  menu.AddChild(fn("Empty", "Empty", ""));
  auto sub = std::make_unique<CMenuItemRecord>();
  // A submenu carries its tag in Text, a leaf in Url. Without VIP the whole submenu disappears,
  // Inner included.
  sub->SetAttr("Text", "Premium;FUNC:VIP");
  sub->AddChild(fn("Inner", "Inner", "page://i"));
  menu.AddChild(std::move(sub));

  // The "abc" row gives the same result as having no feature, because codes are compared with
  // case.
  const struct {
    std::vector<CString> features;
    std::vector<CString> labels;
  } cases[] = {{{}, {"Plain one", "Textual"}},
               {{"abc"}, {"Plain one", "Textual"}},
               {{"ABC", "VIP"}, {"Plain one", "Textual", "Tagged", "Premium"}}};
  for (const auto& c : cases) {
    // A new root for each case, as filling appends to what the node already holds.
    CFuncCatalogNode root;
    FillCatalogFromMenu(root, menu, c.features);
    std::vector<CString> labels;
    for (const auto& n : root.m_children)
      labels.push_back(n->m_nKind == kBMItem ? static_cast<CBMItem*>(n.get())->m_strText
                                             : static_cast<CFuncCatalogNode*>(n.get())->m_strName);
    EXPECT_EQ(labels, c.labels) << c.features.size();
    for (const auto& n : root.m_children) {
      if (n->m_nKind == kBMItem && static_cast<CBMItem*>(n.get())->m_strText == "Tagged") {
        EXPECT_EQ(static_cast<CBMItem*>(n.get())->m_strUrl, "page://x") << "the tag is taken off the link";
      }
      if (n->m_nKind == CFuncCatalogNode::kMenuFolder) {
        EXPECT_EQ(static_cast<CFuncCatalogNode*>(n.get())->m_children.size(), 1u);
      }
    }
  }
}

std::string LoadedText(UINT id) {
  CString t;
  t.LoadString(id);
  return std::string(t);
}

// The caption of a news entry: string 43693 with the name in place of its "%s".
std::string NewsCaption(const std::string& name) {
  std::string c = LoadedText(43693);
  // Needs the "%s" to be present: without it find gives npos and replace throws.
  return c.replace(c.find("%s"), 2, name);
}

// The catalogue a news function gives, as "caption=link" leaves and "[name]" news folders
// before their entries.
std::vector<std::string> NewsCatalog() {
  CTopMenu menu;
  auto item = std::make_unique<CMenuItemRecord>();
  item->SetAttr("Text", "News");
  item->SetAttr("Desc", "News");
  item->SetAttr("Url", "page://news?p=%s");
  // Type 2 sends the entry to the news branch of FillCatalogFromMenu.
  item->SetAttr("ExtType", "2");
  menu.AddChild(std::move(item));
  CFuncCatalogNode root;
  FillCatalogFromMenu(root, menu, {});
  std::vector<std::string> entries;
  // Held in a std::function so that the lambda can call itself for nested folders.
  std::function<void(const CFuncCatalogNode&)> walk = [&](const CFuncCatalogNode& node) {
    for (const auto& n : node.m_children) {
      if (n->m_nKind == kBMItem) {
        const auto* leaf = static_cast<CBMItem*>(n.get());
        entries.push_back(std::string(leaf->m_strText) + "=" + std::string(leaf->m_strUrl));
      } else {
        const auto* sub = static_cast<CFuncCatalogNode*>(n.get());
        EXPECT_EQ(sub->m_nKind, CFuncCatalogNode::kNewsFolder);
        // The folder points at the menu record itself, not a copy, so this must be checked while
        // menu is alive.
        EXPECT_EQ(sub->m_pSource, menu.GetChild(0));
        entries.push_back("[" + std::string(sub->m_strName) + "]");
        walk(*sub);
      }
    }
  };
  walk(root);
  return entries;
}

// The quote library's news service with the providers of the headlines a case gives, and the
// program's stock manager over it, whose news cage the catalogue asks.
class NewsCatalogTest : public newstest::NewsMarketTest {
 protected:
  void SetUp() override {
    NewsMarketTest::SetUp();
    dir = gox::test::MakeTempDir("catalog-news");
    stocks.SetUserFolder(dir.c_str());
    ASSERT_TRUE(stocks.CreateWnd(wnd) && stocks.Init());
    // Published last, once window and data are set up, so the catalogue never meets a half-built
    // manager.
    g_pStockMgr = &stocks;
  }
  void TearDown() override {
    // Cleared before the manager's window goes, so no lookup can reach it during the teardown. The
    // directory is removed after that.
    g_pStockMgr = nullptr;
    stocks.DestroyWindow();
    std::filesystem::remove_all(dir);
    NewsMarketTest::TearDown();
  }
  // The all-news entry as the catalogue should give it: its name in the caption, its code in the
  // link.
  std::string AllEntry() const { return NewsCaption(LoadedText(43692)) + "=page://news?p=" + LoadedText(43696); }
  std::string dir;
  CStockMgr stocks;
};

class OneProviderCatalogTest : public NewsCatalogTest {
  // A single headline from CNA leaves the news service with one provider.
  void AddHeadlines() override { market.AddNews(newstest::News(1, 20240603, 90000, "CNA", "01", "open"), "body"); }
};

// A news function lists the all-news entry and, unless the news service has exactly one
// provider, a news folder holding it and one entry per provider; the link takes each code.
TEST_F(NewsCatalogTest, NewsFunctionsListTheStockManagersProviders) {
  ASSERT_NE(LoadedText(43693).find("%s"), std::string::npos);
  // The folder comes first, then its contents: all news, then the providers CNA and MON.
  EXPECT_EQ(NewsCatalog(), (std::vector<std::string>{"[" + LoadedText(36012) + "]", AllEntry(),
                                                     NewsCaption("CNA") + "=page://news?p=CNA",
                                                     NewsCaption("MON") + "=page://news?p=MON"}));
  // Without a stock manager no news entry is listed.
  g_pStockMgr = nullptr;
  EXPECT_TRUE(NewsCatalog().empty());
}

TEST_F(OneProviderCatalogTest, ASingleProviderGivesTheAllNewsEntryAlone) {
  // Neither a folder nor a separate CNA entry appears, as the count is exactly one.
  EXPECT_EQ(NewsCatalog(), (std::vector<std::string>{AllEntry()}));
}

}  // namespace
