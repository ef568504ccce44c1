// The program's hosts of the pages and views, with the application started headless: the
// trade desktop's kept orders live in each main frame's own settings, and a symbol's page
// opens in the first frame for callers that know no frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "miratholm/app/AppCommandLine.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CGoxPreviewView.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/win32/pathmap.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/display/display.h"

namespace {

class AppLayoutHosts : public ::testing::Test {
 protected:
  void SetUp() override {
    static char arg0[] = "app_test", arg1[] = "--headless";
    static char* argv[] = {arg0, arg1, nullptr};
    DisplayInit(2, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "mira_hosts_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_run = pattern;
  }
  void TearDown() override {
    DisplayShutdown();
    std::filesystem::remove_all(m_run);
  }
  std::string m_run;
};

TEST_F(AppLayoutHosts, FramesKeepTheirOwnOrdersAndSymbolPagesOpenInTheFirstFrame) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  const char* args[] = {"miratholm", "--headless"};
  ASSERT_TRUE(app.InitInstance(ParseAppCommandLine(2, args)));
  ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
  ASSERT_NE(frame, nullptr);

  ITradeLayoutHost* host = GetTradeLayoutHost();
  CFrameWnd* asFrame = frame;
  const CString orders = "<ZophConfig><Order Symbol='2330.TW'/></ZophConfig>";
  EXPECT_TRUE(host->WriteFrameOrders(asFrame, orders));
  EXPECT_EQ(std::string(host->ReadFrameOrders(asFrame)), std::string(orders));
  EXPECT_FALSE(host->WriteFrameOrders(nullptr, orders));
  EXPECT_TRUE(host->ReadFrameOrders(nullptr).IsEmpty());
  // Without a trade service nothing is connected.
  EXPECT_FALSE(host->IsServiceConnected(""));
  EXPECT_FALSE(host->IsServiceConnected("NoSuchService"));

  // No symbol, no page; with the configuration's tick page a pane's symbol opens there.
  EXPECT_FALSE(GetCommonHost()->OpenSymbolPage(nullptr, "", 1, -1));
  EXPECT_FALSE(GetCommonHost()->OpenSymbolPage(nullptr, nullptr, 1, -1));
  CMainFrame::RememberDeliveredConfiguration(
      "<Configuration><Urls><Item Type='0' Url='page://[Mirat.RCFILE]\\TWChart?%s'/></Urls></Configuration>");
  EXPECT_TRUE(GetCommonHost()->OpenSymbolPage(nullptr, "2330.TW|3,12", 1, -1));
  ASSERT_NE(frame->GetCurrentDoc(), nullptr);
  EXPECT_NE(std::string(frame->GetCurrentDoc()->GetAddress()).find("TWChart"), std::string::npos);
  CMainFrame::RememberDeliveredConfiguration(std::string());
  // An address opened without a frame goes to the first one as well.
  CString page = "page://[Mirat.RCFILE]\\TWTick";
  EXPECT_TRUE(GetCommonHost()->OpenUrl(nullptr, page, 0));
  ASSERT_NE(frame->GetCurrentDoc(), nullptr);
  EXPECT_NE(std::string(frame->GetCurrentDoc()->GetAddress()).find("TWTick"), std::string::npos);

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  // Gone with the application.
  EXPECT_NE(GetTradeLayoutHost(), host);
}

// The painters ask whether the current view of a window's main frame is in print preview: so it
// is from the preview's start to its end, and never for a window of no main frame.
TEST_F(AppLayoutHosts, PrintPreviewOfTheFramesCurrentViewIsAnswered) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  const char* args[] = {"miratholm", "--headless"};
  ASSERT_TRUE(app.InitInstance(ParseAppCommandLine(2, args)));
  ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  IPaintHost* host = GetPaintHost();
  EXPECT_FALSE(host->IsInPrintPreview(view));
  EXPECT_FALSE(host->IsInPrintPreview(nullptr));
  // The preview's printer is a PDF file of the test's folder.
  const std::string pdf = m_run + "/preview.pdf";
  CPrintDialog::SetChooser([&](CPrintDialog& dlg) {
    dlg.m_strOutput = WinPathFromPosix(pdf).c_str();
    return static_cast<INT_PTR>(IDOK);
  });
  CGoxPreviewView* preview = view->OpenPrintPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(host->IsInPrintPreview(view));
  EXPECT_TRUE(host->IsInPrintPreview(nullptr));  // the first main frame's
  EXPECT_TRUE(host->IsInPrintPreview(frame));
  CWnd other;
  EXPECT_FALSE(host->IsInPrintPreview(&other));
  preview->Close();
  EXPECT_FALSE(host->IsInPrintPreview(view));
  CPrintDialog::SetChooser({});

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

}  // namespace

// The program's loop offers each message to its window first, as every framework loop does:
// a window that takes a posted message in PreTranslateMessage keeps it from its handler.
TEST_F(AppLayoutHosts, TheLoopOffersMessagesToTheirWindowsFirst) {
  struct Probe : CWnd {
    int seen = 0, handled = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override {
      if (pMsg->message == WM_APP + 7) {
        ++seen;
        return pMsg->wParam == 1;  // 1: taken here; 2: left to the handler
      }
      return CWnd::PreTranslateMessage(pMsg);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_APP + 7) ++handled;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  };
  CgoxApp app;
  app.RuntimeFolder = m_run;
  const char* args[] = {"miratholm", "--headless"};
  ASSERT_TRUE(app.InitInstance(ParseAppCommandLine(2, args)));
  ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
  CWnd* frame = CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front());
  ASSERT_NE(frame, nullptr);
  Probe probe;
  ASSERT_TRUE(probe.Create(nullptr, "probe", WS_CHILD, CRect(0, 0, 10, 10), frame, 0x7123));
  probe.PostMessage(WM_APP + 7, 1, 0);
  probe.PostMessage(WM_APP + 7, 2, 0);
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(probe.seen, 2);
  EXPECT_EQ(probe.handled, 1);
  app.ExitInstance();
}
