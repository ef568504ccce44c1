// The quote pane's band buttons (their tips, the partial sort) and its cycling, which stops on a
// frame in the background, over the quote pane's test rig.
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/quotepane/CSymbolListEditDlg.h"

#include <chrono>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/common/store/CPageArea.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/quote/CQuotePaneSignalDataMgr.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "miratholm/quotepane/grid/sheet/CQuoteModePropertySheet.h"
#include "miratholm/quote/CQuotePaneSignalDataMgr.h"
#include "miratholm/quotepane/QuotePaneTestRig.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"
#include "miratholm/layout/PrintDialogSource.h"
#include "platform/gdi/cupsqueue_testutil.h"
#include "platform/mfc/CPrintDialog.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
using namespace quotepane_test;

// Two clicks bring the partial sort back to where it began, so both tip texts are met whichever
// setting the pane opens with.
TEST_F(QuotePaneTest, TheBandButtonsCarryTipsAndThePartialSortTipNamesTheSortInForce) {
  TestPane* pane = Open();
  // Reads the text the tooltip control holds for a button, which is what the user would see, not
  // the id the pane meant to set.
  auto tip = [&](CButton& button) {
    CString text;
    pane->GetButtonTips().GetText(text, &button);
    return std::string(text.GetString());
  };
  auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  const struct {
    CButton* button;
    UINT tip;
  } buttons[] = {{&pane->GetColumnButton(false), IDS_QUOTE_TIP_COLUMN_BACK},
                 {&pane->GetColumnButton(true), IDS_QUOTE_TIP_COLUMN_FORWARD},
                 {&pane->GetCycleButton(), IDS_QUOTE_TIP_CYCLE}};
  for (const auto& b : buttons) {
    // A missing string loads as empty and would equal an empty tip, so the text is first shown to
    // exist.
    EXPECT_FALSE(text(b.tip).empty()) << b.tip;
    EXPECT_EQ(text(b.tip), tip(*b.button)) << b.tip;
  }
  const bool partial = pane->settings.GetPartialSort() != FALSE;
  EXPECT_EQ(text(partial ? IDS_QUOTE_TIP_SORT_PARTIAL : IDS_QUOTE_TIP_SORT_WHOLE), tip(pane->GetPartialSortButton()));
  // An odd click flips the setting and an even one restores it: starting from partial, click 1
  // expects whole and click 2 expects partial again.
  for (int click = 1; click <= 2; ++click) {
    // A WM_COMMAND carries 16 bits of id, so 105000 arrives as 105000 - 65536 = 39464; the pane's
    // OnCommand knows the button by that number.
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUOTE_PARTIAL_SORT & 0xFFFF, BN_CLICKED),
                      reinterpret_cast<LPARAM>(pane->GetPartialSortButton().m_hWnd));
    const bool now = pane->settings.GetPartialSort() != FALSE;
    EXPECT_EQ(partial != (click % 2 == 1), now) << click;
    EXPECT_EQ(text(now ? IDS_QUOTE_TIP_SORT_PARTIAL : IDS_QUOTE_TIP_SORT_WHOLE), tip(pane->GetPartialSortButton()))
        << click;
    // The button is checked while the whole list is sorted.
    EXPECT_EQ(now ? 0 : 1, pane->GetPartialSortButton().GetCheck()) << click;
  }
}

// Answers whether a window lies on the desktop in front as the test sets it.
namespace {
// Gives the same answer for whichever window is asked about; a test flips front to move the
// desktop behind or forward.
struct DesktopHost : ICommonHost {
  BOOL front = TRUE;
  BOOL IsInActiveChildFrame(CWnd*) override { return front; }
};
}  // namespace

TEST_F(QuotePaneTest, APaneOnAFrameInTheBackgroundDoesNotCycle) {
  DesktopHost host;
  SetCommonHost(&host);
  TestPane* pane = Open();
  // The command below toggles, so cycling has to be off here for it to end up on.
  ASSERT_EQ(0, pane->GetCycleButton().GetCheck());
  // 8057 is the cycle command of the pane's menu and button; it changes the setting and the
  // button's check together, and both are looked at next.
  ASSERT_TRUE(pane->DoCommand(8057));
  ASSERT_EQ(1, pane->settings.GetCycleMode());
  EXPECT_EQ(1, pane->GetCycleButton().GetCheck());
  const int start = pane->GetScreenStart();
  // The frame is asked at every tick, whatever activation the pane last heard of.
  host.front = FALSE;
  // The tick is sent by hand, so the test does not wait for the cycle time to run out.
  pane->SendMessage(WM_TIMER, kQuoteCycleTimer, 0);
  EXPECT_EQ(start, pane->GetScreenStart());
  host.front = TRUE;
  // The same tick now moves the page, which shows that it was the host's answer that held it
  // before.
  pane->SendMessage(WM_TIMER, kQuoteCycleTimer, 0);
  EXPECT_NE(start, pane->GetScreenStart());
  SetCommonHost(nullptr);
}

// A pane resized while its desktop is in the background keeps its layout until the desktop
// comes forward, and is then laid out for its new size.
TEST_F(QuotePaneTest, APaneResizedInTheBackgroundIsLaidOutWhenItsDesktopComesForward) {
  DesktopHost host;
  SetCommonHost(&host);
  TestPane* pane = Open();
  // Grid 0 is used without further tests below, so the test stops here if there is none.
  ASSERT_NE(nullptr, pane->GetGrid(0));
  host.front = FALSE;
  // The host's answer and the activation notice are changed together, as the pane may look at
  // either.
  pane->OnActivateFrame(FALSE);
  CRect before;
  pane->GetGrid(0)->GetWindowRect(&before);
  // SWP_NOMOVE and SWP_NOZORDER make the zero position and the null window count for nothing; only
  // the size of 400 by 200 is taken.
  pane->SetWindowPos(nullptr, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect behind;
  pane->GetGrid(0)->GetWindowRect(&behind);
  // Whole screen rectangles are compared, so a grid that merely moved would fail as well.
  EXPECT_EQ(before, behind);
  host.front = TRUE;
  pane->OnActivateFrame(TRUE);
  CRect forward;
  pane->GetGrid(0)->GetWindowRect(&forward);
  // Both comparisons are strict, so the pane must open larger than 400 by 200 for the shrinking to
  // show.
  EXPECT_LT(forward.Width(), before.Width());
  EXPECT_LT(forward.Height(), before.Height());
  SetCommonHost(nullptr);
}
