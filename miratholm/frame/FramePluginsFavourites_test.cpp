// The main frame's plug-ins (loaded from the plug-in folder, their commands and the colour
// service) and its favourites bar and menu.
#include "miratholm/frame/MainFrameFixture_test.h"

namespace {

// The plug-in host: a command URL opens only the library its key registers, from the data
// root's Plugin folder; the plug-in is loaded once, shown again on the next open, receives its
// commands and messages, closes itself, comes back and goes when the registry is cleared.
TEST_F(MainFrameTest, PluginLoadsFromThePluginFolderReceivesItsCommandsAndUnloads) {
  CPluginRegistry registry;  // the session window's, which the frames load into
  CWnd session;               // stands for the session window the plug-ins are handed
  registry.SetSessionWindow(&session);
  SetPluginRegistry(&registry);
  struct Uninstall {
    ~Uninstall() { SetPluginRegistry(nullptr); }
  } uninstall;
  CPluginAppService service;  // the session window's service object, handed to the plug-ins
  service.Bind(nullptr);
  CPluginAppScope appScope(&service);
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CString url = "command://sz_MAP_Plugin?WILM";
  // Not installed: taken, nothing loaded; the trade service's notice (none without the trade
  // API: a blank page) comes up over the frame with OK alone, under the program's title.
  static struct {
    int seen = 0;
    std::string caption;
    bool okShown = false, cancelShown = true, page = false;
    HWND owner = nullptr;
    CSize size;
  } notice;
  notice = {};
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    auto* dlg = dynamic_cast<CHtmlMessageDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    if (!dlg) return;
    ::KillTimer(nullptr, id);
    ++notice.seen;
    CString caption;
    dlg->GetWindowText(caption);
    notice.caption = caption;
    notice.okShown = dlg->GetDlgItem(IDOK)->IsWindowVisible();
    notice.cancelShown = dlg->GetDlgItem(IDCANCEL)->IsWindowVisible();
    notice.page = dlg->GetHtmlWnd() != nullptr && dlg->GetHtmlWnd()->IsWindowVisible();
    notice.owner = ::GetWindow(dlg->m_hWnd, GW_OWNER);
    CRect rc;
    dlg->GetWindowRect(&rc);
    notice.size = rc.Size();
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0')
      DisplayScreenshot(dlg->m_hWnd, (std::string(keep) + "/plugin_not_installed.png").c_str());
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_TRUE(frame->OpenUrl(url, 0));
  EXPECT_TRUE(registry.IsEmpty());
  EXPECT_EQ(notice.seen, 1);
  CString title;
  ASSERT_TRUE(title.LoadString(57344));
  EXPECT_EQ(notice.caption, std::string(title));
  EXPECT_TRUE(notice.okShown);
  EXPECT_FALSE(notice.cancelShown);
  EXPECT_TRUE(notice.page);
  EXPECT_EQ(notice.owner, frame->m_hWnd);
  EXPECT_EQ(notice.size, CSize(400, 100));

  const std::string folder = GetDataRoot() + "/Plugin";
  ::mkdir(folder.c_str(), 0700);
  WriteAll(folder + "/libgoxWilm.so", ReadAll(GOX_TEST_PLUGIN));
  WriteAll(folder + "/libevil.so", ReadAll(GOX_TEST_PLUGIN));
  // A key the table lacks, a path or a library name in the URL load nothing; no '?' is no
  // plug-in request at all.
  for (const char* other : {"command://sz_MAP_Plugin?EVIL", "command://sz_MAP_Plugin?..\\Plugin\\evil.dll",
                            "command://sz_MAP_Plugin?goxWilm.dll", "command://sz_MAP_Plugin?"}) {
    CString u = other;
    EXPECT_TRUE(frame->OpenUrl(u, 0)) << other;
  }
  EXPECT_TRUE(registry.IsEmpty());
  EXPECT_FALSE(frame->OpenPluginCommand("", TRUE));

  auto log = [&]() -> std::string {
    CPluginEntry* e = registry.Find("goxWilm.dll");
    auto read = e ? FindPluginExport<const char* (*)()>(e->module, "TestPluginLog") : nullptr;
    return read ? read() : "-";
  };
  EXPECT_TRUE(frame->OpenUrl(url, 0));
  ASSERT_EQ(registry.GetCount(), 1);
  EXPECT_EQ(log(), "init advise show1");
  EXPECT_EQ(registry.Find("goxWilm.dll")->owner, frame);
  // A second open, from another frame too, only shows it; the first frame stays its owner.
  CMainFrame* second = Make("", 4);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->OpenUrl(url, 0));
  EXPECT_EQ(log(), "canshow show1");
  EXPECT_EQ(registry.Find("goxWilm.dll")->owner, frame);

  // Its commands, the program's announcements and the messages it claims.
  double answer = 0;
  EXPECT_TRUE(registry.RunPluginCommand("goxWilm.dll", 1, nullptr, &answer));
  EXPECT_EQ(answer, 7.0);
  EXPECT_TRUE(registry.RunPluginCommand("goxWilm.dll", 0, "A123456789", &answer));
  EXPECT_EQ(answer, 1.0);
  EXPECT_FALSE(registry.RunPluginCommand("evil.dll", 1, nullptr, &answer));
  registry.BroadcastUIAction(5, nullptr);
  MSG mine{frame->m_hWnd, WM_USER + 77, 0, 0, 0, {0, 0}};
  MSG other{frame->m_hWnd, WM_USER + 78, 0, 0, 0, {0, 0}};
  EXPECT_TRUE(registry.PreTranslateMessage(&mine));
  EXPECT_FALSE(registry.PreTranslateMessage(&other));
  EXPECT_FALSE(frame->PreTranslateMessage(&mine)) << "the session window offers it to the plug-ins";
  EXPECT_EQ(log(), "cmd1 cmd0:A123456789 action5 pre");

  // It closes itself: advised off and finished, the library stays; the next open starts it anew.
  auto close = FindPluginExport<void (*)()>(registry.Find("goxWilm.dll")->module, "TestPluginClose");
  ASSERT_NE(close, nullptr);
  close();
  EXPECT_EQ(log(), "unadvise fini");
  EXPECT_EQ(registry.Find("goxWilm.dll")->plugin, nullptr);
  EXPECT_TRUE(second->OpenUrl(url, 0));
  EXPECT_EQ(log(), "init advise canshow show1");
  EXPECT_EQ(registry.Find("goxWilm.dll")->owner, second);
  registry.ResetOwnedBy(second);
  EXPECT_EQ(log(), "reset");
  registry.Clear();
  EXPECT_TRUE(registry.IsEmpty());
  second->DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

class CountingListener : public IColorStyleListener {
 public:
  void OnColorStyleChanged() override { ++calls; }
  int calls = 0;
};

TEST_F(MainFrameTest, PluginColourServiceAnswersFromTheFramesSchemeAndTellsListeners) {
  CPluginColorService orphan;
  EXPECT_EQ(orphan.IsAvailable(0), 0);
  EXPECT_EQ(orphan.GetColor(20), 0u);
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CPluginColorService* service = frame->GetPluginColorService();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->IsAvailable(0), 255);
  EXPECT_EQ(service->IsAvailable2(0, 0), 255);
  EXPECT_EQ(service->GetStyleColor(20, -1), service->GetColor(20));
  EXPECT_EQ(service->GetColor(20), frame->GetFrameColorScheme()->GetColor(20));
  EXPECT_EQ(service->GetStyleColor(619, 0), 0u);
  EXPECT_EQ(service->GetStyleColor(20, 3), 0u);
  EXPECT_EQ(service->GetSymbolColor(""), 0u);
  CountingListener a, b;
  EXPECT_TRUE(service->AddListener(&a));
  EXPECT_FALSE(service->AddListener(&a));
  EXPECT_FALSE(service->AddListener(nullptr));
  EXPECT_TRUE(service->AddListener(&b));
  EXPECT_TRUE(service->RemoveListener(&b));
  EXPECT_TRUE(service->RemoveListener(&b));  // not there: still TRUE, nothing changes
  EXPECT_FALSE(service->RemoveListener(nullptr));
  EXPECT_EQ(service->GetListenerCount(), 1);
  frame->SendMessage(WM_COMMAND, kCmdFirstColorSet + 1, 0);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);
  EXPECT_EQ(service->GetStyle(), frame->GetFrameColorScheme()->GetStyle());
  frame->DestroyWindow();
  usertest::Pump();
}

// The favourites bar: the groups of the bookmark file in its combo, the chosen group's entries
// as buttons (captions cut after 16 bytes, tips after 60), folders as drop-downs, a plain entry
// opening its decoded link, another group chosen from the combo, and its visibility toggled.
TEST_F(MainFrameTest, FavouritesBarShowsTheChosenGroupAndOpensItsLinks) {
  CString file;
  GetBookmarkFilePath(file);
  const std::string longText(62, 'L');
  WriteAll(PosixPathFromWin(file), "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>"
           "<CATEGORY Name='Daily'>"
           "<ITEM Text='Symbols' Url='command://sz_Map_SymbolMgr'/>"
           "<ITEM Text='abcdefghijklmnopq' Url='x'/>"
           "<FOLDER Name='Charts'><ITEM Text='k' Url='command://sz_Map_SymbolMgr'/></FOLDER>"
           "<ITEM Text='" + longText + "' Url='x'/>"
           "</CATEGORY><CATEGORY Name='Weekly'><ITEM Text='w' Url='y'/></CATEGORY></BOOKMARK>\n");
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  // A last group beyond the file shows the first.
  ASSERT_TRUE(frame->RebuildFavoritesBar(5, TRUE));
  CXTPToolBar* bar = frame->GetFavoritesBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisible());
  CXTPControlComboBox* combo = frame->GetFavoriteGroupCombo();
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(std::string((LPCSTR)combo->GetLBText(1)), "Weekly");
  EXPECT_EQ(combo->GetCurSel(), 0);
  auto control = [&](int id) -> CXTPControl* {
    for (int i = 0; i < bar->GetControlCount(); ++i)
      if (bar->GetControl(i)->GetID() == id) return bar->GetControl(i);
    return nullptr;
  };
  ASSERT_NE(control(kCmdFavoriteFirst + 3), nullptr);
  EXPECT_EQ(control(kCmdFavoriteFirst + 4), nullptr);
  EXPECT_EQ(std::string((LPCSTR)control(kCmdFavoriteFirst)->GetCaption()), "Symbols");
  EXPECT_EQ(std::string((LPCSTR)control(kCmdFavoriteFirst + 1)->GetCaption()), "abcdefghijklmnop...");
  EXPECT_NE(dynamic_cast<CBMCtrlPopup*>(control(kCmdFavoriteFirst + 2)), nullptr);
  EXPECT_EQ(std::string((LPCSTR)control(kCmdFavoriteFirst + 3)->GetTooltip()), std::string(60, 'L'));
  EXPECT_TRUE(frame->GetBookmarkMaps().m_bar.at(kCmdFavoriteFirst + 2).m_bFolder);

  // A plain entry opens its link: this one is a command URL, which posts its command.
  MSG m;
  while (::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  frame->SendMessage(WM_COMMAND, kCmdFavoriteFirst, 0);
  ASSERT_TRUE(::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, 6410u);
  EXPECT_FALSE(frame->OpenFavoriteEntry(frame->GetBookmarkMaps().m_bar.at(kCmdFavoriteFirst + 2).m_node));

  // The combo's choice shows the other group.
  combo->SetCurSel(1);
  combo->OnExecute();
  usertest::Pump();
  combo = frame->GetFavoriteGroupCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCurSel(), 1);
  ASSERT_NE(control(kCmdFavoriteFirst), nullptr);
  EXPECT_EQ(std::string((LPCSTR)control(kCmdFavoriteFirst)->GetCaption()), "w");
  EXPECT_EQ(control(kCmdFavoriteFirst + 1), nullptr);
  // 6217 hides and shows it; on the trade desktop it stays hidden.
  frame->SendMessage(WM_COMMAND, kCmdToggleFavoritesBar, 0);
  EXPECT_FALSE(bar->IsVisible());
  frame->SendMessage(WM_COMMAND, kCmdToggleFavoritesBar, 0);
  EXPECT_TRUE(bar->IsVisible());
  frame->SetActiveDesktopID(3);
  EXPECT_FALSE(frame->RebuildFavoritesBar(0, TRUE));
  EXPECT_FALSE(bar->IsVisible());
  frame->SetActiveDesktopID(0);
  frame->DestroyWindow();
  usertest::Pump();
}

// A page added to the favourites in one main frame shows on the favourites bars of every main
// frame (each shows the same bookmark file).
TEST_F(MainFrameTest, AnAddedFavouriteShowsOnTheBarsOfEveryMainFrame) {
  CString file;
  GetBookmarkFilePath(file);
  WriteAll(PosixPathFromWin(file), "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>"
           "<CATEGORY Name='Daily'><ITEM Text='Symbols' Url='command://sz_Map_SymbolMgr'/></CATEGORY></BOOKMARK>\n");
  CMainFrame* first = Make("", 3);
  CMainFrame* second = Make("", 4);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  usertest::Pump();
  const auto entries = [](CMainFrame* frame) {
    int n = 0;
    CXTPToolBar* bar = frame->GetFavoritesBar();
    for (int i = 0; bar && i < bar->GetControlCount(); ++i) {
      const int id = bar->GetControl(i)->GetID();
      if (id >= static_cast<int>(kCmdFavoriteFirst) && id <= static_cast<int>(kCmdFavoriteLast)) ++n;
    }
    return n;
  };
  ASSERT_TRUE(first->RebuildFavoritesBar(0, TRUE));
  ASSERT_TRUE(second->RebuildFavoritesBar(0, TRUE));
  ASSERT_EQ(entries(first), 1);
  ASSERT_EQ(entries(second), 1);
  // The user takes the add dialog's proposal.
  static bool added = false;
  added = false;
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    auto* dlg = dynamic_cast<CBMAddDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    if (!dlg) return;
    ::KillTimer(nullptr, id);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    added = dlg->IsAdded() != FALSE;
  });
  first->SendMessage(WM_COMMAND, kCmdAddFavorite, 0);
  usertest::Pump();
  ASSERT_TRUE(added);
  EXPECT_EQ(entries(first), 2);
  EXPECT_EQ(entries(second), 2);
  second->DestroyWindow();
  first->DestroyWindow();
  usertest::Pump();
}

// The favourites bar's menu button drops the favourites menu; deleting the shown group asks
// first, and only a yes takes the group from the file and from the bars of every main frame.
struct DeleteAnswer : ICommonHost {
  int answer = IDNO;
  std::vector<UINT> asked;
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    asked.push_back(nId);
    return answer;
  }
};

TEST_F(MainFrameTest, TheFavouritesMenuDeletesTheShownGroupOnlyWhenTheUserAgrees) {
  CString file;
  GetBookmarkFilePath(file);
  WriteAll(PosixPathFromWin(file), "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>"
           "<CATEGORY Name='Daily'><ITEM Text='d' Url='x'/></CATEGORY>"
           "<CATEGORY Name='Weekly'><ITEM Text='w' Url='y'/></CATEGORY></BOOKMARK>\n");
  DeleteAnswer host;
  SetCommonHost(&host);
  struct Uninstall {
    ~Uninstall() { SetCommonHost(nullptr); }  // also when an assertion ends the test early
  } uninstall;
  CMainFrame* first = Make("", 3);
  CMainFrame* second = Make("", 4);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  usertest::Pump();
  ASSERT_TRUE(first->RebuildFavoritesBar(0, TRUE));
  ASSERT_TRUE(second->RebuildFavoritesBar(0, TRUE));
  CXTPToolBar* bar = first->GetFavoritesBar();
  ASSERT_NE(bar, nullptr);
  CXTPControlPopup* menu = nullptr;
  for (int i = 0; i < bar->GetControlCount(); ++i)
    if (bar->GetControl(i)->GetID() == static_cast<int>(kCmdFavoritesMenu))
      menu = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->GetCommandBar(), nullptr);
  std::vector<int> ids;
  CXTPCommandBar* items = menu->GetCommandBar();
  for (int i = 0; i < items->GetControlCount(); ++i) ids.push_back(items->GetControl(i)->GetID());
  EXPECT_EQ(ids, (std::vector<int>{kCmdOrganizeFavorites2, kCmdNewFavoriteGroup, kCmdRenameFavoriteGroup,
                                   kCmdDeleteFavoriteGroup, kCmdOrderFavoriteGroups}));
  const struct {
    int answer;
    int groups;  // on both bars afterwards
    const char* shown;
  } cases[] = {{IDNO, 2, "Daily"}, {IDYES, 1, "Weekly"}};
  for (const auto& c : cases) {
    host.answer = c.answer;
    host.asked.clear();
    first->SendMessage(WM_COMMAND, kCmdDeleteFavoriteGroup, 0);
    usertest::Pump();
    EXPECT_EQ(host.asked, (std::vector<UINT>{37463}));
    for (CMainFrame* frame : {first, second}) {
      CXTPControlComboBox* combo = frame->GetFavoriteGroupCombo();
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->GetCount(), c.groups) << c.answer;
      EXPECT_EQ(std::string((LPCSTR)combo->GetLBText(0)), c.shown) << c.answer;
    }
  }
  second->DestroyWindow();
  first->DestroyWindow();
  usertest::Pump();
}

// A new page becomes a favourite only once it is saved: without the user's yes nothing opens;
// with it the page is saved under the name the user gives and the favourite leads to it.
TEST_F(MainFrameTest, ANewPageIsSavedBeforeItBecomesAFavourite) {
  CString file;
  GetBookmarkFilePath(file);
  WriteAll(PosixPathFromWin(file), "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>"
           "<CATEGORY Name='Daily'><ITEM Text='d' Url='x'/></CATEGORY></BOOKMARK>\n");
  DeleteAnswer host;
  SetCommonHost(&host);
  struct Uninstall {
    ~Uninstall() { SetCommonHost(nullptr); }
  } uninstall;
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_TRUE(frame->RebuildFavoritesBar(0, TRUE));
  ASSERT_NE(frame->CreateNewPage("Blank", FALSE), nullptr);
  CgoxDoc* doc = frame->GetCurrentDoc();
  ASSERT_TRUE(doc->IsUntitledPage());
  // The dialogs that come up: the save dialog is given a name, the add dialog is taken as it is.
  static std::vector<std::string> shown;
  shown.clear();
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    CWnd* active = CWnd::FromHandlePermanent(::GetActiveWindow());
    if (auto* save = dynamic_cast<CSavePageAsDlg*>(active)) {
      shown.push_back("save");
      save->SetDlgItemText(CPageFileDlg::kName, "Kept For Later");
      save->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else if (auto* add = dynamic_cast<CBMAddDlg*>(active)) {
      shown.push_back("add");
      add->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
  });
  for (int answer : {IDNO, IDCANCEL}) {
    host.answer = answer;
    host.asked.clear();
    frame->SendMessage(WM_COMMAND, kCmdAddFavorite, 0);
    usertest::Pump();
    EXPECT_EQ(host.asked, (std::vector<UINT>{62929})) << answer;
    EXPECT_TRUE(shown.empty()) << answer;
    EXPECT_TRUE(doc->IsUntitledPage()) << answer;
  }
  host.answer = IDYES;
  frame->SendMessage(WM_COMMAND, kCmdAddFavorite, 0);
  usertest::Pump();
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(shown, (std::vector<std::string>{"save", "add"}));
  EXPECT_FALSE(doc->IsUntitledPage());
  EXPECT_NE(ReadAll(PosixPathFromWin(file)).find("Kept For Later.goxp"), std::string::npos) << ReadAll(PosixPathFromWin(file));
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
