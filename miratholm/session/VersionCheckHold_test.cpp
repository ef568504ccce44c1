// The login library's version checks held back while a setup downloads: a version notice of the
// server meanwhile changes no offer, and is made once the checks are on again.
#include <gtest/gtest.h>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/session_testutil.h"

namespace {

using sessiontest::PumpUntil;
using sessiontest::SessionRig;

class CNoticeHost : public sessiontest::CRecordingHost {
 public:
  int popups = 0;
  void ShowPopup(int, const CString&, const CString&) override { ++popups; }
};

TEST(VersionCheckHold, AVersionNoticeWhileHeldIsMadeWhenTheChecksAreOnAgain) {
  SessionRig rig(3);
  ASSERT_TRUE(rig.Start());
  CNoticeHost host;
  host.session = rig.host.session;
  SetSessionHost(&host);
  GetUserSettings().m_strUserName = "demo";
  GetUserSettings().m_strPassword = "demo1234";
  ASSERT_TRUE(rig.vorn->Connect(TRUE, 1));
  ASSERT_TRUE(PumpUntil([&] { return host.applied == 1; }));
  sim::LoginUpdateItem offer, message;
  offer.name = "EDA";
  offer.entries = {{"Full", "2.0.0", "http://127.0.0.1/a.exe", ""}};
  message.name = "SysMsgUpdate";
  message.entries = {{"Maintenance tonight", "20261218200000-0", "http://127.0.0.1/msg/1", ""}};
  ASSERT_TRUE(VornSetVersionCheck(FALSE));
  rig.server->NotifyVersion({offer, message});
  // A message notice after it: once its popup shows, the version notice before it was seen.
  sim::LoginNotice notice;
  notice.type = 6;
  rig.server->Notify("demo", notice);
  ASSERT_TRUE(PumpUntil([&] { return host.popups > 0; }));
  CString version, file, url, text;
  EXPECT_FALSE(rig.vorn->FindLatestUpdate("EDA", version, file, url, text)) << "held: no offer changes";
  ASSERT_TRUE(VornSetVersionCheck(TRUE));
  ASSERT_TRUE(PumpUntil([&] { return rig.vorn->FindLatestUpdate("EDA", version, file, url, text) != FALSE; }));
  EXPECT_EQ(std::string(version), "2.0.0");
  SetSessionHost(&rig.host);
}

}  // namespace
