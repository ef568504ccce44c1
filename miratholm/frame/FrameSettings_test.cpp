// What a main frame keeps between runs: its bars' arrangement and custom toolbars, and the
// pages of its page desktops, reopened at the next start (at once, or as the user ticks them
// in the restore dialog).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "miratholm/frame/DemoLogin_test.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/bookmark/BookmarkFile.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CMonitorInfo.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/system/ShellCmd.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CNoticeBar.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/common/controls/CCheckListDlg.h"
#include "miratholm/common/system/RunModeTestHost.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/backend.h"
#include "platform/user/monitor.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"
#include "miratholm/frame/ToolMgr.h"
#include "miratholm/frame/ToolbarButtonsSheet.h"
#include "miratholm/news/NewsBar.h"
#include "miratholm/trade/reports/MatchReportBar.h"
#include "miratholm/trade/reports/MatchReportBarDlg.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "sim/login/LoginServer.h"

namespace {

class CSettingsApp : public CWinApp {
 public:
  CSettingsApp() : CWinApp("MiratFrameSettings") {}
};

class FrameSettingsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    // Each test keeps its settings under a key of its own.
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
    VornAppInitState(2);
  }
  void TearDown() override {
    login_.End();
    VornAppInitState(0);
    GetSysParam().SetUseLastPage(0);
    GetSysParam().SetLastPage(0);
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // The demo user logs in at the simulated login server.
  bool LogIn() {
    return login_.LogIn();
  }
  // A bookmark file of two groups, the first with the given entries (three links by default).
  static void WriteBookmarks(const char* daily = "<ITEM Text='Symbols' Url='command://sz_Map_SymbolMgr'/>"
                                                 "<ITEM Text='b' Url='x'/><ITEM Text='c' Url='y'/>") {
    CString file;
    GetBookmarkFilePath(file);
    const std::filesystem::path path = PosixPathFromWin(file);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK><CATEGORY Name='Daily'>"
                                          << daily << "</CATEGORY><CATEGORY Name='Weekly'></CATEGORY></BOOKMARK>\n";
  }
  CMainFrame* Make(int index) {
    CMainFrameInit init;
    init.frameIndex = index;
    HWND h = CreateMiratMainFrame(init);
    EXPECT_NE(h, nullptr);
    return h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
  }
  // The user closes the frame (its settings are written then).
  static void Close(CMainFrame* frame) {
    frame->SendMessage(WM_CLOSE);
    usertest::Pump();
  }
  // The user drags a bar's control off the bars in customise mode (into the pages' area).
  static void DragOffTheBars(CMainFrame* frame, CXTPToolBar* bar, int index) {
    frame->SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE, 0);
    ASSERT_TRUE(frame->GetCommandBars()->IsCustomizeMode());
    CPoint from = bar->GetControl(index)->GetRect().CenterPoint();
    bar->ClientToScreen(&from);
    CRect client;
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    const CPoint to = client.CenterPoint();
    DWORD t = 1000;
    UserInjectMouse(from.x, from.y, USER_MOUSE_LDOWN, 0, 0, t += 1000);
    usertest::Pump();
    UserInjectMouse((from.x + to.x) / 2, (from.y + to.y) / 2, USER_MOUSE_MOVE, MK_LBUTTON, 0, t += 10);
    UserInjectMouse(to.x, to.y, USER_MOUSE_MOVE, MK_LBUTTON, 0, t += 10);
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_LUP, 0, 0, t += 10);
    usertest::Pump();
    frame->SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE, 0);
  }
  // A start of frame index with the favourites bar shown, whose second entry the user drags off
  // it; the close saves the bar as the combo, the fixed buttons and the first and third entries.
  void DragOffTheSecondFavourite(int index) {
    CMainFrame* frame = Make(index);
    ASSERT_NE(frame, nullptr);
    usertest::Pump();
    ASSERT_NE(frame->GetFavoritesBar(), nullptr);
    if (!frame->GetFavoritesBar()->IsVisible()) frame->SendMessage(WM_COMMAND, kCmdToggleFavoritesBar, 0);
    ASSERT_TRUE(frame->GetFavoritesBar()->IsVisible());
    frame->RecalcLayout();
    usertest::Pump();
    DragOffTheBars(frame, frame->GetFavoritesBar(), 4);
    ASSERT_EQ(Ids(frame->GetFavoritesBar()), std::to_string(kIdFavoriteGroupCombo) + " " +
                                                 std::to_string(kCmdFavoritesMenu) + " " +
                                                 std::to_string(kCmdAddFavorite) + " " +
                                                 std::to_string(kCmdFavoriteFirst) + " " +
                                                 std::to_string(kCmdFavoriteFirst + 2));
    Close(frame);
  }
  static std::string Ids(CXTPToolBar* bar) {
    std::string s;
    for (int i = 0; bar && i < bar->GetControlCount(); ++i)
      s += (i ? " " : "") + std::to_string(bar->GetControl(i)->GetID());
    return s;
  }
  static std::string Url(CMainFrame* frame) {
    CgoxDoc* doc = frame->GetCurrentDoc();
    return doc ? std::string(doc->GetUrlInfo().GetUrl()) : std::string();
  }
  FrameSchemeHost paint_;
  CSettingsApp app_;
  DemoLogin login_;
};

TEST_F(FrameSettingsTest, BarsCustomToolbarsAndLastPagesComeBackAtTheNextStart) {
  GetSysParam().SetUseLastPage(1);
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  // A first start: no custom buttons, the custom toolbars hidden.
  EXPECT_TRUE(frame->GetCustomBarButtons(0).empty());
  EXPECT_FALSE(frame->GetCustomToolBar(0)->IsVisible());
  frame->SetCustomBar(0, {6001, 0, 6002}, 2);
  frame->GetCustomToolBar(0)->SetVisible(TRUE);
  frame->GetSymbolToolBar()->SetVisible(FALSE);
  frame->SendMessage(WM_COMMAND, kCmdFirstColorSet + 2, 0);
  CString tick = kTickPageUrl, chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(tick, 2));
  ASSERT_EQ(frame->SwitchDesktop(1, FALSE, FALSE), 1);
  ASSERT_TRUE(frame->OpenUrl(chart, 2));
  ASSERT_EQ(frame->SwitchDesktop(0, FALSE, FALSE), 0);
  Close(frame);

  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetCustomBarButtons(0), (std::vector<UINT>{6001, 0, 6002}));
  EXPECT_EQ(frame->GetCustomBarCaptionMode(0), 2);
  EXPECT_TRUE(frame->GetCustomToolBar(0)->IsVisible());
  EXPECT_EQ(frame->GetCustomToolBar(0)->GetControlCount(), 2);
  EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_TRUE(frame->GetCommandBars()->GetMenuBar()->IsVisible());
  EXPECT_EQ(frame->GetColorSet(), 2);
  // The restore runs once the frame has started: desktop 0 at once, desktop 1 when first shown.
  usertest::Pump();
  EXPECT_EQ(Url(frame), kTickPageUrl);
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_EQ(GetModalDialogDepth(), 0);
  ASSERT_EQ(frame->SwitchDesktop(1, FALSE, FALSE), 1);
  EXPECT_EQ(Url(frame), kChartPageUrl);
  // A frame of another number has settings of its own.
  CMainFrame* other = Make(7);
  ASSERT_NE(other, nullptr);
  usertest::Pump();
  EXPECT_TRUE(other->GetCustomBarButtons(0).empty());
  EXPECT_TRUE(other->GetSymbolToolBar()->IsVisible());
  EXPECT_EQ(other->GetColorSet(), 0);
  EXPECT_EQ(Url(other), kDefaultPageUrl);
  other->DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// The user rearranges a custom toolbar on the bars themselves (customise mode, a button dragged
// off the bars); the next start lays that arrangement over the toolbar's buttons, a toolbar left
// alone keeps the buttons it was given.
TEST_F(FrameSettingsTest, ACustomToolbarTheUserRearrangedStaysSoAtTheNextStart) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  frame->SetCustomBar(0, {6001, 6002, 25341}, 0);
  frame->SetCustomBar(1, {6002}, 0);
  frame->GetCustomToolBar(0)->SetVisible(TRUE);
  frame->GetCustomToolBar(1)->SetVisible(TRUE);
  frame->RecalcLayout();
  usertest::Pump();
  CXTPToolBar* bar = frame->GetCustomToolBar(0);
  DragOffTheBars(frame, bar, 1);
  ASSERT_EQ(Ids(bar), "6001 25348");
  Close(frame);

  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_EQ(Ids(frame->GetCustomToolBar(0)), "6001 25348");
  // The favourite groups' combo the arrangement made anew is the bar's group combo.
  auto* gox = dynamic_cast<CGoxToolBar*>(frame->GetCustomToolBar(0));
  ASSERT_NE(gox, nullptr);
  EXPECT_EQ(gox->GetBookmarkCategoryCombo(), gox->GetControl(1));
  EXPECT_TRUE(frame->GetCustomToolBar(0)->IsVisible());
  EXPECT_EQ(Ids(frame->GetCustomToolBar(1)), "6002");
  EXPECT_TRUE(frame->GetCustomToolBar(1)->IsVisible());
  // Kept once more through a start that changed nothing.
  Close(frame);
  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Ids(frame->GetCustomToolBar(0)), "6001 25348");
  frame->DestroyWindow();
  usertest::Pump();
}

// The favourites bar rearranged by the user (an entry dragged off it) comes back so at the next
// start, shown, with its group combo and its entries still opening their links.
TEST_F(FrameSettingsTest, AFavouritesBarTheUserRearrangedStaysSoAtTheNextStart) {
  ASSERT_TRUE(LogIn());
  WriteBookmarks();
  const std::string fixed = std::to_string(kIdFavoriteGroupCombo) + " " + std::to_string(kCmdFavoritesMenu) + " " +
                            std::to_string(kCmdAddFavorite) + " ";
  const std::string first = std::to_string(kCmdFavoriteFirst), third = std::to_string(kCmdFavoriteFirst + 2);
  ASSERT_NO_FATAL_FAILURE(DragOffTheSecondFavourite(6));
  CMainFrame* frame = nullptr;
  for (int start = 0; start < 2; ++start) {  // and once more through a start that changed nothing
    frame = Make(6);
    ASSERT_NE(frame, nullptr);
    usertest::Pump();
    CXTPToolBar* bar = frame->GetFavoritesBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Ids(bar), fixed + first + " " + third) << start;
    EXPECT_TRUE(bar->IsVisible()) << start;
    ASSERT_NE(frame->GetFavoriteGroupCombo(), nullptr);
    EXPECT_EQ(frame->GetFavoriteGroupCombo()->GetCount(), 2) << start;
    EXPECT_EQ(frame->GetFavoriteGroupCombo()->GetCurSel(), 0) << start;
    // Its first entry is a command URL, which posts its command.
    MSG m;
    while (::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    frame->SendMessage(WM_COMMAND, kCmdFavoriteFirst, 0);
    ASSERT_TRUE(::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << start;
    EXPECT_EQ(m.wParam, 6410u) << start;
    Close(frame);
  }
}

// A saved arrangement laid over a bookmark file changed between the runs: a button whose entry
// is gone goes, one whose place now holds another entry shows that entry (in its kind).
TEST_F(FrameSettingsTest, ASavedFavouritesArrangementKeepsOnlyButtonsOfEntriesTheFileStillHas) {
  ASSERT_TRUE(LogIn());
  const std::string fixed = std::to_string(kIdFavoriteGroupCombo) + " " + std::to_string(kCmdFavoritesMenu) + " " +
                            std::to_string(kCmdAddFavorite) + " ";
  const std::string first = std::to_string(kCmdFavoriteFirst), third = std::to_string(kCmdFavoriteFirst + 2);
  struct Case {
    const char* daily;     // the group's entries at the second start
    std::string ids;       // the bar then
    const char* captions;  // its entries' captions
    bool firstIsFolder;
  } cases[] = {
      {"<ITEM Text='Symbols' Url='x'/><ITEM Text='b' Url='y'/>", fixed + first, "Symbols", false},
      {"<ITEM Text='b' Url='x'/><ITEM Text='c' Url='y'/>", fixed + first, "b", false},
      {"<FOLDER Name='F'><ITEM Text='in' Url='z'/></FOLDER><ITEM Text='b' Url='x'/><ITEM Text='c' Url='y'/>",
       fixed + first + " " + third, "F c", true},
      {"", fixed.substr(0, fixed.size() - 1), "", false},
  };
  int index = 5;
  for (const Case& c : cases) {
    ++index;
    WriteBookmarks();
    ASSERT_NO_FATAL_FAILURE(DragOffTheSecondFavourite(index));
    WriteBookmarks(c.daily);
    CMainFrame* frame = Make(index);
    ASSERT_NE(frame, nullptr);
    usertest::Pump();
    CXTPToolBar* bar = frame->GetFavoritesBar();
    EXPECT_EQ(Ids(bar), c.ids) << c.daily;
    std::string captions;
    for (int i = 3; i < bar->GetControlCount(); ++i)
      captions += (i > 3 ? " " : "") + std::string(bar->GetControl(i)->GetCaption());
    EXPECT_EQ(captions, c.captions) << c.daily;
    if (bar->GetControlCount() > 3) {
      EXPECT_EQ(dynamic_cast<CXTPControlPopup*>(bar->GetControl(3)) != nullptr, c.firstIsFolder) << c.daily;
    }
    frame->DestroyWindow();
    usertest::Pump();
  }
}

// A custom toolbar given the favourite groups' button lists the groups with the shown one chosen,
// also when it is made at the start, before the favourites bar; a group chosen there with the
// mouse shows on the favourites bar, and is the one chosen at the next start.
TEST_F(FrameSettingsTest, ACustomToolbarsGroupComboListsTheFavouriteGroupsAndChoosesOne) {
  ASSERT_TRUE(LogIn());
  WriteBookmarks();
  const auto rows = [](CXTPControlComboBox* combo) {
    std::string v;
    for (int i = 0; i < combo->GetCount(); ++i) v += (i ? " " : "") + std::string(combo->GetLBText(i));
    return v + " @" + std::to_string(combo->GetCurSel());
  };
  CMainFrame* frame = Make(8);
  ASSERT_NE(frame, nullptr);
  frame->SetCustomBar(0, {6001, 25341}, 0);
  frame->GetCustomToolBar(0)->SetVisible(TRUE);
  frame->RecalcLayout();
  usertest::Pump();
  auto* bar = dynamic_cast<CGoxToolBar*>(frame->GetCustomToolBar(0));
  ASSERT_NE(bar, nullptr);
  CTipComboBox* combo = bar->GetBookmarkCategoryCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(rows(combo), "Daily Weekly @0");
  // The user drops a group combo and clicks a group.
  DWORD t = 1000;
  const auto choose = [&t](CXTPControlComboBox* from, int group) {
    from->ShowDropDown(TRUE);
    CXTPControlComboBoxList* list = from->GetListBox();
    ASSERT_TRUE(list->IsTrackingMode());
    CRect row;
    list->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(group), reinterpret_cast<LPARAM>(static_cast<LPRECT>(&row)));
    CPoint at = row.CenterPoint();
    list->ClientToScreen(&at);
    UserInjectMouse(at.x, at.y, USER_MOUSE_MOVE, 0, 0, t += 1000);
    UserInjectMouse(at.x, at.y, USER_MOUSE_LDOWN, 0, 0, t += 1000);
    UserInjectMouse(at.x, at.y, USER_MOUSE_LUP, 0, 0, t += 10);
    usertest::Pump();
  };
  ASSERT_NO_FATAL_FAILURE(choose(combo, 1));
  ASSERT_NE(frame->GetFavoriteGroupCombo(), nullptr);
  EXPECT_EQ(frame->GetFavoriteGroupCombo()->GetCurSel(), 1) << "the favourites bar shows the chosen group";
  EXPECT_TRUE(frame->GetFavoritesBar()->IsVisible());
  EXPECT_EQ(Ids(frame->GetFavoritesBar()), std::to_string(kIdFavoriteGroupCombo) + " " +
                                               std::to_string(kCmdFavoritesMenu) + " " + std::to_string(kCmdAddFavorite))
      << "the second group has no entries";
  combo = bar->GetBookmarkCategoryCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(rows(combo), "Daily Weekly @1");
  // Chosen back on the favourites bar's own combo (which its rebuild replaces): the entries of
  // the first group, and the custom toolbar's combo follows.
  ASSERT_NO_FATAL_FAILURE(choose(frame->GetFavoriteGroupCombo(), 0));
  EXPECT_EQ(frame->GetFavoriteGroupCombo()->GetCurSel(), 0);
  EXPECT_EQ(frame->GetFavoritesBar()->GetControlCount(), 6) << "the three entries of the first group";
  EXPECT_EQ(rows(bar->GetBookmarkCategoryCombo()), "Daily Weekly @0");
  ASSERT_NO_FATAL_FAILURE(choose(bar->GetBookmarkCategoryCombo(), 1));
  Close(frame);
  frame = Make(8);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  bar = dynamic_cast<CGoxToolBar*>(frame->GetCustomToolBar(0));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetBookmarkCategoryCombo(), nullptr);
  EXPECT_EQ(rows(bar->GetBookmarkCategoryCombo()), "Daily Weekly @1");
  frame->DestroyWindow();
  usertest::Pump();
}

// The favourites follow the user: while nobody is logged in the bar is the fixed toolbar of the
// favourites commands, whatever the bookmark file holds; a frame made after the login shows the
// file's groups and entries.
TEST_F(FrameSettingsTest, WithNobodyLoggedInTheFavouritesBarIsTheFixedToolbar) {
  WriteBookmarks();
  ASSERT_FALSE(VornIsLogin());
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_NE(frame->GetFavoritesBar(), nullptr);
  const std::string fixed = std::to_string(kCmdFavoriteGroups) + " " + std::to_string(kCmdFavoritesMenu) + " " +
                            std::to_string(kCmdAddFavorite);
  EXPECT_EQ(Ids(frame->GetFavoritesBar()), fixed);
  EXPECT_EQ(frame->GetFavoriteGroupCombo(), nullptr);
  EXPECT_FALSE(frame->GetFavoritesBar()->GetControl(1)->GetCaption().IsEmpty());
  // Shown and hidden as any bar; the setting is the user's.
  frame->SendMessage(WM_COMMAND, kCmdToggleFavoritesBar, 0);
  EXPECT_TRUE(frame->GetFavoritesBar()->IsVisible());
  frame->DestroyWindow();
  usertest::Pump();

  ASSERT_TRUE(LogIn());
  frame = Make(7);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_EQ(Ids(frame->GetFavoritesBar()),
            std::to_string(kIdFavoriteGroupCombo) + " " + std::to_string(kCmdFavoritesMenu) + " " +
                std::to_string(kCmdAddFavorite) + " " + std::to_string(kCmdFavoriteFirst) + " " +
                std::to_string(kCmdFavoriteFirst + 1) + " " + std::to_string(kCmdFavoriteFirst + 2));
  ASSERT_NE(frame->GetFavoriteGroupCombo(), nullptr);
  EXPECT_EQ(frame->GetFavoriteGroupCombo()->GetCount(), 2);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(FrameSettingsTest, TheTradeDesktopsBarsAreNeverSavedAndWithoutUseLastPageNothingIsRestored) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CString tick = kTickPageUrl;
  ASSERT_TRUE(frame->OpenUrl(tick, 2));
  frame->SaveBarState();
  frame->GetSymbolToolBar()->SetVisible(FALSE);
  frame->SetActiveDesktopID(3);
  frame->SaveBarState();  // the trade desktop's arrangement: not written
  frame->SetActiveDesktopID(0);
  frame->SaveLastUrls();
  frame->DestroyWindow();
  usertest::Pump();

  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_TRUE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_EQ(Url(frame), kDefaultPageUrl) << "UseLastPage is off";
  std::vector<std::pair<CString, CString>> pages;
  ASSERT_TRUE(frame->LoadLastUrls(pages));
  EXPECT_EQ(pages.size(), 1u) << "desktop 1 still showed its first module document";
  EXPECT_EQ(std::string(pages[0].second), kTickPageUrl);
  // A stray 6014 changes nothing.
  frame->SendMessage(WM_COMMAND, kCmdOpenLastUrls, 0);
  EXPECT_EQ(GetModalDialogDepth(), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(FrameSettingsTest, TheRestoreDialogReopensTheTickedPagesAndWaitsForAModalDialog) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CString tick = kTickPageUrl, chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(tick, 2));
  ASSERT_EQ(frame->SwitchDesktop(1, FALSE, FALSE), 1);
  ASSERT_TRUE(frame->OpenUrl(chart, 2));
  Close(frame);

  GetSysParam().SetUseLastPage(1);
  GetSysParam().SetLastPage(1);
  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  // While a modal dialog has the frame disabled, the restore waits.
  frame->EnableWindow(FALSE);
  usertest::Pump();
  EXPECT_EQ(frame->GetLastPageRestoreDlg(), nullptr);
  frame->EnableWindow(TRUE);
  frame->SendMessage(WM_TIMER, kIdRestoreTimer, 0);
  usertest::Pump();
  CCheckListDlg* dlg = frame->GetLastPageRestoreDlg();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_FALSE(frame->IsWindowEnabled());
  EXPECT_EQ(GetModalDialogDepth(), 1);
  ASSERT_EQ(dlg->m_list.GetCount(), 2);
  // The user unticks desktop 0's page and presses OK: the chart page opens in desktop 0.
  dlg->m_list.SetCheck(0, 0);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  usertest::Pump();
  EXPECT_EQ(frame->GetLastPageRestoreDlg(), nullptr);
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_EQ(GetModalDialogDepth(), 0);
  EXPECT_EQ(Url(frame), kChartPageUrl);
  // It runs once.
  frame->SendMessage(WM_COMMAND, kCmdRestoreLastUrls, 0);
  EXPECT_EQ(frame->GetLastPageRestoreDlg(), nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

// The view menu's custom-toolbar items: greyed while a toolbar has no buttons, else checked as
// the toolbar is shown, and choosing one shows or hides it.
TEST_F(FrameSettingsTest, CustomToolbarItemsShowAndHideToolbarsThatHaveButtons) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  auto state = [&](UINT id) {
    auto* view = dynamic_cast<CXTPControlPopup*>(frame->GetCommandBars()->GetMenuBar()->GetControl(1));
    auto* bar = view ? dynamic_cast<CXTPPopupBar*>(view->GetCommandBar()) : nullptr;
    if (!bar) return std::string("none");
    HMENU menu = bar->BuildMenu();
    const UINT s = ::GetMenuState(menu, id, MF_BYCOMMAND);
    ::DestroyMenu(menu);
    if (s == static_cast<UINT>(-1)) return std::string("missing");
    return std::string(s & MF_GRAYED ? "grey" : "on") + (s & MF_CHECKED ? "+check" : "");
  };
  EXPECT_EQ(state(kCmdToggleCustomBar1), "grey");
  frame->SendMessage(WM_COMMAND, kCmdToggleCustomBar1, 0);
  EXPECT_FALSE(frame->GetCustomToolBar(0)->IsVisible());
  frame->SetCustomBar(0, {6001, 6002}, 0);
  EXPECT_EQ(state(kCmdToggleCustomBar1), "on");
  frame->SendMessage(WM_COMMAND, kCmdToggleCustomBar1, 0);
  EXPECT_TRUE(frame->GetCustomToolBar(0)->IsVisible());
  EXPECT_EQ(state(kCmdToggleCustomBar1), "on+check");
  EXPECT_EQ(state(kCmdToggleCustomBar2), "grey");
  frame->SendMessage(WM_COMMAND, kCmdToggleCustomBar1, 0);
  EXPECT_FALSE(frame->GetCustomToolBar(0)->IsVisible());
  frame->DestroyWindow();
  usertest::Pump();
}

// How the user answers the toolbar buttons sheet once it is up: the ids put on custom toolbar 1
// (none: every button taken off), then OK; run from a thread timer inside the sheet's loop.
std::vector<UINT> g_sheetIds;
int g_sheetSeen = 0;
void CALLBACK AnswerButtonsSheet(HWND, UINT, UINT_PTR timer, DWORD) {
  auto* sheet = dynamic_cast<CToolbarButtonsSheet*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (!sheet) return;
  ::KillTimer(nullptr, timer);
  ++g_sheetSeen;
  CToolbarButtonsPage& page = sheet->GetBarPage(0);
  CToolbarButtonList& avail = page.GetAvailableList();
  CToolbarButtonList& bar = page.GetChosenList();
  while (bar.GetCount() > 0) {
    bar.SetCurSel(0);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CToolbarButtonsPage::kIdRemove, BN_CLICKED), 0);
  }
  for (UINT id : g_sheetIds)
    for (int row = 0; row < avail.GetCount(); ++row)
      if (avail.GetId(row) == id) {
        avail.SetCurSel(row);
        bar.SetCurSel(bar.GetCount() - 1);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CToolbarButtonsPage::kIdAdd, BN_CLICKED), 0);
        break;
      }
  sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Buttons the user puts on an empty custom toolbar in the sheet show at once on their bar; a
// bar that keeps buttons keeps whether it shows; a bar left empty goes.
TEST_F(FrameSettingsTest, TheButtonsSheetBringsUpABarGivenItsFirstButtonsAndTakesAwayAnEmptyOne) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CXTPToolBar* bar = frame->GetCustomToolBar(0);
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->IsVisible());
  struct Step {
    std::vector<UINT> ids;
    int before;  // the user shows (1) or hides (0) the bar before opening the sheet; -1 neither
    bool visible;
  };
  const Step steps[] = {
      {{6001, 6002}, -1, true},  // first buttons: the bar comes up
      {{6002}, 0, false},        // other buttons on a bar the user hid: it stays hidden
      {{6001}, 1, true},         // and on one the user shows, shown
      {{}, -1, false},           // no buttons: the bar goes
  };
  for (const Step& step : steps) {
    if (step.before >= 0 && (bar->IsVisible() != FALSE) != (step.before == 1))
      frame->SendMessage(WM_COMMAND, kCmdToggleCustomBar1, 0);
    g_sheetIds = step.ids;
    g_sheetSeen = 0;
    ::SetTimer(nullptr, 0, 20, AnswerButtonsSheet);
    frame->SendMessage(WM_COMMAND, kCmdCustomizeToolBars, 0);
    usertest::Pump();
    ASSERT_EQ(g_sheetSeen, 1);
    EXPECT_EQ(frame->GetCustomBarButtons(0), step.ids);
    EXPECT_EQ(bar->IsVisible() != FALSE, step.visible) << step.ids.size();
  }
  frame->DestroyWindow();
  usertest::Pump();
}

// ---- The frame's lifecycle: what a frame shows again after it was closed ------------------------

// The help pane's container width (0 without the pane).
int HelpPaneWidth(CMainFrame* frame) {
  CMainDockingPaneManager* panes = frame->GetHelpPaneManager();
  CXTPDockingPane* pane = panes ? panes->GetExplorerPane() : nullptr;
  return pane && pane->GetContainer() ? pane->GetContainer()->GetDockSize() : 0;
}

// The user rearranges the bars, opens the help pane a little wider and goes full screen; the
// frame closes and the next start shows it all so again (the full-screen mode once the login is
// there); a third start after leaving full screen opens normally.
TEST_F(FrameSettingsTest, AFrameClosedAndMadeAgainComesBackAsTheUserLeftIt) {
  ASSERT_TRUE(LogIn());
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  frame->SetCustomBar(0, {6001, 6002}, 0);
  frame->GetCustomToolBar(0)->SetVisible(TRUE);
  frame->GetSymbolToolBar()->SetVisible(FALSE);
  frame->SendMessage(WM_COMMAND, kCmdToggleHelpPane, 0);
  ASSERT_TRUE(frame->IsHelpPaneShown(kHelpPaneId));
  frame->GetHelpPaneManager()->GetExplorerPane()->GetContainer()->SetDockSize(333);
  frame->RecalcLayout();
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  ASSERT_EQ(frame->GetFullScreenMode(), 1);
  Close(frame);

  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_EQ(frame->GetFullScreenMode(), 1);
  EXPECT_TRUE(frame->GetFullScreenToolBar()->IsVisible());
  frame->SendMessage(WM_COMMAND, kCmdFullScreenLeave, 0);
  EXPECT_EQ(frame->GetFullScreenMode(), 0);
  EXPECT_TRUE(frame->GetCustomToolBar(0)->IsVisible());
  EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_TRUE(frame->GetCommandBars()->GetMenuBar()->IsVisible());
  EXPECT_TRUE(frame->IsHelpPaneShown(kHelpPaneId));
  EXPECT_EQ(HelpPaneWidth(frame), 333);
  // Hidden at this close: the pane stays hidden at the next start.
  frame->SendMessage(WM_COMMAND, kCmdToggleHelpPane, 0);
  ASSERT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  Close(frame);

  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_EQ(frame->GetFullScreenMode(), 0);
  EXPECT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  EXPECT_TRUE(frame->GetCustomToolBar(0)->IsVisible());
  frame->DestroyWindow();
  usertest::Pump();
}

// Frame action 1 brings the help pane back only when it was open at the last close
// ("KelvoHelpDock") and the active page is of the kind the explorer kept ("szKelvoHelpDocType",
// 2 a web address, 1 any other); the open mark counts once, whatever the first action found.
TEST_F(FrameSettingsTest, TheHelpPaneOpenAtTheLastCloseComesBackOnceForTheKeptDocumentKind) {
  const struct {
    int dock;       // the pane was open at the last close
    int keptKind;   // 0 none, 1 the active page's kind, 2 the other kind
    bool shown;     // the first action shows the pane
    bool markLeft;  // a second action with a matching kind still shows it
  } cases[] = {
      {0, 1, false, true},
      {1, 1, true, false},
      {1, 2, false, false},
      {1, 0, false, false},
  };
  int index = 6;
  for (const auto& c : cases) {
    CMainFrame* frame = Make(index++);
    ASSERT_NE(frame, nullptr);
    usertest::Pump();
    ASSERT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
    ASSERT_NE(frame->GetCurrentDoc(), nullptr);
    const int kind = CMainDockingPaneManager::ClassifyUrl(frame->GetCurrentDoc()->GetUrlInfo().GetUrl());
    const CString section = frame->GetSettingSection();
    auto action = [&](int dock, int kept) {
      AfxGetApp()->WriteProfileInt(section, "KelvoHelpDock", dock);
      AfxGetApp()->WriteProfileInt(section, "szKelvoHelpDocType", kept);
      frame->SendMessage(kMsgFrameAction, kFrameActionHelpPane, 0);
      const bool shown = frame->IsHelpPaneShown(kHelpPaneId) != FALSE;
      if (shown) frame->SendMessage(WM_COMMAND, kCmdToggleHelpPane, 0);
      return shown;
    };
    const int kept = c.keptKind == 0 ? 0 : c.keptKind == 1 ? kind : 3 - kind;
    EXPECT_EQ(action(c.dock, kept), c.shown) << c.dock << " " << c.keptKind;
    ASSERT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
    EXPECT_EQ(action(1, kind), c.markLeft) << c.dock << " " << c.keptKind;
    EXPECT_FALSE(action(1, kind)) << "the mark is taken once";
    frame->DestroyWindow();
    usertest::Pump();
  }
}

TEST_F(FrameSettingsTest, TheMenuBarChosenInPlaceOfTheSymbolToolbarComesBackAtTheNextStart) {
  ASSERT_TRUE(LogIn());
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_TRUE(frame->GetSymbolToolBar()->IsVisible());
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
  ASSERT_FALSE(frame->GetSymbolToolBar()->IsVisible());
  ASSERT_TRUE(frame->GetCommandBars()->GetMenuBar()->IsVisible());
  Close(frame);

  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_TRUE(frame->GetCommandBars()->GetMenuBar()->IsVisible());
  frame->DestroyWindow();
  usertest::Pump();
}

// The frame's kept flags come back from its settings section at the show (a first start has
// their defaults, a stored value out of range reads as set) and go back there at close.
TEST_F(FrameSettingsTest, TheKeptFlagsOfTheSettingsSectionComeBackAndGoBackAtClose) {
  struct Flag {
    const char* name;
    int def;     // a first start
    int stored;  // written before the show
    int shown;   // what the frame reads from it
  };
  const Flag flags[] = {
      {"ShowSync", 0, 7, 1},          {"ShowTickPane", 1, 0, 0},      {"FXOIPage", 0, 3, 3},
      {"MatchPage", 0, 2, 2},
      {"ShowBottomNewsBar", 0, -2, 1}, {"ShowMatchReporBar", 0, 1, 1},
  };
  auto read = [](CMainFrame* f, const std::string& name) {
    if (name == "ShowSync") return static_cast<int>(f->GetShowSync());
    if (name == "ShowTickPane") return f->GetShowTickPane();
    if (name == "FXOIPage") return f->GetFXOIPage();
    if (name == "MatchPage") return f->GetMatchPage();
    if (name == "ShowBottomNewsBar") return static_cast<int>(f->IsNewsBarShown());
    return static_cast<int>(f->IsMatchReportBarShown());
  };
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  for (const Flag& f : flags) EXPECT_EQ(read(frame, f.name), f.def) << f.name;
  const CString section = frame->GetSettingSection();
  Close(frame);
  for (const Flag& f : flags) {
    EXPECT_EQ(static_cast<int>(AfxGetApp()->GetProfileInt(section, f.name, 99)), f.def) << f.name;
    AfxGetApp()->WriteProfileInt(section, f.name, f.stored);
  }
  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  for (const Flag& f : flags) EXPECT_EQ(read(frame, f.name), f.shown) << f.name;
  // What the frame's users set goes back at close.
  frame->SetShowSync(FALSE);
  frame->SetShowTickPane(1);
  frame->SetFXOIPage(5);
  frame->SetMatchPage(3);
  Close(frame);
  EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "ShowSync", 99), 0u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "ShowTickPane", 99), 1u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "FXOIPage", 99), 5u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "MatchPage", 99), 3u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "ShowBottomNewsBar", 99), 1u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "ShowMatchReporBar", 99), 1u);
}

// The full-screen mode kept at close comes back on request only for a mode there is, and only
// while the system parameters keep the last mode (LastTVMode); otherwise the frame leaves it.
TEST_F(FrameSettingsTest, TheKeptFullScreenModeComesBackOnlyAsTheSystemParametersSay) {
  const struct {
    int saved;
    int lastTvMode;
    int before;  // the frame's mode when the request comes
    int after;
  } cases[] = {
      {1, 1, 0, 1}, {2, 1, 0, 2}, {0, 1, 1, 0}, {7, 1, 0, 0}, {-1, 1, 0, 0}, {2, 0, 0, 0}, {2, 0, 1, 0},
  };
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  for (const auto& c : cases) {
    AfxGetApp()->WriteProfileInt(frame->GetSettingSection(), "DispMode", c.saved);
    GetSysParam().SetLastTVMode(c.lastTvMode);
    frame->SetFullScreenMode(c.before);
    frame->SendMessage(kMsgFrameAction, kFrameActionDisplayMode, 0);
    EXPECT_EQ(frame->GetFullScreenMode(), c.after) << c.saved << " " << c.lastTvMode << " " << c.before;
  }
  GetSysParam().SetLastTVMode(1);
  frame->SetFullScreenMode(0);
  // Closing in a mode writes it.
  frame->SetFullScreenMode(2);
  Close(frame);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("6\\Setting", "DispMode", -1), 2u);
}

// A zoomed cell goes back into its page when full screen starts or ends and when the bars change
// for a desktop of another kind; a desktop of the same kind leaves it zoomed.
TEST_F(FrameSettingsTest, FullScreenAndAnotherKindOfDesktopPutAZoomedCellBack) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CString tick = kTickPageUrl;  // three cells
  ASSERT_TRUE(frame->OpenUrl(tick, 2));
  usertest::Pump();
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
  ASSERT_NE(page, nullptr);
  ASSERT_GT(page->GetPaneCount(), 1);
  if (page->GetActivePaneFrame() == nullptr) page->ActivatePaneFrame(0, TRUE);
  ASSERT_NE(page->GetActivePaneFrame(), nullptr);
  const auto zoom = [&] {
    page->ToggleZoom();
    return page->IsZoomed() != FALSE;
  };
  // The floating symbol-entry bar goes with either change and does not come back.
  CXTPToolBar* floating = frame->GetToolBarSlot(5);
  ASSERT_NE(floating, nullptr);
  floating->SetVisible(TRUE);
  ASSERT_TRUE(zoom());
  frame->SetFullScreenMode(1);
  EXPECT_FALSE(page->IsZoomed()) << "entering full screen";
  EXPECT_FALSE(floating->IsVisible());
  ASSERT_TRUE(zoom());
  floating->SetVisible(TRUE);
  frame->SetFullScreenMode(0);
  EXPECT_FALSE(page->IsZoomed()) << "leaving full screen";
  EXPECT_FALSE(floating->IsVisible());
  ASSERT_TRUE(zoom());
  frame->SwitchDesktopBars(1, FALSE);
  EXPECT_TRUE(page->IsZoomed()) << "another page desktop";
  frame->SwitchDesktopBars(2, FALSE);
  EXPECT_FALSE(page->IsZoomed()) << "a desktop of another kind";
  frame->SetMatchReportBars(1);
  Close(frame);
}

// Escape ends a print preview first, then a cell shown alone, and only then goes back a page.
TEST_F(FrameSettingsTest, EscapeClosesThePrintPreviewThenTheZoomedCellBeforeGoingBack) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CString chart = kChartPageUrl, tick = kTickPageUrl;  // the tick page has three cells
  ASSERT_TRUE(frame->OpenUrl(chart, 2));
  ASSERT_TRUE(frame->OpenUrl(tick, 0));
  usertest::Pump();
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
  ASSERT_NE(page, nullptr);
  ASSERT_GT(page->GetPaneCount(), 1);
  if (page->GetActivePaneFrame() == nullptr) page->ActivatePaneFrame(0, TRUE);
  page->ToggleZoom();
  ASSERT_TRUE(page->IsZoomed());
  const auto shown = [&] { return std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()); };
  const auto escape = [&] {
    frame->SendMessage(WM_COMMAND, kCmdEscape, 0);
    usertest::Pump();
  };
  ASSERT_NE(view->OpenPrintPreview(), nullptr);
  escape();
  EXPECT_FALSE(view->IsInPrintPreview());
  EXPECT_TRUE(page->IsZoomed());
  EXPECT_EQ(shown(), kTickPageUrl);
  escape();
  EXPECT_FALSE(page->IsZoomed());
  EXPECT_EQ(shown(), kTickPageUrl);
  escape();
  EXPECT_EQ(shown(), kChartPageUrl);
  Close(frame);
}

// The default layout: the symbol toolbar alone, docked at the top (the menu bar and every other
// bar hidden); a reload of the bar layout puts back what was saved (only on a page desktop).
TEST_F(FrameSettingsTest, ResetToolBarsGivesTheDefaultLayoutAndAReloadTheSavedOne) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CXTPCommandBars* bars = frame->GetCommandBars();
  frame->SetCustomBar(1, {6001}, 0);
  frame->GetCustomToolBar(1)->SetVisible(TRUE);
  frame->SendMessage(WM_COMMAND, kCmdToggleFavoritesBar, 0);
  ASSERT_TRUE(frame->GetFavoritesBar()->IsVisible());
  frame->GetSymbolToolBar()->SetPosition(xtpBarBottom);
  frame->GetSymbolToolBar()->SetVisible(FALSE);
  frame->SaveBarState();
  auto shown = [&] {
    std::string s;
    for (int i = 0; i < bars->GetCount(); ++i)
      if (bars->GetAt(i)->IsVisible()) s += (s.empty() ? "" : " ") + std::to_string(bars->GetAt(i)->GetBarID());
    return s;
  };
  // Function toolbars the user showed, and the menu bar.
  for (UINT id : {6993u, 6994u, 6995u, 6992u}) bars->GetToolBar(id)->SetVisible(TRUE);
  bars->GetMenuBar()->SetVisible(TRUE);
  frame->ResetToolBars();
  EXPECT_EQ(shown(), std::to_string(kIdSymbolToolBar));
  EXPECT_EQ(frame->GetSymbolToolBar()->GetPosition(), xtpBarTop);

  // The session's display-mode change: the saved layout again, the menu bar in the place of the
  // hidden symbol toolbar.
  frame->SendMessage(kMsgFrameAction, kFrameActionReloadBars, 0);
  EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_EQ(frame->GetSymbolToolBar()->GetPosition(), xtpBarBottom);
  EXPECT_TRUE(frame->GetCustomToolBar(1)->IsVisible());
  EXPECT_TRUE(frame->GetFavoritesBar()->IsVisible());
  EXPECT_TRUE(bars->GetMenuBar()->IsVisible());
  // On the trade desktop the reload leaves the trade desktop's bars alone.
  ASSERT_EQ(frame->SwitchDesktop(kTradeDesktopId, FALSE, FALSE), kTradeDesktopId);
  const std::string trade = shown();
  frame->SendMessage(kMsgFrameAction, kFrameActionReloadBars, 0);
  EXPECT_EQ(shown(), trade);
  frame->DestroyWindow();
  usertest::Pump();
}

// The running program's simple display mode (1) keeps a frame's settings and bars under a key of
// their own ("<index>-Simple") and shows the symbol toolbar alone, without its page buttons and
// trade menu, whatever else was saved, but for the window toolbar as the user left it; the
// symbol toolbar carries the top menus and the window menu, whose item brings the menu bar back;
// the trade desktop shows the menu bar with its trade menus. Any other mode keeps the frame's own
// key, the saved bars and the whole symbol toolbar.
TEST_F(FrameSettingsTest, TheSimpleDisplayModeHasItsOwnKeyAndShowsTheSymbolToolbarAlone) {
  struct Host : ICommonHost {
    BOOL HasApp() override { return TRUE; }
    int GetDisplayMode(CFrameMgr*) override { return mode; }
    int mode = 1;
  } host;
  struct Restore {
    ICommonHost* previous = GetCommonHost();
    ~Restore() { SetCommonHost(previous); }
  } restore;
  SetCommonHost(&host);
  const struct {
    int mode;
    const char* section;
    std::set<UINT> reloaded;  // the bars shown after the reload of a saved layout
  } cases[] = {{1, "6-Simple\\Setting", {kIdSymbolToolBar, 6992}}, {0, "6\\Setting", {kIdSymbolToolBar, 6992, 6993}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    host.mode = c.mode;
    CMainFrame* frame = Make(6);
    ASSERT_NE(frame, nullptr);
    usertest::Pump();
    EXPECT_EQ(std::string(frame->GetSettingSection()), c.section);
    CXTPCommandBars* bars = frame->GetCommandBars();
    auto visible = [&] {
      std::set<UINT> ids;
      for (int i = 0; i < bars->GetCount(); ++i)
        if (bars->GetAt(i)->IsVisible()) ids.insert(bars->GetAt(i)->GetBarID());
      return ids;
    };
    // A first start in the mode: the symbol toolbar alone, with the mode's buttons (the other
    // mode, run first, saved its layout in a key of its own).
    EXPECT_EQ(visible(), std::set<UINT>{kIdSymbolToolBar});
    EXPECT_FALSE(bars->GetMenuBar()->IsVisible());
    CXTPControls* symbols = frame->GetSymbolToolBar()->GetControls();
    for (int id : {6001, 6002, 6003, 6260}) {
      CXTPControl* control = symbols->FindControl(id, FALSE, FALSE);
      ASSERT_NE(control, nullptr) << id;
      EXPECT_EQ(control->IsVisible() != FALSE, c.mode != 1) << id;
    }
    // The chart's drawing tools: the line tools' group button and its drop-down among them.
    for (int id : {5031, 5039, 6258, 6259, 6227, 6228, 6229}) {
      auto* popup = dynamic_cast<CXTPControlPopup*>(symbols->FindControl(id, FALSE, FALSE));
      ASSERT_NE(popup, nullptr) << id;
      EXPECT_TRUE(popup->IsVisible()) << id;
    }
    ASSERT_NE(symbols->FindControl(6231, FALSE, FALSE), nullptr);
    EXPECT_TRUE(symbols->FindControl(6231, FALSE, FALSE)->IsVisible());
    // The user shows two toolbars and the layout is saved; a reload gives back what the mode keeps.
    frame->SendMessage(WM_COMMAND, 6211, 0);
    frame->SendMessage(WM_COMMAND, 6222, 0);
    frame->SaveBarState();
    frame->ResetToolBars();
    frame->SendMessage(kMsgFrameAction, kFrameActionReloadBars, 0);
    EXPECT_EQ(visible(), c.reloaded);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(c.section, "BarSaved", 0), 1u);
    // The window menu's item: the menu bar in the symbol toolbar's place, and back.
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
    EXPECT_TRUE(bars->GetMenuBar()->IsVisible());
    EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowSymbolBar, 0);
    EXPECT_FALSE(bars->GetMenuBar()->IsVisible());
    EXPECT_TRUE(frame->GetSymbolToolBar()->IsVisible());
    // The trade desktop's menus are on the menu bar, which it shows; leaving gives the page bars back.
    ASSERT_EQ(frame->SwitchDesktop(kTradeDesktopId, FALSE, FALSE), kTradeDesktopId);
    EXPECT_TRUE(bars->GetMenuBar()->IsVisible());
    EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
    ASSERT_EQ(frame->SwitchDesktop(0, FALSE, FALSE), 0);
    EXPECT_EQ(visible(), c.reloaded);
    EXPECT_FALSE(bars->GetMenuBar()->IsVisible());
    frame->DestroyWindow();
    usertest::Pump();
  }
}

// The older generation's settings of a frame ("Kelvo2005" in place of the application id) are
// carried into the frame's key at its first start: string and DWORD values of the keys without
// sub-keys, never over a value the frame has already, damaged values and other types skipped;
// the older generation's "Setting" keys stay where they are and are not read.
TEST_F(FrameSettingsTest, AnOlderGenerationsSettingsAreCarriedOverOnceWithoutDamagedValues) {
  const std::string app = std::string("Software\\") + AfxGetApp()->m_pszRegistryKey;
  const std::string oldKey = app + "\\Kelvo2005\\6", newKey = app + "\\" + AfxGetApp()->m_pszProfileName + "\\6";
  auto put = [](const std::string& path, const char* name, DWORD type, const std::string& bytes) {
    HKEY k = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExA(k, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    ::RegCloseKey(k);
  };
  auto dword = [](DWORD v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
  auto sz = [](const std::string& text) { return text + std::string(1, '\0'); };
  put(oldKey + "\\CustomBar0", "Data", REG_SZ, sz("3,6001,0,6002"));
  put(oldKey + "\\CustomBar0", "TextOpt", REG_DWORD, dword(2));
  put(oldKey + "\\CustomBar1", "Data", REG_SZ, sz("1,6002"));
  put(oldKey + "\\CustomBar1", "TextOpt", REG_DWORD, dword(2));
  put(newKey + "\\CustomBar1", "TextOpt", REG_DWORD, dword(1));  // the current generation's own
  put(oldKey + "\\Setting", "ColorSet", REG_DWORD, dword(3));
  const struct {
    const char* name;
    DWORD type;
    std::string bytes;
    bool carried;
  } values[] = {
      {"Text", REG_SZ, sz("abc"), true},
      {"Unterminated", REG_SZ, "xyz", true},
      {"Empty", REG_SZ, "", true},
      {"Number", REG_DWORD, dword(42), true},
      {"NulInside", REG_SZ, sz(std::string("ab\0cd", 5)), false},
      {"TooLong", REG_SZ, sz(std::string(70000, 'x')), false},
      {"Binary", REG_BINARY, "\x01\x02", false},
      {"Wide", REG_QWORD, dword(1) + dword(2), false},
  };
  for (const auto& v : values) put(oldKey + "\\Deep\\Leaf", v.name, v.type, v.bytes);

  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_EQ(frame->GetCustomBarButtons(0), (std::vector<UINT>{6001, 0, 6002}));
  EXPECT_EQ(frame->GetCustomBarCaptionMode(0), 2);
  EXPECT_TRUE(frame->GetCustomToolBar(0)->IsVisible());
  EXPECT_EQ(frame->GetCustomBarButtons(1), (std::vector<UINT>{6002}));
  EXPECT_EQ(frame->GetCustomBarCaptionMode(1), 1) << "a value the frame had stays";
  EXPECT_EQ(frame->GetColorSet(), 0) << "the older generation's Setting is not read";
  for (const auto& v : values) {
    char buf[80000];
    DWORD type = 0, size = sizeof buf;
    const bool there = ::RegGetValueA(HKEY_CURRENT_USER, (newKey + "\\Deep\\Leaf").c_str(), v.name, RRF_RT_ANY, &type, buf,
                                      &size) == ERROR_SUCCESS;
    EXPECT_EQ(there, v.carried) << v.name;
    if (there) {
      EXPECT_EQ(type, v.type) << v.name;
    }
  }
  // What was carried (or is of no use) is gone from the old key; its Setting stays.
  HKEY k = nullptr;
  EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, (oldKey + "\\CustomBar0").c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
  EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, (oldKey + "\\Deep").c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
  DWORD colorSet = 0, size = sizeof colorSet;
  EXPECT_EQ(::RegGetValueA(HKEY_CURRENT_USER, (oldKey + "\\Setting").c_str(), "ColorSet", RRF_RT_REG_DWORD, nullptr,
                           &colorSet, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(colorSet, 3u);
  // The user changes a custom toolbar; the next start keeps the change (nothing is carried twice).
  frame->SetCustomBar(0, {6002}, 0);
  Close(frame);
  put(oldKey + "\\CustomBar0", "Data", REG_SZ, sz("1,6001"));
  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetCustomBarButtons(0), (std::vector<UINT>{6002}));
  frame->DestroyWindow();
  usertest::Pump();
}

// The drawing-tool manager: the current tool and the chart window it works in.
TEST_F(FrameSettingsTest, TheToolManagerKeepsTheCurrentToolAndTheWindowItWorksIn) {
  CToolMgr alone;
  EXPECT_FALSE(alone.CreateTools(nullptr));
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  CToolMgr* tools = frame->GetToolMgr();
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->HasTools());
  const struct {
    int type;
    BOOL known;
    int current;
  } picks[] = {{13, TRUE, 13}, {13, TRUE, 13}, {0, TRUE, 0}, {5, TRUE, 5},   {19, TRUE, 19},
               {20, TRUE, 0},   {16, TRUE, 16}, {21, FALSE, 0}, {13, TRUE, 13}, {-1, FALSE, 0}};
  for (const auto& p : picks) {
    EXPECT_EQ(tools->SelectTool(p.type), p.known) << p.type;
    EXPECT_EQ(tools->GetCurrentToolType(), p.current) << p.type;
    EXPECT_EQ(frame->GetDrawToolType(), p.current) << p.type;
  }
  CWnd chart, other;
  ASSERT_TRUE(chart.CreateEx(0, "STATIC", "chart", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 100));
  ASSERT_TRUE(other.CreateEx(0, "STATIC", "other", WS_CHILD | WS_VISIBLE, CRect(0, 60, 50, 110), frame, 101));
  tools->SelectTool(13);
  tools->SetToolWnd(&chart, TRUE);
  EXPECT_TRUE(tools->IsCurrentToolBoundTo(&chart));
  tools->SetToolWnd(&other, FALSE);  // not the tool's window: nothing changes
  tools->ReleaseWnd(&other);
  EXPECT_TRUE(tools->IsCurrentToolBoundTo(&chart));
  // Letting go ends the chart's drag.
  ::SetCapture(chart.m_hWnd);
  tools->ReleaseWnd(&chart);
  EXPECT_FALSE(tools->IsCurrentToolBoundTo(&chart));
  EXPECT_NE(::GetCapture(), chart.m_hWnd);
  // A chart that goes while the tool works in it is forgotten at the next idle update.
  tools->SetToolWnd(&other, TRUE);
  other.DestroyWindow();
  frame->UpdateIdleUI(FALSE);
  EXPECT_EQ(tools->GetToolWnd(), nullptr);
  chart.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// The login's notice (frame action 0): the page the login server names shows in the notice bar
// of a frame; closed with its box checked it stays hidden at the next start until the server
// sends another notice. A login without a notice shows nothing.
TEST_F(FrameSettingsTest, TheLoginsNoticeShowsUntilTheUserAsksNotToSeeItAgain) {
  const std::string page = "<html><head><title>Notice one</title></head><body>Markets open at nine.</body></html>";
  ASSERT_TRUE(login_.LogIn(page));
  GetBarFontSetting()->SetFontSize(10);
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_EQ(GetBarFontSetting()->FontSize(), 15);  // the frame sets the shared bar font it hands its bars
  CNoticeBar* bar = frame->GetNoticeBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(frame->SendMessage(kMsgFrameAction, kFrameActionNotice, 0), 1);
  EXPECT_TRUE(bar->IsVisible());
  const std::string url = "http://" + login_.Server()->Host() + "/vornsvr/notice";
  EXPECT_EQ(std::string(bar->GetShownUrl()), url);
  EXPECT_EQ(std::string(bar->GetShownCookie()), login_.Server()->NoticeCookie());
  EXPECT_TRUE(PumpUntil([&] { return bar->GetHtmlCtrl().GetTitle() == "Notice one"; }));
  frame->HideNoticeBar();
  EXPECT_FALSE(bar->IsVisible());

  // Shown again, dismissed with the box checked; the next start shows nothing for it.
  frame->SendMessage(kMsgFrameAction, kFrameActionNotice, 0);
  bar->GetCheckBox().SetCheck(BST_CHECKED);
  bar->m_pDockFrame->SendMessage(WM_CLOSE);
  EXPECT_FALSE(bar->IsVisible());
  Close(frame);
  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(kMsgFrameAction, kFrameActionNotice, 0);
  EXPECT_FALSE(frame->GetNoticeBar()->IsVisible());

  // Another notice at the next login shows, the box cleared.
  login_.End();
  ASSERT_TRUE(login_.LogIn("<html><head><title>Notice two</title></head><body>Closed on Friday.</body></html>"));
  frame->SendMessage(kMsgFrameAction, kFrameActionNotice, 0);
  bar = frame->GetNoticeBar();
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_FALSE(bar->IsDontShowChecked());
  EXPECT_TRUE(PumpUntil([&] { return bar->GetHtmlCtrl().GetTitle() == "Notice two"; }));
  frame->HideNoticeBar();

  // A login without a notice.
  login_.End();
  ASSERT_TRUE(login_.LogIn());
  frame->SendMessage(kMsgFrameAction, kFrameActionNotice, 0);
  EXPECT_FALSE(bar->IsVisible());
  Close(frame);
}

// A trade login announced by the session (message 18, "<state> <key>") builds the menus again:
// a menu bar the delivered top menus fill; a logout keeps the user's bar arrangement.
TEST_F(FrameSettingsTest, ATradeLoginBuildsTheMenusAgainAndALogoutKeepsTheBars) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CXTPMenuBar* before = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(before, nullptr);
  const int count = before->GetControlCount();
  auto notice = [&](const char* text) {
    BYTE rec[512] = {};
    const int32_t type = 18;
    std::memcpy(rec + 72, &type, sizeof type);
    std::memcpy(rec + 76, text, std::strlen(text));
    return frame->SendMessage(kMsgStockMgrNotice, kStockMgrSessionMessage, reinterpret_cast<LPARAM>(rec));
  };
  // Something to see the rebuild by: a control added to the bar goes with it.
  before->GetControls()->Add(xtpControlButton, 6001);
  ASSERT_EQ(frame->GetCommandBars()->GetMenuBar()->GetControlCount(), count + 1);
  notice("2 TS01");
  EXPECT_EQ(frame->GetCommandBars()->GetMenuBar()->GetControlCount(), count);
  // A text that names no state changes nothing.
  frame->GetCommandBars()->GetMenuBar()->GetControls()->Add(xtpControlButton, 6001);
  frame->SetWindowText("stale");
  notice("x TS01");
  EXPECT_EQ(frame->GetCommandBars()->GetMenuBar()->GetControlCount(), count + 1);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, "stale");
  // Any state builds the title again.
  notice("1 TS01");
  frame->GetWindowText(title);
  EXPECT_NE(title, "stale");
  // The logout writes the bar state.
  frame->GetSymbolToolBar()->SetVisible(FALSE);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("6\\Setting", "BarSaved", 0), 0u);
  notice("0 TS01");
  EXPECT_EQ(AfxGetApp()->GetProfileInt("6\\Setting", "BarSaved", 0), 1u);
  // The status bar shows the state of a notice without a key or of the active trade pane's
  // key, as its own state; another pane's notice changes only the title.
  CMainStatusBar* bar = frame->GetMainStatusBar();
  ASSERT_NE(bar, nullptr);
  const std::string active = frame->GetActiveTradePaneKey().GetString();
  const struct {
    std::string text;
    int shown;
  } states[] = {{"0", 2}, {"1", 3}, {"2 " + active, 1}, {"3", 4}, {"4", 6}, {"5", 5}, {"7", 0}, {"-1", 0}, {"2", 1}};
  for (const auto& c : states) {
    notice(c.text.c_str());
    EXPECT_EQ(bar->GetTradeState(), c.shown) << c.text;
    EXPECT_TRUE(bar->GetTradeStateText().IsEmpty()) << c.text;
  }
  notice("0 NOT-THE-ACTIVE-PANE");
  EXPECT_EQ(bar->GetTradeState(), 1);
  frame->DestroyWindow();
  usertest::Pump();
  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
  frame->DestroyWindow();
  usertest::Pump();
}

// A shell link that came before the login waits for the trade login: the notice hands it to
// the session once, and a logout drops a waiting one without running it.
TEST_F(FrameSettingsTest, ATradeLoginHandsTheWaitingShellLinkToTheSessionOnce) {
  const MainFrameServiceHooks saved = GetMainFrameServiceHooks();
  std::vector<std::string> ran;
  MainFrameServiceHooks hooks = saved;
  hooks.runShellLink = [&ran](const CShellCmdData& link) {
    ran.push_back(std::to_string(link.m_nCmd) + ":" + link.m_strParam.GetString());
  };
  SetMainFrameServiceHooks(hooks);
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  auto notice = [&](const char* text) {
    BYTE rec[512] = {};
    const int32_t type = 18;
    std::memcpy(rec + 72, &type, sizeof type);
    std::memcpy(rec + 76, text, std::strlen(text));
    frame->SendMessage(kMsgStockMgrNotice, kStockMgrSessionMessage, reinterpret_cast<LPARAM>(rec));
  };
  auto wait = [](const char* text) {
    CShellCmdData link;
    ASSERT_TRUE(ParseShellCmd(text, &link)) << text;
    SetPendingShellCmd(&link);
  };
  const struct {
    const char* pending;  // nullptr: nothing waits
    const char* notice;
    std::vector<std::string> ran;
    bool stillWaits;
  } cases[] = {
      {"tw,tick,2330.TW,", "2 TS01", {"9:2330.TW"}, false},
      {nullptr, "2 TS01", {}, false},
      {"tw,k,0005.hk,", "0 TS01", {}, false},
      {"tw,industry,2330,", "1 TS01", {}, true},  // connecting: it still waits
      {"tw,industry,2330,", "x TS01", {}, true},
  };
  for (const auto& c : cases) {
    ClearPendingShellCmd();
    ran.clear();
    if (c.pending) wait(c.pending);
    notice(c.notice);
    EXPECT_EQ(ran, c.ran) << c.notice;
    EXPECT_EQ(GetPendingShellCmd()->m_nValid == 1, c.stillWaits) << c.notice;
    notice("2 TS01");  // a second login finds nothing more to run
    EXPECT_EQ(ran.size(), c.ran.size() + (c.stillWaits ? 1u : 0u)) << c.notice;
  }
  ClearPendingShellCmd();
  SetMainFrameServiceHooks(saved);
  frame->DestroyWindow();
  usertest::Pump();
}

// The login's notice floats at the screen's top right, where the full-screen bar stands: in full
// screen the bar stays above it, whole, so its buttons can be clicked.
TEST_F(FrameSettingsTest, TheFullScreenBarStaysAboveTheNotice) {
  ASSERT_TRUE(login_.LogIn("<html><head><title>Notice</title></head><body>Markets open at nine.</body></html>"));
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  EXPECT_EQ(frame->SendMessage(kMsgFrameAction, kFrameActionNotice, 0), 1);
  CNoticeBar* notice = frame->GetNoticeBar();
  ASSERT_TRUE(notice->IsVisible());
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  usertest::Pump();
  CXTPToolBar* bar = frame->GetFullScreenToolBar();
  ASSERT_NE(bar, nullptr);
  CRect placed, over;
  bar->GetWindowRect(&placed);
  notice->m_pDockFrame->GetWindowRect(&over);
  ASSERT_TRUE(CRect().IntersectRect(placed, over)) << "the notice is not where the bar is";
  for (const CPoint at : {placed.TopLeft() + CSize(2, 2), placed.CenterPoint(), CPoint(placed.left + 2, placed.bottom - 2),
                          CPoint(placed.right - 2, placed.bottom - 2)}) {
    HWND h = ::WindowFromPoint(at);
    EXPECT_TRUE(h == bar->GetSafeHwnd() || ::IsChild(bar->GetSafeHwnd(), h)) << at.x << "," << at.y;
  }
  frame->SetFullScreenMode(0);
  frame->HideNoticeBar();
  Close(frame);
}

}  // namespace

// A desk of two monitors side by side (the right one lower, its work area without a 40-pixel
// bar at the bottom); nothing is shown.
class TwoMonitorDesk : public UserBackend {
 public:
  const char* Name() const override { return "two monitors"; }
  bool CreateTopLevel(const UserTopLevelInfo&, GdiSurface*) override { return true; }
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTopLevelTitle(HWND, const char*) override {}
  void RestackTopLevel(HWND, HWND) override {}
  void Present(HWND, GdiSurface*, const RECT&) override {}
  void SetCursor(HCURSOR, int) override {}
  void SetCapture(HWND) override {}
  bool SetClipboardText(const std::string&) override { return false; }
  bool GetClipboardText(std::string*) override { return false; }
  std::vector<UserMonitor> GetMonitors() override {
    return {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true, "\\\\.\\DISPLAY1"},
            {{1920, 0, 3200, 1024}, {1920, 0, 3200, 984}, false, "\\\\.\\DISPLAY2"}};
  }
  void Beep(UINT) override {}
};

// The monitor (0, 1) whose work area a maximised frame fills; -1 when it is not maximised there.
int MaximisedOn(HWND frame) {
  if (!::IsZoomed(frame)) return -1;
  CRect client;
  ::GetClientRect(frame, &client);
  ::MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const CRect work[] = {CRect(0, 0, 1920, 1080), CRect(1920, 0, 3200, 984)};
  for (int i = 0; i < 2; ++i) {
    CRect inside;
    if (inside.IntersectRect(&client, &work[i]) && inside == client) return i;
  }
  return -1;
}

// Frames are always shown maximised: a new one on the monitor of its last close while no other
// frame stands there, else on the first free monitor, else (every monitor taken) where it was
// made; one opened from another on a free monitor too. The close keeps the monitor, and no frame
// is tracked larger than its monitor and borders.
TEST_F(FrameSettingsTest, FramesOpenMaximisedOnAFreeMonitorAndTheLastOneComesBack) {
  TwoMonitorDesk desk;
  SetUserBackend(&desk);
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  // As at the program's start: the monitors are read once, and the host names the main frames.
  struct FrameNumbers : ICommonHost {
    int GetMainFrameNumber(HWND h) override { return CMainFrame::FindMainFrameIndex(h); }
  } host;
  SetCommonHost(&host);
  ASSERT_TRUE(GetMonitorObject()->EnumMonitors());
  struct Restore {
    ~Restore() {
      usertest::Pump();
      SetCommonHost(nullptr);
      SetUserBackend(nullptr);
      GetMonitorObject()->EnumMonitors();
    }
  } restore;
  CMainFrame* first = Make(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MaximisedOn(first->m_hWnd), 0) << "the first free monitor";
  CMainFrame* second = Make(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(MaximisedOn(second->m_hWnd), 1) << "the first monitor is taken";
  MINMAXINFO info = {};
  second->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxTrackSize.x, 1280 + 12);
  EXPECT_EQ(info.ptMaxTrackSize.y, 1024 + 12);
  CMainFrame* third = Make(3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(MaximisedOn(third->m_hWnd), 0) << "every monitor taken: where it was made";
  Close(third);
  Close(first);
  // One opened from the frame on the second monitor goes to the free first one.
  CMainFrameInit init;
  init.frameIndex = 4;
  init.openMode = 1;
  init.copyFrom = second->m_hWnd;
  HWND copied = CreateMiratMainFrame(init);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(MaximisedOn(copied), 0);
  ::SendMessageA(copied, WM_CLOSE, 0, 0);
  Close(second);
  usertest::Pump();
  // Alone again, frame 2 comes back on the second monitor, frame 1 on the first.
  for (int index : {2, 1}) {
    CMainFrame* frame = Make(index);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(MaximisedOn(frame->m_hWnd), index - 1) << index;
    EXPECT_EQ(frame->GetFrameMonitor(), index - 1) << index;
    Close(frame);
  }
}

// The match-report bar: 6262 shows and hides it; its settings go to the "Setting" section at
// close, the accounts under the login's branch, and come back with the next frame.
TEST_F(FrameSettingsTest, TheMatchReportBarTogglesAndKeepsItsSettingsUnderTheBranch) {
  CMatchReportBarServices services;
  services.accounts.broker = [](CString* bid) {
    *bid = "9A95";
    return TRUE;
  };
  RegisterMatchReportBar(services);
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_NE(frame->GetMatchReportBar(), nullptr);
  EXPECT_FALSE(frame->GetMatchReportBar()->IsVisible());
  frame->SendMessage(WM_COMMAND, 6262, 0);
  EXPECT_TRUE(frame->IsMatchReportBarShown());
  EXPECT_TRUE(frame->GetMatchReportBar()->IsVisible());
  frame->SendMessage(WM_COMMAND, 6262, 0);
  EXPECT_FALSE(frame->GetMatchReportBar()->IsVisible());
  frame->SendMessage(WM_COMMAND, 6262, 0);
  CMatchReportBarData* settings = frame->GetMatchReportBarSettings();
  ASSERT_NE(settings, nullptr);
  CStringArray accounts;
  accounts.Add("0000001");
  settings->SetAccounts(&accounts);
  settings->m_nMatchRows = 5;
  Close(frame);
  EXPECT_EQ(std::string(AfxGetApp()->GetProfileString("Setting", "Accounts", "").GetString()), "9A950000001");
  EXPECT_EQ(AfxGetApp()->GetProfileInt("Setting", "MatchRows", 0), 5u);

  frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  settings = frame->GetMatchReportBarSettings();
  ASSERT_NE(settings, nullptr);
  CStringArray back;
  const CString branch("9A95");
  EXPECT_TRUE(settings->GetAccounts(&back, &branch));
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(std::string(back[0].GetString()), "0000001");
  EXPECT_EQ(settings->m_nMatchRows, 5);
  EXPECT_TRUE(frame->GetMatchReportBar()->IsVisible());
  CMatchReportBarWnd& bar = frame->GetMatchReportBar()->Bar();
  EXPECT_EQ(bar.GetSettings().m_nMatchRows, 5);
  CRect rc;
  frame->GetMatchReportBar()->GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), bar.CalcHeight());
  frame->DestroyWindow();
  usertest::Pump();
  RegisterMatchReportBar({});
}

// A view resized by itself (0x5C3) sets the bottom bars in place again while either of them
// shows; with both hidden the frame's layout stays as it was.
TEST_F(FrameSettingsTest, AResizedViewPlacesTheShownBottomBarsAgain) {
  RegisterMatchReportBar({});
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_NE(frame->GetNewsBar(), nullptr);
  ASSERT_NE(frame->GetMatchReportBar(), nullptr);
  auto clientHeight = [&] {
    CRect rc;
    ::GetWindowRect(frame->m_hWndMDIClient, &rc);
    return rc.Height();
  };
  const int full = clientHeight();
  for (CControlBar* bar : {static_cast<CControlBar*>(frame->GetNewsBar()), static_cast<CControlBar*>(frame->GetMatchReportBar())}) {
    // Shown behind the frame's back: the layout has not made room for it yet.
    bar->ShowWindow(SW_SHOW);
    ASSERT_EQ(clientHeight(), full);
    frame->SendMessage(WM_GOX_RECALCBARS, 0, 0);
    EXPECT_LT(clientHeight(), full) << bar->GetDlgCtrlID();
    frame->ShowControlBar(bar, FALSE, FALSE);
    EXPECT_EQ(clientHeight(), full);
  }
  frame->SendMessage(WM_GOX_RECALCBARS, 0, 0);
  EXPECT_EQ(clientHeight(), full) << "both hidden";
  frame->DestroyWindow();
  usertest::Pump();
}

// The run mode decides whether the bar may show at all: where it allows no match reports the
// switch does nothing and a trade login hides the bar; where it does, the login shows the bar
// as the switch says.
TEST_F(FrameSettingsTest, TheMatchReportBarFollowsTheRunModeAtTheSwitchAndTheTradeLogin) {
  RegisterMatchReportBar({});
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CMatchReportBarHost* bar = frame->GetMatchReportBar();
  ASSERT_NE(bar, nullptr);
  auto login = [&] {
    BYTE rec[512] = {};
    const int32_t type = 18;
    std::memcpy(rec + 72, &type, sizeof type);
    std::memcpy(rec + 76, "2 TS01", 6);
    frame->SendMessage(kMsgStockMgrNotice, kStockMgrSessionMessage, reinterpret_cast<LPARAM>(rec));
  };
  {
    CRunModeTestHost denied(0);
    frame->SendMessage(WM_COMMAND, 6262, 0);
    EXPECT_FALSE(frame->IsMatchReportBarShown()) << "the switch is not offered";
    EXPECT_FALSE(bar->IsVisible());
  }
  CRunModeTestHost allowed(1);
  frame->SendMessage(WM_COMMAND, 6262, 0);
  ASSERT_TRUE(frame->IsMatchReportBarShown());
  const struct {
    int runMode;
    BOOL visibleBefore, visibleAfter;
  } cases[] = {{1, FALSE, TRUE}, {1, TRUE, TRUE}, {0, TRUE, FALSE}, {4, FALSE, FALSE}};
  for (const auto& c : cases) {
    CRunModeTestHost mode(c.runMode);
    frame->ShowControlBar(bar, c.visibleBefore, FALSE);
    login();
    EXPECT_EQ(bar->IsVisible() != FALSE, c.visibleAfter != FALSE) << c.runMode << c.visibleBefore;
    EXPECT_TRUE(frame->IsMatchReportBarShown()) << "the user's switch is kept";
  }
  frame->SendMessage(WM_COMMAND, 6262, 0);
  frame->ShowControlBar(bar, TRUE, FALSE);
  login();
  EXPECT_FALSE(bar->IsVisible()) << "switched off: the login hides it";
  frame->DestroyWindow();
  usertest::Pump();
}

namespace {

int& BarSheetStage() {
  static int stage = 0;
  return stage;
}

// The bar's settings dialog, once it is up: seven lines, fill reports only, OK.
void CALLBACK RunBarSheetStep(HWND, UINT, UINT_PTR, DWORD) {
  auto* dialog = dynamic_cast<CMatchReportBarDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (dialog == nullptr || !dialog->IsWindowVisible() || BarSheetStage() != 0) return;
  BarSheetStage() = 1;
  dialog->m_cbRows.SetCurSel(4);
  dialog->m_chkKind1.SetCheck(BST_UNCHECKED);
  dialog->m_chkKind2.SetCheck(BST_CHECKED);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

// 6263: the bar's settings dialog edits a copy; OK gives the frame and its bar the new settings
// (the bar as high as its lines) and stores them.
TEST_F(FrameSettingsTest, TheMatchReportBarSettingsSheetAppliesAndStoresWhatTheUserChose) {
  CMainFrame* frame = Make(6);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  frame->SendMessage(WM_COMMAND, 6262, 0);
  BarSheetStage() = 0;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, RunBarSheetStep);
  frame->SendMessage(WM_COMMAND, 6263, 0);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(BarSheetStage(), 1) << "the dialog never came up";
  CMatchReportBarData* settings = frame->GetMatchReportBarSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->m_nMatchRows, 7);
  CUIntArray kinds;
  CMatchReportBarData(*settings).GetShowTypes(&kinds);
  ASSERT_EQ(kinds.GetSize(), 1);
  EXPECT_EQ(kinds[0], 2u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("Setting", "MatchRows", 0), 7u);
  CMatchReportBarWnd& bar = frame->GetMatchReportBar()->Bar();
  EXPECT_EQ(bar.GetSettings().m_nMatchRows, 7);
  CRect rc;
  frame->GetMatchReportBar()->GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), bar.CalcHeight());
  frame->DestroyWindow();
  usertest::Pump();
}

TEST(FrameLastUrlChoice, TheHomePageCountsAsNoneAndSuppressesLaterStartEntries) {
  const CString home = "module://5?12";
  const CString entry = "Start;page://start";
  struct Case {
    const char* url;
    const char* title;
    bool entry;
    bool seenBefore;
    const char* wantUrl;
    const char* wantTitle;
    bool wantSeen;
  } cases[] = {
      {"page://mine", "Mine", true, false, "page://mine", "Mine", false},  // the document's own page
      {"module://5?12", "Home", true, false, "", "Home", true},           // home: nothing, not the entry
      {"", "", true, false, "page://start", "Start", false},              // nothing: the start entry
      {"", "", true, true, "", "", true},                                 // a home seen earlier
      {"", "", false, false, "", "", false},                              // no entry to fall back on
  };
  for (const Case& c : cases) {
    CString url = c.url, title = c.title;
    BOOL seen = c.seenBefore ? TRUE : FALSE;
    CMainFrame::ChooseLastUrl(home, seen, c.entry ? &entry : nullptr, url, title);
    EXPECT_STREQ(url, c.wantUrl) << c.url;
    EXPECT_STREQ(title, c.wantTitle) << c.url;
    EXPECT_EQ(seen != FALSE, c.wantSeen) << c.url;
  }
  // Without a home page in the configuration an empty page is never taken for it.
  CString url, title;
  BOOL seen = FALSE;
  CMainFrame::ChooseLastUrl("", seen, &entry, url, title);
  EXPECT_STREQ(url, "page://start");
  EXPECT_FALSE(seen);
}
