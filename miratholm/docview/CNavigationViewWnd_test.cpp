// The module-map views: the URL query's parts, which items an account sees, the print scale,
// and the view of module 5 showing a map of the menu configuration, keeping its grid when a
// notice leaves the map unchanged, refusing a space as symbol typing, and a missing map shown
// as the default title over a placeholder.
#include "miratholm/docview/CNavigationViewWnd.h"

#include <gtest/gtest.h>

#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocTestHost.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

TEST(NavViewParts, QueryAccountFlagsAndPrintScale) {
  const struct {
    const char* query;
    int id, columns;
    const char* suffix;
  } queries[] = {
      {"1001", 1001, 0, ""},  {"1001,3", 1001, 3, ""}, {"1001,3;A,2", 1001, 3, ";A,2"},
      {",3", 0, 0, ""},       {"", 0, 0, ""},          {";X", 0, 0, ""},
  };
  for (const auto& c : queries) {
    const NavViewQuery q = ParseNavViewQuery(c.query);
    EXPECT_EQ(q.nMapId, c.id) << c.query;
    EXPECT_EQ(q.nColumns, c.columns) << c.query;
    EXPECT_EQ(q.strSuffix, c.suffix) << c.query;
  }
  const struct {
    int acc, user;
    bool shown;
  } flags[] = {{0, 0, true}, {6, 2, true}, {6, 4, true}, {6, 1, false}, {6, 0, false}};
  for (const auto& f : flags) EXPECT_EQ(NavItemShown(f.acc, f.user), f.shown) << f.acc << " " << f.user;
  EXPECT_EQ(NavPrintScale(400, 300, 1200, 1600), 2);
  EXPECT_EQ(NavPrintScale(400, 600, 2400, 1600), 2);
  EXPECT_EQ(NavPrintScale(400, 300, 100, 100), 1);
}

class UserHost : public DocTestHost {
 public:
  int GetUserType() override { return userType; }
  int userType = 2;
};

class NavView : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(top_.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  }
  void TearDown() override {
    if (::IsWindow(top_.m_hWnd)) top_.DestroyWindow();
    UserTest::TearDown();
  }
  CNavigationViewWnd* Make() {
    auto* view = new CNavigationViewWnd;
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top_, 1));
    return view;
  }
  UserHost host_;
  CWnd top_;
};

TEST_F(NavView, ModuleFiveShowsTheMapItemsTheAccountMaySee) {
  EXPECT_EQ(GetModuleViewClass(5), RUNTIME_CLASS(CNavigationViewWnd));
  EXPECT_EQ(GetModuleViewClass(15), RUNTIME_CLASS(CNavigationWnd));
  host_.configXml = R"(<Configuration><UserAuth>
    <Map ID="0" Name="Services" Col="3">
      <Node Name="Quotes" Url="page://q"/><Node Name="Futures" Url="page://f" AccFlag="6"/>
      <Node Name="Hidden" Url="page://h" AccFlag="1"/><Node Name="News" Url="module://5?2"/>
    </Map></UserAuth></Configuration>)";
  CNavigationViewWnd* view = Make();
  CNavGridPanel& panel = view->GetPanel();
  ASSERT_EQ(panel.GetCount(), 3);
  CString name, url;
  ASSERT_TRUE(panel.GetItem(1, &name, &url));
  EXPECT_EQ(name, "Futures");
  EXPECT_EQ(url, "page://f");
  EXPECT_EQ(view->GetColumns(), 3);
  EXPECT_EQ(view->OpenItem(2), "module://5?2");
  EXPECT_EQ(view->OpenItem(3), "");

  // A notice that leaves the map as it is keeps the grid's selection.
  panel.SetCurrent(2);
  view->SendMessage(0x464, 14, 0);
  EXPECT_EQ(panel.GetNavGrid().GetCurrent(), 2);
  // A space never starts symbol entry here.
  MSG msg{view->m_hWnd, WM_CHAR, ' ', 0, 0, {0, 0}};
  EXPECT_FALSE(view->PreTranslateMessage(&msg));

  // The map gone: the default title, the placeholder, nothing to open.
  host_.configXml = "<Configuration/>";
  view->SendMessage(0x464, 13, 0);
  CString none;
  none.LoadString(47263);
  ASSERT_EQ(panel.GetCount(), 1);  // the placeholder
  ASSERT_TRUE(panel.GetItem(0, &name, &url));
  EXPECT_EQ(name, none);
  EXPECT_EQ(view->OpenItem(0), "");
  view->Invalidate();
  view->UpdateWindow();
  view->DestroyWindow();
}

}  // namespace
