// The edition's subscription list against the brokerage double: applications and cancellations
// go out from its rows, and the list and its table follow the books.
#include <gtest/gtest.h>

#include "miratholm/trade/edition/EditionViewsTest.h"

namespace {

using editiontest::EditionViews;
using editiontest::Row;

TEST_F(EditionViews, ASubscriptionIsAppliedForAndCancelledFromItsRowAndTheListFollowsTheBooks) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.AddUnderwritingIssue("6666", "NewCo", 50.0, 2000, "20991231");
  books.AddUnderwritingIssue("7777", "OldCo", 40.0, 1000, "20000101");
  auto* view = MakeView<CViewBrevStockAskBuy>();
  ASSERT_TRUE(RunQuery(view));
  {
    // The request names today as its first and last day.
    const std::optional<sim::BrokerageRequest> asked = server_->LastRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Param("p0"), "0");
    EXPECT_EQ(asked->Param("p1").value_or("").size(), 8u) << "YYYYMMDD";
    EXPECT_EQ(asked->Param("p2"), asked->Param("p1"));
  }
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1) << "only the open issue";
  EXPECT_NE(Cell(grid, 0, 2).Find("6666"), -1);
  EXPECT_EQ(Cell(grid, 0, 4), "50.00");
  EXPECT_EQ(Cell(grid, 0, 10), "2,000");
  // The period stands in one cell as its first and last day, one below the other.
  EXPECT_NE(dynamic_cast<CMiratVariantReportCtrl*>(grid), nullptr);
  auto* period = dynamic_cast<CMiratReportRecordItemVariant*>(grid->GetRecords()->GetAt(0)->GetItem(5));
  ASSERT_NE(period, nullptr);
  ASSERT_EQ(period->GetSubItemCount(), 2);
  EXPECT_EQ(std::string(period->GetSubItem(1)->GetCaption(nullptr)), "2099/12/31");

  // The user says no: nothing is sent.
  int answer = IDCANCEL;
  CViewTitleBase::SetMessageSink([&](CWnd*, const CString& text, UINT) {
    messages_.push_back(text.GetString());
    return answer;
  });
  BOOL sent = TRUE;
  EXPECT_EQ(view->RunRowCommand(6909, 0, &sent), "");
  EXPECT_FALSE(sent);
  EXPECT_TRUE(books.Query("SELECT oid FROM uw_orders", {}).empty());
  // Confirmed: the application is booked; the list then shows it with its cancel.
  answer = IDOK;
  EXPECT_EQ(view->RunRowCommand(6909, 0, &sent), "");
  EXPECT_TRUE(sent);
  EXPECT_EQ(books.Query("SELECT oid FROM uw_orders WHERE aid = 'A123' AND status = 0", {}).size(), 1u);
  // A second application of the same issue is refused, and says why.
  EXPECT_FALSE(view->RunRowCommand(6909, 0, &sent).IsEmpty()) << "the answer's refusal";
  EXPECT_FALSE(sent);
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(grid), 1);
  EXPECT_EQ(view->RunRowCommand(6906, 0, &sent), "");
  EXPECT_TRUE(sent);
  EXPECT_TRUE(books.Query("SELECT oid FROM uw_orders WHERE status = 0", {}).empty());
  EXPECT_FALSE(view->RunRowCommand(6909, 5, &sent).IsEmpty()) << "no such row";
}

// A subscriptions list whose main frame shows the desktop a test gives.
class CDesktopAskBuy : public CViewBrevStockAskBuy {
 public:
  int GetActiveDesktopId() override { return desktop; }
  int desktop = 3;
};

TEST_F(EditionViews, ARequeryBroadcastReachesOnlyTheSubscriptionsListShownOnTheTradeDesktop) {
  server_->Ledger().AddUnderwritingIssue("6666", "NewCo", 50.0, 2000, "20991231");
  auto* view = MakeView<CDesktopAskBuy>();
  auto* sender = MakeView<CDesktopAskBuy>();
  ASSERT_TRUE(RunQuery(view));
  struct Case {
    const char* what;
    bool shown;
    int desktop;
    HWND from;
    LPARAM kind;
    bool asks;
  } cases[] = {
      {"the shown list of the trade desktop", true, 3, sender->GetSafeHwnd(), 1, true},
      {"a list of another tab", false, 3, sender->GetSafeHwnd(), 1, false},
      {"another desktop shown", true, 1, sender->GetSafeHwnd(), 1, false},
      {"a broadcast of another kind", true, 3, sender->GetSafeHwnd(), 2, false},
      {"its own broadcast", true, 3, view->GetSafeHwnd(), 1, false},
      {"its own re-query, wherever it is", false, 1, nullptr, 0, true},
  };
  for (const Case& c : cases) {
    frame_->active = c.shown ? view : nullptr;
    view->desktop = c.desktop;
    const size_t asked = server_->Requests().size();
    view->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(c.from), c.kind);
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
    EXPECT_EQ(server_->Requests().size(), asked + (c.asks ? 1 : 0)) << c.what;
  }
  frame_->active = nullptr;
  EXPECT_TRUE(messages_.empty()) << "a re-query is not the user's";
}

// A subscriptions list whose confirmation dialog ends as a test says, without showing it.
class CAnsweredAskBuy : public CViewBrevStockAskBuy {
 public:
  INT_PTR RunAskDialog(CBrevStockAskBuyDlg&) override {
    ++opened;
    return answer;
  }
  INT_PTR answer = IDCANCEL;
  int opened = 0;
};

TEST_F(EditionViews, AConfirmedSubscriptionCommandAsksForTheListAgainAfterItsClick) {
  server_->Ledger().AddUnderwritingIssue("6666", "NewCo", 50.0, 2000, "20991231");
  auto* view = MakeView<CAnsweredAskBuy>();
  ASSERT_TRUE(RunQuery(view));
  CXTPReportRow* row = view->GetGrid()->GetRows()->GetAt(0);
  ASSERT_NE(row, nullptr);
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = view->GetGrid()->GetSafeHwnd();
  nm.hdr.idFrom = kReportGridId;
  nm.hdr.code = kNotifyCellButton;
  nm.pRow = row;
  nm.pItem = row->GetRecord()->GetItem(0);
  nm.pt = CPoint(6909, 0);
  for (const INT_PTR answer : {INT_PTR(IDCANCEL), INT_PTR(IDOK)}) {
    view->answer = answer;
    const size_t asked = server_->Requests().size();
    EXPECT_EQ(view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm)), 1);
    EXPECT_EQ(view->GetPendingCount(), 0) << "nothing is asked while the click is handled";
    if (answer == IDOK) {
      ASSERT_TRUE(PumpUntil([&] { return server_->Requests().size() > asked; }));
    }
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
    EXPECT_EQ(server_->Requests().size(), asked + (answer == IDOK ? 1 : 0)) << answer;
  }
  EXPECT_EQ(view->opened, 2);
  EXPECT_TRUE(messages_.empty()) << "the list asked again is not the user's query";
}

// Subscriptions of an account type that needs a certificate: the confirmation dialog has the
// certificate plug-in sign what it sends, and the brokerage takes a request only when the
// signature covers it.
class SignedSubscriptions : public accounttest::AccountViewTest {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(accounttest::IssueSimCertificates()); }
  void SetUp() override {
    serviceInfo_ =
        "<CA Type='1' Require='1' CLSID='{BE728D04-7C9B-4863-92DF-434104020000}' Signer='A123456789' "
        "SignerKey='sim-holm-pin'/>";
    ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400));
    server_->Ledger().AddUnderwritingIssue("6666", "NewCo", 50.0, 2000, "20991231");
  }
  // The dialog of the view's first subscription, open (modeless) over the frame.
  template <class D = CBrevStockAskBuyDlg>
  std::unique_ptr<D> Open(CViewBrevStockAskBuy* view, UINT command) {
    EXPECT_FALSE(view->GetRecords().empty());
    ITSObject* ts = YorvPGetTSObject("BRK");
    YorvP_ACCOUNT_INFO account{};
    EXPECT_GT(view->BuildAccountInfo(ts, &account), 0);
    ts->Release();
    auto dialog = std::make_unique<D>(command, view->GetRecords().at(0), account, frame_);
    EXPECT_TRUE(dialog->Create(CBrevStockAskBuyDlg::kDialogId, frame_));
    return dialog;
  }
  // The applications of the books that are open (status 0).
  size_t OpenApplications() { return server_->Ledger().Query("SELECT oid FROM uw_orders WHERE status = 0", {}).size(); }
};

// A dialog whose signature covers ten times the lots the request asks for.
class CTamperedAskBuyDlg : public CBrevStockAskBuyDlg {
 public:
  using CBrevStockAskBuyDlg::CBrevStockAskBuyDlg;

 public:
  mutable CString m_cancelWhileSending;
  mutable BOOL m_okWhileSending = TRUE;

 protected:
  CString BuildSignText() const override {
    // The buttons as the request goes out.
    GetDlgItem(IDCANCEL)->GetWindowText(m_cancelWhileSending);
    m_okWhileSending = GetDlgItem(IDOK)->IsWindowEnabled();
    return SubscriptionSignText(6909, m_rec) + "0";
  }
};

TEST_F(SignedSubscriptions, TheBrokerageTakesOnlyARequestItsSignatureCoversAndTheDialogSaysWhyNot) {
  auto* view = MakeView<CViewBrevStockAskBuy>();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(view->GetGrid()), 1);

  // The table shows what is asked.
  auto tampered = Open<CTamperedAskBuyDlg>(view, 6909);
  const auto& items = tampered->GetDetail().GetItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_NE(items[0].second.Find("6666"), -1);
  EXPECT_EQ(items[1].first, view->GetGrid()->GetColumns()->Find(10)->GetCaption()) << "the lots issued, as in the list";
  EXPECT_EQ(items[1].second, "2000");
  EXPECT_EQ(items[2].second, "50.00");
  // A signature over other content is refused, and the dialog stays with the reason and no way
  // to send again.
  CString cancelBefore;
  tampered->GetDlgItem(IDCANCEL)->GetWindowText(cancelBefore);
  EXPECT_FALSE(tampered->Send());
  EXPECT_EQ(tampered->GetState(), CBrevStockAskBuyDlg::kFailed);
  // While it was sending, OK could not be pressed again and Cancel named what it stops.
  EXPECT_FALSE(tampered->m_okWhileSending);
  EXPECT_NE(tampered->m_cancelWhileSending, cancelBefore);
  EXPECT_EQ(tampered->m_cancelWhileSending, TradeString(62321));
  EXPECT_NE(tampered->GetMessageText().Find("5061"), -1) << tampered->GetMessageText().GetString();
  EXPECT_FALSE(tampered->GetDlgItem(IDOK)->IsWindowEnabled());
  CString shown;
  tampered->GetDlgItem(CBrevStockAskBuyDlg::kMessageId)->GetWindowText(shown);
  EXPECT_EQ(shown, tampered->GetMessageText());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    tampered->ShowWindow(SW_SHOW);
    tampered->UpdateWindow();
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(tampered->GetSafeHwnd(), (std::string(keep) + "/askbuy.png").c_str()));
  }
  EXPECT_EQ(OpenApplications(), 0u);
  const auto refused = server_->Requests().back();
  EXPECT_EQ(refused.page, "eOrderUnderwriting");
  EXPECT_TRUE(refused.Param("ca0").has_value()) << "the request went signed";
  tampered->DestroyWindow();

  // Signed over what it asks: booked.
  auto apply = Open(view, 6909);
  EXPECT_TRUE(apply->Send());
  EXPECT_EQ(apply->GetMessageText(), "");
  EXPECT_EQ(OpenApplications(), 1u);
  apply->DestroyWindow();

  // The cancellation of the application, signed the same way.
  ASSERT_TRUE(RunQuery(view));
  auto cancel = Open(view, 6906);
  EXPECT_TRUE(cancel->Send()) << cancel->GetMessageText().GetString();
  EXPECT_EQ(OpenApplications(), 0u);
  cancel->DestroyWindow();
}

TEST(EditionSubscriptionTable, TheTableDrawsLargeTextsBetweenLinesTwoPixelsThick) {
  CBrevAskBuyDetail detail;
  ASSERT_TRUE(detail.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "", WS_POPUP, CRect(0, 0, 600, 90), nullptr, 0));
  detail.SetItems("6666 NewCo", "2000", "50.00", "Apply");
  HDC screen = ::GetDC(nullptr);
  CDC dc;
  dc.Attach(::CreateCompatibleDC(screen));
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 600, 90);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ oldBmp = ::SelectObject(dc.GetSafeHdc(), bmp);
  HGDIOBJ before = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
  detail.Paint(&dc);
  EXPECT_EQ(::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), before) << "the font is put back";
  const COLORREF line = RGB(0xB6, 0xB3, 0xB1), caption = RGB(0xFD, 0xE6, 0xE8);
  // Content from (6, 6) to (592, 82), its caption row above y 44.
  EXPECT_EQ(dc.GetPixel(6, 20), line);
  EXPECT_EQ(dc.GetPixel(7, 20), line) << "the left edge doubled to its right";
  EXPECT_EQ(dc.GetPixel(20, 6), line);
  EXPECT_EQ(dc.GetPixel(20, 7), line) << "the top line doubled below";
  EXPECT_EQ(dc.GetPixel(20, 44), line);
  EXPECT_EQ(dc.GetPixel(20, 45), line) << "the line between caption and value";
  EXPECT_EQ(dc.GetPixel(9, 9), caption);
  EXPECT_EQ(dc.GetPixel(9, 80), RGB(0xF1, 0xF2, 0xF2)) << "the first value cell";
  EXPECT_EQ(dc.GetPixel(560, 80), RGB(255, 255, 255)) << "the last value cell";
  auto rightmost = [&](int y) {
    int x = 599;
    while (x > 0 && dc.GetPixel(x, y) != line) --x;
    return x;
  };
  EXPECT_EQ(rightmost(82), rightmost(20)) << "the line under the values reaches under the doubled right edge";
  EXPECT_EQ(rightmost(83), rightmost(82));
  // The first value's text, in a 24-pixel face, stands more than 14 pixels tall.
  int top = 90, bottom = -1;
  for (int y = 46; y < 82; ++y)
    for (int x = 8; x < 140; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      if (c != RGB(0xF1, 0xF2, 0xF2) && c != line && c != RGB(255, 255, 255)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  EXPECT_GT(bottom - top, 14) << top << ".." << bottom;
  ::SelectObject(dc.GetSafeHdc(), oldBmp);
  ::DeleteObject(bmp);
  ::DeleteDC(dc.Detach());
  detail.DestroyWindow();
}

}  // namespace
