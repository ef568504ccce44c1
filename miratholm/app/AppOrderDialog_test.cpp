// The session's order dialog: shown for a frame (centred over it) and hidden again, an order
// selecting its tab and filling the form, and the tab giving the kind of order it sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/trade/mini/CMiniTradeTabDlg.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/controls/commctrl.h"

namespace {

// The deal type alone does not settle the tab: type 0 goes to tab 0 with TT 0 but to tab 7 with TT
// 11. A deal type that has no tab, such as 9, gives -1.
TEST(OrderDialog, TabsByKindOfOrder) {
  const struct {
    int dealType, tt, tab;
  } cases[] = {{0, 0, 0}, {0, 11, 7}, {5, 9, 5}, {1, 0, 1}, {2, 0, 3}, {4, 0, 6}, {3, 8, 4}, {6, 10, 2}, {9, 0, -1}};
  for (const auto& c : cases) {
    COrder o;
    o.DealType = c.dealType;
    o.TT = c.tt;
    EXPECT_EQ(CMiniTradeTabDlg::TabTypeOfOrder(o), c.tab) << c.dealType;
  }
}

// Walks one dialog through its whole life, each step starting from the state the last one left:
// shown, toggled off, shown again by an order, switched by tab, closed and destroyed.
TEST(OrderDialog, ShownForAFrameWithTheOrdersTab) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  EXPECT_FALSE(ShowOrderDialog(nullptr, nullptr, nullptr)) << "no frame";
  CWnd session, frame;
  ASSERT_TRUE(session.CreateEx(0, nullptr, "session", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 900, 700), nullptr, 0));
  ASSERT_TRUE(ShowOrderDialog(session.GetSafeHwnd(), frame.GetSafeHwnd(), nullptr));
  CMiniTradeTabDlg* dlg = GetOrderDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // Listed for the message boxes' owner (taken out and put back).
  EXPECT_EQ(goxRemoveFilterHwnd(dlg->GetSafeHwnd()), 1);
  HWND listed = dlg->GetSafeHwnd();
  goxSetFilterHwnd(&listed, 1, 1);
  CRect rc;
  dlg->GetWindowRect(&rc);
  // The frame spans 100 to 900 and 100 to 700, so its centre is (500, 400). One pixel of tolerance
  // allows for the rounding of an odd dialog size.
  EXPECT_NEAR(rc.CenterPoint().x, 500, 1);
  EXPECT_NEAR(rc.CenterPoint().y, 400, 1);
  EXPECT_EQ(dlg->SelectedTabType(), 0);
  // The same call without an order hides a dialog that is showing. A call with an order, as below,
  // shows it and fills the form.
  ASSERT_TRUE(ShowOrderDialog(session.GetSafeHwnd(), frame.GetSafeHwnd(), nullptr));
  EXPECT_FALSE(dlg->IsWindowVisible()) << "toggled";

  COrder futures;
  futures.DealType = 1;
  futures.ProdID = "TXFA7";
  futures.Price = 17001;
  futures.Vol = 2;
  ASSERT_TRUE(ShowOrderDialog(session.GetSafeHwnd(), frame.GetSafeHwnd(), &futures));
  EXPECT_EQ(GetOrderDialog(), dlg) << "one dialog";
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->SelectedTabType(), 1);
  // The cast also checks the form's class: the field ids read below belong to CTradeBarFutOpt.
  auto* form = dynamic_cast<CTradeBarFutOpt*>(dlg->GetSelectedForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetFieldText(CTradeBarFutOpt::kIdContract), CString("TXFA7"));
  EXPECT_EQ(form->GetFieldText(CTradeBarFutOpt::kIdPrice), CString("17001"));
  EXPECT_EQ(form->GetFieldText(CTradeBarFutOpt::kIdQuantity), CString("2"));
  // The user's tab gives the kind of the order the form sends.
  ::SendMessageA(dlg->GetDlgItem(IDC_MINI_TRADE_TABS)->GetSafeHwnd(), TCM_SETCURSEL, 2, 0);
  // Tab position and tab type are different numbers: position 2 holds type 3, the type that deal
  // type 2 maps to in the table above. The order built below therefore has to come out with deal
  // type 2.
  EXPECT_EQ(dlg->SelectedTabType(), 3);
  COrder options;
  ASSERT_NE(dlg->GetSelectedForm(), nullptr);
  dlg->GetSelectedForm()->BuildOrder(&options);
  EXPECT_EQ(options.DealType, 2);
  COrder unknown;
  // TabTypeOfOrder gives -1 for this deal type, so the call answers FALSE.
  unknown.DealType = 9;
  EXPECT_FALSE(ShowOrderDialog(session.GetSafeHwnd(), frame.GetSafeHwnd(), &unknown)) << "no tab takes it";
  COrder combination;
  // TT keeps its default here, unlike the table's row for deal type 6, and the order still reaches
  // tab type 2.
  combination.DealType = 6;
  combination.ProdID = "TXFA7/TXFB7";
  ASSERT_TRUE(ShowOrderDialog(session.GetSafeHwnd(), frame.GetSafeHwnd(), &combination));
  EXPECT_EQ(dlg->SelectedTabType(), 2) << "the futures spread form";
  // Pending messages are handled first, so that the picture shows the form after its last change.
  HeadlessPump();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/order-dialog.png").c_str()));
  }
  dlg->SendMessage(WM_CLOSE);
  EXPECT_FALSE(dlg->IsWindowVisible()) << "closing hides it";
  // WM_CLOSE above left the object alive. This call ends it, so dlg must not be used from here on,
  // and it comes before the windows and the display go.
  CloseOrderDialog();
  EXPECT_EQ(GetOrderDialog(), nullptr);
  frame.DestroyWindow();
  session.DestroyWindow();
  DisplayShutdown();
}

}  // namespace
