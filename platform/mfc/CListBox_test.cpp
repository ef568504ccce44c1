// The list box driven as a user would (clicks, keys) and by its messages, checked through what
// its parent receives.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace usertest;

namespace {

struct Notice {
  int id;
  int code;
  bool operator==(const Notice& o) const { return id == o.id && code == o.code; }
};

class ListBoxTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
  }
  HWND Make(DWORD style, int rows = 5, int id = 7) {
    HWND lb = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 120, 1, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    int h = static_cast<int>(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0));
    MoveWindow(lb, 0, 0, 120, h * rows, TRUE);
    return lb;
  }
  void Fill(HWND lb, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  std::vector<Notice> Notices() {
    std::vector<Notice> v;
    for (const Rec& r : Of(WM_COMMAND, parent)) v.push_back({LOWORD(r.wp), HIWORD(r.wp)});
    return v;
  }
  std::vector<int> Codes() {
    std::vector<int> v;
    for (const Notice& n : Notices())
      if (n.code != LBN_SETFOCUS && n.code != LBN_KILLFOCUS) v.push_back(n.code);
    return v;
  }
  std::string Text(HWND lb, int i) {
    char buf[64] = {};
    SendMessageA(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  LPARAM At(HWND lb, int item) {
    RECT r;
    SendMessageA(lb, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    return MAKELPARAM(r.left + 3, r.top + 2);
  }
  void Click(HWND lb, int item, WPARAM keys = 0) {
    SendMessageA(lb, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(lb, item));
    SendMessageA(lb, WM_LBUTTONUP, keys, At(lb, item));
  }
  void Key(UINT vk, bool down = true) {
    UserInjectKey(vk, down, nullptr, 0);
    Pump();
  }
  void Press(UINT vk) {
    Key(vk, true);
    Key(vk, false);
  }
  std::vector<int> Selected(HWND lb) {
    std::vector<int> v;
    int n = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (SendMessageA(lb, LB_GETSEL, i, 0) > 0) v.push_back(i);
    return v;
  }
  HWND parent = nullptr;
};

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
