/*
 * Tests the search over two filled tables, first through the matching functions and then through
 * the dialog opened by CGoxSymbolListMgr. The fixture fills tables 8 and 11 with the same four
 * rows and installs a window hook; the dialog steps set g_user to a function that plays the user
 * on the open dialog. That function posts its commands, so the dialog's own message loop handles
 * them in order.
 */
#include "clientlibs/goxSymbol/CInfoItemSearch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/dialog_user_testutil.h"
#include "platform/mfc/CStringArray.h"
#include "platform/user/dialog_testutil.h"
#include "platform/win32/codepage.h"

namespace {

// Financial indicators as table 8 holds them: group, -, key, label, number.
void FillTable(int type) {
  CStockKey::AddInfoData(type);
  CPtrArray* rows = CStockKey::GetInfoArray(type);
  // The last row has an empty key, so InfoItemMatches leaves it out and three of the four are
  // offered.
  const char* table[][5] = {{ACP("獲利"), "", "ROE", ACP("股東權益報酬率"), "2"},
                            {ACP("獲利"), "", "ROA", ACP("資產報酬率"), "2"},
                            {ACP("成長"), "", "REVG", ACP("營收成長率"), "1"},
                            {ACP("成長"), "", "", ACP("無代碼"), "0"}};
  for (auto& r : table) {
    auto* cols = new CStringArray;
    for (const char* c : r) cols->Add(c);
    rows->Add(cols);
  }
}

using dlguser::AfterInit;
using dlguser::g_hook;
using dlguser::g_user;

// Reads the lines back from the list box itself, so the test checks what the user would see.
std::vector<std::string> ListItems(HWND dlg) {
  HWND list = FindWindowExA(dlg, nullptr, "ListBox", nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < SendMessageA(list, dlgtest::kLB_GETCOUNT, 0, 0); i++) {
    char buf[128] = {0};
    SendMessageA(list, dlgtest::kLB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

class InfoItemSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlgtest::RegisterFakeControls();
    FillTable(8);
    FillTable(11);
    g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_hook);
    // The function can capture locals of the test by reference, so it must not stay behind for the
    // next one.
    g_user = nullptr;
    CStockKey::FreeInfoData();
  }
};

TEST_F(InfoItemSearchTest, EntriesMatchByKeyOrLabel) {
  InfoItemSearch s;
  s.rows = CStockKey::GetInfoArray(8);
  s.labelWithPrefix = true;
  struct Case {
    CString text;
    std::vector<INT_PTR> rows;
  } cases[] = {
      {"", {0, 1, 2}},  // a row without a key is never offered
      {"ro", {0, 1}},
      {"REVG", {2}},
      {ACP("報酬"), {0, 1}},
      {ACP("成長"), {2}},  // the group is part of table 8's label
      {"x", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(InfoItemMatches(s, c.text), c.rows) << (LPCSTR)c.text;
  EXPECT_EQ(InfoItemLabel(s, 0), CString(ACP("獲利股東權益報酬率")));
}

TEST_F(InfoItemSearchTest, TheDialogGivesTheChosenEntryOrNothing) {
  CGoxSymbolListMgr mgr;
  CString label = "old", key = "old", number = "old";
  // Opened on the current key, confirmed as it stands.
  std::vector<std::string> shown;
  g_user = [&](HWND dlg) {
    shown = ListItems(dlg);
    // Posted, not sent: the command runs once the message loop picks it up, after this function
    // has returned.
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(mgr.DoSearchFinIndi(nullptr, "ROA", label, key), IDOK);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(key, "ROA");
  EXPECT_EQ(label, CString(ACP("獲利資產報酬率")));

  // Typing narrows the list; OK takes its first entry.
  g_user = [&](HWND dlg) {
    HWND edit = FindWindowExA(dlg, nullptr, "Edit", nullptr);
    SetWindowTextA(edit, "revg");
    // EN_CHANGE goes into the queue before IDOK, so the list is down to REVG when Choose reads the
    // selection.
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(mgr.DoSearchOptionIndi(nullptr, "", label, key, number), IDOK);
  EXPECT_EQ(key, "REVG");
  // No group before the label here, unlike the table 8 search above.
  EXPECT_EQ(label, CString(ACP("營收成長率")));
  EXPECT_EQ(number, "1");

  // Cancel chooses nothing.
  g_user = [&](HWND dlg) { PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0); };
  EXPECT_EQ(mgr.DoSearchCommIndi(nullptr, "ROE", label, key, "T1", "T2", 8), IDCANCEL);
  // The REVG answer of the step before is overwritten with empty texts.
  EXPECT_EQ(key, "");
  EXPECT_EQ(label, "");

  // A table that is not loaded shows nothing.
  EXPECT_EQ(mgr.DoSearchCommIndi(nullptr, "", label, key, "", "", 24), -1);
}

}  // namespace
