/*
 * Exercises the spin box through real windows: how values become text and back, how keys, wheel
 * and arrow notifications step them, and how dialog exchange loads, saves and validates them. The
 * fixture gives each test a popup parent holding a plain box and a delta box, which the tests
 * drive by messages, window text and control ids.
 */
#include "clientlibs/goxUI/CGoxSpinBox.h"

#include <gtest/gtest.h>

namespace {

class SpinBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 32), &top, 1201));
    ASSERT_TRUE(delta.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 110, 62), &top, 1202));
  }
  // Destroying the parent takes both child windows with it before the member objects are
  // destructed.
  void TearDown() override { top.DestroyWindow(); }
  CString Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
  CWnd top;
  CGoxSpinBox box;
  CDeltaSpinBox delta;
};

TEST_F(SpinBox, ValuesShowAndReadWithTheirDecimals) {
  const struct {
    int dp;
    bool precision;
    int value;
    const char* text;
  } shows[] = {{0, false, 42, "42"}, {2, false, 150, "1.5"}, {2, true, 150, "1.50"}, {2, false, -5, "-0.05"}, {3, false, 2000, "2"}, {1, true, 0, "0.0"}};
  // Each value makes the full round trip: 150 with two decimals shows as "1.5", and reading that
  // text must give 150 again.
  for (const auto& c : shows) {
    box.SetDP(c.dp);
    box.SetUsePrecision(c.precision);
    box.SetValue(c.value);
    EXPECT_EQ(Text(box), c.text) << c.value << " dp " << c.dp;
    int back = 0;
    ASSERT_TRUE(box.GetValue(back));
    EXPECT_EQ(back, c.value);
  }
  box.SetDP(2);
  const struct {
    const char* text;
    BOOL ok;
    int value;
  } reads[] = {{" 12.345 ", TRUE, 1235}, {"-1", TRUE, -100}, {".5", TRUE, 50}, {"1e3", FALSE, 0}, {"", FALSE, 0}, {"-", FALSE, 0}, {"99999999999", FALSE, 0}};
  // With two decimals " 12.345 " stands for 1234.5 units and rounds up to 1235. The output is
  // compared only for texts that parse.
  for (const auto& c : reads) {
    int v = 0;
    EXPECT_EQ(box.ParseValue(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(CGoxSpinBox::GetDpBase(3), 1000);
  int lo, hi, dp;
  // Reversed bounds come back in order, 3 to 9, and the decimals set earlier stay at 2.
  box.SetRange(9, 3);
  box.GetRange(lo, hi, dp);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 9);
  EXPECT_EQ(dp, 2);
}

TEST_F(SpinBox, ArrowsKeysAndWheelStepWithinTheRange) {
  box.SetRange(0, 3);
  box.SetValue(2);
  box.SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Text(box), "3");
  box.SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Text(box), "3") << "held at the maximum";
  // A wheel delta of -120 is one notch back and steps 3 down to 2.
  box.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
  EXPECT_EQ(Text(box), "2");
  // The arrows inside the box step it through their notification.
  CWnd* arrows = box.GetWindow(GW_CHILD);
  ASSERT_NE(arrows, nullptr);
  NMUPDOWN nm = {};
  nm.hdr.hwndFrom = arrows->m_hWnd;
  nm.hdr.idFrom = 1;
  nm.hdr.code = UDN_DELTAPOS;
  // A delta of -1 lowers the value from 2 to 1.
  nm.iDelta = -1;
  EXPECT_EQ(box.SendMessage(WM_NOTIFY, 1, (LPARAM)&nm), 1) << "the arrows' own move is refused";
  EXPECT_EQ(Text(box), "1");

  delta.SetRange(0, 100);
  delta.SetDelta(25);
  delta.SetValue(10);
  delta.Step(1);
  EXPECT_EQ(Text(delta), "35");
  // Three steps of 25 down from 35 would give -40, which is held at the minimum.
  delta.Step(-3);
  EXPECT_EQ(Text(delta), "0");
}

TEST_F(SpinBox, DataExchangeLoadsSavesAndValidates) {
  int value = 125;
  {
    CDataExchange load(&top, FALSE);
    DDX_SpinBox(&load, 1201, box, 0, 500, 2, value);
  }
  EXPECT_EQ(Text(box), "1.25");
  box.SetWindowText("3.5");
  CDataExchange save(&top, TRUE);
  DDX_SpinBox(&save, 1201, box, 0, 500, 2, value);
  EXPECT_EQ(value, 350);
  DDV_MinMaxSpinBox(&save, 1201, box, 0, 500, 2, value);  // in range: nothing

  // A failed exchange surfaces as a thrown MFC exception, which the catcher has to release with
  // Delete.
  auto fails = [&](auto&& step) {
    try {
      step();
    } catch (CException* e) {
      e->Delete();
      return true;
    }
    return false;
  };
  EXPECT_TRUE(fails([&] { DDV_MinMaxSpinBox(&save, 1201, box, 0, 300, 2, value); })) << "3.5 is above 3";
  box.SetRange(0, 1000);
  box.SetUseInnerMinMax(TRUE);
  EXPECT_FALSE(fails([&] { DDV_MinMaxSpinBox(&save, 1201, box, 0, 300, 2, value); })) << "the box's own range is used";
  box.SetWindowText("abc");
  EXPECT_TRUE(fails([&] { DDX_SpinBox(&save, 1201, box, 0, 300, 2, value); })) << "no number";
  EXPECT_EQ(value, 350);
}

}  // namespace
