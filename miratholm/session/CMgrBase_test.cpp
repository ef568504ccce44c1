// The connection module base against the real window system (null back end).
#include "miratholm/session/CMgrBase.h"

#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"

namespace {

struct Block {
  static int live;
  Block() { ++live; }
  ~Block() { --live; }
};
int Block::live = 0;

class CTestMgr : public CMgrBase {
 public:
  explicit CTestMgr(const char* name) { m_strName = name; }
};

class MgrBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  }
  CWnd m_parent;
};

TEST_F(MgrBaseTest, DefaultsAreTheQuietOnes) {
  CTestMgr m("MgrTest");
  EXPECT_EQ(m.GetName(), "MgrTest");
  EXPECT_EQ(m.GetParentWnd(), nullptr);
  EXPECT_FALSE(m.IsClosing());
  EXPECT_EQ(m.GetCmdLineResult(), 0);
  EXPECT_EQ(m.GetBlock<Block>(), nullptr);
  BOOL ok = 0;
  EXPECT_TRUE(m.InitPre(&ok));
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(m.InitPre(nullptr));
  EXPECT_TRUE(m.Connect(1, 3));
  EXPECT_EQ(m.GetConnState(), 0);
  m.SetConnState(2);
  EXPECT_EQ(m.GetConnState(), 0);
  EXPECT_EQ(m.OnDataNotify(1, 2), 0);
  EXPECT_EQ(m.FilterMsg(7), 0);
  EXPECT_TRUE(m.TermPre());
  EXPECT_EQ(m.TermPos(), 1);
  EXPECT_TRUE(m.IsClosing());
}

TEST_F(MgrBaseTest, InitPosCreatesOneHiddenChildAndKeepsTheFirstParent) {
  CTestMgr m("MgrTest");
  ASSERT_TRUE(m.InitPos(&m_parent));
  HWND first = m.GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(first));
  EXPECT_EQ(::GetParent(first), m_parent.GetSafeHwnd());
  EXPECT_EQ(m.GetStyle() & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD));
  CRect r;
  m.GetWindowRect(&r);
  EXPECT_TRUE(r.IsRectEmpty());

  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
  EXPECT_TRUE(m.InitPos(&other));
  EXPECT_EQ(m.GetSafeHwnd(), first);
  EXPECT_EQ(m.GetParentWnd(), &m_parent);
}

TEST_F(MgrBaseTest, ADestroyedParentFailsAndCreatesNothing) {
  CWnd gone;
  ASSERT_TRUE(gone.CreateEx(0, nullptr, "gone", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
  HWND h = gone.GetSafeHwnd();
  ::DestroyWindow(h);
  CWnd stale(h);
  CTestMgr m("MgrTest");
  UINT next = CMgrBase::PeekNextWindowId();
  EXPECT_FALSE(m.InitPos(&stale));
  EXPECT_EQ(m.GetSafeHwnd(), nullptr);
  EXPECT_EQ(m.GetParentWnd(), nullptr);
  EXPECT_EQ(CMgrBase::PeekNextWindowId(), next);
  stale.m_hWnd = nullptr;
}

TEST_F(MgrBaseTest, ModulesCreatedInTurnGetConsecutiveIds) {
  CTestMgr a("MgrA"), b("MgrB");
  ASSERT_TRUE(a.InitPos(&m_parent));
  ASSERT_TRUE(b.InitPos(&m_parent));
  EXPECT_GE(a.GetDlgCtrlID(), 1);
  EXPECT_EQ(b.GetDlgCtrlID(), a.GetDlgCtrlID() + 1);
  EXPECT_EQ(CMgrBase::PeekNextWindowId(), static_cast<UINT>(b.GetDlgCtrlID() + 1));
}

TEST_F(MgrBaseTest, TheAttachedBlockIsFreedWithTheModule) {
  {
    CTestMgr m("MgrTest");
    m.AttachBlock(new Block);
    EXPECT_EQ(Block::live, 1);
    m.AttachBlock(new Block);
    EXPECT_EQ(Block::live, 1);
    ASSERT_TRUE(m.InitPos(&m_parent));
  }
  EXPECT_EQ(Block::live, 0);
}

}  // namespace
