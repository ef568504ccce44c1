// The persisted user settings and their stored forms, in the test's private registry.
#include "miratholm/session/UserSettings.h"

#include <gtest/gtest.h>

#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/StoredValue.h"

namespace {

TEST(StoredValue, SecretsAreProtectedAndPlainFormsAreDropped) {
  std::string stored = EncodeStoredSecret("s3cret-pw");
  ASSERT_FALSE(stored.empty());
  EXPECT_NE(DecodeStoredText(stored), "s3cret-pw");
  EXPECT_EQ(DecodeStoredSecret(stored), "s3cret-pw");
  // The plain Base64 form a secret might have been written in is not taken as the secret.
  EXPECT_EQ(DecodeStoredSecret(EncodeStoredText("s3cret-pw")), "");
  EXPECT_EQ(DecodeStoredSecret("not base64!"), "");
  EXPECT_EQ(EncodeStoredSecret(""), "");
}

class UserSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSessionRegistryKey("Software\\SettingsTest\\Product\\ED" + std::to_string(++s_run));
    CUserSettings::SetAutoUserPassword("");
  }
  static std::string Stored(const char* name) { return RegReadText("Settings", name); }
  static int s_run;
};
int UserSettingsTest::s_run = 0;

TEST_F(UserSettingsTest, SaveAndLoadKeepTextsSecretsAndWords) {
  CUserSettings a;
  a.m_strUserName = "demo";
  a.m_strPassword = "demo1234";
  a.m_strKey = "quote-key";
  a.m_strExchID = "TW,HK";
  a.m_strDefExch = "TW";
  a.m_strUserIDFull = "demo@x";
  a.m_strServerTime = "100-8";
  a.m_nSysMsgSeq = 42;
  a.m_nAutoLogin = 1;
  a.m_proxy.m_strAuthPwd = "proxy-pw";
  a.m_proxy.m_nProxyPort = 8080;
  a.Serialize(FALSE, TRUE);
  // No secret is readable in the store, not even as Base64.
  for (const char* name : {"Password", "Key", "AuthPwd"}) {
    std::string s = Stored(name);
    ASSERT_FALSE(s.empty()) << name;
    // The secrets whole: a short piece such as "pw" turns up in random cipher bytes now and then.
    for (const char* secret : {"demo1234", "quote-key", "proxy-pw"})
      EXPECT_EQ(DecodeStoredText(s).find(secret), std::string::npos) << name;
  }
  EXPECT_EQ(DecodeStoredText(Stored("Name")), "demo");
  EXPECT_TRUE(Stored("ServerTime").empty());

  CUserSettings b;
  b.Serialize(TRUE, FALSE);
  EXPECT_EQ(b.m_strUserName, "demo");
  EXPECT_EQ(b.m_strPassword, "demo1234");
  EXPECT_EQ(b.m_strKey, "quote-key");
  EXPECT_EQ(b.m_strExchID, "TW,HK");
  EXPECT_EQ(b.m_strStoredUserIDFull, "demo@x");
  EXPECT_EQ(b.m_strServerTime, "");
  EXPECT_EQ(b.m_nSysMsgSeq, 42);
  EXPECT_EQ(b.m_nSysMsgSeqRecv, 42);
  EXPECT_EQ(b.m_nAutoLogin, 1);
  EXPECT_EQ(b.m_proxy.m_strAuthPwd, "proxy-pw");
  EXPECT_EQ(b.m_proxy.m_nProxyPort, 8080);
}

TEST_F(UserSettingsTest, ThePasswordIsStoredOnlyWithAutomaticLogin) {
  CUserSettings a;
  a.m_strUserName = "demo";
  a.m_strPassword = "demo1234";
  a.m_nAutoLogin = 1;
  a.Serialize(FALSE, FALSE);
  ASSERT_FALSE(Stored("Password").empty());
  a.m_nAutoLogin = 0;
  a.Serialize(FALSE, FALSE);
  EXPECT_TRUE(Stored("Password").empty()) << "turning automatic login off forgets the password";
  CUserSettings b;
  b.Serialize(TRUE, FALSE);
  EXPECT_EQ(b.m_strPassword, "");
  EXPECT_EQ(b.m_strUserName, "demo");
  // A password written in the clear (Base64 only) is not taken.
  RegWriteText("Settings", "Password", EncodeStoredText("plain-pw"));
  CUserSettings c;
  c.Serialize(TRUE, FALSE);
  EXPECT_EQ(c.m_strPassword, "");
}

TEST_F(UserSettingsTest, EmptyFieldsNeverClearTheStoreAndTradeIdsFollowRemembering) {
  CUserSettings a;
  a.m_strUserName = "demo";
  a.m_trade.m_strTradePID = "A123";
  a.m_trade.m_strTradeBID = "9A00";
  a.m_trade.m_strTradePWD = "tpw";
  a.Serialize(FALSE, FALSE);
  a.m_strUserName = "";
  a.m_trade.m_nTradeRemAcc = 0;
  a.Serialize(FALSE, FALSE);
  EXPECT_EQ(DecodeStoredText(Stored("Name")), "demo");
  EXPECT_EQ(Stored("TradePID"), "") << "not remembered: overwritten empty";
  EXPECT_EQ(DecodeStoredText(Stored("TradeBID")), "9A00");
  CUserSettings b;
  b.Serialize(TRUE, FALSE);
  EXPECT_EQ(b.m_trade.m_strTradePID, "");
  EXPECT_EQ(b.m_trade.m_nTradeRemAcc, 0);
}

TEST_F(UserSettingsTest, WithoutStoredDefaultExchangesTheQuoteModulesListIsTaken) {
  CUserSettings::SetDefaultExchangeSource([] { return CString("3,5"); });
  CUserSettings fresh;
  fresh.Serialize(TRUE, FALSE);
  EXPECT_EQ(fresh.m_strDefExch, "3,5");
  CUserSettings stored;
  stored.m_strDefExch = "1,2";
  stored.Serialize(FALSE, FALSE);
  CUserSettings again;
  again.Serialize(TRUE, FALSE);
  EXPECT_EQ(again.m_strDefExch, "1,2") << "a stored list stays";
  CUserSettings::SetDefaultExchangeSource(nullptr);
}

// The trade passwords are kept only while the user keeps them: the login dialog fills its
// password on every login, so a save with "keep password" off writes nothing of it, and
// switching the choice off removes what an earlier save kept.
TEST_F(UserSettingsTest, TradePasswordsAreStoredOnlyWhileKeepPasswordIsOn) {
  struct Case {
    const char* what;
    int remember, keep, keepFutOpt;
    bool pwdKept, futOptKept;
  } cases[] = {{"both kept", 1, 1, 1, true, true},
               {"keep password off", 1, 0, 1, false, true},
               {"the account not remembered", 0, 1, 0, false, false},
               {"nothing kept", 1, 0, 0, false, false}};
  for (const Case& c : cases) {
    SetUp();
    CUserSettings a;
    a.m_trade.m_strTradePID = "A123";
    a.m_trade.m_strTradePWD = "tpw";
    a.m_trade.m_strTradeFutOptPass = "fpw";
    a.m_trade.m_nTradeRemAcc = c.remember;
    a.m_trade.m_nTradeKeepPass = c.keep;
    a.m_trade.m_nTradeKeepFutOptPass = c.keepFutOpt;
    a.Serialize(FALSE, FALSE);
    EXPECT_EQ(!Stored("TradePWD").empty(), c.pwdKept) << c.what;
    EXPECT_EQ(!Stored("TradeFutOptPass").empty(), c.futOptKept) << c.what;
    CUserSettings b;
    b.Serialize(TRUE, FALSE);
    EXPECT_EQ(b.m_trade.m_strTradePWD, c.pwdKept ? "tpw" : "") << c.what;
    EXPECT_EQ(b.m_trade.m_strTradeFutOptPass, c.futOptKept ? "fpw" : "") << c.what;
    EXPECT_EQ(b.m_strTradeFutOptPass, c.futOptKept ? "fpw" : "") << c.what;
    // Switching keeping off, with the loaded copies still in memory, removes what was kept.
    b.m_trade.m_nTradeKeepPass = 0;
    b.m_trade.m_nTradeKeepFutOptPass = 0;
    b.Serialize(FALSE, FALSE);
    EXPECT_TRUE(Stored("TradePWD").empty()) << c.what;
    EXPECT_TRUE(Stored("TradeFutOptPass").empty()) << c.what;
    CUserSettings after;
    after.Serialize(TRUE, FALSE);
    EXPECT_EQ(after.m_trade.m_strTradePWD, "") << c.what;
    EXPECT_EQ(after.m_trade.m_strTradeFutOptPass, "") << c.what;
  }
}

TEST_F(UserSettingsTest, ProxyWordsAndDefaultsLoadAsTheyShould) {
  struct Case {
    const char* autoRT;
    const char* nonAuto;
    int wantAutoRT, wantNonAuto, wantManual;
  } cases[] = {{"0", "1", 0, 1, 1}, {"abc", "2", 1, 0, 0}, {"1", "0", 1, 0, 0}, {nullptr, nullptr, 1, 1, 0}};
  for (const Case& c : cases) {
    SetUp();
    if (c.autoRT != nullptr) RegWriteText("Settings", "AutoRT", EncodeStoredText(c.autoRT));
    if (c.nonAuto != nullptr) RegWriteText("Settings", "NonAutoRTOption", EncodeStoredText(c.nonAuto));
    CUserSettings s;
    s.Serialize(TRUE, FALSE);
    EXPECT_EQ(s.m_proxy.m_nAutoRT, c.wantAutoRT) << (c.autoRT ? c.autoRT : "missing");
    EXPECT_EQ(s.m_proxy.m_nNonAutoRTOption, c.wantNonAuto);
    EXPECT_EQ(s.m_nManualRT, c.wantManual);
    EXPECT_EQ(s.GetLoginOption(LOGIN_OPT_ACTREPORT_AUTO), 14);
    EXPECT_EQ(s.GetLoginOption(LOGIN_OPT_ACTREPORT_WARN), 3);
  }
}

TEST_F(UserSettingsTest, AnAutomaticUserKeepsItsPasswordOrTakesTheConfiguredOne) {
  RegWriteText("Vorn", "UserAuto", "  kiosk ");
  CUserSettings a;
  a.Serialize(TRUE, FALSE);
  EXPECT_EQ(a.m_strUserName, "kiosk");
  EXPECT_EQ(a.m_strPassword, "") << "no built-in password";
  EXPECT_EQ(a.m_nAutoLogin, 2);
  CUserSettings::SetAutoUserPassword("configured");
  CUserSettings b;
  b.Serialize(TRUE, FALSE);
  EXPECT_EQ(b.m_strPassword, "configured");
  RegWriteText("Settings", "Password", EncodeStoredSecret("own"));
  CUserSettings c;
  c.Serialize(TRUE, FALSE);
  EXPECT_EQ(c.m_strPassword, "own");
}

TEST_F(UserSettingsTest, ReadMessagesFlagsAndForcedLogoutText) {
  CStringList list;
  list.AddTail(CString("m1"));
  list.AddTail(CString("m2"));
  CUserSettings::LoadSaveReadRTMessages(list, FALSE);
  EXPECT_EQ(Stored("RTMsgReaded"), "m1;m2");
  RegWriteText("Settings", "RTMsgReaded", ";a;;b;");
  CUserSettings::LoadSaveReadRTMessages(list, TRUE);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetHead(), "a");
  EXPECT_EQ(list.GetTail(), "b");
  EXPECT_EQ(CUserSettings::LoadSaveRTMessageFlag("7", 4294967295u), 0u);
  EXPECT_EQ(CUserSettings::LoadSaveRTMessageFlag("7", 3), 3u);
  EXPECT_EQ(CUserSettings::LoadSaveRTMessageFlag("7", 4294967295u), 3u);
  EXPECT_EQ(CUserSettings::LoadSaveForceLogout(""), "");
  EXPECT_EQ(CUserSettings::LoadSaveForceLogout("bye"), "bye");
  EXPECT_EQ(CUserSettings::LoadSaveForceLogout(nullptr), "bye");
  EXPECT_EQ(CUserSettings::LoadSaveGroupServerFrameTime(nullptr), "");
  EXPECT_EQ(CUserSettings::LoadSaveGroupServerFrameTime("20991231-235959"), "20991231-235959");
  EXPECT_EQ(CUserSettings::LoadSaveGroupServerFrameTime(""), "20991231-235959");
}

}  // namespace
