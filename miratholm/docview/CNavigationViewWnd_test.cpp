// The module-map views: the URL query's parts, which items an account sees, the print scale,
// and the view of module 5 showing a map of the menu configuration, keeping its grid when a
// notice leaves the map unchanged, refusing a space as symbol typing, and a missing map shown
// as the default title over a placeholder.
#include "miratholm/docview/CNavigationViewWnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DesktopFrame.h"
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

// A session-message record of notice 0x46e: the kind at byte 72, the text from byte 76.
std::vector<unsigned char> ListNotice(int32_t kind, const char* text) {
  std::vector<unsigned char> rec(76 + 64, 0);
  std::memcpy(rec.data() + 72, &kind, sizeof kind);
  std::strncpy(reinterpret_cast<char*>(rec.data() + 76), text, 63);
  return rec;
}

TEST(NavViewParts, OnlyMapListNoticesRefresh) {
  const struct {
    WPARAM w;
    int kind;
    const char* text;
    bool refresh;
  } cases[] = {{3, 18, "2 maps", true}, {3, 18, "3", true},  {3, 18, "1 lists", false}, {3, 18, "", false},
               {3, 17, "2 maps", false}, {4, 18, "2", false}, {3, 18, "x 2", false},   {3, 18, "23", false}};
  for (const auto& c : cases) {
    const auto rec = ListNotice(c.kind, c.text);
    EXPECT_EQ(IsNavMapListNotice(c.w, rec.data()) != FALSE, c.refresh) << c.w << " " << c.kind << " '" << c.text << "'";
  }
  EXPECT_FALSE(IsNavMapListNotice(3, nullptr));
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
  host_.configXml = R"(<Configuration><Module>
    <Map ID="0" Name="Services" Col="3">
      <Node Name="Quotes" Url="page://q"/><Node Name="Futures" Url="page://f" AccFlag="6"/>
      <Node Name="Hidden" Url="page://h" AccFlag="1"/><Node Name="News" Url="module://5?2"/>
    </Map></Module></Configuration>)";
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

  // A map-list notice reads the configuration again: the map gone, the default title, the
  // placeholder, nothing to open.
  host_.configXml = "<Configuration/>";
  const auto other = ListNotice(18, "1 lists");
  view->SendMessage(0x46e, 3, reinterpret_cast<LPARAM>(other.data()));
  EXPECT_EQ(panel.GetCount(), 3) << "another list's notice changes nothing";
  const auto maps = ListNotice(18, "2 maps");
  view->SendMessage(0x46e, 3, reinterpret_cast<LPARAM>(maps.data()));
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

// A main frame that records what its list bars are told.
class CListBarFrame : public CWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return -1; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  void UpdateListBars(int mode, CListID* list) override { calls.emplace_back(mode, list); }
  std::vector<std::pair<int, CListID*>> calls;
};

TEST_F(NavView, ANewViewClearsTheMainFramesListBars) {
  CListBarFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
  auto* view = new CNavigationViewWnd;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 1));
  EXPECT_EQ(frame.calls, (std::vector<std::pair<int, CListID*>>{{0, nullptr}}));
  view->DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
