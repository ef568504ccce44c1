/*
 * Exercises the notification queue, the session values and the logo drawing through the public
 * functions. The state is process-wide and shared by the tests, so the start test relies on no
 * earlier test having called YorvInit. The notification test needs a real window, as posting
 * checks for one.
 */
#include "clientlibs/YorvObj/YorvObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/user/message.h"
#include "platform/user/window.h"

namespace {

TEST(YorvObj, NotificationsAreReadOnceAndForgottenPerService) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "YorvObjTestWnd";
  RegisterClassA(&wc);
  HWND wnd = CreateWindowExA(0, "YorvObjTestWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  YorvNotifyRecord a{}, b{};
  YorvCopyField(a.TSID, sizeof a.TSID, "ONE");
  YorvCopyField(a.OrderNo, sizeof a.OrderNo, "A0001");
  YorvCopyField(b.TSID, sizeof b.TSID, "TWO");
  // A field is cut to fit and stays terminated.
  YorvCopyField(b.BS, sizeof b.BS, "BUYSELL");
  EXPECT_STREQ(b.BS, "BUY");
  EXPECT_EQ(YorvPostNotify(nullptr, YORV_NOTIFY_ORDER, a), 0);  // no window
  // Posted in this order, so the first message peeked below belongs to a.
  LPARAM ha = YorvPostNotify(wnd, YORV_NOTIFY_ORDER, a), hb = YorvPostNotify(wnd, YORV_NOTIFY_FILL, b);
  ASSERT_NE(ha, 0);
  ASSERT_NE(hb, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, wnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_YORV_TRADE_NOTIFY));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(YORV_NOTIFY_ORDER));
  EXPECT_EQ(msg.lParam, ha);
  YorvNotifyRecord got{};
  int kind = 0;
  ASSERT_TRUE(YorvGetNotify(ha, &got, &kind));
  EXPECT_EQ(kind, YORV_NOTIFY_ORDER);
  EXPECT_STREQ(got.OrderNo, "A0001");
  // Only the sign is checked, since the counter is shared by the whole process.
  EXPECT_GT(std::atoll(got.Seq), 0);
  EXPECT_FALSE(YorvGetNotify(ha, &got, &kind));       // read once
  // The null block is refused before the lookup, so hb is still waiting when the service is
  // cleared.
  EXPECT_FALSE(YorvGetNotify(hb, nullptr, &kind));   // bad arguments
  YorvClearAllCache("TWO");
  EXPECT_FALSE(YorvGetNotify(hb, &got, &kind));      // the service's waiting ones are forgotten
  DestroyWindow(wnd);
}

TEST(YorvObj, StartAndSessionValues) {
  // A null text fails without setting the started flag, which the next line depends on.
  EXPECT_FALSE(YorvInit(nullptr, nullptr, "x", nullptr));
  EXPECT_FALSE(YorvInitData("", "", "", "", "p", "s"));  // before YorvInit
  ASSERT_TRUE(YorvInit(nullptr, "a", "b", nullptr));
  ASSERT_TRUE(YorvInitData("", "", "", "", "host/p1", "host/p2"));
  EXPECT_STREQ(YorvGetInitText(1), "host/p1");
  EXPECT_STREQ(YorvGetInitText(2), "host/p2");
  // Just 0 to 2 are valid; other indexes give an empty text.
  EXPECT_STREQ(YorvGetInitText(7), "");
  YorvSetTSServiceType("T1", 5);
  EXPECT_EQ(YorvGetTSServiceType("T1"), 5);
  EXPECT_EQ(YorvGetTSServiceType("T2"), 0);
  YorvSetAuth("key");
  EXPECT_STREQ(YorvGetAuth(), "key");
  YorvFini();
  EXPECT_FALSE(YorvIsInit());
  // Stopping empties the type map, so a known service reads like an unknown one.
  EXPECT_EQ(YorvGetTSServiceType("T1"), 0);
  EXPECT_STREQ(YorvGetAuth(), "");
}

}  // namespace

// A service's logo: its size, the badge in a colour of the service's own; no id, no logo.
TEST(YorvObj, EachServiceHasALogoOfItsOwnColour) {
  EXPECT_EQ(YorvLoadBitmap(""), nullptr);
  EXPECT_EQ(YorvLoadBitmap(nullptr), nullptr);
  auto badge = [](HBITMAP bmp) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // Pixel (2, 12) lies inside the badge, at mid-height clear of the rounded corners and left of
    // the centred letter, so it shows the plain fill.
    const COLORREF c = GetPixel(dc, 2, kYorvLogoHeight / 2);
    // A bitmap can be selected into one DC at a time, and must be released before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
  };
  // The same id is drawn twice to show that the colour depends on the id alone.
  HBITMAP a = YorvLoadBitmap("BRK"), b = YorvLoadBitmap("OTHER"), again = YorvLoadBitmap("BRK");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  BITMAP bm = {};
  ASSERT_TRUE(GetObjectA(a, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, kYorvLogoWidth);
  EXPECT_EQ(bm.bmHeight, kYorvLogoHeight);
  EXPECT_NE(badge(a), badge(b));
  EXPECT_EQ(badge(a), badge(again));
  for (HBITMAP h : {a, b, again}) DeleteObject(h);
}
