// The auto-play list editors: pages picked from the page folder in order with their addresses,
// the page's checks, and the list dialog's add, modify, rename, delete and choice, each saved
// to the file.
#include "miratholm/docview/CAutoPlayListDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/display/display.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/tempdir_testutil.h"

namespace fs = std::filesystem;

namespace {

// Message boxes are answered from here without showing one: each call notes its id and returns the
// current answer. The ids pile up over a test, so a check on one step clears the vector first.
class CMessageHost : public ICommonHost {
 public:
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    messages.push_back(nId);
    return answer;
  }
  std::vector<UINT> messages;
  int answer = IDOK;
};

// The screen as a PNG file of that name in GOX_SHOT_DIR (nothing when it is not set).
void KeepShot(const char* name) {
  const char* keep = std::getenv("GOX_SHOT_DIR");
  if (keep == nullptr || *keep == '\0') return;
  // Waiting messages are handled first so that pending painting is done before the screen is
  // captured.
  usertest::Pump();
  EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/" + name).c_str()));
}

// A file that cannot be opened gives an empty string, with no failure reported here.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A modeless sheet around a page, as the dialog would show it.
struct PageSheet {
  PageSheet(CAutoPlayListPage& page, CWnd* parent) {
    // The flag has to be set before Create, which reads the header to build the sheet's buttons.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&page);
    created = sheet.Create(parent) != FALSE;
  }
  // The window goes while the page object still exists, so the page must be declared before its
  // PageSheet. The check covers a sheet whose creation failed.
  ~PageSheet() {
    if (::IsWindow(sheet.m_hWnd)) sheet.DestroyWindow();
  }
  CPropertySheet sheet;
  bool created = false;
};

std::vector<CString> Texts(CListBox& box) {
  std::vector<CString> out;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString s;
    box.GetText(i, s);
    out.push_back(s);
  }
  return out;
}

// Walks the item and its following siblings, each followed by its children. Every level adds two
// spaces on the way back up, so a page in a first-level folder reads "  c" and one a level deeper
// would have four. A null item gives an empty vector.
std::vector<CString> TreeTexts(CTreeCtrl& tree, HTREEITEM item) {
  std::vector<CString> out;
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    out.push_back(tree.GetItemText(item));
    for (const CString& s : TreeTexts(tree, tree.GetChildItem(item))) out.push_back("  " + s);
  }
  return out;
}

class AutoPlayEditors : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    SetCommonHost(&host_);
    pages_ = PosixPathFromWin(GetUserPageFolder());
    // The page folder is emptied first so that the exact tree contents in the tests hold whatever
    // an earlier test left there.
    fs::remove_all(pages_);
    fs::create_directories(pages_ + "/Sub");
    fs::create_directories(pages_ + "/Empty");
    // Four files belong in the tree; note.txt and E.GOXP do not. Each stream is a temporary, so
    // its file is written and closed before the next one is opened.
    for (const char* f : {"/a.goxp", "/b.goxp", "/d.goxp", "/Sub/c.goxl", "/note.txt", "/E.GOXP"}) std::ofstream(pages_ + f) << "x";
    dir_ = gox::test::MakeTempDir("autoplay-");
    // A fatal failure here makes the test framework skip the test body but still run TearDown.
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(top_.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    top_.DestroyWindow();
    // The host is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    SetCommonHost(nullptr);
    fs::remove_all(dir_);
    UserTest::TearDown();
  }
  // The fixture keeps its paths in POSIX form while the page stores Windows paths, so expected
  // addresses are converted.
  CString Url(const char* rel) { return CString(WinPathFromPosix(pages_ + rel).c_str()); }

  CMessageHost host_;
  std::string pages_, dir_;
  CWnd top_;
};

TEST_F(AutoPlayEditors, PagesArePickedInOrderWithTheirAddresses) {
  CAutoPlayListSet set;
  CAutoPlayListPage page(&top_, CAutoPlayListPage::kModeNew, nullptr, &set);
  PageSheet sheet(page, &top_);
  ASSERT_TRUE(sheet.created);
  CTreeCtrl& tree = page.GetTree();
  // Page and link files by title, sub-folders that hold one; other files, other cases of the
  // extension and empty folders are left out.
  EXPECT_EQ(TreeTexts(tree, tree.GetRootItem()), (std::vector<CString>{"Sub", "  c", "a", "b", "d"}));
  EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Sub") << "the first item is selected";
  page.AddSelected();
  EXPECT_EQ(page.GetChosen().GetCount(), 0) << "a folder is not a page";
  EXPECT_FALSE(page.GetDlgItem(CAutoPlayListPage::kAdd)->IsWindowEnabled());

  // The page c lies inside Sub, so this also shows that SelectTreePage finds leaves below a
  // folder.
  for (const char* name : {"a", "b", "c"}) {
    ASSERT_TRUE(page.SelectTreePage(name)) << name;
    page.AddSelected();
  }
  EXPECT_EQ(Texts(page.GetChosen()), (std::vector<CString>{"a", "b", "c"}));
  // Sub stays although its only page has been taken: adding removes just the leaf, and the folder
  // goes when the tree is filled again at the end of this test.
  EXPECT_EQ(TreeTexts(tree, tree.GetRootItem()), (std::vector<CString>{"Sub", "d"})) << "chosen pages leave the tree";
  // With the first of three selected, a new page goes second, its address too.
  page.GetChosen().SetCurSel(0);
  ASSERT_TRUE(page.SelectTreePage("d"));
  page.AddSelected();
  EXPECT_EQ(Texts(page.GetChosen()), (std::vector<CString>{"a", "d", "b", "c"}));
  EXPECT_EQ(page.GetPageUrls(), (std::vector<CString>{Url("/a.goxp"), Url("/d.goxp"), Url("/b.goxp"), Url("/Sub/c.goxl")}));
  sheet.sheet.ShowWindow(SW_SHOW);
  KeepShot("autoplay_page.png");
  // Down, then Remove: the next entry is selected and the page is back in the tree, selected.
  page.MoveSelected(1);
  EXPECT_EQ(Texts(page.GetChosen()), (std::vector<CString>{"a", "b", "d", "c"}));
  page.RemoveSelected();
  EXPECT_EQ(Texts(page.GetChosen()), (std::vector<CString>{"a", "b", "c"}));
  // Removing d at index 2 lets c slide into its place, and the selection stays at that index.
  EXPECT_EQ(page.GetChosen().GetCurSel(), 2);
  EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "d");
  // Names and addresses are separate vectors that must stay in step through every add, move and
  // remove; comparing the addresses as well catches one that was left behind.
  EXPECT_EQ(page.GetPageUrls(), (std::vector<CString>{Url("/a.goxp"), Url("/b.goxp"), Url("/Sub/c.goxl")}));
  EXPECT_FALSE(page.GetDlgItem(CAutoPlayListPage::kDown)->IsWindowEnabled()) << "at the end";
  // Rebuilt, the tree drops the folder left empty.
  page.SelectSource(0);
  EXPECT_EQ(TreeTexts(tree, tree.GetRootItem()), (std::vector<CString>{"d"}));
}

TEST_F(AutoPlayEditors, ThePageRefusesBadNamesAndAnEmptyList) {
  CAutoPlayListSet set;
  // Handed to the set by pointer and not deleted by the test.
  auto* existing = new CAutoPlayList;
  existing->SetName("Morning");
  set.Add(existing);
  CAutoPlayListPage page(&top_, CAutoPlayListPage::kModeNew, nullptr, &set);
  PageSheet sheet(page, &top_);
  ASSERT_TRUE(sheet.created);
  // The name is a good one, so the refusal below can only come from the empty page list.
  page.SetDlgItemText(CAutoPlayListPage::kName, "Noon");
  host_.messages.clear();
  EXPECT_FALSE(page.OnKillActive());
  EXPECT_EQ(host_.messages, std::vector<UINT>{35084}) << "no page chosen";
  ASSERT_TRUE(page.SelectTreePage("a"));
  page.AddSelected();
  const struct {
    const char* name;
    UINT message;  // 0: taken
  } cases[] = {{"", 47441}, {"   ", 47441}, {"a.b", 35071}, {"a b", 35071}, {"a|b", 35071}, {"Morning", 35079}, {"Noon", 0}};
  // Blanks alone count as no name and get the same message as an empty box, while a blank inside a
  // name is refused as not plain. The accepted name comes last because a successful OnKillActive
  // stores the values that GetListName and GetTime return below.
  for (const auto& c : cases) {
    host_.messages.clear();
    page.SetDlgItemText(CAutoPlayListPage::kName, c.name);
    EXPECT_EQ(page.OnKillActive() != FALSE, c.message == 0) << c.name;
    EXPECT_EQ(host_.messages.empty() ? 0u : host_.messages[0], c.message) << c.name;
  }
  EXPECT_EQ(page.GetListName(), "Noon");
  EXPECT_EQ(page.GetTime(), 5) << "a new list starts at 5 seconds";
  // Both sides of the length limit: 259 characters pass, 260 do not.
  EXPECT_TRUE(IsPlainListName(CString(std::string(259, 'x').c_str())));
  EXPECT_FALSE(IsPlainListName(CString(std::string(260, 'x').c_str())));
}

// The dialog with its sheets run by a script instead of the user.
class CScriptedListDlg : public CAutoPlayListDlg {
 public:
  CScriptedListDlg(CAutoPlayListSet* set, CWnd* parent, std::string folder)
      : CAutoPlayListDlg(set, 7, parent), folder_(std::move(folder)) {}
  std::function<void(CAutoPlayListPage&)> script;
  std::vector<UINT> titles;

 protected:
  // The sheet is modeless so that the script can work the controls between its creation and its
  // end. OnKillActive then plays the part of OK: it checks the input and stores name, pages and
  // time in the page, and a refusal counts as Cancel. The sheet is destroyed on return, so the
  // caller has to read the stored values, not the controls.
  INT_PTR RunSheet(CAutoPlayListPage& page, UINT nTitleId) override {
    titles.push_back(nTitleId);
    PageSheet sheet(page, this);
    if (!sheet.created) return IDCANCEL;
    if (script) script(page);
    return page.OnKillActive() ? IDOK : IDCANCEL;
  }
  CString GetSaveFolder() const override { return CString(WinPathFromPosix(folder_).c_str()); }

 private:
  std::string folder_;
};

TEST_F(AutoPlayEditors, TheListDialogAddsChangesRenamesAndDeletesListsInTheFile) {
  CAutoPlayListSet set;
  CScriptedListDlg dlg(&set, &top_, dir_);
  ASSERT_TRUE(dlg.Create(CAutoPlayListDlg::IDD, &top_));
  auto enabled = [&dlg](UINT id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
  EXPECT_FALSE(enabled(CAutoPlayListDlg::kModify));
  EXPECT_FALSE(enabled(IDOK));
  EXPECT_TRUE(enabled(CAutoPlayListDlg::kAdd));
  const std::string file = dir_ + "/AutoPlayList.xml";

  auto pick = [](std::vector<const char*> names, const char* listName, int seconds) {
    // Captures by value, since the parameters of pick are gone by the time the dialog runs the
    // script.
    return [=](CAutoPlayListPage& page) {
      if (listName) page.SetDlgItemText(CAutoPlayListPage::kName, listName);
      for (const char* n : names) {
        ASSERT_TRUE(page.SelectTreePage(n)) << n;
        page.AddSelected();
      }
      static_cast<CSpinButtonCtrl*>(page.GetDlgItem(CAutoPlayListPage::kTime))->SetPos(seconds);
    };
  };
  dlg.script = pick({"a", "b"}, "Morning", 30);
  dlg.Add();
  dlg.script = pick({"d"}, "Noon", 200);
  dlg.Add();
  ASSERT_EQ(set.GetCount(), 2);
  EXPECT_EQ(dlg.GetList().GetItemCount(), 2);
  EXPECT_EQ(dlg.titles, (std::vector<UINT>{47380, 47380}));
  CAutoPlayList* morning = nullptr;
  ASSERT_TRUE(set.GetAt(0, morning));
  // Copied now to compare after Modify, which must keep it.
  const CString id = morning->GetID();
  EXPECT_EQ(id.GetLength(), 36);
  CAutoPlayItem item;
  ASSERT_TRUE(morning->GetItem(1, item));
  // The page has one time for all its pages, and the list stores it with each item.
  EXPECT_EQ(item, CAutoPlayItem("b", Url("/b.goxp"), 30));
  CAutoPlayList* noon = nullptr;
  ASSERT_TRUE(set.GetAt(1, noon));
  ASSERT_TRUE(noon->GetItem(0, item));
  EXPECT_EQ(item.GetTime(), 120) << "the spin box holds 5 to 120";
  EXPECT_NE(ReadAll(file).find("Name = 'Morning'"), std::string::npos);
  dlg.ShowWindow(SW_SHOW);
  dlg.SelectEntry(1);
  KeepShot("autoplay_lists.png");

  // Modify: the page starts with the list's pages, the last selected, its time; the list keeps
  // its name and ID.
  dlg.SelectEntry(0);
  EXPECT_TRUE(enabled(CAutoPlayListDlg::kModify));
  dlg.script = [&](CAutoPlayListPage& page) {
    EXPECT_EQ(Texts(page.GetChosen()), (std::vector<CString>{"a", "b"}));
    EXPECT_EQ(page.GetChosen().GetCurSel(), 1);
    EXPECT_FALSE(page.GetDlgItem(CAutoPlayListPage::kName)->IsWindowEnabled());
    EXPECT_EQ(static_cast<CSpinButtonCtrl*>(page.GetDlgItem(CAutoPlayListPage::kTime))->GetPos32(), 30);
    // This takes out b, the selected last page; c then follows a, which gives the two items
    // checked after Modify.
    page.RemoveSelected();
    ASSERT_TRUE(page.SelectTreePage("c"));
    page.AddSelected();
    static_cast<CSpinButtonCtrl*>(page.GetDlgItem(CAutoPlayListPage::kTime))->SetPos(10);
  };
  dlg.Modify();
  // Fetched again so that the checks do not rely on Modify keeping the same object.
  ASSERT_TRUE(set.GetAt(0, morning));
  EXPECT_EQ(morning->GetID(), id);
  EXPECT_EQ(morning->GetName(), "Morning");
  ASSERT_EQ(morning->GetItemCount(), 2);
  ASSERT_TRUE(morning->GetItem(1, item));
  EXPECT_EQ(item, CAutoPlayItem("c", Url("/Sub/c.goxl"), 10));

  // Rename: another list's name and names that are not plain are refused.
  const struct {
    const char* text;
    // True when the dialog accepts the new name, not when the name is already in use. Entry 0
    // stays "Morning" until the last row succeeds.
    bool taken;
    UINT message;
  } renames[] = {{"Noon", false, 35079}, {"Mor.ning", false, 35071}, {"Early bird", false, 35071}, {"Early", true, 0}};
  for (const auto& r : renames) {
    dlg.SelectEntry(0);
    host_.messages.clear();
    EXPECT_EQ(dlg.RenameSelected(r.text) != FALSE, r.taken) << r.text;
    EXPECT_EQ(host_.messages.empty() ? 0u : host_.messages[0], r.message) << r.text;
  }
  EXPECT_EQ(dlg.GetList().GetItemText(0, 0), "Early");
  // The edit box over the label: Enter renames.
  ASSERT_TRUE(dlg.BeginRename());
  dlg.GetLabelEdit().SetWindowText("Dawn");
  // The key is given straight to PreTranslateMessage, with no message loop running. TRUE means it
  // was used up there, so Enter does not go on to the dialog's default button.
  MSG enter{dlg.GetLabelEdit().m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(dlg.PreTranslateMessage(&enter));
  EXPECT_FALSE(dlg.IsRenaming());
  EXPECT_NE(ReadAll(file).find("Name = 'Dawn'"), std::string::npos);

  // The report style shows the same entries.
  dlg.SetViewStyle(1);
  EXPECT_EQ(dlg.GetList().GetStyle() & LVS_NOCOLUMNHEADER, 0u) << "the report style has its header";
  EXPECT_EQ(dlg.GetList().GetItemCount(), 2);
  // The style is shared by the whole process, so it is put back for dialogs opened later.
  dlg.SetViewStyle(0);
  EXPECT_NE(dlg.GetList().GetStyle() & LVS_NOCOLUMNHEADER, 0u);

  // Delete asks first.
  dlg.SelectEntry(1);
  host_.answer = IDNO;
  dlg.Delete();
  EXPECT_EQ(set.GetCount(), 2);
  host_.answer = IDYES;
  // Refusing left the entry selected, so the second call asks about Noon again.
  dlg.Delete();
  EXPECT_EQ(set.GetCount(), 1);
  EXPECT_EQ(ReadAll(file).find("Noon"), std::string::npos);

  // OK chooses the selected list for the caller's key.
  EXPECT_EQ(set.GetSelected(7), -1);
  dlg.SelectEntry(0);
  // Sent as a command because OnOK is protected; it takes the same route as a click on the button.
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(set.GetSelected(7), 0);
  // A fresh set loaded from the folder shows what was really saved, apart from the set in memory.
  CAutoPlayListSet reread;
  ASSERT_TRUE(reread.Load(CString(WinPathFromPosix(dir_).c_str())));
  EXPECT_EQ(reread.GetCount(), 1);
}

}  // namespace
