// The task panel: a click on a link item selects it and tells the owner; a click on a group's
// caption folds the group, whose items then take no room and no clicks.
#include "platform/xtp/CXTPTaskPanel.h"

#include <vector>

#include "platform/controls/controls_testutil.h"
#include "platform/win32/resstrings.h"

using namespace ctltest;

namespace {

class TaskPanelTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    usertest::SetHook([this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
      if (h != parent_ || m != XTPWM_TASKPANEL_NOTIFY) return false;
      notes_.emplace_back(static_cast<int>(w), l);
      *r = 0;
      return true;
    });
    ASSERT_TRUE(panel_.Create(WS_VISIBLE, CRect(10, 10, 210, 290), CWnd::FromHandle(parent_), 6662));
    CXTPTaskPanelGroup* tw = panel_.AddGroup(10100 + 40 * 1);
    tw->SetCaption("TWSE");
    tw->AddLinkItem(10141)->SetCaption("Stocks");
    tw->AddLinkItem(10142)->SetCaption("Warrants");
    CXTPTaskPanelGroup* hk = panel_.AddGroup(10100 + 40 * 2);
    hk->SetCaption("HKEX");
    hk->AddLinkItem(10181)->SetCaption("Stocks");
  }
  void TearDown() override {
    usertest::SetHook(nullptr);
    panel_.DestroyWindow();
    ControlTest::TearDown();
  }
  void ClickAt(CPoint p) { Click(panel_.GetSafeHwnd(), p.x, p.y); }
  CXTPTaskPanel panel_;
  std::vector<std::pair<int, LPARAM>> notes_;
};

TEST_F(TaskPanelTest, ItemClicksSelectAndNotifyAndFoldedGroupsHideTheirItems) {
  CXTPTaskPanelGroupItem* warrants = panel_.FindItem(10142);
  ASSERT_NE(warrants, nullptr);
  ClickAt(warrants->GetItemRect().CenterPoint());
  ASSERT_EQ(notes_.size(), 1u);
  EXPECT_EQ(notes_[0], std::make_pair(XTP_TPN_CLICK, reinterpret_cast<LPARAM>(warrants)));
  EXPECT_EQ(warrants->GetParentGroup()->GetSelectedItem(), warrants);
  // The ids carry the exchange and the kind, as the program reads them back.
  EXPECT_EQ((warrants->GetID() - 10100) / 40, 1u);
  EXPECT_EQ((warrants->GetID() - 10100) % 40, 2u);

  CXTPTaskPanelGroup* tw = panel_.FindGroup(10140);
  CXTPTaskPanelGroup* hk = panel_.FindGroup(10180);
  int hkTop = hk->GetCaptionRect().top;
  CPoint warrantsAt = warrants->GetItemRect().CenterPoint();
  ClickAt(tw->GetCaptionRect().CenterPoint());
  EXPECT_FALSE(tw->IsExpanded());
  EXPECT_TRUE(warrants->GetItemRect().IsRectEmpty());
  EXPECT_LT(hk->GetCaptionRect().top, hkTop);  // the next group moves up
  notes_.clear();
  ClickAt(warrantsAt);
  for (const auto& n : notes_) EXPECT_NE(n.second, reinterpret_cast<LPARAM>(warrants));  // a folded item takes no click
  ClickAt(tw->GetCaptionRect().CenterPoint());
  EXPECT_TRUE(tw->IsExpanded());
  EXPECT_EQ(hk->GetCaptionRect().top, hkTop);
  panel_.RemoveAllGroups();
  EXPECT_EQ(panel_.GetGroupCount(), 0);
}

}  // namespace

namespace {
std::vector<UINT> g_missingStrings;
}  // namespace

// An item numbered by its owner, who captions it, asks the string table for nothing it lacks;
// an id that names a string gives the item that caption.
TEST_F(TaskPanelTest, AnItemTakesTheCaptionItsIdNamesAndAMissingOneIsNoFault) {
  CXTPTaskPanelGroup* group = panel_.FindGroup(10140);
  ASSERT_NE(group, nullptr);
  g_missingStrings.clear();
  SetResourceStringMissingHandler([](UINT id, const char*) { g_missingStrings.push_back(id); });
  CXTPTaskPanelGroupItem* numbered = group->AddLinkItem(1);
  CXTPTaskPanelGroupItem* named = group->AddLinkItem(10141);
  SetResourceStringMissingHandler(nullptr);
  EXPECT_TRUE(g_missingStrings.empty()) << g_missingStrings.front();
  EXPECT_TRUE(numbered->GetCaption().IsEmpty());
  CString want;
  ASSERT_TRUE(want.LoadString(10141));
  EXPECT_EQ(named->GetCaption(), want);
}
