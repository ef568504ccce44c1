/*
 * Drives the number, focus-selecting and balloon edits as real child windows of one popup parent.
 * Text rules are checked directly through IsValidText and again by sending typed characters;
 * selection and balloons are checked by moving the focus between two edits and looking at the
 * resulting windows.
 */
#include "clientlibs/goxUI/GoxEdits.h"

#include <gtest/gtest.h>

namespace {

class Edits : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no edit is created under a missing
  // parent.
  void SetUp() override { ASSERT_TRUE(parent.CreateEx(0, nullptr, "dlg", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr)); }
  void TearDown() override { parent.DestroyWindow(); }
  CString Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
  CWnd parent;
};

TEST_F(Edits, NumberEditsTakeNumbersOnly) {
  CNumEdit num;
  ASSERT_TRUE(num.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1121));
  // With two decimals "-1.25" just fits and "1.234" has one digit too many. Empty text passes, and
  // a minus counts only in front, so "5-" fails.
  num.SetDecimals(2);
  const struct {
    const char* text;
    BOOL ok;
  } cases[] = {{"", TRUE}, {"12", TRUE}, {"-1.25", TRUE}, {"1.234", FALSE}, {"1.2.3", FALSE}, {"1e5", FALSE}, {"--1", FALSE}, {"5-", FALSE}};
  for (const auto& c : cases) EXPECT_EQ(num.IsValidText(c.text), c.ok) << c.text;
  num.SetAllowNegative(FALSE);
  EXPECT_FALSE(num.IsValidText("-1"));
  num.SetDecimals(0);
  EXPECT_FALSE(num.IsValidText("1."));

  num.SetFocus();
  for (char c : {'4', 'x', '2', '.', '-'}) num.SendMessage(WM_CHAR, (WPARAM)c, 0);
  EXPECT_EQ(Text(num), "42") << "letters, the point (no decimals) and a late minus are refused";
}

TEST_F(Edits, FocusEditsSelectAllAndBalloonsComeAndGo) {
  CFocusEdit price;
  ASSERT_TRUE(price.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &parent, 1122));
  price.SetWindowText("123.5");
  price.SetFocus();
  int s = -1, e = -1;
  price.GetSel(s, e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 5);

  CBalloonEdit pwd;
  ASSERT_TRUE(pwd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 60, 100, 80), &parent, 6534));
  pwd.SetFocus();
  ASSERT_TRUE(pwd.ShowBalloon("Caps Lock", "Caps Lock is on.", 10000));
  HWND tip = pwd.GetBalloon();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(::IsWindowVisible(tip));
  EXPECT_EQ(::GetFocus(), pwd.m_hWnd) << "the balloon takes no focus";
  // SendMessage returns after the edit has handled the key, so the check below needs no message
  // loop.
  pwd.SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(::IsWindow(tip)) << "a key hides it";
  ASSERT_TRUE(pwd.ShowBalloon("", "hint", 0));
  // The handle is fetched again because the first balloon's window is gone.
  tip = pwd.GetBalloon();
  price.SetFocus();
  EXPECT_FALSE(::IsWindow(tip)) << "so does losing the focus";

  // An edit with a tip of its own shows it whenever it takes the focus.
  pwd.SetContent("Passwords are case-sensitive.");
  pwd.SetTitle("Password");
  pwd.SetTimeout(10000);
  pwd.SetFocus();
  tip = pwd.GetBalloon();
  ASSERT_NE(tip, nullptr);
  char text[128] = {};
  ::GetWindowTextA(tip, text, sizeof text);
  EXPECT_STREQ(text, "Password\nPasswords are case-sensitive.");
  price.SetFocus();
  pwd.SetFocus();
  EXPECT_NE(pwd.GetBalloon(), nullptr) << "again at the next focus";
}

}  // namespace
