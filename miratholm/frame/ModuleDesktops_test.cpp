// The special desktops 4-6: made with the frame, their tabs shown and taken away on the frame's
// word, refused to the user's switch, and opening the page the user configuration gives them.
#include <gtest/gtest.h>

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"

namespace {

// The application's macros: "{PAGE}" stands for the quote page's name.
struct MacroHost : ICommonHost {
  CString ExpandMacros(const CString& text, LPCSTR) override {
    CString out = text;
    out.Replace("{PAGE}", "TWQuote");
    return out;
  }
};

// Desktop 5 names a system page through a macro, desktop 6 a page file that is not there,
// desktop 4 has an empty entry.
constexpr char kConfig[] = R"(<Configuration><TopMenu><Menu ID="0" name="Quotes"/></TopMenu><Module/>
<DesktopUrls><Item Index="0" Url=""/><Item Index="1" Url="page://[Mirat.RCFILE]\{PAGE}"/>
<Item Index="2" Url="page://C:\nowhere\missing.gxp"/></DesktopUrls></Configuration>)";

class ModuleDesktopsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetCommonHost(&host_);
    CMainFrameInit init;
    init.frameIndex = 9;
    init.userConfigXml = kConfig;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    usertest::Pump();
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->DestroyWindow();
    usertest::Pump();
    SetCommonHost(nullptr);
    SetPaintHost(nullptr);
    CMainFrame::RememberDeliveredConfiguration("");
    UserTest::TearDown();
  }
  CgoxDoc* DocOf(int desktop) {
    CChildFrame* child = frame_->FindDesktopFrame(desktop);
    return child != nullptr ? child->GetGoxDoc() : nullptr;
  }
  FrameSchemeHost paint_;
  MacroHost host_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(ModuleDesktopsTest, TheFrameMakesThemWithTheirFirstDocumentAndStaysOnDesktopZero) {
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
  for (int id : {4, 5, 6}) {
    SCOPED_TRACE(id);
    CgoxDoc* doc = DocOf(id);
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc, DocOf(0));
    // Never available: the user's switch and the desktop command leave desktop 0 shown.
    EXPECT_FALSE(frame_->IsDesktopAvailable(id));
    EXPECT_EQ(frame_->SwitchDesktop(id, FALSE, FALSE), 0);
    frame_->SendMessage(WM_COMMAND, static_cast<WPARAM>(6460 + id), 0);
    EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
  }
}

TEST_F(ModuleDesktopsTest, TheirTabsComeAfterTheOthersOnceEachAndGoAgain) {
  CMainStatusBar* bar = frame_->GetMainStatusBar();
  CDesktopTabCtrl& tabs = bar->GetDesktopTabs();
  const int before = tabs.GetItemCount();
  for (int id : {4, 5, 6}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(frame_->ShowDesktopTab(TRUE, id));
    EXPECT_FALSE(frame_->ShowDesktopTab(TRUE, id));  // there already
    EXPECT_EQ(bar->GetDesktopKind(id), id);
    const int last = tabs.GetItemCount() - 1;
    EXPECT_EQ(tabs.GetTabDesktopId(last), id);
    CString caption;
    caption.LoadString(47601 + static_cast<UINT>(id - 4));
    ASSERT_FALSE(caption.IsEmpty());
    EXPECT_STREQ(tabs.GetItem(last)->GetCaption(), caption);
  }
  EXPECT_EQ(tabs.GetItemCount(), before + 3);
  // Only the ids 2 and 4-6 have such tabs.
  for (int id : {3, 7, -1}) EXPECT_FALSE(frame_->ShowDesktopTab(TRUE, id)) << id;
  // A chosen special tab asks for a desktop the frame refuses: desktop 0 and its tab stay.
  frame_->SendMessage(WM_COMMAND, 6465, 0);
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
  EXPECT_EQ(bar->GetSelectedDesktopId(), 0);
  for (int id : {5, 4, 6}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(frame_->ShowDesktopTab(FALSE, id));
    EXPECT_FALSE(frame_->ShowDesktopTab(FALSE, id));
    EXPECT_EQ(bar->GetDesktopKind(id), 0);
  }
  EXPECT_EQ(tabs.GetItemCount(), before);
}

// Shown by the frame (its MDI activation), a special desktop still holding its first document
// opens the page of its configuration entry with the macros expanded; a page that does not open
// leaves a blank page; an empty entry leaves the first document.
TEST_F(ModuleDesktopsTest, ShownTheyOpenTheirConfiguredPage) {
  struct Case {
    int id;
    int result;          // of OnActiveDocumentChanged
    const char* page;    // the system page shown; "" a blank page; null the first document
  };
  const Case cases[] = {{5, 1, "TWQuote"}, {6, 1, ""}, {4, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(frame_->ActivateDesktop(c.id, FALSE, FALSE));
    ASSERT_EQ(frame_->GetActiveDesktopID(), c.id);
    ASSERT_TRUE(DocOf(c.id)->IsModuleZero());
    EXPECT_EQ(frame_->OnActiveDocumentChanged(TRUE), c.result);
    CgoxDoc* doc = DocOf(c.id);
    ASSERT_NE(doc, nullptr);
    if (c.page == nullptr) {
      EXPECT_TRUE(doc->IsModuleZero());
    } else {
      EXPECT_FALSE(doc->IsModuleZero());
      EXPECT_STREQ(doc->GetSystemPageName(), c.page);
    }
    // The page desktops keep their own documents.
    EXPECT_FALSE(DocOf(0)->IsModuleZero());
  }
  // Another desktop has no configured page.
  ASSERT_TRUE(frame_->ActivateDesktop(1, FALSE, FALSE));
  EXPECT_FALSE(frame_->OpenModuleDesktopPage(1));
}

// A page desktop still holding its first document gets its home page on the user's switch only
// once the session is logged in; before, the switch leaves the document as it is.
TEST_F(ModuleDesktopsTest, APageDesktopOpensItsHomePageOnASwitchOnlyOnceLoggedIn) {
  const MainFrameServiceHooks saved = GetMainFrameServiceHooks();
  struct Restore {
    MainFrameServiceHooks hooks;
    ~Restore() { SetMainFrameServiceHooks(hooks); }
  } restore{saved};
  BOOL loggedIn = FALSE;
  MainFrameServiceHooks hooks = saved;
  hooks.sessionLoggedIn = [&loggedIn] { return loggedIn; };
  SetMainFrameServiceHooks(hooks);
  ASSERT_NE(DocOf(1), nullptr);
  ASSERT_TRUE(DocOf(1)->IsModuleZero());
  ASSERT_EQ(frame_->SwitchDesktop(1, FALSE, FALSE), 1);
  EXPECT_TRUE(DocOf(1)->IsModuleZero()) << "nobody logged in";
  ASSERT_EQ(frame_->SwitchDesktop(0, FALSE, FALSE), 0);
  loggedIn = TRUE;
  ASSERT_EQ(frame_->SwitchDesktop(1, FALSE, FALSE), 1);
  EXPECT_FALSE(DocOf(1)->IsModuleZero());
}

}  // namespace
