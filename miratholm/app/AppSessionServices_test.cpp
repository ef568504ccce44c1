// The session's services: the update dialog, push texts and notices, quick-trade windows, the
// trade service's texts and the companion's orders, the command bars' external programs and
// the trade account switch.
#include "miratholm/app/AppRun_test.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/trade/quick/CQuickBarWnd4.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/UserAuthDlg.h"
#include "miratholm/session/UserForm.h"
#include "miratholm/session/UserVerDlg.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "platform/user/sysmenu.h"
#include "platform/win32/codepage.h"

#include "miratholm/frame/BarThemes.h"
#include "miratholm/frame/TradePane.h"
#include "clientlibs/goxTrade/CTradePriceSetting.h"
#include "miratholm/trade/mini/CMiniTradeTabDlg.h"
#include "platform/xtp/CXTPControlGallery.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "miratholm/trade/quick/CQuickTradeBook.h"
#include "miratholm/trade/quick/QTProductPanel.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpRecords.h"

TEST_F(AppRun, UpdateDialogShowsTheProgramsAndTheUpgradeNoticeOffersTheNewVersion) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_NE(mgr->AppList(), nullptr);
  auto item = std::make_unique<CAppItem>();
  item->m_nCommandId = 1905;
  item->m_strName = "Chart";
  item->m_strKey = "CHART";
  item->m_strVersion = "1.0.0";
  mgr->AppList()->Add(std::move(item));

  // An announcement while the dialog is closed: the notice, its link by download state. A
  // pending version check waits for the dialog.
  MgrVorn* vorn = GetMgrVorn();
  ASSERT_NE(vorn, nullptr);
  const auto announce = [](const CString& name, UpgradeAnnouncement* a) {
    if (name != "Chart") return FALSE;
    *a = {"1.2.0", "chart.exe", "https://updates.example/chart.exe", "Faster charts"};
    return TRUE;
  };
  vorn->RequestVersionCheck();
  const BOOL newer = mgr->UpgradeInfoUpdate(announce);
  EXPECT_TRUE(newer);
  EXPECT_TRUE(vorn->IsVersionCheckPending());
  vorn->TakeVersionCheck();
  CSessionPopups& popups = GetSessionPopups();
  EXPECT_EQ(popups.m_notice.kind, 1);
  EXPECT_EQ(popups.m_notice.linkCommand, static_cast<UINT>(ID_POPUP_UPGRADE_FIRST));
  EXPECT_EQ(popups.m_notice.linkData, CString("1.2.0"));
  EXPECT_EQ(popups.m_notice.body, CString("Faster charts"));
  EXPECT_FALSE(popups.IsPopupClosed());

  ASSERT_FALSE(mgr->MainFrames().empty());
  HWND frame = mgr->MainFrames().front();
  ::ShowWindow(frame, SW_SHOWNORMAL);
  ::SetWindowPos(frame, nullptr, 160, 120, 900, 640, SWP_NOZORDER);
  ::SetActiveWindow(frame);
  ::SendMessageA(mgr->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kSessionCmdUpdateDialog, 0), 0);
  CUserInfoDlg* dlg = mgr->UpdateDialog();
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // The user-information dialog, centred over the frame the user works in, its pages in order.
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString(ACP("使用者資訊")));
  RECT rcFrame, rc;
  ::GetWindowRect(frame, &rcFrame);
  dlg->GetWindowRect(&rc);
  EXPECT_NEAR((rc.left + rc.right) / 2, (rcFrame.left + rcFrame.right) / 2, 1);
  EXPECT_NEAR((rc.top + rc.bottom) / 2, (rcFrame.top + rcFrame.bottom) / 2, 1);
  ASSERT_EQ(dlg->Tabs().GetItemCount(), 3);
  EXPECT_EQ(dlg->Page(0), static_cast<CWnd*>(dlg->AuthPage()));
  EXPECT_EQ(dlg->Page(2), static_cast<CWnd*>(dlg->VersionPage()));
  EXPECT_TRUE(dlg->SelectTab(2));
  ASSERT_NE(dlg->VersionPage(), nullptr);
  ASSERT_NE(dlg->VersionPage()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(::GetParent(dlg->VersionPage()->GetSafeHwnd()), dlg->GetSafeHwnd());
  auto* list = static_cast<CListCtrl*>(dlg->VersionPage()->GetDlgItem(IDC_VER_LIST));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), 1);
  // The version answer reaches the open dialog only for the user's own check, and once.
  {
    const auto none = [](const CString&, UpgradeAnnouncement*) { return FALSE; };
    struct Step { bool check; bool xml; bool found; UINT box; } steps[] = {
        {false, false, true, 0},  // an announcement nobody asked for: no result box
        {true, false, true, 37033},
        {true, false, false, 37034},
        {false, true, true, 0},
        {true, true, true, 37033},  // a version document answers as found
    };
    CUserVerDlg& page = *dlg->VersionPage();
    for (const Step& st : steps) {
      SCOPED_TRACE(testing::Message() << st.check << st.xml << st.found);
      if (st.check) vorn->RequestVersionCheck();
      page.m_strLastBox.Empty();
      if (st.xml)
        mgr->ApplyVersionXml("<Data/>");
      else if (st.found)
        mgr->UpgradeInfoUpdate(announce);
      else
        mgr->UpgradeInfoUpdate(none);
      EXPECT_FALSE(vorn->IsVersionCheckPending());
      for (MSG msg; ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) ::DispatchMessageA(&msg);
      EXPECT_EQ(page.m_strLastBox, st.box ? LoadSessionText(st.box) : CString());
    }
  }
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    dlg->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    EXPECT_TRUE(DisplayScreenshot(dlg->GetSafeHwnd(), (std::string(keep) + "/update_dialog.png").c_str()));
  }
  EXPECT_TRUE(dlg->SelectTab(1));
  EXPECT_FALSE(dlg->SelectTab(3));
  EXPECT_FALSE(dlg->VersionPage()->IsWindowVisible());
  EXPECT_TRUE(dlg->SoftwarePage()->IsWindowVisible());
  // The login server's command 22 brings the closed dialog back.
  dlg->ShowWindow(SW_HIDE);
  mgr->RunServerCommand22();
  EXPECT_TRUE(dlg->IsWindowVisible());

  // A setup is shown, never run; a missing one is reported.
  g_boxesAnswered = 0;
  const std::string setup = m_run + "/setup.exe";
  {
    ModalAnswers answer(AnswerMessageBoxes);
    std::ofstream(setup) << "MZ";
    EXPECT_TRUE(mgr->UpgradeInstall(setup.c_str(), FALSE, nullptr));
    EXPECT_FALSE(mgr->UpgradeInstall((m_run + "/none.exe").c_str(), FALSE, nullptr));
    EXPECT_FALSE(mgr->UpgradeInstall("", FALSE, nullptr));
  }
  EXPECT_GE(g_boxesAnswered, 2);
  EXPECT_TRUE(std::filesystem::exists(setup));

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

TEST_F(AppRun, PushTextMessagesAndTheLoginServersNoticesBecomeToastPopups) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CSessionPopups& popups = GetSessionPopups();
  const size_t before = popups.Notices().size();
  // A text push arrives on the push module's worker thread; an order push is not this road's.
  CMsgSymbol text, order;
  text.m_strInstData = "3\x06PUSH\x07" "4\x06user\x05" "5\x06text\x07" "12\x06" "101500\x07" "13\x06The service restarts at 18:00.\nPlease log in again.";
  order.m_strInstData = "3\x06PUSH\x07" "4\x06" "A1\x05" "5\x06order\x07" "13\x06x";
  BOOL tookText = FALSE, tookOrder = TRUE;
  std::thread worker([&] {
    tookOrder = GetPushTextSink().OnTradeMsg(10, &order);
    tookText = GetPushTextSink().OnTradeMsg(10, &text);
  });
  worker.join();
  EXPECT_TRUE(tookText);
  EXPECT_FALSE(tookOrder);
  Pump([&] { return popups.Notices().size() > before; });
  ASSERT_EQ(popups.Notices().size(), before + 1);
  EXPECT_EQ(popups.m_message.content, CString("The service restarts at 18:00.\r\nPlease log in again."));
  EXPECT_EQ(popups.m_message.title, CString("101500"));
  EXPECT_EQ(popups.m_message.link, CString("DOzovMSG,,"));
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump([] { return false; }, std::chrono::seconds(5));  // the pop-ups finish showing
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/push_message.png").c_str()));
  }

  // The login server's system messages and the logout reach the notice pop-up.
  ISessionHost* host = GetSessionHost();
  ASSERT_NE(host, nullptr);
  host->ShowPopup(2, "12/19 10:00", "12/19 10:00 Maintenance tonight\n");
  EXPECT_EQ(popups.m_notice.kind, 2);
  EXPECT_EQ(popups.m_notice.body, CString("12/19 10:00 Maintenance tonight\r\n"));
  host->ShowPopup(2, "Notice page", "https://www.example.com/notice");
  EXPECT_EQ(popups.m_notice.linkData, CString("https://www.example.com/notice"));
  EXPECT_EQ(popups.m_notice.body, CString("Notice page"));
  host->ShowPopupLogout("Logged in elsewhere");
  EXPECT_EQ(popups.m_notice.kind, 3);
  EXPECT_FALSE(popups.IsPopupClosed());

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A price alert that fires is not left to the log: the notice pop-up says which symbol met which
// condition, at the server's time.
TEST_F(AppRun, AFiredPriceAlertShowsItsNotice) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  MgrAlert* alerts = GetMgrAlert();
  ASSERT_NE(alerts, nullptr);
  ASSERT_TRUE(alerts->IsStarted());
  GoxAlertItem a;
  a.strSymbol = "2330.TW";
  a.nFieldID = GOXALERT_FIELD_PRICE;
  a.nType = GOXALERT_TYPE_PRICE;
  a.nCompare = GOXALERT_AT_OR_ABOVE;
  a.strPrice = "1";
  const int id = alerts->AddAlert(a);
  ASSERT_GT(id, 0);
  CSessionPopups& popups = GetSessionPopups();
  // The quote module relays every tick of the symbol; one is enough.
  Pump([&] {
    HalpNotifyRecord rec{};
    std::strcpy(reinterpret_cast<char*>(rec.data), "2330.TW");
    alerts->OnDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(rec.data));
    return popups.m_notice.body.Find("2330.TW") >= 0;
  });
  const std::string body(popups.m_notice.body);
  EXPECT_NE(body.find("2330.TW"), std::string::npos) << body;
  EXPECT_NE(body.find(" 1 ("), std::string::npos) << "the condition and the price that met it: " << body;
  EXPECT_FALSE(popups.IsPopupClosed());
  ASSERT_FALSE(alerts->GetHistory().empty());
  const GoxAlertHit hit = alerts->GetHistory().front();
  EXPECT_EQ(hit.nID, id);
  alerts->RemoveAlert(id);
  alerts->ClearHistory();

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// An alert on a symbol no pane shows is not left waiting for a page that shows it: the alert
// manager subscribes the symbol itself and fires on its quote, with no window asking.
TEST_F(AppRun, AnAlertOnASymbolNoPaneShowsFiresOnItsOwnQuotes) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  MgrAlert* alerts = GetMgrAlert();
  ASSERT_NE(alerts, nullptr);
  ASSERT_TRUE(alerts->IsStarted());
  CHalpCore& core = CHalpCore::Get();
  Pump([&] { return core.Find("1301.TW") != nullptr; }, std::chrono::seconds(30));
  std::string symbol;
  int index = -1;
  for (const char* id : {"1301.TW", "2603.TW", "2882.TW", "1216.TW", "2002.TW", "2412.TW"})
    if (HalpSymbolPtr s = core.Find(id); s && !core.IsSubscribed(s->index)) {
      symbol = id;
      index = s->index;
      break;
    }
  ASSERT_FALSE(symbol.empty()) << "every candidate is on a pane";
  GoxAlertItem a;
  a.strSymbol = symbol.c_str();
  a.nFieldID = GOXALERT_FIELD_PRICE;
  a.nType = GOXALERT_TYPE_PRICE;
  a.nCompare = GOXALERT_AT_OR_ABOVE;
  a.strPrice = "0.01";
  const size_t before = alerts->GetHistory().size();
  const int id = alerts->AddAlert(a);
  ASSERT_GT(id, 0);
  CSessionPopups& popups = GetSessionPopups();
  auto fired = [&] { return alerts->GetHistory().size() > before; };
  if (!fired()) {
    EXPECT_TRUE(core.IsSubscribed(index)) << "the armed alert holds its symbol";
    Pump(fired, std::chrono::seconds(30));
  }
  if (!fired()) {
    alerts->RemoveAlert(id);
    app.GetFrameMgr()->CloseAll();
    app.Run();
    app.ExitInstance();
    GTEST_SKIP() << symbol << " has not traded today yet";
  }
  EXPECT_EQ(alerts->GetHistory().front().nID, id);
  EXPECT_EQ(std::string(alerts->GetHistory().front().strSymbol), symbol);
  Pump([&] { return popups.m_notice.body.Find(symbol.c_str()) >= 0; }, std::chrono::seconds(10));
  EXPECT_GE(popups.m_notice.body.Find(symbol.c_str()), 0) << popups.m_notice.body.GetString();
  // Fired, the alert is disarmed and the manager lets go of its symbol (the alert views that show
  // the new record may hold it on).
  EXPECT_TRUE(alerts->WatchedSymbols().IsEmpty()) << alerts->WatchedSymbols().GetString();
  alerts->RemoveAlert(id);

  // One more lot than the day's volume: met by the symbol's next deal alone, which reaches the
  // manager while no window shows the symbol.
  a.nFieldID = GOXALERT_FIELD_VOLUME;
  a.nType = GOXALERT_TYPE_VALUE;
  a.strPrice = "1";
  const int volumeNow = alerts->AddAlert(a);
  ASSERT_GT(volumeNow, 0);
  ASSERT_EQ(alerts->GetHistory().front().nID, volumeNow) << "the day's volume meets 1 at once";
  a.strPrice.Format("%.0f", alerts->GetHistory().front().dValue + 1);
  const size_t met = alerts->GetHistory().size();
  const int next = alerts->AddAlert(a);
  ASSERT_GT(next, 0);
  EXPECT_EQ(alerts->GetHistory().size(), met);
  EXPECT_EQ(std::string(alerts->WatchedSymbols()), symbol) << "the armed alert holds its symbol";
  const int hhmmss = HalpGetServerTime();
  Pump([&] { return alerts->GetHistory().size() > met; }, std::chrono::seconds(60));
  // Taiwan's stocks trade from 09:00 to 13:30; outside those hours no deal comes.
  if (hhmmss >= 90100 && hhmmss < 132800) {
    ASSERT_GT(alerts->GetHistory().size(), met) << symbol << " dealt nothing in a minute of trading";
    EXPECT_EQ(alerts->GetHistory().front().nID, next);
    EXPECT_TRUE(alerts->WatchedSymbols().IsEmpty());
  }
  alerts->RemoveAlert(volumeNow);
  alerts->RemoveAlert(next);
  alerts->ClearHistory();

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

TEST_F(AppRun, QuickTradeWindowsTakeFreeSlotsKeepTheirOwnVolumeAndAreWrittenAtClose) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  CFrameMgr* mgr = app.GetFrameMgr();
  HWND frame = mgr->MainFrames().front();
  // The risk notice declined: no window.
  CQuickTradeDlg3::SetNoticeAnswer(IDNO);
  EXPECT_TRUE(mgr->ShowQuickTradeDialog(frame));
  EXPECT_EQ(mgr->QuickTradeDialog(0), nullptr);
  CQuickTradeDlg3::SetNoticeAnswer(IDYES);
  // Keyboard ordering kept from the last run is off in a window that opens.
  mgr->QuickTradeSettings(0)->m_keyEnable = TRUE;
  // A stored corner without a stored size: the window stands there in its font's size.
  mgr->QuickTradeSettings(0)->m_x = 120;
  mgr->QuickTradeSettings(0)->m_y = 90;
  ASSERT_TRUE(::SendMessageA(mgr->GetSafeHwnd(), kMsgOpenQuickTrade, reinterpret_cast<WPARAM>(frame), 0));
  EXPECT_FALSE(mgr->QuickTradeSettings(0)->m_keyEnable);
  ASSERT_TRUE(mgr->ShowQuickTradeDialog(frame));
  CQuickTradeDlg3* first = mgr->QuickTradeDialog(0);
  CQuickTradeDlg3* second = mgr->QuickTradeDialog(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  ASSERT_NE(first->Ladder(), nullptr) << "the window trades from its price ladder";
  EXPECT_TRUE(first->Ladder()->IsWindowVisible());
  CRect dlgRect;
  first->GetWindowRect(&dlgRect);
  EXPECT_EQ(dlgRect.TopLeft(), CPoint(120, 90));
  {
    // One never placed opens centred on its frame.
    CRect frameRect, secondRect;
    ::GetWindowRect(frame, &frameRect);
    second->GetWindowRect(&secondRect);
    EXPECT_LE(std::abs(secondRect.CenterPoint().x - frameRect.CenterPoint().x), 1) << secondRect.left;
    EXPECT_LE(std::abs(secondRect.CenterPoint().y - frameRect.CenterPoint().y), 1) << secondRect.top;
  }
  // Sized for its font, wider by the side panel; the font sizes' table.
  EXPECT_EQ(dlgRect.Size(), CQuickTradeDlg3::SizeFor(1, TRUE));
  EXPECT_EQ(CQuickTradeDlg3::SizeFor(0, TRUE), CSize(830, 574)) << "581 and three sevenths of it, 249";
  EXPECT_EQ(CQuickTradeDlg3::SizeFor(3, TRUE), CSize(464, 454));
  EXPECT_EQ(CQuickTradeDlg3::SizeFor(3, FALSE), CSize(325, 454));
  EXPECT_EQ(CQuickTradeDlg3::SizeFor(7, FALSE), CSize(469, 492));
  {
    // It may be made as low as its frame, caption and quick bar, the ladder left no room.
    MINMAXINFO info = {};
    first->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.y, ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYSIZE) + 75);
  }
  // The quick bar across the top at its font's height; the ladder under it down to the bottom,
  // beside the side panel's three tenths; with no room under the bar nothing shows there.
  {
    auto inClient = [&](CWnd* w) {
      CRect r;
      w->GetWindowRect(&r);
      first->ScreenToClient(&r);
      return r;
    };
    CRect client;
    first->GetClientRect(&client);
    const int panel = static_cast<int>(client.Width() * 0.3);
    ASSERT_NE(first->SidePanel(), nullptr);
    EXPECT_EQ(inClient(first->QuickBar()), CRect(0, 0, client.Width(), 75));
    EXPECT_EQ(inClient(first->Ladder()), CRect(0, 75, client.Width() - panel, client.Height()));
    EXPECT_EQ(inClient(first->SidePanel()), CRect(client.Width() - panel, 75, client.Width(), client.Height()));
    CRect window;
    first->GetWindowRect(&window);
    first->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height() + 75, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(inClient(first->Ladder()).IsRectEmpty());
    EXPECT_TRUE(inClient(first->SidePanel()).IsRectEmpty());
    first->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // On top, as the settings say, until its command turns it off; the session window keeps it.
  EXPECT_TRUE(first->GetExStyle() & WS_EX_TOPMOST);
  first->SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kSysTopMost, 0);
  EXPECT_FALSE(first->GetExStyle() & WS_EX_TOPMOST);
  {
    // Among the ordinary windows it stands right in front of its frame.
    EXPECT_EQ(::GetWindow(first->GetSafeHwnd(), GW_HWNDNEXT), frame);
  }
  EXPECT_EQ(mgr->QuickTradeSettings(0)->m_topMost, 0);
  EXPECT_EQ(mgr->QuickTradeSettings(1)->m_topMost, 1) << "each window's own";
  // The caption's own buttons, right to left: close, settings, help, keep on top; the on-top
  // button and the system command turn the setting over, its tip following.
  auto res = [](UINT id) {
    CString text;
    text.LoadString(id);
    return text;
  };
  first->RedrawCaption();
  for (int i = 0; i < CQuickTradeDlg3::kCaptionButtons; ++i) {
    const CRect b = first->CaptionButtonRect(i);
    EXPECT_EQ(b.Size(), CSize(16, 16)) << i;
    if (i > 0) {
      EXPECT_EQ(first->CaptionButtonRect(i - 1).right - b.right, 19) << i;
    }
  }
  EXPECT_EQ(first->CaptionButtonTip(CQuickTradeDlg3::kCaptionTopMost), res(62721));
  // The settings, help and keep-on-top buttons show the pictures of their bitmap strips: at
  // rest the first, keep on top the third while it is on.
  auto pixelsOfStrips = [first] {
    first->RedrawCaption();
    CWindowDC dc(first);
    HDC strip = ::CreateCompatibleDC(nullptr);
    int differing = 0;
    for (int i = CQuickTradeDlg3::kCaptionSettings; i < CQuickTradeDlg3::kCaptionButtons; ++i) {
      HBITMAP bm = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(CQuickTradeDlg3::CaptionButtonBitmap(i)));
      if (!bm) return -1;
      HGDIOBJ old = ::SelectObject(strip, bm);
      const CRect b = first->CaptionButtonRect(i);
      const int sx = first->CaptionButtonImageX(i);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          differing += ::GetPixel(dc.GetSafeHdc(), b.left + x, b.top + y) != ::GetPixel(strip, sx + x, y);
      ::SelectObject(strip, old);
      ::DeleteObject(bm);
    }
    ::DeleteDC(strip);
    return differing;
  };
  EXPECT_EQ(first->CaptionButtonImageX(CQuickTradeDlg3::kCaptionTopMost), 0);
  EXPECT_EQ(pixelsOfStrips(), 0);
  first->SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kSysTopMost, 0);
  EXPECT_EQ(first->CaptionButtonImageX(CQuickTradeDlg3::kCaptionTopMost), 32);
  EXPECT_EQ(pixelsOfStrips(), 0);
  first->SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kSysTopMost, 0);
  CRect window;
  first->GetWindowRect(&window);
  const CPoint pin = first->CaptionButtonRect(CQuickTradeDlg3::kCaptionTopMost).CenterPoint() + window.TopLeft();
  first->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pin.x, pin.y));
  EXPECT_TRUE(first->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(first->CaptionButtonTip(CQuickTradeDlg3::kCaptionTopMost), res(62722));
  first->SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kSysTopMost, 0);
  EXPECT_FALSE(first->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(mgr->QuickTradeSettings(0)->m_topMost, 0);
  {
    // The window menu ends with the caption buttons' three commands, keep on top checked as it
    // stands.
    HMENU sys = ::GetSystemMenu(first->GetSafeHwnd(), FALSE);
    ASSERT_NE(sys, nullptr);
    const int n = ::GetMenuItemCount(sys);
    ASSERT_GE(n, 4);
    const UINT ids[3] = {CQuickTradeDlg3::kSysTopMost, CQuickTradeDlg3::kSysHelp, CQuickTradeDlg3::kSysSettings};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(::GetMenuItemID(sys, n - 3 + i), ids[i]) << i;
      char text[64] = {};
      ::GetMenuStringA(sys, ids[i], text, sizeof text, MF_BYCOMMAND);
      EXPECT_EQ(CString(text), res(63115 + static_cast<UINT>(i))) << i;
    }
    EXPECT_EQ(::GetMenuState(sys, static_cast<UINT>(n - 4), MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(::GetMenuState(sys, CQuickTradeDlg3::kSysTopMost, MF_BYCOMMAND) & MF_CHECKED, 0u);
    first->SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kSysTopMost, 0);
    EXPECT_EQ(::GetMenuState(sys, CQuickTradeDlg3::kSysTopMost, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    first->SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kSysTopMost, 0);
    EXPECT_EQ(mgr->QuickTradeSettings(0)->m_topMost, 0);
  }
  EXPECT_FALSE(first->CaptionButtonTip(CQuickTradeDlg3::kCaptionSettings).IsEmpty());
  {
    // With another modal dialog up the settings sheet does not open: its command changes nothing.
    CModalDialogGuard other;
    g_boxesAnswered = 0;
    {
      ModalAnswers answer(AnswerMessageBoxes);
      EXPECT_FALSE(first->RunSettingsSheet());
      first->SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kSysSettings, 0);
    }
    EXPECT_GE(g_boxesAnswered, 2) << "each refusal says so";
    EXPECT_EQ(GetModalDialogDepth(), 1);
  }
  {
    // Keyboard ordering taken over from another window marks the caption, once, and its end
    // takes the mark away again.
    CString plain, marked, again;
    second->GetWindowText(plain);
    CQuickTradeSettings keyed = second->Settings();
    keyed.m_keyEnable = TRUE;
    ASSERT_TRUE(second->SyncWithSettings(&keyed));
    ASSERT_TRUE(second->SyncWithSettings(&keyed));
    second->GetWindowText(marked);
    EXPECT_EQ(marked, plain + "(" + res(62720) + ")");
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == second->Ladder()->GetSafeHwnd() || ::IsChild(second->Ladder()->GetSafeHwnd(), focus)) << "the keys go to the ladder";
    keyed.m_keyEnable = FALSE;
    ASSERT_TRUE(second->SyncWithSettings(&keyed));
    second->GetWindowText(again);
    EXPECT_EQ(again, plain);
    // The bar's condition chosen but not yet told keeps through a sync.
    CQuickBarBase4* secondBar = second->QuickBar()->CurrentBar();
    ASSERT_NE(secondBar, nullptr);
    const int conds = static_cast<int>(secondBar->SendDlgItemMessage(CQuickBarBase4::kCondId, CB_GETCOUNT));
    ASSERT_GE(conds, 2);
    const int chosen = static_cast<int>(secondBar->SendDlgItemMessage(CQuickBarBase4::kCondId, CB_GETCURSEL)) == 1 ? 0 : 1;
    secondBar->SendDlgItemMessage(CQuickBarBase4::kCondId, CB_SETCURSEL, chosen);
    ASSERT_TRUE(second->SyncWithSettings(&keyed));
    EXPECT_EQ(secondBar->SendDlgItemMessage(CQuickBarBase4::kCondId, CB_GETCURSEL), chosen);
  }
  // The side panel hides at the bar's request, the window narrowing by its three tenths, and
  // comes back.
  auto toggleSide = [](CQuickTradeDlg3* dlg) { dlg->QuickBar()->SendMessage(kMsgQuickBarSideBar, 0, 0); };
  first->QuickBar()->CurrentBar()->GetDlgItem(CQuickBarBase4::kSymbolId)->SetFocus();
  const HWND typing = ::GetFocus();
  toggleSide(first);
  EXPECT_EQ(::GetFocus(), typing) << "without keyboard ordering the focus stays where it was";
  CRect narrow;
  first->GetWindowRect(&narrow);
  EXPECT_EQ(narrow.Width(), dlgRect.Width() - static_cast<int>(dlgRect.Width() * 0.3));
  EXPECT_EQ(first->SidePanel(), nullptr);
  EXPECT_EQ(first->Settings().m_sideBar, 0);
  toggleSide(first);
  EXPECT_NE(first->SidePanel(), nullptr);
  CString caption;
  second->GetWindowText(caption);
  EXPECT_EQ(caption.Right(1), CString("2"));
  EXPECT_TRUE(mgr->QuickTradeSettings(1)->m_shown);
  // A hidden window's slot is taken again.
  first->ShowWindow(SW_HIDE);
  ASSERT_TRUE(mgr->ShowQuickTradeDialog(frame));
  EXPECT_EQ(mgr->QuickTradeDialog(0), first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(mgr->QuickTradeDialog(2), nullptr);

  // A quote id typed names its order symbol; the bar of its kind shows it.
  CQuickBarWnd4* quick = first->QuickBar();
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->CurrentBar(), nullptr);
  quick->CurrentBar()->SetDlgItemText(CQuickBarBase4::kSymbolId, " fitxa7.tf");
  first->ApplySymbol();
  EXPECT_EQ(first->Book()->GetSymbol(), "TXFA7");
  EXPECT_EQ(quick->CurrentIndex(), 1);
  // The pool knew no quote of the text: the bar resolved it and the pool holds the contract's
  // quote. A text the bar takes as no symbol changes nothing.
  ASSERT_NE(StockMgr(), nullptr);
  EXPECT_NE(StockMgr()->GetPoolStockKey("FITXA7.TF"), nullptr);
  EXPECT_EQ(StockMgr()->GetPoolStockKey("FITXA7.TF.TW"), nullptr);
  EXPECT_FALSE(first->ApplySymbolText("23 30"));
  EXPECT_EQ(first->Book()->GetSymbol(), "TXFA7");
  EXPECT_TRUE(first->ApplySymbolText("6488.two"));
  EXPECT_EQ(first->Book()->GetSymbol(), "6488");
  EXPECT_GE(first->Ladder()->GetVisibleRows(), 12) << "the default size's prices";
  EXPECT_EQ(quick->CurrentIndex(), 0);
  // The quick bar fills the orders.
  COrder order;
  CString reason;
  quick->ShowKindSymbol(0, "2330");
  // The presets' buttons show the settings' quantities and set the quantity; the condition
  // chosen goes with the orders.
  CQuickBarBase4* bar = quick->CurrentBar();
  // The other window keeps its own quantity whatever this one takes.
  const int secondVolume = mgr->QuickTradeSettings(1)->m_volume;
  ASSERT_NE(second->QuickBar()->CurrentBar(), nullptr);
  const UINT secondShown = second->QuickBar()->CurrentBar()->GetDlgItemInt(CQuickBarBase4::kVolumeId, nullptr, FALSE);
  auto barItem = [&](UINT id) { return reinterpret_cast<LPARAM>(bar->GetDlgItem(static_cast<int>(id))->GetSafeHwnd()); };
  CString preset;
  bar->GetDlgItemText(CQuickBarBase4::kPresetId + 3, preset);
  EXPECT_EQ(preset, "5");
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickBarBase4::kPresetId + 4, BN_CLICKED), barItem(CQuickBarBase4::kPresetId + 4));
  EXPECT_EQ(bar->GetDlgItemInt(CQuickBarBase4::kVolumeId, nullptr, FALSE), 10u);
  EXPECT_EQ(first->Settings().m_volume, 10) << "kept as a typed quantity is";
  EXPECT_EQ(mgr->QuickTradeSettings(1)->m_volume, secondVolume);
  bar->SendDlgItemMessage(CQuickBarBase4::kCondId, CB_SETCURSEL, 2);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickBarBase4::kCondId, CBN_SELCHANGE), barItem(CQuickBarBase4::kCondId));
  if (first->FillFromQuickBar(&order, &reason)) {
    EXPECT_EQ(order.Cond, 'F');
    EXPECT_EQ(order.DealType, 0);
  }
  EXPECT_EQ(first->Settings().m_lastCond, 'F');
  // A changed volume stays this window's.
  bar->SetDlgItemInt(CQuickBarBase4::kVolumeId, 7, FALSE);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickBarBase4::kVolumeId, EN_KILLFOCUS), barItem(CQuickBarBase4::kVolumeId));
  EXPECT_EQ(first->Settings().m_volume, 7);
  EXPECT_EQ(mgr->QuickTradeSettings(1)->m_volume, secondVolume);
  EXPECT_EQ(second->QuickBar()->CurrentBar()->GetDlgItemInt(CQuickBarBase4::kVolumeId, nullptr, FALSE), secondShown);
  // Digits typed in the ladder are the bar's quantity, kept as a typed one is.
  ASSERT_NE(first->Ladder(), nullptr);
  for (UINT key : {UINT{'1'}, UINT{VK_NUMPAD2}}) first->Ladder()->SendMessage(WM_KEYDOWN, key, 0);
  EXPECT_EQ(bar->GetDlgItemInt(CQuickBarBase4::kVolumeId, nullptr, FALSE), 12u);
  EXPECT_EQ(first->Settings().m_volume, 12);
  EXPECT_EQ(first->Book()->GetVolume(), 12);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    first->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    EXPECT_TRUE(DisplayScreenshot(first->GetSafeHwnd(), (std::string(keep) + "/quick_trade.png").c_str()));
  }
  // The dialog manager's cancel does not close it; its close, by the close box or by Escape,
  // asks the session window to remove it.
  second->SendMessage(WM_COMMAND, IDCANCEL, 0);
  Pump([] {
    MSG waiting;
    return !::PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE);
  });
  ASSERT_NE(mgr->QuickTradeDialog(1), nullptr);
  second->Ladder()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  Pump([&] { return mgr->QuickTradeDialog(1) == nullptr; });
  EXPECT_EQ(mgr->QuickTradeDialog(1), nullptr);

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  std::ifstream f(GetDataRoot() + "/User/Data/QTBarSetting.xml");
  std::stringstream text;
  text << f.rdbuf();
  size_t n = 0;
  for (size_t at = text.str().find("<QTModeData "); at != std::string::npos; at = text.str().find("<QTModeData ", at + 1)) ++n;
  EXPECT_EQ(n, 5u);
  const size_t secondAt = text.str().find("<QTModeData Index='1' >");
  ASSERT_NE(secondAt, std::string::npos);
  EXPECT_EQ(text.str().find("<DLG Show='1'", secondAt), text.str().find("<DLG ", secondAt)) << "the second window was shown";
  CQuickTradeDlg3::SetNoticeAnswer(0);
}

// Enter on a stock bar's emptied symbol field clears the window: the quote is let go, the
// ladder has no rows and the book no symbol; a futures bar's emptied field changes nothing.
TEST_F(AppRun, AnEmptiedStockSymbolClearsTheQuickTradeWindow) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  CFrameMgr* mgr = app.GetFrameMgr();
  CQuickTradeDlg3::SetNoticeAnswer(IDYES);
  ASSERT_TRUE(mgr->ShowQuickTradeDialog(mgr->MainFrames().front()));
  CQuickTradeDlg3* dlg = mgr->QuickTradeDialog(0);
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->Ladder(), nullptr);
  CQuickBarWnd4* quick = dlg->QuickBar();
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(StockMgr(), nullptr);
  auto enterEmpty = [&] {
    ASSERT_NE(quick->CurrentBar(), nullptr);
    quick->CurrentBar()->SetDlgItemText(CQuickBarBase4::kSymbolId, "");
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
  };

  ASSERT_TRUE(dlg->ApplySymbolText("FITXA7.TF"));
  ASSERT_EQ(quick->CurrentIndex(), 1);
  enterEmpty();
  EXPECT_EQ(dlg->Book()->GetSymbol(), "TXFA7") << "a futures bar's clear changes nothing";
  EXPECT_EQ(dlg->Ladder()->GetSymbol(), "TXFA7");

  ASSERT_TRUE(dlg->ApplySymbolText("2330"));
  ASSERT_EQ(quick->CurrentIndex(), 0);
  EXPECT_NE(StockMgr()->GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_GT(dlg->Ladder()->GetRowCount(), 0);
  enterEmpty();
  EXPECT_TRUE(dlg->Book()->GetSymbol().IsEmpty());
  EXPECT_TRUE(dlg->Ladder()->GetSymbol().IsEmpty());
  EXPECT_EQ(dlg->Ladder()->GetRowCount(), 0);
  EXPECT_EQ(dlg->Ladder()->GetDealKind(), 0);
  EXPECT_EQ(StockMgr()->GetPoolStockKey("2330.TW"), nullptr) << "the window holds no quote";
  EXPECT_EQ(quick->CurrentIndex(), 0);
  if (dlg->Settings().m_sideBar) {
    EXPECT_EQ(dlg->SidePanel(), dlg->Panel(TRUE)) << "a window without a symbol is a stock window";
  }
  // The cleared window takes a symbol again.
  EXPECT_TRUE(dlg->ApplySymbolText("2330"));
  EXPECT_EQ(dlg->Book()->GetSymbol(), "2330");
  EXPECT_GT(dlg->Ladder()->GetRowCount(), 0);
  // Hidden and opened again, the window shows the last price in the middle of its ladder.
  dlg->Ladder()->CentreOnLastPrice();
  const int centred = dlg->Ladder()->GetTopRow();
  dlg->Ladder()->ScrollRows(centred > 0 ? -centred : 5);
  ASSERT_NE(dlg->Ladder()->GetTopRow(), centred);
  dlg->ShowWindow(SW_HIDE);
  ASSERT_TRUE(mgr->ShowQuickTradeDialog(mgr->MainFrames().front()));
  ASSERT_EQ(mgr->QuickTradeDialog(0), dlg);
  EXPECT_EQ(dlg->Ladder()->GetTopRow(), centred);

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  CQuickTradeDlg3::SetNoticeAnswer(0);
}

// A window already narrower than 200 pixels takes no inward drag of a side edge (an outward one
// it takes); a minimised window that is destroyed keeps no placement.
TEST_F(AppRun, ANarrowQuickTradeWindowKeepsItsSidesAndAMinimisedOneStoresNoPlace) {
  CgoxApp app;
  StartLoggedIn(app);
  if (IsSkipped() || HasFatalFailure()) return;
  CFrameMgr* mgr = app.GetFrameMgr();
  CQuickTradeDlg3::SetNoticeAnswer(IDYES);
  // A last product of kind 99 is none: the window opens without a symbol.
  mgr->QuickTradeSettings(0)->m_lastProdId = "2330";
  mgr->QuickTradeSettings(0)->m_lastDeal = 99;
  ASSERT_TRUE(mgr->ShowQuickTradeDialog(mgr->MainFrames().front()));
  CQuickTradeDlg3* dlg = mgr->QuickTradeDialog(0);
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->Book(), nullptr);
  EXPECT_TRUE(dlg->Book()->GetSymbol().IsEmpty());
  struct Case {
    int width;
    UINT side;
    int dLeft, dRight;  // the dragged edges' moves
    int wantLeft, wantRight;  // the edges' moves the window takes
  };
  const Case cases[] = {
      {180, CQuickTradeDlg3::kEdgeLeft, 20, 0, 0, 0},   {180, CQuickTradeDlg3::kEdgeRight, 0, -20, 0, 0},   {180, CQuickTradeDlg3::kEdgeBottomLeft, 20, 0, 0, 0},
      {180, CQuickTradeDlg3::kEdgeLeft, -20, 0, -20, 0}, {180, CQuickTradeDlg3::kEdgeTopRight, 0, 30, 0, 30}, {250, CQuickTradeDlg3::kEdgeLeft, 20, 0, 20, 0},
      {250, CQuickTradeDlg3::kEdgeRight, 0, -120, 0, -120},
  };
  for (const Case& c : cases) {
    dlg->SetWindowPos(nullptr, 100, 100, c.width, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect now;
    dlg->GetWindowRect(&now);
    ASSERT_EQ(now.Width(), c.width);
    RECT r = now;
    r.left += c.dLeft;
    r.right += c.dRight;
    dlg->SendMessage(WM_SIZING, c.side, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left - now.left, c.wantLeft) << c.width << " side " << c.side;
    EXPECT_EQ(r.right - now.right, c.wantRight) << c.width << " side " << c.side;
  }
  dlg->ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(dlg->IsIconic());
  dlg->SendMessage(WM_CLOSE);
  Pump([&] { return mgr->QuickTradeDialog(0) == nullptr; });
  ASSERT_EQ(mgr->QuickTradeDialog(0), nullptr);
  const CQuickTradeSettings* kept = mgr->QuickTradeSettings(0);
  EXPECT_EQ((std::vector<int>{kept->m_x, kept->m_y, kept->m_cx, kept->m_cy}), (std::vector<int>{0, 0, 0, 0}));

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  CQuickTradeDlg3::SetNoticeAnswer(0);
}

// The trade services' texts: the start message in the session's start-message window (a page,
// or plain text shown as it is) and the futures password page, only as an http(s) address. The
// companion program's quote-to-order request fills the session's order entry.
TEST_F(AppRun, TradeServiceTextsAndTheCompanionsOrderRequests) {
  const std::string file = GetDataRoot() + "/TradeSvc.xml";
  std::string kept;
  if (std::ifstream in(file); in) kept.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::create_directories(GetDataRoot());
  std::ofstream(file)
      << "<TradeServices>"
         "<Service TSID='PG' Name='Page'><ServiceInfo>"
         "<Message Id='10001' Name='StartMessage' Text='not this' Width='420' Height='260'>&lt;p&gt;Welcome&lt;/p&gt;</Message>"
         "<Broker Name='FutChgPwdUrl'> https://broker.example/futpwd </Broker></ServiceInfo></Service>"
         "<Service TSID='TX' Name='Text'><ServiceInfo><Message Id='10001' Name='StartMessage' Text='a &lt; b &amp; c'/>"
         "<Broker Name='FutChgPwdUrl'>file:///etc/passwd</Broker></ServiceInfo></Service>"
         "<Service TSID='NO' Name='None'><ServiceInfo><Broker Name='StartMessage'>a broker text is no start message</Broker>"
         "<Message Id='10002' Name='StartMessage'>another message</Message></ServiceInfo></Service></TradeServices>";
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_TRUE(app.TradeModule()->Started());
  CStartMessageDlg* window = mgr->StartMessageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(::IsWindowVisible(window->GetSafeHwnd()));
  const struct {
    const char* tsid;
    BOOL shown;
    const char* page;
    const char* futuresPage;
  } cases[] = {
      {"PG", TRUE, "<p>Welcome</p>", "https://broker.example/futpwd"},
      {"TX", TRUE, "<html><body>a &lt; b &amp; c</body></html>", ""},
      {"NO", FALSE, "", ""},
      {"ZZ", FALSE, "", ""},
  };
  for (const auto& c : cases) {
    window->ShowWindow(SW_HIDE);
    EXPECT_EQ(mgr->ShowStartMessage(c.tsid), c.shown) << c.tsid;
    EXPECT_EQ(::IsWindowVisible(window->GetSafeHwnd()) != FALSE, c.shown != FALSE) << c.tsid;
    if (c.shown) {
      EXPECT_STREQ(window->PageText(), c.page) << c.tsid;
      // The always-on-top HTML dialog at the screen's corner, its page in the message window.
      EXPECT_NE(window->GetMessageWnd(), nullptr) << c.tsid;
      EXPECT_TRUE(window->GetExStyle() & WS_EX_TOPMOST) << c.tsid;
      CRect rc;
      window->GetWindowRect(&rc);
      EXPECT_EQ(rc.TopLeft(), CPoint(0, 0)) << c.tsid;
      if (std::string(c.tsid) == "PG") {
        EXPECT_EQ(rc.Width(), 420);
        EXPECT_EQ(rc.Height(), 260);
      }
      if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
        HeadlessPump();
        DisplayScreenshot(window->GetSafeHwnd(), (std::string(keep) + "/start-message-" + c.tsid + ".png").c_str());
      }
    }
    EXPECT_STREQ(FuturesPasswordPageUrl(c.tsid), c.futuresPage) << c.tsid;
  }
  ::SendMessageA(window->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);  // closing keeps it for the next
  EXPECT_FALSE(::IsWindowVisible(window->GetSafeHwnd()));
  EXPECT_EQ(mgr->StartMessageWindow(), window);

  // The companion's order request opens the first frame's trade pane on the symbol with the
  // side and price it asks for, and the pane sends it where the user's trade settings send
  // orders: to the order window (mode 1) or into the pane's own form (mode 0). A symbol the quote
  // data does not know opens nothing.
  EXPECT_FALSE(mgr->Quote2Trade("", 'B', 1.0));
  EXPECT_FALSE(mgr->Quote2Trade("NOSUCH.XX", 'B', 1.0));
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* panes = frame->GetDockingPaneManager();
  ASSERT_NE(panes, nullptr);
  CTradePriceSetting* settings = GetTradeSettings();
  ASSERT_NE(settings, nullptr);
  const int keptMode = settings->nToBarMode;
  settings->nToBarMode = 1;
  const struct {
    char side;
    double price;
    const char* shown;
  } orders[] = {{'S', 587, "587"}, {'B', 584.5, "584.5"}};
  for (const auto& o : orders) {
    ASSERT_TRUE(mgr->Quote2Trade("2330.TW", o.side, o.price)) << o.side;
    CMiniTradeTabDlg* entry = GetOrderDialog();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsWindowVisible());
    auto* form = dynamic_cast<CTradeBarStock*>(entry->GetSelectedForm());
    ASSERT_NE(form, nullptr) << "the stock form";
    EXPECT_STREQ(form->GetFieldText(CTradeBarStock::kIdSymbol), "2330.TW") << o.side;
    EXPECT_STREQ(form->GetFieldText(CTradeBarStock::kIdPrice), o.shown) << o.side;
    COrder built;
    form->BuildOrder(&built);
    EXPECT_EQ(built.BS, o.side);
  }
  panes->ClosePane(panes->FindTradePane(-1));
  ASSERT_FALSE(panes->IsTradePaneShown(panes->FindTradePane(-1)));
  settings->nToBarMode = 0;
  ASSERT_TRUE(mgr->Quote2Trade("2330.TW", 'B', 584.5));
  EXPECT_TRUE(panes->IsTradePaneShown(panes->FindTradePane(-1))) << "the pane's own form";
  settings->nToBarMode = keptMode;
  EXPECT_FALSE(mgr->OpenOrderEntry(nullptr, "2330.TW", 'B', 1.0));
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  if (kept.empty())
    std::filesystem::remove(file);
  else
    std::ofstream(file) << kept;
}

// The session's command bars list the external programs: a popup's help entry becomes one
// help entry per program, the programs' entry (1900) a popup of the enabled ones, and the
// created controls of 2002-3499 lose their parameter.
TEST_F(AppRun, SessionCommandBarsListTheExternalPrograms) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  CAppList* installed = mgr->AppList();
  CAppList list;
  const struct {
    int id;
    const char* name;
    int available;
  } programs[] = {{1900, "Alpha", 1}, {1902, "Gamma", 0}};
  for (const auto& p : programs) {
    auto item = std::make_unique<CAppItem>();
    item->m_nCommandId = p.id;
    item->m_strName = p.name;
    item->m_nAvailable = p.available;
    list.Add(std::move(item));
  }
  mgr->SetAppList(&list);
  CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(nullptr);
  CXTPControls* controls = bar->GetControls();
  controls->Add(xtpControlButton, 1922)->SetCaption("History");
  CXTPControl* help = controls->Add(xtpControlButton, kSessionCmdHelpFile);
  help->SetCaption("Help");
  help->SetIconId(77);
  controls->Add(xtpControlButton, 1942)->SetCaption("Exit");
  ::SendMessageA(mgr->GetSafeHwnd(), WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(bar));
  const struct {
    int id;
    const char* caption;
    int icon;
  } want[] = {{1922, "History", 1922}, {1800, "Help Alpha", 77}, {1802, "Help Gamma", 77}, {1942, "Exit", 1942}};
  ASSERT_EQ(controls->GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(controls->GetAt(i)->GetID(), want[i].id) << i;
    EXPECT_STREQ(controls->GetAt(i)->GetCaption(), want[i].caption) << i;
    EXPECT_EQ(controls->GetAt(i)->GetIconId(), want[i].icon) << i;
  }
  bar->InternalRelease();

  XTP_COMMANDBARS_CREATECONTROL request = {1900, "Programs", xtpControlPopup, nullptr, nullptr};
  EXPECT_TRUE(::SendMessageA(mgr->GetSafeHwnd(), WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&request)));
  auto* popup = dynamic_cast<CXTPControlPopup*>(request.pControl);
  ASSERT_NE(popup, nullptr);
  EXPECT_STREQ(popup->GetCaption(), "Programs");
  ASSERT_NE(popup->GetCommandBar(), nullptr);
  CXTPControls* listed = popup->GetCommandBar()->GetControls();
  ASSERT_EQ(listed->GetCount(), 1);  // Gamma is not enabled
  EXPECT_EQ(listed->GetAt(0)->GetID(), 1900);
  EXPECT_STREQ(listed->GetAt(0)->GetCaption(), "Alpha");
  delete popup;
  XTP_COMMANDBARS_CREATECONTROL other = {1901, "", xtpControlButton, nullptr, nullptr};
  EXPECT_FALSE(::SendMessageA(mgr->GetSafeHwnd(), WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&other)));
  EXPECT_EQ(other.pControl, nullptr);

  // The value gallery: at least 111 wide (wider for a long caption in the menu's font), the
  // scroll bar beside it, 125 high; a first item across it, the caption as a label, then 2 to 10
  // a third of the width each.
  const int thumb = ::GetSystemMetrics(SM_CXHTHUMB);
  CXTPPopupBar* menu = CXTPPopupBar::CreatePopupBar(nullptr);
  for (const char* caption : {"Values", "A caption far wider than the narrowest gallery is"}) {
    XTP_COMMANDBARS_CREATECONTROL ask = {kSessionCmdValueGallery, caption, xtpControlButton, menu, nullptr};
    EXPECT_TRUE(::SendMessageA(mgr->GetSafeHwnd(), WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&ask)));
    auto* gallery = dynamic_cast<CXTPControlGallery*>(ask.pControl);
    ASSERT_NE(gallery, nullptr) << caption;
    const CSize size = gallery->GetSize(nullptr);
    const int w = size.cx - thumb;
    if (std::string(caption) == "Values") {
      EXPECT_EQ(w, 111);
    }
    else EXPECT_GT(w, 111);
    EXPECT_EQ(size.cy, 125);
    CXTPControlGalleryItems* items = gallery->GetItems();
    ASSERT_EQ(items->GetItemCount(), 11) << caption;
    EXPECT_EQ(items->GetItemSize(), CSize(w / 3, 24));
    EXPECT_EQ(items->GetItem(0)->GetID(), 1);
    EXPECT_EQ(items->GetItem(0)->GetSize(), CSize(w, 24));
    EXPECT_NE(dynamic_cast<CIconGalleryItem*>(items->GetItem(0)), nullptr);
    EXPECT_TRUE(items->GetItem(1)->IsLabel());
    EXPECT_STREQ(items->GetItem(1)->GetCaption(), caption);
    for (int i = 2; i < 11; ++i) {
      EXPECT_EQ(items->GetItem(i)->GetID(), i) << i;
      EXPECT_STREQ(items->GetItem(i)->GetCaption(), std::to_string(i).c_str()) << i;
    }
    delete gallery;
  }
  menu->InternalRelease();

  for (int id : {2001, 2002, 3499, 3500}) {
    CXTPControlButton made;
    made.SetParameter("p");
    XTP_COMMANDBARS_CREATECONTROL created = {id, "", xtpControlButton, nullptr, &made};
    ::SendMessageA(mgr->GetSafeHwnd(), WM_XTP_AFTERCREATECONTROL, 0, reinterpret_cast<LPARAM>(&created));
    EXPECT_STREQ(made.GetParameter(), id >= 2002 && id <= 3499 ? "" : "p") << id;
  }
  mgr->SetAppList(installed);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

TEST_F(AppRun, TradeAccountSwitchTellsTheFramesOnlyForAnotherLoggedInUser) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  CTradeUidEntry* entry = TradeUidStore().AddEntry("TSX");
  for (const char* uid : {"A1", "B2", "C3"}) {
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    const std::string id = std::string("9A00-") + uid;
    std::memcpy(a.TradeID, id.c_str(), id.size() + 1);
    std::memcpy(a.UID, uid, std::strlen(uid) + 1);
    entry->AddAccount(a, uid);
  }
  entry->SetLoggedIn("A1", TRUE);
  entry->SetLoggedIn("B2", TRUE);
  entry->SetUID("A1");
  struct Case {
    const char* tsid;
    const char* uid;
    BOOL switched;
  } cases[] = {
      {"TSX", "a1", FALSE},  // the current account, in any case
      {"TSX", "C3", FALSE},  // not logged in, and the login was cancelled
      {"TSX", "ZZ", FALSE},  // no such user
      {"NONE", "B2", FALSE},
      {"TSX", "B2", TRUE},
  };
  // A user not logged in is first asked to log in (the account's login dialog, closed here).
  static int s_logins = 0;
  s_logins = 0;
  ModalAnswers answers([](HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM) {
          char cls[64] = "";
          GetClassNameA(h, cls, sizeof cls);
          if (std::string_view(cls) != "#32770" || !IsWindowVisible(h)) return TRUE;
          ++s_logins;
          PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
          return FALSE;
        },
        0);
  });
  for (const Case& c : cases) EXPECT_EQ(mgr->SwitchTradeAccount(c.tsid, c.uid), c.switched) << c.tsid << " " << c.uid;
  EXPECT_EQ(s_logins, 1) << "the login of C3 only";
  // A main frame's user-id menu asks the session window for the same switch.
  const auto ask = [&](const char* tsid, const char* uid) {
    std::pair<CString, CString> request(tsid, uid);
    return ::SendMessageA(mgr->GetSafeHwnd(), kMsgFrameToSessionTradeUser, 0, reinterpret_cast<LPARAM>(&request));
  };
  EXPECT_EQ(ask("NONE", "B2"), FALSE);
  EXPECT_EQ(ask("TSX", "A1"), FALSE);  // the current account
  EXPECT_EQ(ask("TSX", "B2"), TRUE);

  // The program list's entry of this program names its configuration file.
  auto own = std::make_unique<CAppItem>();
  own->m_nCommandId = 1909;
  own->m_strName = app.Identity().appName.c_str();
  own->m_strCfgFile = "gox.ini";
  mgr->AppList()->Add(std::move(own));
  EXPECT_EQ(mgr->GetOwnCfgFile(), CString("gox.ini"));
  TradeUidStore().Clear();
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// gox.ini [App] ConnMsg reaches the push-message module: 0 keeps the trade services' message
// channels closed.
TEST_F(AppRun, TheConnMsgSettingOfGoxIniReachesThePushModule) {
  const std::string ini = GetDataRoot() + "/gox.ini";
  ASSERT_TRUE(SeedFreshDataRoot(FindResourcesDir()));
  std::string kept;
  {
    std::ifstream in(ini, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    kept = s.str();
  }
  const size_t app = kept.find("[App]\n");
  ASSERT_NE(app, std::string::npos) << kept;
  std::string text = kept;
  text.insert(app + 6, "ConnMsg=0\n");  // the first of a key's lines counts
  std::ofstream(ini, std::ios::binary | std::ios::trunc) << text;
  {
    CgoxApp app;
    app.RuntimeFolder = m_run;
    ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
    ASSERT_NE(GetMgrMsg(), nullptr);
    EXPECT_EQ(GetMgrMsg()->GetConnMsg(), 0);
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  std::ofstream(ini, std::ios::binary | std::ios::trunc) << kept;
}
