// The date-time picker: fields edited by arrows and digits under a format, the range, "no
// value", and the dropped calendar, checked through DTN_ notifications.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/mfc/CTime.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace usertest;

namespace {

SYSTEMTIME At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  return st;
}

class DateTimeTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    ControlsRegisterClasses();
    parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    SetHook([this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr->code == DTN_DATETIMECHANGE) {
        auto* n = reinterpret_cast<NMDATETIMECHANGE*>(lp);
        changes.push_back(n->dwFlags == GDT_VALID ? Text(n->st) : "none");
      } else if (hdr->code == DTN_DROPDOWN || hdr->code == DTN_CLOSEUP) {
        codes.push_back(hdr->code);
      }
      *r = 0;
      return true;
    });
  }
  void TearDown() override {
    SetHook(nullptr);
    UserTest::TearDown();
  }
  static std::string Text(const SYSTEMTIME& st) {
    char b[40];
    snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
    return b;
  }
  HWND Make(DWORD style, const char* format = nullptr) {
    HWND h = CreateWindowExA(0, DATETIMEPICK_CLASS, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 160, 24, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(1271)), nullptr, nullptr);
    if (format) SendMessageA(h, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format));
    SYSTEMTIME st = At(2026, 12, 18, 9, 30);
    SendMessageA(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    SetFocus(h);
    changes.clear();
    return h;
  }
  std::string Shown(HWND h) {
    char b[64] = {};
    GetWindowTextA(h, b, sizeof b);
    return b;
  }
  void Keys(HWND h, std::initializer_list<UINT> vks) {
    for (UINT vk : vks) SendMessageA(h, WM_KEYDOWN, vk, 0);
  }
  HWND parent = nullptr;
  std::vector<std::string> changes;
  std::vector<UINT> codes;
};

TEST_F(DateTimeTest, DatesStayInTheirRangeAndMayHaveNoValue) {
  HWND d = Make(DTS_SHORTDATEFORMAT | DTS_SHOWNONE);
  EXPECT_EQ(Shown(d), "2026/12/18");
  SYSTEMTIME range[2] = {At(2026, 12, 1), At(2026, 12, 20, 23, 59, 59)};
  ASSERT_TRUE(SendMessageA(d, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  Keys(d, {VK_RIGHT, VK_RIGHT, VK_UP, VK_UP, VK_UP});  // the day, up to the end of the range
  EXPECT_EQ(Shown(d), "2026/12/20");
  Keys(d, {VK_LEFT, VK_UP});  // the month would leave the range
  EXPECT_EQ(Shown(d), "2026/12/20");
  SYSTEMTIME outside = At(2027, 1, 5);
  EXPECT_FALSE(SendMessageA(d, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&outside)));
  SYSTEMTIME bad = At(2026, 2, 30);
  EXPECT_FALSE(SendMessageA(d, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
  Keys(d, {VK_SPACE});
  SYSTEMTIME got;
  EXPECT_EQ(SendMessageA(d, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_NONE);
  EXPECT_EQ(changes.back(), "none");
  HWND plain = Make(0);
  EXPECT_FALSE(SendMessageA(plain, DTM_SETSYSTEMTIME, GDT_NONE, 0)) << "no value needs DTS_SHOWNONE";
  // The framework wrapper reads the value as a CTime.
  auto* w = static_cast<CDateTimeCtrl*>(CWnd::FromHandle(plain));
  ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CDateTimeCtrl)));
  CTime ct;
  ASSERT_TRUE(w->GetTime(ct));
  EXPECT_EQ(ct.GetYear(), 2026);
  EXPECT_EQ(ct.GetMinute(), 30);
}

}  // namespace
