// The exchange rights dialog: which exchanges get a row and with which entitlement, and the
// dialog closing itself when there is none.
#include "miratholm/frame/ExchangeRightsDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "platform/user/user_testutil.h"

namespace {

HalpExchInfo Exchange(int16_t id, const char* name) {
  HalpExchInfo e{};
  e.nExchID = id;
  std::strncpy(e.szName, name, sizeof e.szName - 1);
  return e;
}

void AddAuth(std::vector<unsigned char>& records, const char* code, const char* text) {
  const size_t at = records.size();
  records.resize(at + kAuthRecordSize, 0);
  std::strncpy(reinterpret_cast<char*>(&records[at]), code, 152);
  std::strncpy(reinterpret_cast<char*>(&records[at + 153]), text, kAuthRecordSize - 154);
}

TEST(ExchangeRights, EachExchangeTakesItsFirstEntitlementWithAText) {
  const HalpExchInfo exchanges[] = {Exchange(1, "TWSE"), Exchange(2, "TPEx"), Exchange(3, "TAIFEX")};
  std::vector<unsigned char> auth;
  AddAuth(auth, "1", "");              // the right code, no text: the search goes on
  AddAuth(auth, "65537", "Level 1");   // 65537 taken to 16 bits is 1
  AddAuth(auth, "1", "Level 2");
  AddAuth(auth, "3", "Delayed");
  AddAuth(auth, "x", "Nobody");
  const auto rows = BuildExchangeRightsRows(exchanges, 3, auth.data(), static_cast<int>(auth.size() / kAuthRecordSize));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::string((LPCSTR)rows[0].first), "TWSE");
  EXPECT_EQ(std::string((LPCSTR)rows[0].second), "Level 1");
  EXPECT_EQ(std::string((LPCSTR)rows[1].first), "TAIFEX");
  EXPECT_EQ(std::string((LPCSTR)rows[1].second), "Delayed");
  EXPECT_TRUE(BuildExchangeRightsRows(exchanges, 3, nullptr, 0).empty());
  EXPECT_TRUE(BuildExchangeRightsRows(nullptr, 0, auth.data(), 1).empty());
}

class ExchangeRightsDlgTest : public usertest::UserTest {};

TEST_F(ExchangeRightsDlgTest, WithoutEntitlementsTheDialogClosesItself) {
  HWND owner = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CExchangeRightsDlg dialog(CWnd::FromHandle(owner));
  ASSERT_TRUE(dialog.Create(CExchangeRightsDlg::IDD, CWnd::FromHandle(owner)));
  EXPECT_EQ(dialog.GetList().GetItemCount(), 0);
  MSG m;
  ASSERT_TRUE(::PeekMessageA(&m, dialog.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(m.wParam), IDOK);
  dialog.DestroyWindow();
}

// A long exchange name shows whole: its column widens to the name, a short one keeps its width.
TEST_F(ExchangeRightsDlgTest, EachColumnIsAHundredWideWhateverItHolds) {
  HWND owner = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CExchangeRightsDlg dialog(CWnd::FromHandle(owner));
  ASSERT_TRUE(dialog.Create(CExchangeRightsDlg::IDD, CWnd::FromHandle(owner)));
  CXTListCtrl& list = dialog.GetList();
  const CString longName("Taipei Exchange for Securities Traded Over the Counter");
  dialog.ShowRows({{CString("TWSE"), CString("TSE")}, {longName, CString("OTC")}});
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetColumnWidth(0), 100);
  EXPECT_EQ(list.GetColumnWidth(1), 100);
  EXPECT_EQ(list.GetItemText(1, 0), longName) << "the whole name is kept for its tip";
  dialog.DestroyWindow();
}

// Shown after a login with nothing to list, the modal dialog ends by itself, attended or not.
TEST_F(ExchangeRightsDlgTest, TheModalRunAfterALoginEndsWithoutTheUser) {
  HWND owner = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  for (BOOL unattended : {FALSE, TRUE}) EXPECT_EQ(RunExchangeRightsDlg(CWnd::FromHandle(owner), unattended), IDOK);
}

}  // namespace
