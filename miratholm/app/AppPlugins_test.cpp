/*
 * Runs the whole application headless to check how plug-in windows live and end with the session,
 * and tests separately which strings library a language number selects. Fake plug-ins go straight
 * into the frame manager's registry and count the calls made on them. The session test depends on
 * its order: start, work on the running session, close the frames, run the loop, then end the
 * instance.
 */
#include "miratholm/app/AppRun_test.h"
#include "miratholm/app/AppSched.h"
#include "miratholm/app/AppWebLogin.h"
#include "miratholm/session/UserSettings.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/ownfolder.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/setaside.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <sstream>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <set>
#include <vector>

namespace {

// The session's plug-in tests, in a suite of their own (the fixture is this file's copy).
class AppPluginRun : public AppRun {};

// Stands in for a loaded plug-in. Counting the calls, besides keeping the visible flag, lets a
// test tell a plug-in that was left alone from one that was hidden and shown again.
class FakePlugin : public IKelvoPlugin {
 public:
  explicit FakePlugin(bool visible) : m_visible(visible) {}
  void Show(BOOL bShow) override {
    m_visible = bShow != FALSE;
    ++shows;
  }
  BYTE IsVisible() override { return m_visible ? 1 : 0; }
  BYTE CanShow() override { return 1; }
  void Advise(IKelvoPluginHost*) override {}
  void Unadvise(IKelvoPluginHost*) override { ++unadvised; }
  bool m_visible;
  int shows = 0, unadvised = 0;
};

}  // namespace

TEST_F(AppPluginRun, SessionHidesAndRestoresPluginsTogglesPopupsAndEndsPluginsWithTheSession) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  // One plug-in for each case: visible, already hidden, and closed while hidden. They are locals
  // declared after app and so are destroyed before it; the registry has to let go of them in
  // ExitInstance.
  FakePlugin shown(true), hidden(false), closing(true);
  ASSERT_NE(mgr->GetPluginRegistry(), nullptr);
  EXPECT_EQ(GetPluginRegistry(), mgr->GetPluginRegistry()) << "the frames load into the session window's registry";
  CPluginRegistry& registry = *mgr->GetPluginRegistry();
  registry.Insert("a.so", {nullptr, &shown, nullptr});
  registry.Insert("b.so", {nullptr, &hidden, nullptr});
  registry.Insert("c.so", {nullptr, &closing, nullptr});
  mgr->HidePluginWindows();
  // Only plug-ins that were visible are remembered. Were the hidden one listed too, restoring
  // would open a window the user had closed.
  EXPECT_EQ(mgr->HiddenPlugins(), (std::vector<IKelvoPlugin*>{&shown, &closing}));
  EXPECT_FALSE(shown.m_visible);
  EXPECT_EQ(hidden.shows, 0);
  // A plug-in that closes itself while hidden is not shown again.
  registry.Close(&closing);
  mgr->RestorePluginWindows();
  EXPECT_TRUE(shown.m_visible);
  EXPECT_FALSE(hidden.m_visible);
  // The one call is the hiding; a restore that still knew this plug-in would make it 2.
  EXPECT_EQ(closing.shows, 1);
  EXPECT_TRUE(mgr->HiddenPlugins().empty());

  // The show-pop-up switch of the session menu is stored for the user.
  const BOOL before = mgr->Commands().ShowPopup();
  ::SendMessageA(mgr->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kSessionCmdToggleShowPopup, 0), 0);
  // Compared with the state read before the command, so the test holds whichever way the switch
  // started.
  EXPECT_NE(mgr->Commands().ShowPopup(), before);
  // The default of 7 is neither 0 nor 1, so a value that was not written fails the check.
  EXPECT_EQ(RegReadDword("Settings", "ShowPopup", 7), mgr->Commands().ShowPopup() ? 1u : 0u);
  EXPECT_EQ(GetSessionPopups().m_showSystemMessages, mgr->Commands().ShowPopup());
  // The login server's order-report options.
  EXPECT_FALSE(mgr->SetActReportOptions("123"));
  // The text is read digit by digit: in "21" the 2 becomes ActReportAuto and the 1 ActReportSound.
  // The three digits of "123" are refused.
  EXPECT_TRUE(mgr->SetActReportOptions("21"));
  EXPECT_EQ(RegReadDword("Settings", "ActReportAuto", 0), 2u);
  EXPECT_EQ(RegReadDword("Settings", "ActReportSound", 0), 1u);
  // 1445 without a symbol leaves no modal marker behind.
  ::SendMessageA(mgr->GetSafeHwnd(), kMsgAlertSetup, 0, 0);
  EXPECT_FALSE(mgr->Commands().ModalMarker());

  // The frames are closed before Run, so the loop can end by itself with 0 instead of waiting for
  // a user.
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  EXPECT_EQ(GetPluginRegistry(), nullptr) << "the registry went with the session window";
  // Exactly one each: the plug-in closed earlier is not unadvised a second time when the session
  // ends.
  EXPECT_EQ(shown.unadvised, 1);
  EXPECT_EQ(closing.unadvised, 1);
}

// The region goes in and comes out through the same string. When nothing loads, as for 7, it keeps
// what it held ("XX").
TEST(VersionLibrary, LangChoosesTheEditionsStringsAndRegion) {
  struct Case {
    int lang;
    std::string regionBefore;
    bool loaded;
    std::string region;
    LCID locale;
  } cases[] = {
      {0, "", true, "TW", 1028},
      {0, "CN", true, "TW", 1028},  // no simplified-Chinese strings installed
      {1, "", true, "TW", 1028},
      {2, "", true, "TW", 0},  // falls back to the traditional edition, locale unchanged
      {7, "XX", false, "XX", 0},
  };
  for (const Case& c : cases) {
    std::string region = c.regionBefore;
    // Starts at 0 for each case, so an expected locale of 0 means the call left it alone.
    LCID locale = 0;
    HINSTANCE h = SelectVersionLibrary(c.lang, &region, &locale);
    EXPECT_EQ(h != nullptr, c.loaded) << c.lang;
    EXPECT_EQ(region, c.region) << c.lang;
    EXPECT_EQ(locale, c.locale) << c.lang;
  }
}
