// The symbol-type value table and its picker dialog.
#include "miratholm/common/controls/SymbolTypeValueDlg.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/resstrings.h"

namespace {

TEST(SymbolTypeValue, TheTableAnswersByTypeAndSubType) {
  CSymbolTypeValueDlg d(TRUE, 1, 603, 0);
  EXPECT_EQ(d.AllowedValues(6, 302), (std::vector<int>{1, 2, 47, 48, 7, 8, 37, 63}));
  // 999 has no row, so the first row of type 6 answers, with the range 47 to 50 where sub-type 302
  // stops at 48.
  EXPECT_EQ(d.AllowedValues(6, 999), (std::vector<int>{1, 2, 47, 48, 49, 50, 7, 8, 37, 63, 38, 39, 40, 41, 42, 43}));
  EXPECT_EQ(d.AllowedValues(1, 603), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 78}));
  EXPECT_TRUE(d.AllowedValues(10, 603).empty());
  // Covers both ends and the outside of ranges, a single value between ranges (45) and a gap (16
  // lies between 9-15 and 17-18). Type 5 does not allow 0 although that is its default, and 12/7
  // falls back to the row of 603.
  struct Case { int type, sub, value; BOOL allowed; } cases[] = {
      {3, 603, 36, TRUE}, {3, 603, 23, TRUE}, {3, 603, 22, FALSE}, {2, 603, 45, TRUE}, {2, 603, 16, FALSE},
      {10, 603, 1, FALSE}, {5, 603, 0, FALSE}, {12, 7, 78, TRUE}};
  for (const Case& c : cases) EXPECT_EQ(d.IsValueAllowed(c.type, c.sub, c.value), c.allowed) << c.type << "/" << c.value;
  EXPECT_EQ(d.GetDefaultValue(10, 1), -100);
  EXPECT_EQ(d.GetDefaultValue(5, 603), 0);
  EXPECT_EQ(d.GetDefaultValue(2, 603), 9);
  // The default is the first in list order, not the smallest: the row of type 13 starts with 37
  // and also holds 7 and 8.
  EXPECT_EQ(d.GetDefaultValue(13, 603), 37);
  // 68 is the last id computed from 43300 and 69 the first taken from the table of irregular ones.
  EXPECT_EQ(CSymbolTypeValueDlg::ValueTextId(68), 43368u);
  EXPECT_EQ(CSymbolTypeValueDlg::ValueTextId(69), 43399u);
  EXPECT_EQ(CSymbolTypeValueDlg::ValueTextId(78), 43734u);
  EXPECT_EQ(CSymbolTypeValueDlg::ValueTextId(79), 0u);
}

// Every value a symbol type offers has a name of its own in both string tables: none is the
// numbered placeholder or its bare number, and no two values 0-78 share a name.
TEST(SymbolTypeValue, EveryOfferedValueHasItsOwnName) {
  // The language is a global setting, so it is put back at the end for the tests that follow.
  const std::string before = GetResourceLanguage();
  CSymbolTypeValueDlg d(TRUE, 1, 603, 0);
  std::set<int> offered;
  // Runs past the table's types 1 to 27; types without a row just add nothing.
  for (int type = 0; type <= 40; ++type)
    for (int sub : {603, 301, 302, 303, 304, 1, 2})
      for (int v : d.AllowedValues(type, sub)) offered.insert(v);
  // Without enough offered values the name checks below would pass while testing next to nothing.
  ASSERT_GE(offered.size(), 50u);
  for (const char* lang : {"zh-TW", "en"}) {
    SetResourceLanguage(lang);
    std::set<std::string> names;
    // Each number must have a text, but the placeholder checks apply only to offered ones; 16, for
    // example, is in no type's list.
    for (int v = 0; v <= 78; ++v) {
      std::string_view text;
      ASSERT_TRUE(FindResourceString(CSymbolTypeValueDlg::ValueTextId(v), &text)) << lang << " " << v;
      const std::string name(text), number = std::to_string(v);
      EXPECT_FALSE(name.empty()) << lang << " " << v;
      if (offered.count(v)) {
        // The placeholders were "<words> n".
        EXPECT_FALSE(name.size() >= number.size() + 1 && name.compare(name.size() - number.size() - 1, std::string::npos, " " + number) == 0)
            << lang << " " << v << ": " << name;
        EXPECT_NE(name, number) << lang;
        EXPECT_EQ(name.find("Intraday indicator"), std::string::npos) << lang << " " << v;
      }
      // insert reports false for a name already present, so this also catches clashes with values
      // that no type offers.
      EXPECT_TRUE(names.insert(name).second) << lang << ": " << v << " shares its name " << name;
    }
  }
  SetResourceLanguage(before.c_str());
}

class SymbolTypeValueDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // argv holds pointers to non-const char, which string literals do not convert to, hence the
    // arrays.
    char arg0[] = "stv_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
  }
  void TearDown() override {
    HeadlessPump();
    DisplayShutdown();
  }
  CListBox* List(CDialog& d) { return static_cast<CListBox*>(d.GetDlgItem(IDC_STV_LIST)); }
};

TEST_F(SymbolTypeValueDlgTest, TheListShowsTheTypesValuesAndOkTakesTheChoice) {
  CSymbolTypeValueDlg d(TRUE, 6, 302, 48);
  ASSERT_TRUE(d.CreateModeless(nullptr));
  // The rows are 1, 2, 47, 48, 7, 8, 37, 63, so 48 is preselected at index 3 and row 6, chosen
  // below, holds 37.
  ASSERT_EQ(List(d)->GetCount(), 8);
  EXPECT_EQ(List(d)->GetItemData(List(d)->GetCurSel()), 48u);
  EXPECT_TRUE(List(d)->IsWindowEnabled());
  List(d)->SetCurSel(6);
  // OK only hides a modeless dialog, so the test can read the result and has to destroy the window
  // itself.
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(d.m_nResult, IDOK);
  EXPECT_EQ(d.m_nValue, 37);
  d.DestroyWindow();
}

TEST_F(SymbolTypeValueDlgTest, TheCheckBoxSwitchesTheListAndClearsTheChoice) {
  // None of the cases picks a row, so each follows a different branch of OnOK: first value, kept
  // value, empty list.
  struct Case { BOOL enabled; int type, value; int wantValue; } cases[] = {
      {FALSE, 2, 0, 9},   // nothing chosen: the first value
      {FALSE, 2, 17, 17}, // a value kept while switched off
      {TRUE, 10, 5, 0}};  // a type without values
  for (const Case& c : cases) {
    CSymbolTypeValueDlg d(c.enabled, c.type, 603, c.value);
    ASSERT_TRUE(d.CreateModeless(nullptr));
    EXPECT_EQ(List(d)->IsWindowEnabled(), c.enabled);
    // CheckDlgButton changes the box without notifying the dialog, so the click message is sent by
    // hand to reach OnEnabledClicked.
    d.CheckDlgButton(IDC_STV_ENABLED, BST_CHECKED);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STV_ENABLED, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_STV_ENABLED)->GetSafeHwnd()));
    EXPECT_TRUE(List(d)->IsWindowEnabled());
    // Also holds for the first case, where opening with value 0 had selected the first row.
    EXPECT_EQ(List(d)->GetCurSel(), -1);
    d.SendMessage(WM_COMMAND, IDOK, 0);
    // m_bEnabled is read from the box on OK, so it is true even where the dialog was opened
    // switched off.
    EXPECT_TRUE(d.m_bEnabled);
    EXPECT_EQ(d.m_nValue, c.wantValue) << c.type << "/" << c.value;
    d.DestroyWindow();
  }
}

}  // namespace
