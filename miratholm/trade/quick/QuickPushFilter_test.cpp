#include "miratholm/trade/quick/QuickPushFilter.h"

#include <gtest/gtest.h>

// Every kind of notification against a stock window of account A1 of service BRK; kind 1's code
// "12" carries the flags 4 for stock accounts and nothing else.
TEST(QuickPushFilter, EachKindOfNotificationGetsItsAnswer) {
  const auto flags = [](int type, const CString& code) { return type == 1 && code == "12" ? 4 : 0; };
  const struct {
    int kind;
    const char *tsid, *account;
    int type, code, codeFlag;
    const char* codeText;
    int bits;
    const char *windowAccount;
    int windowType, want;
  } cases[] = {
      {4, "BRK", "A1", 1, 0, 0, "", 7, "", 1, kPushIgnore},         // the window has no account
      {4, "BRK", "A1", 1, 0, 0, "", 7, "A1", -1, kPushIgnore},      // nor an account type
      {4, "OTH", "A1", 1, 0, 0, "", 7, "A1", 1, kPushIgnore},       // another service
      {4, "", "A1", 1, 0, 0, "", 7, "A1", 1, kPushIgnore},          // no service named
      {0, "BRK", "", -1, 100, 1, "", 7, "A1", 1, kPushRefresh},     // a service message 100 with its value
      {0, "BRK", "", -1, 100, 0, "", 7, "A1", 1, kPushIgnore},      // and without
      {0, "BRK", "", -1, 300, 0, "", 7, "A1", 1, kPushRefresh},
      {0, "BRK", "", -1, 200, 1, "", 7, "A1", 1, kPushIgnore},
      {1, "BRK", "", -1, 0, 0, "99", 7, "A1", 1, kPushRefresh},     // a report naming no account
      {1, "BRK", "A1", 1, 0, 0, "12X", 7, "A1", 1, kPushRefresh},   // the code's flags share a bit
      {1, "BRK", "A1", 1, 0, 0, "12X", 3, "A1", 1, kPushIgnore},    // they do not
      {1, "BRK", "A1", 1, 0, 0, "13", 7, "A1", 1, kPushIgnore},     // no flags for the code
      {1, "BRK", "A2", 1, 0, 0, "12", 7, "A1", 1, kPushIgnore},     // another account
      {1, "BRK", "A1", 2, 0, 0, "12", 7, "A1", 1, kPushIgnore},     // another account type
      {2, "BRK", "A1", 1, 0, 0, "", 7, "A1", 1, kPushRefresh},
      {3, "BRK", "A1", 2, 0, 0, "", 7, "A1", 1, kPushIgnore},
      {4, "BRK", "A1", 1, 0, 0, "", 7, "A1", 1, kPushListed},
      {4, "BRK", "A9", 1, 0, 0, "", 7, "A1", 1, kPushIgnore},
      {5, "BRK", "A1", 1, 0, 0, "", 7, "A1", 1, kPushOne},
      {5, "BRK", "A1", 2, 0, 0, "", 7, "A1", 1, kPushIgnore},
      {6, "BRK", "A1", 1, 0, 0, "", 7, "A1", 1, kPushIgnore},       // no such kind
  };
  for (const auto& c : cases) {
    QuickPushRecord r;
    r.tsid = c.tsid;
    r.account = c.account;
    r.accountType = c.type;
    r.code = c.code;
    r.codeFlag = c.codeFlag;
    r.codeText = c.codeText;
    EXPECT_EQ(MatchAccountPush(c.kind, &r, c.bits, "BRK", c.windowAccount, c.windowType, flags), c.want)
        << "kind " << c.kind << " " << c.tsid << " " << c.account << " " << c.codeText << " bits " << c.bits;
  }
  // No record at all: everything is asked for again.
  EXPECT_EQ(MatchAccountPush(5, nullptr, 7, "BRK", "", -1), kPushRefresh);
}

// Without a trade service there is no broker information, so no code carries flags.
TEST(QuickPushFilter, ACodeHasNoFlagsWithoutBrokerInformation) {
  EXPECT_EQ(GetPushCodeFlags(1, "12"), 0);
  QuickPushRecord r;
  r.tsid = "";
  r.account = "A1";
  r.accountType = 1;
  r.codeText = "12";
  EXPECT_EQ(MatchAccountPush(1, &r, 7, "", "A1", 1), kPushIgnore);
}
