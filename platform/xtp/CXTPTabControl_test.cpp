// The toolkit's tab control: clicks select with the owner's consent, each tab's window shows
// while selected, tabs at the bottom, a program's click hook, and deleting the selected tab.
#include "platform/xtp/CXTPTabControl.h"

#include <algorithm>

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/mfc_testutil.h"
#include "platform/xtp/xtp_testutil.h"

using namespace ctltest;

namespace {

class CDesktopTabs : public CXTPTabControl {
 public:
  // Tabs without data are not offered.
  void OnItemClick(CXTPTabManagerItem* pItem) override {
    if (pItem && pItem->GetData() == 0) return;
    CXTPTabControl::OnItemClick(pItem);
  }
};

class TabControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    usertest::SetHook([this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      if (h != parent_ || m != WM_NOTIFY) return false;
      UINT code = reinterpret_cast<NMHDR*>(l)->code;
      codes_.push_back(code);
      *r = code == TCN_SELCHANGING ? refuse_ : 0;
      return true;
    });
    ASSERT_TRUE(tabs_.Create(WS_VISIBLE, CRect(10, 10, 310, 210), CWnd::FromHandle(parent_), 5061));
    for (int i = 0; i < 2; ++i)
      pages_[i] = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, tabs_.GetSafeHwnd(), nullptr, nullptr, nullptr);
    tabs_.InsertItem(0, " 1 ", pages_[0])->SetData(1);
    tabs_.InsertItem(1, " 2 ", pages_[1])->SetData(2);
    tabs_.InsertItem(2, "Trade")->SetData(0);
  }
  void TearDown() override {
    usertest::SetHook(nullptr);
    tabs_.DestroyWindow();
    ControlTest::TearDown();
  }
  void ClickTab(int i) {
    CPoint p = tabs_.GetItem(i)->GetRect().CenterPoint();
    Click(tabs_.GetSafeHwnd(), p.x, p.y);
  }
  CDesktopTabs tabs_;
  HWND pages_[2] = {};
  std::vector<UINT> codes_;
  LRESULT refuse_ = 0;
};

TEST_F(TabControlTest, ClicksSelectWithTheOwnersConsentAndShowTheTabsWindow) {
  EXPECT_EQ(tabs_.GetCurSel(), 0);
  EXPECT_TRUE(::IsWindowVisible(pages_[0]));
  EXPECT_FALSE(::IsWindowVisible(pages_[1]));
  CRect area = tabs_.GetClientArea();
  CRect pr;
  ::GetWindowRect(pages_[0], &pr);
  tabs_.ScreenToClient(&pr);
  EXPECT_EQ(pr, area);
  ClickTab(1);
  EXPECT_EQ(codes_, (std::vector<UINT>{static_cast<UINT>(TCN_SELCHANGING), static_cast<UINT>(TCN_SELCHANGE)}));
  EXPECT_EQ(tabs_.GetCurSel(), 1);
  EXPECT_TRUE(::IsWindowVisible(pages_[1]));
  EXPECT_FALSE(::IsWindowVisible(pages_[0]));
  codes_.clear();
  refuse_ = 1;
  ClickTab(0);
  EXPECT_EQ(tabs_.GetCurSel(), 1);
  EXPECT_EQ(codes_, std::vector<UINT>{static_cast<UINT>(TCN_SELCHANGING)});
  // The program's hook keeps the tab without data from being selected.
  refuse_ = 0;
  codes_.clear();
  ClickTab(2);
  EXPECT_EQ(tabs_.GetCurSel(), 1);
  EXPECT_TRUE(codes_.empty());
}

TEST_F(TabControlTest, TabsAtTheBottomAndDeletingTheSelectedTab) {
  tabs_.SetPosition(xtpTabPositionBottom);
  CRect client;
  tabs_.GetClientRect(&client);
  CRect tab = tabs_.GetItem(0)->GetRect();
  EXPECT_LE(tab.bottom, client.bottom);
  EXPECT_GT(tab.top, client.bottom - 30);
  EXPECT_LE(tabs_.GetClientArea().bottom, tab.top);
  EXPECT_GT(tabs_.GetItem(1)->GetRect().left, tabs_.GetItem(0)->GetRect().right - 1);
  tabs_.SetCurSel(1);
  EXPECT_TRUE(tabs_.DeleteItem(1));
  EXPECT_EQ(tabs_.GetItemCount(), 2);
  EXPECT_EQ(std::string(tabs_.GetSelectedItem()->GetCaption()), "Trade");
  EXPECT_FALSE(tabs_.DeleteItem(5));
  tabs_.DeleteAllItems();
  EXPECT_EQ(tabs_.GetSelectedItem(), nullptr);
}

// A strip lower than a tab (a status bar's pane) keeps its tabs, and so their captions, inside it.
TEST_F(TabControlTest, TabsOfALowStripStayInsideIt) {
  for (XTPTabPosition position : {xtpTabPositionBottom, xtpTabPositionTop})
    for (int height : {16, 40}) {
      tabs_.SetPosition(position);
      tabs_.MoveWindow(10, 10, 300, height);
      CRect client;
      tabs_.GetClientRect(&client);
      for (int i = 0; i < tabs_.GetItemCount(); ++i) {
        const CRect tab = tabs_.GetItem(i)->GetRect();
        EXPECT_GE(tab.top, client.top) << position << " " << height << " " << i;
        EXPECT_LE(tab.bottom, client.bottom) << position << " " << height << " " << i;
        EXPECT_GE(tab.Height(), std::min(height, 20) - 2) << position << " " << height << " " << i;
      }
    }
}

using xtptest::Ink;

// On the left or right the tabs stand in a column at that edge, the area beside them; their
// captions are drawn turned, reading downwards: taller than wide.
TEST_F(TabControlTest, TabsOnTheLeftOrRightStandInAColumnWithTurnedCaptions) {
  tabs_.GetItem(0)->SetCaption("Orders");
  CRect client;
  tabs_.GetClientRect(&client);
  for (XTPTabPosition position : {xtpTabPositionLeft, xtpTabPositionRight}) {
    SCOPED_TRACE(position);
    tabs_.SetPosition(position);
    const BOOL left = position == xtpTabPositionLeft;
    CRect t0 = tabs_.GetItem(0)->GetRect(), t1 = tabs_.GetItem(1)->GetRect();
    CRect area = tabs_.GetClientArea();
    EXPECT_EQ(left ? t0.left : t0.right, left ? client.left + 2 : client.right - 2);
    EXPECT_EQ(t1.left, t0.left);
    EXPECT_GT(t1.top, t0.bottom - 1) << "one below the other";
    EXPECT_GT(t0.Height(), t1.Height()) << "as long as its caption";
    EXPECT_LE(t0.Width(), CXTPTabControl::kTabHeight);
    EXPECT_TRUE(left ? area.left >= t0.right : area.right <= t0.left) << area.left << "," << area.right;
    EXPECT_EQ(area.top, client.top + 1);
    CRect page;
    ::GetWindowRect(pages_[0], &page);
    tabs_.ScreenToClient(&page);
    EXPECT_EQ(page, area);
    // Drawn: the caption's ink stands upright in its tab.
    mfctest::MemorySurface surface(client.Width(), client.Height());
    tabs_.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.dc()->GetSafeHdc()), PRF_CLIENT);
    CRect ink = Ink(surface, CRect(t0.left + 1, t0.top + 1, t0.right - 1, t0.bottom - 1));
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_GT(ink.Height(), 20);
    // Clicks find the tabs in the column.
    ClickTab(1);
    EXPECT_EQ(tabs_.GetCurSel(), 1);
    tabs_.SetCurSel(0);
  }
}

}  // namespace
