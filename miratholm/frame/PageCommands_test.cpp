// The main frame's page-file commands as a user runs them: the common-pages editor changing
// CommonPage.xml and the file menu, a common page opened from the menu, new pages from the new
// page dialog (a layout, blank, a pane mode), and the page export writing a package that imports
// back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DocViewHost.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/PagePackage.h"
#include "miratholm/layout/CCommonPageEditDlg.h"
#include "miratholm/layout/CExportDlgs.h"
#include "miratholm/layout/CNewPageDlg.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/layout/PaneWizardHook.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the user does once a dialog of the given kind is up, run from a thread timer inside the
// dialog's modal loop; the timer goes once the dialog was seen.
std::function<void(CWnd*)> g_act;
bool g_seen = false;
template <class Dialog>
void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  auto* dlg = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (!dlg) return;
  ::KillTimer(nullptr, timer);
  g_seen = true;
  g_act(dlg);
}
template <class Dialog>
void WhenShown(std::function<void(Dialog*)> act) {
  g_seen = false;
  g_act = [act](CWnd* w) { act(static_cast<Dialog*>(w)); };
  ::SetTimer(nullptr, 0, 20, ActOnDialog<Dialog>);
}

// Answers a file dialog through g_onFileDialog once, and the message boxes around it with OK;
// bounded, so that a dialog that never comes fails the test instead of holding it.
std::function<void(CFileDialog*)> g_onFileDialog;
int g_fileTurns = 0;
void CALLBACK AnswerFileDialogAndMessages(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND active = ::GetActiveWindow();
  CWnd* wnd = active != nullptr ? CWnd::FromHandlePermanent(active) : nullptr;
  if (auto* dlg = dynamic_cast<CFileDialog*>(wnd); dlg != nullptr && g_onFileDialog) {
    auto act = std::move(g_onFileDialog);
    g_onFileDialog = nullptr;
    act(dlg);
  } else if (active != nullptr && wnd == nullptr) {
    ::PostMessage(active, WM_COMMAND, IDOK, 0);
  }
  if (++g_fileTurns >= 300) ::KillTimer(nullptr, timer);
}

struct Chooser : IExportFileChooser {
  CString path;
  BOOL Choose(CWnd*, const CString&, const CString&, UINT, CString& out) override {
    out = path;
    return TRUE;
  }
};

class PageCommandsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    pages_ = PosixPathFromWin(GetUserPageFolder());
  }
  void TearDown() override {
    ::KillTimer(nullptr, 0);
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  CMainFrame* Make() {
    CMainFrameInit init;
    init.frameIndex = 2;
    HWND h = CreateMiratMainFrame(init);
    EXPECT_NE(h, nullptr);
    return h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
  }
  CString Win(const std::string& rel) const { return CString(WinPathFromPosix(pages_ + rel).c_str()); }
  // The shown page saved as a user page file.
  void SavePage(CMainFrame* frame, const std::string& rel) {
    CgoxDoc* doc = frame->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->DoSave(Win(rel), FALSE)) << rel;
  }
  // The file menu as it shows itself when opened: 6000 and the items after it up to the next
  // separator.
  static std::vector<std::string> CommonPageItems(CMainFrame* frame) {
    std::vector<std::string> out;
    auto* file = dynamic_cast<CXTPControlPopup*>(frame->GetCommandBars()->GetMenuBar()->GetControl(0));
    auto* bar = file ? dynamic_cast<CXTPPopupBar*>(file->GetCommandBar()) : nullptr;
    if (!bar) return out;
    HMENU menu = bar->BuildMenu();
    bool in = false;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      const UINT id = ::GetMenuItemID(menu, i);
      if (id == kCmdEditCommonPages) in = true;
      if (!in) continue;
      if (id == 0) break;  // the separator after the common pages
      char text[128] = {};
      ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      out.push_back(std::to_string(id) + " " + text);
    }
    ::DestroyMenu(menu);
    return out;
  }
  FrameSchemeHost paint_;
  std::string pages_;
};

TEST_F(PageCommandsTest, CommonPagesEditorChangesReachTheFileAndTheFileMenu) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  ::mkdir((pages_ + "/Common").c_str(), 0700);
  SavePage(frame, "/Common/Daily.goxp");
  SavePage(frame, "/Common/Weekly.goxp");
  const std::string file = PosixPathFromWin(frame->GetCommonPagesPath());
  // The user's common pages and their files go with the test: the file menus of later tests
  // list none.
  struct Gone {
    std::vector<std::string> paths;
    ~Gone() {
      for (const std::string& p : paths) std::remove(p.c_str());
    }
  } gone{{file, pages_ + "/Common/Daily.goxp", pages_ + "/Common/Weekly.goxp"}};
  // One page kept before, one whose file is gone.
  std::ofstream(file, std::ios::binary) << "<?xml version='1.0' encoding='big5' ?>\n<COMMONUSEPAGE>\n"
                                        << "\t<PAGE Index='0' Url='page://" << (LPCSTR)Win("/Common/Daily.goxp")
                                        << "' Name='Daily'/>\n"
                                        << "\t<PAGE Index='1' Url='page://" << (LPCSTR)Win("/Common/Gone.goxp")
                                        << "' Name='Gone'/>\n</COMMONUSEPAGE>\n";
  EXPECT_EQ(CommonPageItems(frame), (std::vector<std::string>{"6000 " + std::string(ACP("編輯常用頁面(&E)...")),
                                                              "5955 (&1)Daily"}));

  // The user adds Weekly, moves it first and gives it a name with XML's special characters.
  // The user adds Weekly, moves it first, gives it a name with an ampersand and quotes and
  // removes the page that is gone.
  const std::string name = std::string(ACP("週線")) + " & 'W'";
  WhenShown<CCommonPageEditDlg>([&](CCommonPageEditDlg* dlg) {
    EXPECT_EQ(dlg->GetChosenNames(), (std::vector<CString>{"Daily", "Gone"}));
    dlg->GetPageTree().SelectItem(dlg->FindPage(Win("/Common/Weekly.goxp")));
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CCommonPageEditDlg::kAdd, BN_CLICKED), 0);
    CTreeCtrl& chosen = dlg->GetChosenTree();
    auto nth = [&](int n) {
      HTREEITEM item = chosen.GetRootItem();
      while (n-- > 0 && item) item = chosen.GetNextSiblingItem(item);
      return item;
    };
    chosen.SelectItem(nth(2));
    for (int k = 0; k < 2; ++k) dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CCommonPageEditDlg::kUp, BN_CLICKED), 0);
    EXPECT_TRUE(dlg->RenameSelected(name.c_str()));
    chosen.SelectItem(nth(2));
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CCommonPageEditDlg::kRemove, BN_CLICKED), 0);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  frame->SendMessage(WM_COMMAND, kCmdEditCommonPages, 0);
  usertest::Pump();
  ASSERT_TRUE(g_seen);
  CCommonPages stored;
  ASSERT_TRUE(stored.Read(file));
  EXPECT_EQ(stored.name[0], name);
  EXPECT_EQ(stored.url[0], "page://" + std::string(Win("/Common/Weekly.goxp")));
  EXPECT_EQ(stored.name[1], "Daily");
  EXPECT_EQ(stored.url[2], "") << "the gone page was removed";
  EXPECT_EQ(CommonPageItems(frame), (std::vector<std::string>{"6000 " + std::string(ACP("編輯常用頁面(&E)...")),
                                                              "5955 (&1)" + name, "5956 (&2)Daily"}));

  // Cancel changes nothing.
  const std::string before = ReadAll(file);
  WhenShown<CCommonPageEditDlg>([](CCommonPageEditDlg* dlg) {
    dlg->GetChosenTree().SelectItem(dlg->GetChosenTree().GetRootItem());
    dlg->RemoveSelected();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  frame->SendMessage(WM_COMMAND, kCmdEditCommonPages, 0);
  usertest::Pump();
  EXPECT_TRUE(g_seen);
  EXPECT_EQ(ReadAll(file), before);

  // The menu item opens its page; a slot without a page opens nothing.
  frame->SendMessage(WM_COMMAND, kCmdFirstCommonPage + 1, 0);
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetAddress()), std::string(Win("/Common/Daily.goxp")));
  EXPECT_FALSE(frame->OpenCommonPage(7));
  EXPECT_FALSE(frame->OpenCommonPage(20));
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(PageCommandsTest, NewPageDialogOpensALayoutABlankPageOrAPaneMode) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  auto cells = [&] {
    CPageDocData* model = frame->GetCurrentDoc()->GetPageDocData();
    return model && model->GetPage(0) ? model->GetPage(0)->PaneNo : -1;
  };
  // A system layout chosen in the dialog: the page has the layout's panes.
  CString system;
  WhenShown<CNewPageDlg>([&](CNewPageDlg* dlg) {
    EXPECT_EQ(dlg->GetSource(), 2);
    dlg->GetList().SetSelectedIndex(1);
    CString name;
    int folder = 0;
    dlg->GetList().GetCurSelInfo(system, name, folder);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  frame->SendMessage(WM_COMMAND, kCmdNewPage, 0);
  usertest::Pump();
  ASSERT_TRUE(g_seen);
  ASSERT_FALSE(system.IsEmpty());
  CPageDocData expected;
  ASSERT_TRUE(BuildPageFromChoice(system, TRUE, expected));
  EXPECT_TRUE(frame->GetCurrentDoc()->IsUntitledPage());
  EXPECT_GT(expected.GetPage(0)->PaneNo, 1);
  EXPECT_EQ(cells(), expected.GetPage(0)->PaneNo);

  // "Blank" in any case is one empty pane; a layout that cannot be read makes no page.
  ASSERT_NE(frame->CreateNewPage("bLaNk", FALSE), nullptr);
  EXPECT_EQ(cells(), 1);
  CgoxDoc* shown = frame->GetCurrentDoc();
  EXPECT_EQ(frame->CreateNewPage(Win("/NoSuchLayout.goxy"), FALSE), nullptr);
  EXPECT_EQ(frame->GetCurrentDoc(), shown);
  EXPECT_EQ(cells(), 1);

  // A pane mode (message 1224): a blank page whose pane shows that mode.
  frame->SendMessage(kMsgPaneModePage, 10, 0);
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  auto* host = dynamic_cast<CPageHostWnd*>(view->GetHostedWnd());
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->GetPageView(), nullptr);
  CPaneFrame* pane = host->GetPageView()->GetPaneFrame(0);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->GetActiveModeSet(), nullptr);
  EXPECT_EQ(pane->GetActiveModeSet()->GetMode(), 10);

  // With the settings wizard installed it runs first on the mode's defaults: Cancel makes no
  // page; Finish makes the page, its pane in the mode the wizard gave on the wizard's settings.
  std::vector<int> asked;
  bool finish = false;
  SetPaneWizardRunner([&](const PaneWizardRequest& request) {
    asked.push_back(request.mode);
    EXPECT_TRUE(request.atSettings);
    EXPECT_EQ(nullptr, request.current);
    PaneWizardResult result;
    if (!finish) return result;
    auto data = std::make_unique<CKChartModeData>();
    data->SetSymbolID("2330.TW", FALSE, FALSE);
    result.mode = 10;
    result.data = std::move(data);
    return result;
  });
  auto shownMode = [&] {
    auto* v = dynamic_cast<CgoxView*>(frame->GetCurrentView());
    auto* h = v != nullptr ? dynamic_cast<CPageHostWnd*>(v->GetHostedWnd()) : nullptr;
    CPaneFrame* p = h != nullptr && h->GetPageView() != nullptr ? h->GetPageView()->GetPaneFrame(0) : nullptr;
    return p != nullptr && p->GetActiveModeSet() != nullptr ? p->GetActiveModeSet()->GetMode() : -1;
  };
  frame->SendMessage(kMsgPaneModePage, 13, 0);
  EXPECT_EQ(10, shownMode());  // the K-line page is still the one shown
  finish = true;
  frame->SendMessage(kMsgPaneModePage, 10, 0);
  SetPaneWizardRunner(nullptr);
  EXPECT_EQ(asked, (std::vector<int>{13, 10}));
  view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  ASSERT_TRUE(host != nullptr && host->GetPageView() != nullptr);
  pane = host->GetPageView()->GetPaneFrame(0);
  ASSERT_TRUE(pane != nullptr && pane->GetActiveModeSet() != nullptr);
  EXPECT_EQ(pane->GetActiveModeSet()->GetMode(), 10);
  CString symbol;
  ASSERT_NE(nullptr, pane->GetActiveModeSet()->GetModeData(10));
  EXPECT_TRUE(pane->GetActiveModeSet()->GetModeData(10)->GetSymbolID(&symbol));
  EXPECT_STREQ("2330.TW", symbol);
  frame->DestroyWindow();
  usertest::Pump();
}

// A new page saved through the frame's save dialog, then its link (6430) saved among the
// favourites: both files are where the user named them, and the link leads to the page.
TEST_F(PageCommandsTest, SaveDialogNamesTheNewPageAndItsLinkGoesToTheFavourites) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->CreateNewPage("Blank", FALSE), nullptr);
  CgoxDoc* doc = frame->GetCurrentDoc();
  ASSERT_TRUE(doc->IsUntitledPage());
  WhenShown<CSavePageAsDlg>([](CSavePageAsDlg* dlg) {
    dlg->SetDlgItemText(CPageFileDlg::kName, "Saved By Dialog");
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  ASSERT_TRUE(doc->DoSave(nullptr, TRUE));
  EXPECT_TRUE(g_seen);
  struct stat st{};
  const std::string page = PosixPathFromWin(GetUserPageFolder()) + "/Saved By Dialog.goxp";
  EXPECT_EQ(::stat(page.c_str(), &st), 0);
  EXPECT_FALSE(doc->IsUntitledPage());

  WhenShown<CAddFavoriteDlg>([](CAddFavoriteDlg* dlg) {
    dlg->SetDlgItemText(CPageFileDlg::kName, "Daily Link");
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  frame->SendMessage(WM_COMMAND, kCmdSaveLink, 0);
  usertest::Pump();
  EXPECT_TRUE(g_seen);
  const std::string link = PosixPathFromWin(GetUserFavoriteFolder()) + "/Daily Link." + std::string(GetLinkExtension());
  const std::string text = ReadAll(link);
  EXPECT_NE(text.find("<Link"), std::string::npos) << link;
  EXPECT_NE(text.find("Saved By Dialog.goxp"), std::string::npos) << text;
  frame->DestroyWindow();
  usertest::Pump();
}

// The documents' host of the windows, with the user's answer to the save question.
struct AnsweringDocHost : CDocViewHost {
  int answer = IDCANCEL;
  std::vector<std::string> asked;
  int AskSave(CgoxDoc*, const CString& text) override {
    asked.emplace_back(text.GetString());
    return answer;
  }
};

// Closing the frame over a page whose layout changed asks whether to save it: Cancel keeps the
// frame and the change, No closes without writing the page.
TEST_F(PageCommandsTest, ClosingTheFrameAsksAboutAChangedPage) {
  const int autoSave = GetSysParam().m_nAutoSavePage;
  GetSysParam().m_nAutoSavePage = 0;
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  IDocHost* const before = GetDocHost();
  AnsweringDocHost host;
  SetDocHost(&host);
  ASSERT_NE(frame->GetCurrentDoc(), nullptr);
  frame->GetCurrentDoc()->GetPageDocData()->System = FALSE;  // a page of the user's own
  SavePage(frame, "/Closing.goxp");
  const std::string saved = ReadAll(pages_ + "/Closing.goxp");
  ASSERT_FALSE(saved.empty());
  ASSERT_NE(frame->OpenUrlInDocument(CString("page://") + Win("/Closing.goxp"), 0), nullptr);
  CgoxDoc* doc = frame->GetCurrentDoc();
  ASSERT_NE(doc, nullptr);
  doc->SetModifiedLevel(2, FALSE, FALSE);
  const HWND h = frame->GetSafeHwnd();
  for (const int answer : {IDCANCEL, IDNO}) {
    host.asked.clear();
    host.answer = answer;
    ::SendMessageA(h, WM_CLOSE, 0, 0);
    usertest::Pump();
    ASSERT_EQ(host.asked.size(), 1u) << answer;
    EXPECT_NE(host.asked[0].find("Closing.goxp"), std::string::npos) << host.asked[0];
    if (answer == IDCANCEL) {
      ASSERT_TRUE(::IsWindow(h)) << "Cancel keeps the frame";
      EXPECT_EQ(frame->GetCurrentDoc()->GetModifiedLevel(), 2);
    }
  }
  EXPECT_FALSE(::IsWindow(h)) << "No closes it";
  EXPECT_EQ(ReadAll(pages_ + "/Closing.goxp"), saved) << "nor is the page written";
  SetDocHost(before);
  GetSysParam().m_nAutoSavePage = autoSave;
}

// A new four-pane page the user made, then the frame closed: the user is asked about it, and the
// page saved at the answer is what the desktop shows at the next start (start type 1).
TEST_F(PageCommandsTest, ANewPageIsAskedAboutAtCloseAndComesBackAtTheNextStart) {
  // The frames keep their last pages in the application's registry, a private one here.
  CWinApp app("PageCommandsLastPages");
  app.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
  const int autoSave = GetSysParam().m_nAutoSavePage;
  GetSysParam().m_nAutoSavePage = 0;
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  IDocHost* const before = GetDocHost();
  // The frame's own save dialog behind the answer.
  struct SavingHost : AnsweringDocHost {
    IDocHost* frameHost = nullptr;
    BOOL RunPageSaveDialog(CgoxDoc* d, CString& p, BOOL& sys) override { return frameHost->RunPageSaveDialog(d, p, sys); }
  } host;
  host.frameHost = before;
  host.answer = IDYES;
  SetDocHost(&host);
  CString system;
  WhenShown<CNewPageDlg>([&](CNewPageDlg* dlg) {
    dlg->GetList().SetSelectedIndex(1);
    CString name;
    int folder = 0;
    dlg->GetList().GetCurSelInfo(system, name, folder);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  frame->SendMessage(WM_COMMAND, kCmdNewPage, 0);
  usertest::Pump();
  ASSERT_TRUE(g_seen);
  CgoxDoc* made = frame->GetCurrentDoc();
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(made->IsUntitledPage());
  ASSERT_GT(made->GetPageDocData()->GetPage(0)->PaneNo, 1);
  WhenShown<CSavePageAsDlg>([](CSavePageAsDlg* dlg) {
    dlg->SetDlgItemText(CPageFileDlg::kName, "Four Panes");
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  const HWND h = frame->GetSafeHwnd();
  ::SendMessageA(h, WM_CLOSE, 0, 0);
  usertest::Pump();
  ASSERT_EQ(host.asked.size(), 1u) << "the new page is asked about";
  EXPECT_TRUE(g_seen) << "Yes saves it under the name the user gives";
  EXPECT_FALSE(::IsWindow(h));
  struct stat st{};
  EXPECT_EQ(::stat((pages_ + "/Four Panes.goxp").c_str(), &st), 0);
  // The next start: the desktop's last page is the saved one.
  CMainFrame* next = Make();
  ASSERT_NE(next, nullptr);
  CString url, title;
  ASSERT_TRUE(next->GetChosenHomePage(0, 1, url, title));
  EXPECT_NE(url.Find("Four Panes.goxp"), -1) << url.GetString();
  next->DestroyWindow();
  usertest::Pump();
  SetDocHost(before);
  GetSysParam().m_nAutoSavePage = autoSave;
}

TEST_F(PageCommandsTest, ExportedPagesAndFoldersImportBackElsewhere) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  ::mkdir((pages_ + "/Out").c_str(), 0700);
  ::mkdir((pages_ + "/Out/Deep").c_str(), 0700);
  SavePage(frame, "/Out/Top.goxp");
  SavePage(frame, "/Out/Deep/Low.goxp");
  std::ofstream(pages_ + "/Out/notes.txt") << "not a page";
  SavePage(frame, "/Single.goxp");
  std::string out = GetDataRoot() + "/pkgXXXXXX";
  ASSERT_NE(mkdtemp(out.data()), nullptr);
  Chooser chooser;
  chooser.path = CString(WinPathFromPosix(out + "/week.goxo").c_str());
  SetExportFileChooser(&chooser);
  // The user picks a page and a folder.
  WhenShown<CExportPageDlg>([&](CExportPageDlg* dlg) {
    CPlainFolderListCtrl& list = dlg->GetList();
    const int single = list.GetSpecifiedIndex(Win("/Single.goxp"));
    const int folder = list.GetSpecifiedIndex(Win("/Out"));
    EXPECT_GE(single, 0);
    EXPECT_GE(folder, 0);
    list.SetSelectedIndexes({single, folder});
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  frame->SendMessage(WM_COMMAND, kCmdExportPages, 0);
  usertest::Pump();
  SetExportFileChooser(nullptr);
  ASSERT_TRUE(g_seen);
  EXPECT_FALSE(frame->GetLastPageExportFolder().IsEmpty());

  const std::string into = pages_ + "/Imported";
  ::mkdir(into.c_str(), 0700);
  CPagePackage package(GetUserPackageFolders());
  ASSERT_TRUE(package.Import(chooser.path, CString(WinPathFromPosix(into).c_str())));
  EXPECT_EQ(ReadAll(into + "/Single.goxp"), ReadAll(pages_ + "/Single.goxp"));
  EXPECT_EQ(ReadAll(into + "/Out/Top.goxp"), ReadAll(pages_ + "/Out/Top.goxp"));
  EXPECT_EQ(ReadAll(into + "/Out/Deep/Low.goxp"), ReadAll(pages_ + "/Out/Deep/Low.goxp"));
  struct stat st{};
  EXPECT_NE(::stat((into + "/Out/notes.txt").c_str(), &st), 0) << "only page files go into a package";

  // Folders give way to the files below them, which follow the files named directly.
  std::vector<CString> files = {Win("/Out"), Win("/Single.goxp")};
  CMainFrame::ExpandFolderEntries(files);
  EXPECT_EQ(files, (std::vector<CString>{Win("/Single.goxp"), Win("/Out/Top.goxp"), Win("/Out/Deep/Low.goxp")}));

  // The package import's file dialog starts in the user page folder; the package taken there
  // goes into the user pages, and the next import starts in the package's folder.
  for (const char* rel : {"/Single.goxp", "/Out/Top.goxp", "/Out/Deep/Low.goxp"}) ::unlink((pages_ + rel).c_str());
  std::vector<CString> initialDirs;
  auto answerImport = [&](bool take) {
    g_fileTurns = 0;
    g_onFileDialog = [&initialDirs, take, &chooser](CFileDialog* dlg) {
      initialDirs.push_back(dlg->m_ofn.lpstrInitialDir);
      if (!take) {
        dlg->PostMessage(WM_COMMAND, IDCANCEL, 0);
        return;
      }
      dlg->SetDlgItemText(edt1, chooser.path);
      dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, AnswerFileDialogAndMessages);
    frame->SendMessage(WM_COMMAND, kCmdImportPagePackage, 0);
    ::KillTimer(nullptr, timer);
    usertest::Pump();
  };
  answerImport(true);
  answerImport(false);
  ASSERT_EQ(initialDirs.size(), 2u);
  EXPECT_EQ(PosixPathFromWin(initialDirs[0]), pages_);
  EXPECT_EQ(ReadAll(pages_ + "/Out/Deep/Low.goxp").empty(), false) << "the package's pages are the user's again";
  EXPECT_EQ(PosixPathFromWin(initialDirs[1]), out);
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

namespace {
struct EnableProbe : CCmdUI {
  BOOL enabled = -1;
  void Enable(BOOL on) override { enabled = on; }
};
BOOL CommandEnabled(CMainFrame* frame, UINT id) {
  EnableProbe probe;
  probe.m_nID = id;
  probe.DoUpdate(frame, FALSE);
  return probe.enabled;
}
}  // namespace

// 6117: the shown page (a locked system page here) becomes an unchanged, unlocked user page in
// the same desktop, in its history; a page whose active page carries a content text may not be
// copied, and neither may a document that holds no page.
TEST_F(PageCommandsTest, CopyAsUserPageGivesAnUnlockedUntitledCopyOfTheShownPage) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CgoxDoc* doc = frame->GetCurrentDoc();
  ASSERT_NE(doc, nullptr);
  CPageDocData* model = doc->GetPageDocData();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(doc->GetActivePage(), nullptr);
  model->System = TRUE;
  model->Lock = TRUE;
  doc->GetActivePage()->Content.Empty();
  const int panes = doc->GetActivePage()->PaneNo;
  const int desktop = frame->GetActiveDesktopID();
  EXPECT_TRUE(CommandEnabled(frame, kCmdCopyAsUserPage));

  frame->SendMessage(WM_COMMAND, kCmdCopyAsUserPage, 0);
  CgoxDoc* copy = frame->GetCurrentDoc();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(frame->GetActiveDesktopID(), desktop);
  EXPECT_EQ(std::string(copy->GetUrlInfo().GetUrl()), "page://");
  ASSERT_NE(copy->GetPageDocData(), nullptr);
  EXPECT_FALSE(copy->GetPageDocData()->System);
  EXPECT_FALSE(copy->GetPageDocData()->Lock);
  EXPECT_FALSE(copy->IsPageLocked());
  EXPECT_EQ(copy->GetModifiedLevel(), 0);
  EXPECT_TRUE(copy->GetNavHistory().IsCurrent(copy));
  ASSERT_NE(copy->GetActivePage(), nullptr);
  EXPECT_EQ(copy->GetActivePage()->PaneNo, panes);

  // A content text on the active page (and no right to edit system pages): not offered.
  copy->GetActivePage()->Content = "Warrant";
  EXPECT_FALSE(CommandEnabled(frame, kCmdCopyAsUserPage));
  // The reset of every system file is offered on a system page only.
  EXPECT_FALSE(CommandEnabled(frame, kCmdResetSystemFiles)) << "the copy is a user page";
  copy->GetPageDocData()->System = TRUE;
  EXPECT_TRUE(CommandEnabled(frame, kCmdResetSystemFiles));
  frame->DestroyWindow();
  usertest::Pump();
}

// A recent link file of a trade module (8 to 15) is taken by the trade-module road and leaves
// the recent list; other modules, pages, URL items and unreadable files are not.
TEST_F(PageCommandsTest, RecentTradeModuleLinksAreTakenAndLeaveTheRecentList) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  const auto link = [&](const std::string& name, const std::string& url) {
    std::ofstream(pages_ + "/" + name, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<Link Version=\"100\"><Param Url=\"" << url << "\"/></Link>\n";
    return Win("/" + name);
  };
  struct Case {
    CString item;
    BOOL taken;
  };
  const Case cases[] = {{link("Orders.goxl", "module://8"), TRUE},   {link("Book.goxl", "module://15"), TRUE},
                        {link("Other.goxl", "module://16"), FALSE},  {link("Seven.goxl", "module://7"), FALSE},
                        {link("Page.goxl", "page://[Mirat.RCFILE]\\Quote"), FALSE},
                        {CString("module://8"), FALSE},              {Win("/Missing.goxl"), FALSE}};
  for (const Case& c : cases) {
    frame->GetRecentList().AddPath(c.item);
    EXPECT_EQ(frame->OpenRecentTradeModule(c.item), c.taken) << (LPCSTR)c.item;
    EXPECT_EQ(frame->GetRecentList().GetAt(0) == c.item, !c.taken) << (LPCSTR)c.item;
  }
  frame->DestroyWindow();
  usertest::Pump();
}
