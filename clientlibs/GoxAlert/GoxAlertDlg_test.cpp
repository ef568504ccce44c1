/*
 * Drives the alert set-up and history dialogs through their controls, as a user would: text is put
 * in the boxes, a button's WM_COMMAND is sent, and the list, the message line and the manager
 * behind the dialog are read back. The manager is started on a fresh temporary folder for each
 * test, so no alert carries over from one test to the next. Tests that need a quote table or ticks
 * also install their own data source and shut the quote library down before that source goes out
 * of scope. An empty message line stands for an accepted alert throughout.
 */
#include "clientlibs/GoxAlert/GoxAlertDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <cstring>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "platform/controls/commctrl.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CComboBox.h"
#include "platform/display/display.h"
#include "platform/mfc/CComboBox.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

// Holds the manager that the dialogs under test work on, and the folder it keeps its files in. The
// manager is a member, so it outlives the dialogs, which are locals of the tests and keep a plain
// pointer to it.
class GoxAlertDlgTest : public ::testing::Test {
 protected:
  // The display and the control classes come first because the tests create real dialogs with list
  // and combo controls. The manager comes last, as it needs the folder.
  void SetUp() override {
    char arg0[] = "goxalert_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/goxalertdlg.XXXXXX";
    // mkdtemp replaces the XXXXXX in the string itself, so dir_ is copied from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(mgr_.Init(WinPathFromPosix(dir_ + "/data/").c_str(), "TW", nullptr, ""));
  }
  // The manager is stopped before its folder is deleted, so nothing it writes while stopping can
  // bring the folder back.
  void TearDown() override {
    mgr_.Fini();
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  // Saves a picture of the dialog only when GOX_SHOT_DIR names a folder. Otherwise it returns
  // before showing the window, so an ordinary run leaves no files behind.
  static void Shot(CWnd& dlg, const char* name) {
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep == nullptr || *keep == '\0') return;
    dlg.ShowWindow(SW_SHOW);
    DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(keep) + "/" + name).c_str());
  }
  std::string dir_;
  CGoxAlertMgr mgr_{TRUE};
};

// Follows one dialog through its life: two alerts added, a bad one refused, then one switched off,
// armed again and deleted. Later steps build on the rows left by earlier ones.
TEST_F(GoxAlertDlgTest, TheSetupAddsDeletesAndSetsAlertsAgain) {
  CGoxAlertSetupDlg dlg(&mgr_, "2330.TW", 585.5);
  ASSERT_TRUE(dlg.Create(IDD_GOXALERT_SETUP, nullptr));
  // The window's own words: its caption, the price field and the set-again button.
  CString caption, price, rearm;
  dlg.GetWindowText(caption);
  static_cast<CComboBox*>(dlg.GetDlgItem(IDC_GA_FIELD))->GetLBText(0, price);
  dlg.GetDlgItemText(IDC_GA_REARM, rearm);
  EXPECT_EQ(std::string(caption), ACP("警示設定"));
  EXPECT_EQ(std::string(price), ACP("成交價"));
  EXPECT_EQ(std::string(rearm), ACP("重新啟用"));
  CString value;
  dlg.GetDlgItemText(IDC_GA_VALUE, value);
  EXPECT_EQ(std::string(value), "585.5");
  dlg.SetDlgItemText(IDC_GA_NOTE, "breakout");
  // SendMessage returns only after the button's handler has run, so the list and the manager can
  // be checked straight away without pumping messages.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_ADD, BN_CLICKED), 0);
  // A volume alert at or below.
  static_cast<CComboBox*>(dlg.GetDlgItem(IDC_GA_FIELD))->SetCurSel(1);
  static_cast<CComboBox*>(dlg.GetDlgItem(IDC_GA_COMPARE))->SetCurSel(1);
  // The blanks around the number are typed on purpose: the alert must be stored with "5000", as
  // checked below.
  dlg.SetDlgItemText(IDC_GA_VALUE, " 5000 ");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_ADD, BN_CLICKED), 0);
  ASSERT_EQ(dlg.List().GetItemCount(), 2);
  {
    // The lock covers the whole time the reference into the map is used, and the block releases it
    // before the next button press.
    CGoxAlertLock lock = mgr_.AlertWLock();
    const auto& items = mgr_.AlertMap()["2330.TW"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].nFieldID, GOXALERT_FIELD_PRICE);
    EXPECT_EQ(items[0].nType, GOXALERT_TYPE_PRICE);
    EXPECT_EQ(std::string(items[0].strNote), "breakout");
    EXPECT_EQ(items[1].nFieldID, GOXALERT_FIELD_VOLUME);
    EXPECT_EQ(items[1].nType, GOXALERT_TYPE_VALUE);
    EXPECT_EQ(items[1].nCompare, GOXALERT_AT_OR_BELOW);
    EXPECT_EQ(std::string(items[1].strPrice), "5000");
  }
  // A threshold that is no number is refused: the message line says so and the text stays.
  dlg.SetDlgItemText(IDC_GA_VALUE, "abc");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_ADD, BN_CLICKED), 0);
  EXPECT_EQ(dlg.List().GetItemCount(), 2);
  CString message;
  dlg.GetDlgItemText(IDC_GA_MESSAGE, message);
  EXPECT_FALSE(message.IsEmpty());
  dlg.GetDlgItemText(IDC_GA_VALUE, value);
  EXPECT_EQ(std::string(value), "abc");
  Shot(dlg, "alert_setup.png");

  // Set again, then delete, the selected alert.
  int first = dlg.AlertOfRow(0);
  // The alert is switched off behind the dialog's back, so FillList has to be called by hand to
  // show it. Column 1 holds "*" for an armed alert and is empty for one that is not.
  mgr_.SetAlertActive(first, FALSE);
  dlg.FillList();
  EXPECT_EQ(std::string(dlg.List().GetItemText(0, 1)), "");
  dlg.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_REARM, BN_CLICKED), 0);
  EXPECT_EQ(std::string(dlg.List().GetItemText(0, 1)), "*");
  // The row is selected afresh, so the delete does not depend on the selection having outlived the
  // set-again button.
  dlg.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_DELETE, BN_CLICKED), 0);
  ASSERT_EQ(dlg.List().GetItemCount(), 1);
  // The remaining row is told apart by its alert id, since row numbers move up after a delete: row
  // 0 is now the former row 1.
  EXPECT_NE(dlg.AlertOfRow(0), first);
  dlg.DestroyWindow();

  // The entries refuse a manager that is not started.
  CGoxAlertMgr idle(TRUE);
  EXPECT_FALSE(CGoxAlertMgr::SetupAlert("", &idle, "2330.TW", nullptr, 0));
  EXPECT_FALSE(CGoxAlertMgr::SetupAlert("", &idle, "", nullptr, 0));
  EXPECT_FALSE(CGoxAlertMgr::AlertHistory("", &idle, nullptr, 0));
}

// Opened without a symbol (the settings menu's alert set-up), the set-up lists every symbol's
// alerts and adds each to the symbol typed in its symbol box; one symbol's set-up keeps to it.
TEST_F(GoxAlertDlgTest, TheSetupWithoutASymbolShowsEverySymbolAndAddsToTheTypedOne) {
  GoxAlertItem a;
  a.strSymbol = "2330.TW";
  a.nFieldID = GOXALERT_FIELD_PRICE;
  a.nType = GOXALERT_TYPE_PRICE;
  a.nCompare = GOXALERT_AT_OR_ABOVE;
  a.strPrice = "600";
  ASSERT_NE(mgr_.AddAlert(a), 0);
  a.strSymbol = "2317.TW";
  a.strPrice = "100";
  ASSERT_NE(mgr_.AddAlert(a), 0);

  CGoxAlertSetupDlg dlg(&mgr_, "", 0);
  ASSERT_TRUE(dlg.Create(IDD_GOXALERT_SETUP, nullptr));
  ASSERT_EQ(dlg.List().GetItemCount(), 2);
  for (int row = 0; row < 2; ++row) {
    // The order of the two symbols is left open, so either may come first. rfind with position 0
    // tests for a prefix: here the condition starts with the symbol and two blanks.
    const std::string condition(dlg.List().GetItemText(row, 0));
    EXPECT_TRUE(condition.rfind("2330.TW  ", 0) == 0 || condition.rfind("2317.TW  ", 0) == 0) << condition;
  }
  EXPECT_EQ(dlg.GetDlgItem(IDC_GA_SYMBOL)->GetStyle() & ES_READONLY, 0u);
  // No symbol typed: refused with a message, nothing added, the value stays.
  dlg.SetDlgItemText(IDC_GA_SYMBOL, "  ");
  dlg.SetDlgItemText(IDC_GA_VALUE, "50");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_ADD, BN_CLICKED), 0);
  EXPECT_EQ(dlg.List().GetItemCount(), 2);
  CString message, value;
  dlg.GetDlgItemText(IDC_GA_MESSAGE, message);
  EXPECT_FALSE(message.IsEmpty());
  dlg.GetDlgItemText(IDC_GA_VALUE, value);
  EXPECT_EQ(std::string(value), "50");
  // The value is not typed again: the "50" that stayed after the refusal is what gets added now.
  // The symbol is stored without its blanks, and as it carries its market it is accepted although
  // this test installs no data source.
  dlg.SetDlgItemText(IDC_GA_SYMBOL, " 2603.TW ");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_ADD, BN_CLICKED), 0);
  EXPECT_EQ(dlg.List().GetItemCount(), 3);
  // The message of the earlier refusal must be gone after a successful add.
  dlg.GetDlgItemText(IDC_GA_MESSAGE, message);
  EXPECT_TRUE(message.IsEmpty());
  {
    CGoxAlertLock lock = mgr_.AlertWLock();
    const auto& items = mgr_.AlertMap()["2603.TW"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::string(items[0].strPrice), "50");
  }
  dlg.DestroyWindow();

  // The manager now holds three alerts on three symbols, and this dialog must show just one. Its
  // threshold is 100, so finding "2317" in the row could only mean that the symbol was printed,
  // which a single symbol's set-up leaves out.
  CGoxAlertSetupDlg one(&mgr_, "2317.TW", 0);
  ASSERT_TRUE(one.Create(IDD_GOXALERT_SETUP, nullptr));
  ASSERT_EQ(one.List().GetItemCount(), 1);
  EXPECT_EQ(std::string(one.List().GetItemText(0, 0)).find("2317"), std::string::npos);
  EXPECT_NE(one.GetDlgItem(IDC_GA_SYMBOL)->GetStyle() & ES_READONLY, 0u);
  one.DestroyWindow();
}

// Prices in the source are in hundredths, so 58500 is 585. The first deal meets 580 but not 590,
// and the second, at 590, meets the other. The 580 alert has fired by then and stays quiet, which
// leaves two entries rather than three.
TEST_F(GoxAlertDlgTest, TheHistoryListsFiredAlertsNewestFirstAndClears) {
  CHalpTestSource src;
  int sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  ASSERT_TRUE(HalpSetDataSource(&src));
  // Field, type and comparison keep the item's defaults, which act here as a price at or above the
  // threshold. The threshold doubles as the note, so each history row shows which alert it came
  // from.
  for (const char* threshold : {"580", "590"}) {
    GoxAlertItem a;
    a.strSymbol = "2330.TW";
    a.strPrice = threshold;
    a.strNote = threshold;
    ASSERT_GT(mgr_.AddAlert(a), 0);
  }
  HalpNotifyRecord rec{};
  std::strcpy(reinterpret_cast<char*>(rec.data), "2330.TW");
  // The deal goes into the source before the notification, because the record handed over names
  // only the symbol and the manager has to find the new price in the quote.
  src.Deal(sym, 32400, 58500, 1);
  mgr_.OnHalpSDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(rec.data));  // fires 580
  src.Deal(sym, 32401, 59000, 1);
  mgr_.OnHalpSDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(rec.data));  // fires 590
  CGoxAlertHistDlg dlg(&mgr_);
  ASSERT_TRUE(dlg.Create(IDD_GOXALERT_HISTORY, nullptr));
  CString clear;
  dlg.GetDlgItemText(IDC_GA_CLEAR, clear);
  EXPECT_EQ(std::string(clear), ACP("清除"));
  ASSERT_EQ(dlg.List().GetItemCount(), 2);
  EXPECT_EQ(std::string(dlg.List().GetItemText(0, 4)), "590");  // newest first
  EXPECT_EQ(std::string(dlg.List().GetItemText(0, 3)), "590");
  // Column 3 holds the value that met the condition, not the threshold: 585 for the alert set at
  // 580.
  EXPECT_EQ(std::string(dlg.List().GetItemText(1, 3)), "585");
  EXPECT_EQ(std::string(dlg.List().GetItemText(1, 1)), "2330.TW");
  // The time is the market's (the source's clock says 10:00:00), never the machine's.
  const std::string when(dlg.List().GetItemText(0, 0));
  // Only the last eight characters are compared, so whatever precedes the time in the cell does
  // not matter.
  EXPECT_EQ(when.substr(when.size() - 8), "10:00:00") << when;
  Shot(dlg, "alert_history.png");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_CLEAR, BN_CLICKED), 0);
  EXPECT_TRUE(mgr_.GetHistory().empty());
  EXPECT_EQ(dlg.List().GetItemCount(), 0);
  dlg.DestroyWindow();
  // The library is shut down while src, a local of this test, still exists.
  HalpFini();
}

// A code typed without its market becomes the one symbol of the quote table with that code; a
// code that names none, or more than one, is refused with a message that names it, and nothing
// is added.
// A price or a volume below zero is refused with its own message, not as a non-number; a change
// may be negative. What was typed stays in the box.
TEST_F(GoxAlertDlgTest, ANegativePriceOrVolumeIsRefusedAndSaysWhy) {
  CGoxAlertSetupDlg dlg(&mgr_, "2330.TW", 0);
  ASSERT_TRUE(dlg.Create(IDD_GOXALERT_SETUP, nullptr));
  CComboBox* field = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_GA_FIELD));
  ASSERT_NE(field, nullptr);
  // Submits one value for the field at list position f (0 price, 1 volume, 2 change) and returns
  // the message line, empty when the alert was added. It also checks that the typed text stays in
  // the box, after a success as well as after a refusal.
  auto add = [&](int f, const char* value) {
    field->SetCurSel(f);
    dlg.SetDlgItemText(IDC_GA_VALUE, value);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_ADD, BN_CLICKED), 0);
    CString message, box;
    dlg.GetDlgItemText(IDC_GA_MESSAGE, message);
    dlg.GetDlgItemText(IDC_GA_VALUE, box);
    EXPECT_EQ(std::string(box), value);
    return std::string(message);
  };
  const std::string notANumber = add(0, "abc");
  EXPECT_FALSE(notANumber.empty());
  const std::string negativePrice = add(0, "-5"), negativeVolume = add(1, "-1");
  EXPECT_FALSE(negativePrice.empty());
  EXPECT_NE(negativePrice, notANumber);
  EXPECT_EQ(negativeVolume, negativePrice);
  EXPECT_EQ(dlg.List().GetItemCount(), 0);
  // The same -5 that was refused as a price is fine as a change, and a price of exactly 0 is
  // allowed, since the limit is below zero. These two make the two rows counted next.
  EXPECT_TRUE(add(2, "-5").empty());
  EXPECT_TRUE(add(0, "0").empty());
  EXPECT_EQ(dlg.List().GetItemCount(), 2);
  // A long condition shows whole: the column widens to it.
  EXPECT_TRUE(add(0, "123456789012345.123456789012").empty());
  ASSERT_EQ(dlg.List().GetItemCount(), 3);
  // The width must exceed the text, not just equal it, and for the short rows as well as the long
  // one.
  for (int row = 0; row < 3; ++row)
    EXPECT_GT(dlg.List().GetColumnWidth(0), dlg.List().GetStringWidth(dlg.List().GetItemText(row, 0))) << row;
  dlg.DestroyWindow();
}

// The table is built to catch loose matching: 23301 begins with 2330, so a prefix search would
// find two symbols for "2330", and 1101 exists on two markets.
TEST_F(GoxAlertDlgTest, ATypedCodeBecomesItsSymbolOrIsRefused) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.AddSymbol("23301.TW", "Warrant", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_WARRANT, 100);
  src.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 6000);
  src.AddSymbol("1101.TW", "TCC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 3000);
  src.AddSymbol("1101.hk", "Other", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 100);
  ASSERT_TRUE(HalpSetDataSource(&src));
  // A null kept means refusal. "9999" matches nothing, "233" is only the start of two codes, and
  // "1101" fits two symbols equally well.
  struct Case { const char* typed; const char* kept; } cases[] = {
      {"2330", "2330.TW"}, {" 0005 ", "0005.hk"}, {"2330.TW", "2330.TW"},
      {"9999", nullptr}, {"233", nullptr}, {"1101", nullptr},
  };
  CGoxAlertSetupDlg dlg(&mgr_, "", 0);
  ASSERT_TRUE(dlg.Create(IDD_GOXALERT_SETUP, nullptr));
  int rows = 0;
  // The first and third cases both end at 2330.TW, with thresholds 100 and 102, so the third is a
  // new alert and not a repeat.
  for (const Case& c : cases) {
    dlg.SetDlgItemText(IDC_GA_SYMBOL, c.typed);
    // Each case its own threshold: the same condition on the same symbol is not armed twice.
    dlg.SetDlgItemText(IDC_GA_VALUE, std::to_string(100 + (&c - cases)).c_str());
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_ADD, BN_CLICKED), 0);
    CString message, box;
    dlg.GetDlgItemText(IDC_GA_MESSAGE, message);
    dlg.GetDlgItemText(IDC_GA_SYMBOL, box);
    if (c.kept) {
      ++rows;
      EXPECT_TRUE(message.IsEmpty()) << c.typed;
      // On success the box is rewritten to the full symbol, so " 0005 " becomes "0005.hk" with the
      // market spelled as in the table.
      EXPECT_EQ(std::string(box), c.kept);
      CGoxAlertLock lock = mgr_.AlertWLock();
      // count is used because indexing the map would create the missing entry it is meant to
      // detect.
      EXPECT_EQ(mgr_.AlertMap().count(c.kept), 1u) << c.typed;
    } else {
      // The message names the code without its blanks, while the box keeps the text exactly as
      // typed.
      CString code = c.typed;
      code.Trim();
      EXPECT_NE(std::string(message).find(code.GetString()), std::string::npos) << c.typed << ": " << message.GetString();
      EXPECT_EQ(std::string(box), c.typed) << "what was typed stays";
    }
    EXPECT_EQ(dlg.List().GetItemCount(), rows) << c.typed;
  }
  dlg.DestroyWindow();
  // The manager itself takes no code without its market.
  GoxAlertItem a;
  a.strSymbol = "2330";
  a.strPrice = "1";
  EXPECT_EQ(mgr_.AddAlert(a), 0);
  HalpFini();
}

}  // namespace

TEST_F(GoxAlertDlgTest, AHugeValueOrTheSameConditionAgainIsRefusedAndSaysWhy) {
  CGoxAlertSetupDlg dlg(&mgr_, "2330.TW", 0);
  ASSERT_TRUE(dlg.Create(IDD_GOXALERT_SETUP, nullptr));
  CComboBox* field = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_GA_FIELD));
  CComboBox* compare = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_GA_COMPARE));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(compare, nullptr);
  // Like the helper of the negative-value test, but it also picks the comparison, since that is
  // part of what makes two conditions the same.
  auto add = [&](int f, int c, const char* value) {
    field->SetCurSel(f);
    compare->SetCurSel(c);
    dlg.SetDlgItemText(IDC_GA_VALUE, value);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GA_ADD, BN_CLICKED), 0);
    CString message;
    dlg.GetDlgItemText(IDC_GA_MESSAGE, message);
    return std::string(message);
  };
  const std::string notANumber = add(0, 0, "abc");
  struct Case {
    int field, compare;
    const char* value;
    bool added;
  };
  // The order matters: "600" is added once and then refused, and "600.0" is refused too because it
  // is the same number. The same 600 with the other comparison, or on the volume, is a different
  // condition. For size, 999999999999999 still passes while 1000000000000000 does not, and -1e16
  // shows that large negative values count as well. 1e400 does not fit a double, yet it must be
  // reported as too large and not as a non-number.
  const Case cases[] = {
      {0, 0, "99999999999999999999", false}, {0, 0, "1e400", false},  {1, 0, "1000000000000000", false},
      {2, 0, "-1e16", false},                {0, 0, "600", true},      {0, 0, "600", false},
      {0, 0, "600.0", false},                {0, 1, "600", true},      {1, 0, "600", true},
      {0, 0, "999999999999999", true},
  };
  int rows = 0;
  std::string tooLarge, twice;
  for (const Case& k : cases) {
    const std::string message = add(k.field, k.compare, k.value);
    if (k.added) ++rows;
    EXPECT_EQ(dlg.List().GetItemCount(), rows) << k.value;
    EXPECT_EQ(message.empty(), k.added) << k.value;
    if (!k.added) EXPECT_NE(message, notANumber) << k.value;
    if (!k.added && std::string(k.value) == "600") twice = message;
    if (!k.added && std::string(k.value) != "600" && std::string(k.value) != "600.0") {
      // The first oversized value supplies the reference text, and the remaining three must give
      // the same message whatever their field or sign.
      if (tooLarge.empty()) tooLarge = message;
      EXPECT_EQ(message, tooLarge) << k.value;
    }
  }
  EXPECT_NE(twice, tooLarge);
  // A fired (or switched off) alert no longer watches: the same condition may be armed again.
  int id = 0;
  for (const GoxAlertItem& a : mgr_.AlertMap()["2330.TW"])
    if (a.nFieldID == GOXALERT_FIELD_PRICE && a.nCompare == GOXALERT_AT_OR_ABOVE && a.strPrice == "600") id = a.nID;
  ASSERT_NE(id, 0);
  ASSERT_TRUE(mgr_.SetAlertActive(id, FALSE));
  EXPECT_TRUE(add(0, 0, "600").empty());
  // The table leaves four alerts, and the one switched off stays listed, so arming 600 again makes
  // a fifth row instead of reviving the old one.
  EXPECT_EQ(dlg.List().GetItemCount(), rows + 1);
  dlg.DestroyWindow();
}
