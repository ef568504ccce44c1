#include "miratholm/app/AppQuickTrade.h"

#include <vector>

#include "miratholm/app/AppRun_test.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "miratholm/trade/quick/CQuickBarWnd4.h"
#include "miratholm/trade/quick/CQuickTradeBook.h"
#include "miratholm/trade/quick/QTProductPanel.h"

namespace {
// The running program with a quick-trade window.
class QuickTradeRun : public AppRun {
 protected:
  // The first main frame's quick-trade window, opened past its risk notice.
  static CQuickTradeDlg3* OpenQuickTrade(CgoxApp& app) {
    CFrameMgr* mgr = app.GetFrameMgr();
    CQuickTradeDlg3::SetNoticeAnswer(IDYES);
    return mgr->ShowQuickTradeDialog(mgr->MainFrames().front()) ? mgr->QuickTradeDialog(0) : nullptr;
  }
};

// Settings that are no quick-trade window's.
class OtherSettings : public IQuickTradeSettings {
 public:
  int SideBar() const override { return 0; }
  int FontSize() const override { return 3; }
  BOOL KeyEnable() const override { return TRUE; }
  int KindVolume(int) const override { return 1; }
  void GetLastOrder(int*, int*, int*, int*) const override {}
  void SetLastOrder(int, int, int, int, int) override {}
  CString GetProductList(BOOL) const override { return "2603"; }
  void SetProductList(BOOL, const CString&) override {}
};
}  // namespace

// A code the quotes do not know is told and taken nowhere: the window, its bar and the side
// panel's product list keep what they had.
TEST_F(QuickTradeRun, AQuickTradeWindowRefusesACodeTheQuotesDoNotKnow) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  CFrameMgr* mgr = app.GetFrameMgr();
  CQuickTradeDlg3* dlg = OpenQuickTrade(app);
  ASSERT_NE(dlg, nullptr);
  CQuickBarWnd4* quick = dlg->QuickBar();
  ASSERT_NE(quick, nullptr);
  std::vector<CString> told;
  CViewTrade::SetMessageSink([&](CWnd*, const CString& text, UINT) {
    told.push_back(text);
    return IDOK;
  });
  ASSERT_TRUE(dlg->ApplySymbolText("2330"));
  const size_t listed = dlg->Panel(TRUE)->Products().size();
  for (const char* unknown : {"ZZZZ", "9999"}) {
    EXPECT_FALSE(dlg->ApplySymbolText(unknown)) << unknown;
    EXPECT_EQ(dlg->Book()->GetSymbol(), "2330") << unknown;
    ASSERT_NE(quick->CurrentBar(), nullptr);
    CString shown;
    int kind = -1;
    ASSERT_TRUE(quick->CurrentBar()->GetEnteredSymbol(shown, kind)) << unknown;
    EXPECT_EQ(shown, "2330") << unknown;
    EXPECT_EQ(dlg->Panel(TRUE)->Products().size(), listed) << unknown;
  }
  EXPECT_EQ(told, (std::vector<CString>(2, OrderEntryString(kStrUnknownSymbol))));
  // A known one goes on as ever.
  EXPECT_TRUE(dlg->ApplySymbolText("2317"));
  EXPECT_EQ(dlg->Book()->GetSymbol(), "2317");
  EXPECT_EQ(told.size(), 2u);
  // The bar's own symbol again is taken and changes nothing; an empty one without the clear
  // flag is not taken.
  EXPECT_TRUE(dlg->SetSymbol("2317", 0, FALSE));
  EXPECT_EQ(dlg->Book()->GetSymbol(), "2317");
  EXPECT_FALSE(dlg->SetSymbol("", 0, FALSE));
  EXPECT_EQ(dlg->Book()->GetSymbol(), "2317");
  CViewTrade::SetMessageSink(nullptr);
  // Enter leaves the window open.
  dlg->SendMessage(WM_COMMAND, IDOK);
  int rounds = 0;
  Pump([&] { return ++rounds > 50; });
  EXPECT_EQ(mgr->QuickTradeDialog(0), dlg);

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  CQuickTradeDlg3::SetNoticeAnswer(0);
}

// The font size gives the dialog's font its height (-20, -15, -12, -11); the bar's quantity
// starts from its kind's own setting, none when that is negative, never from the window's
// shared quantity.
TEST_F(QuickTradeRun, TheFontSizeSetsTheDialogsFontAndTheBarTakesItsKindsQuantity) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  CFrameMgr* mgr = app.GetFrameMgr();
  CQuickTradeDlg3* dlg = OpenQuickTrade(app);
  ASSERT_NE(dlg, nullptr);
  const struct {
    int size, height;
  } fonts[] = {{0, -20}, {1, -15}, {2, -12}, {3, -11}};
  for (const auto& f : fonts) {
    dlg->Settings().m_fontSize = f.size;
    dlg->ApplyFontSize();
    ASSERT_NE(dlg->DialogFont(), nullptr) << f.size;
    LOGFONT lf{};
    ASSERT_TRUE(dlg->DialogFont()->GetLogFont(&lf)) << f.size;
    EXPECT_EQ(lf.lfHeight, f.height) << f.size;
  }
  EXPECT_EQ(CQuickTradeDlg3::FontHeightFor(4), 0);
  CQuickBarWnd4* quick = dlg->QuickBar();
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(dlg->ApplySymbolText("2330"));
  ASSERT_NE(quick->CurrentBar(), nullptr);
  dlg->Settings().m_volume = 9;
  const struct {
    int stockVol, shown;
  } volumes[] = {{7, 7}, {-1, 0}, {-5, 0}};
  for (const auto& v : volumes) {
    dlg->Settings().m_stockVol = v.stockVol;
    quick->ResetOrderFields();
    int volume = 0, offset = 0, cond = 0, tt = 0, ot = 0;
    quick->CurrentBar()->GetOrderFields(&volume, &offset, &cond, &tt, &ot);
    EXPECT_EQ(volume, v.shown) << v.stockVol;
  }
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  CQuickTradeDlg3::SetNoticeAnswer(0);
}

// The dialog holds one quick-trade window (child 6631) over its client area; the window holds the
// quick bar across its top at the font's height, the ladder under it and, while the settings show
// it, the side panel in the right three tenths. Without the panel the ladder takes the width; a
// window no higher than the bar leaves the ladder no room.
TEST_F(QuickTradeRun, TheWindowHoldsTheBarTheLadderAndTheSidePanel) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  CFrameMgr* mgr = app.GetFrameMgr();
  CQuickTradeDlg3* dlg = OpenQuickTrade(app);
  ASSERT_NE(dlg, nullptr);
  CQuickTradeWnd4* wnd = dlg->Window();
  ASSERT_TRUE(wnd && wnd->GetSafeHwnd());
  EXPECT_EQ(wnd->GetDlgCtrlID(), 6631);
  EXPECT_EQ(::GetParent(wnd->GetSafeHwnd()), dlg->GetSafeHwnd());
  // The ladder's clicks go to the window.
  ASSERT_NE(dlg->Ladder(), nullptr);
  EXPECT_EQ(dlg->Ladder()->GetHost(), static_cast<quicktrade::IQuickTradeHost*>(wnd));
  // A stock: the stock panel is the side panel (the window may show it already from its last run).
  ASSERT_TRUE(dlg->SetSymbol("2330", 0, FALSE));
  const struct {
    CWnd* child;
    int id;
  } kChildren[] = {{static_cast<CWnd*>(dlg->Ladder()), 6632},
                   {static_cast<CWnd*>(dlg->QuickBar()), 6633},
                   {static_cast<CWnd*>(dlg->Panel(TRUE)), 1},
                   {static_cast<CWnd*>(dlg->Panel(FALSE)), 2}};
  for (const auto& c : kChildren) {
    ASSERT_NE(c.child, nullptr) << c.id;
    EXPECT_EQ(wnd->GetDlgItem(c.id), c.child) << c.id;
  }
  const auto placed = [wnd](CWnd* child) {
    CRect r;
    child->GetWindowRect(&r);
    wnd->ScreenToClient(&r);
    return r;
  };
  CWnd* ladder = wnd->GetDlgItem(6632);
  CWnd* bar = wnd->GetDlgItem(6633);
  dlg->Settings().m_fontSize = 0;
  dlg->Settings().m_sideBar = 1;
  dlg->ApplyFontSize();
  CRect client, dialogClient;
  wnd->GetClientRect(&client);
  dlg->GetClientRect(&dialogClient);
  EXPECT_EQ(client.Size(), dialogClient.Size());
  const int width = client.Width(), panel = static_cast<int>(width * 0.3);
  EXPECT_EQ(placed(bar), CRect(0, 0, width, 80));
  EXPECT_EQ(placed(ladder), CRect(0, 80, width - panel, client.Height()));
  EXPECT_EQ(placed(dlg->Panel(TRUE)), CRect(width - panel, 80, width, client.Height()));
  EXPECT_TRUE(dlg->Panel(TRUE)->IsWindowVisible());
  dlg->ToggleSidePanel();
  EXPECT_EQ(dlg->Settings().m_sideBar, 0);
  wnd->GetClientRect(&client);
  EXPECT_EQ(placed(ladder), CRect(0, 80, client.Width(), client.Height()));
  EXPECT_FALSE(dlg->Panel(TRUE)->IsWindowVisible());
  wnd->MoveWindow(0, 0, client.Width(), 80);
  EXPECT_TRUE(placed(ladder).IsRectEmpty());
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  CQuickTradeDlg3::SetNoticeAnswer(0);
}

// The quick bar and the side panels call the window as their host: the bar's entered symbol,
// its refresh and its side-panel toggle (the bar's own toggle follows the panel), the product
// lists the panels keep in the window's settings, and the settings a host is given.
TEST_F(QuickTradeRun, TheBarAndThePanelsCallTheWindowAsTheirHost) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  CFrameMgr* mgr = app.GetFrameMgr();
  CQuickTradeDlg3* dlg = OpenQuickTrade(app);
  ASSERT_NE(dlg, nullptr);
  CQuickTradeWnd4* wnd = dlg->Window();
  CQuickBarWnd4* quick = dlg->QuickBar();
  ASSERT_TRUE(wnd && quick);
  quicktrade::IQuickTradeHost& host = *wnd;
  EXPECT_EQ(host.GetSettings(), static_cast<IQuickTradeSettings*>(&dlg->Settings()));
  EXPECT_EQ(host.GetReservedFlag(), 0);
  ASSERT_TRUE(dlg->SetSymbol("2330", 0, FALSE));
  ASSERT_EQ(dlg->Book()->GetSymbol(), "2330");
  Pump([&] { return !dlg->Book()->IsQueryRunning(); });
  // The symbol entered in the bar.
  ASSERT_NE(quick->CurrentBar(), nullptr);
  quick->CurrentBar()->SetDlgItemText(CQuickBarBase4::kSymbolId, "2317");
  EXPECT_EQ(quick->SendMessage(kMsgQuickBarSymbol, 0, 0), 1);
  EXPECT_EQ(dlg->Book()->GetSymbol(), "2317");
  EXPECT_GE(dlg->Settings().GetProductList(TRUE).Find("2317"), 0) << "the stock panel's list is the window's";
  Pump([&] { return !dlg->Book()->IsQueryRunning(); });
  // The bar's refresh asks for the orders and the positions.
  quick->SendMessage(kMsgQuickBarSymbol, 2, 0);
  EXPECT_TRUE(dlg->Book()->IsQueryScheduled(false));
  EXPECT_TRUE(dlg->Book()->IsQueryScheduled(true));
  Pump([&] { return !dlg->Book()->IsQueryRunning(); });
  // The bar's toggle hides the side panel and its own toggle (the button that brings the panel
  // back takes its place), then shows both again.
  dlg->Settings().m_sideBar = 1;
  dlg->ApplyFontSize();
  ASSERT_TRUE(dlg->Panel(TRUE)->IsWindowVisible());
  CWnd* toggle = quick->CurrentBar()->GetDlgItem(kQuickBarSideBarId);
  CWnd* reopen = quick->CurrentBar()->GetDlgItem(kQuickBarSideBarOpenId);
  ASSERT_TRUE(toggle && reopen);
  for (const int shown : {0, 1}) {
    quick->SendMessage(kMsgQuickBarSideBar);
    EXPECT_EQ(dlg->Settings().m_sideBar, shown);
    EXPECT_EQ(dlg->Panel(TRUE)->IsWindowVisible() != FALSE, shown == 1);
    EXPECT_EQ(toggle->IsWindowVisible() != FALSE, shown == 1);
    EXPECT_EQ(reopen->IsWindowVisible() != FALSE, shown == 0) << "a hidden panel can always be shown again";
  }
  // Settings given to the host: only a quick-trade window's are taken.
  OtherSettings other;
  const CQuickTradeSettings before = dlg->Settings();
  EXPECT_FALSE(host.ApplySettings(nullptr, FALSE));
  EXPECT_FALSE(host.ApplySettings(&other, FALSE));
  EXPECT_EQ(dlg->Settings().Element(), before.Element());
  CQuickTradeSettings given = dlg->Settings();
  given.m_volList = "4,8";
  given.m_rbtnDel = 1;
  EXPECT_TRUE(host.ApplySettings(&given, FALSE));
  EXPECT_EQ(dlg->Settings().m_volList, "4,8");
  EXPECT_EQ(dlg->Settings().m_rbtnDel, 1);
  // Esc typed in the ladder's grid, as the program's message loop hands it on, closes the
  // window (the dialog manager would take it as its cancel, which closes nothing).
  MSG esc{dlg->Ladder()->GetGrid().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &esc)) << "the dialog manager's";
  Pump([&] { return mgr->QuickTradeDialog(0) == nullptr; });
  EXPECT_EQ(mgr->QuickTradeDialog(0), nullptr);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  CQuickTradeDlg3::SetNoticeAnswer(0);
}
