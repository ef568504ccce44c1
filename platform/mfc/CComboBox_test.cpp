// The combo box driven by clicks on its field and its dropped list, by keys, and by its
// messages, checked through the notifications its parent receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/ComboBox_testutil.h"

using namespace usertest;
using namespace combobox_fixture;

namespace {

TEST_F(ComboBoxTest, FrameworkWrapperComesFromGetDlgItem) {
  HWND cb = Make(CBS_DROPDOWNLIST, 100, 77);
  CWnd* item = CWnd::FromHandle(parent)->GetDlgItem(77);
  ASSERT_TRUE(item->IsKindOf(RUNTIME_CLASS(CComboBox)));
  auto* box = static_cast<CComboBox*>(item);
  box->AddString("first");
  CString s;
  box->GetLBText(0, s);
  EXPECT_STREQ(s, "first");
  EXPECT_EQ(box->SetCurSel(0), 0);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 0);
}

}  // namespace
