// The list box driven as a user would (clicks, keys) and by its messages, checked through what
// its parent receives.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/ListBox_testutil.h"

using namespace usertest;
using namespace listbox_fixture;

namespace {

TEST_F(ListBoxTest, FrameworkWrapperReadsTextAndComesFromGetDlgItem) {
  CWnd* w = CWnd::FromHandle(parent);
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 80), w, 31));
  box.AddString("one");
  box.AddString("two");
  CString s;
  box.GetText(1, s);
  EXPECT_STREQ(s, "two");
  box.GetText(5, s);
  EXPECT_TRUE(s.IsEmpty());
  HWND raw = CreateWindowExA(0, "listbox", "", WS_CHILD, 0, 0, 50, 50, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(32)), nullptr, nullptr);
  ASSERT_NE(raw, nullptr);
  CWnd* item = w->GetDlgItem(32);
  EXPECT_TRUE(item->IsKindOf(RUNTIME_CLASS(CListBox)));
}

}  // namespace
