// The holding's lots dialog asking the service again: the question runs while the dialog serves
// its messages, the answer's time stands beside the caption, and a refusal or a minute without
// an answer leaves the grid empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/records/UnGainsRecords.h"
#include "miratholm/trade/view/CUnGainsDetailDlg.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"
#include "platform/user/user_testutil.h"

namespace {

using query_views_test::QueryViews;

class UnGainsDetail : public QueryViews {
 protected:
  // The dialog over the one holding of the stock account, its account blocks given.
  void Open(CUnGainsDetailDlg& dialog, const CString& caption) {
    const long long buy = PlaceOrder("2330", "B", "1", "570");
    FillOrder(buy, 1000, 570);
    gains_ = MakeView<CViewPlaxStockUnGains>();
    ASSERT_TRUE(RunQuery(gains_));
    ASSERT_EQ(gains_->GetGrid()->GetRecords()->GetCount(), 1);
    auto* row = dynamic_cast<CPlaxStockUnGainsRec*>(gains_->GetGrid()->GetRecords()->GetAt(0));
    ASSERT_NE(row, nullptr);
    dialog.SetHolding(row->GetHolding(), caption);
    std::vector<YorvP_ACCOUNT_INFO> blocks;
    ITSObject* ts = DealMgr()->GetTSObject(DealMgr()->GetActServiceTSID());
    ASSERT_NE(ts, nullptr);
    const BOOL built = gains_->AddAccountsToRequest(ts, blocks);
    ts->Release();
    ASSERT_TRUE(built);
    dialog.SetAccounts(blocks);
    ASSERT_TRUE(dialog.Create(kUnGainsDetailDialog, frame_));
  }
  static CString Caption(CUnGainsDetailDlg& dialog) {
    CString text;
    dialog.GetDlgItemText(CUnGainsDetailDlg::kCaption, text);
    return text;
  }
  CViewPlaxStockUnGains* gains_ = nullptr;
};

TEST_F(UnGainsDetail, TheLotsComeBackWhileTheDialogServesItsMessagesWithTheAnswersTime) {
  CUnGainsDetailDlg dialog(frame_);
  ASSERT_NO_FATAL_FAILURE(Open(dialog, "Gains"));
  const int rows = dialog.GetGrid()->GetRecords()->GetCount();
  ASSERT_GT(rows, 1);
  ASSERT_TRUE(dialog.Requery());
  EXPECT_TRUE(dialog.IsQuerying()) << "the question is left running";
  EXPECT_EQ(dialog.GetGrid()->GetRecords()->GetCount(), 0) << "empty until the answer";
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  EXPECT_EQ(dialog.GetGrid()->GetRecords()->GetCount(), rows);
  const std::string caption = Caption(dialog).GetString();
  EXPECT_EQ(caption.size(), std::string("Gains [YYYY/MM/DD HH:MM:SS]").size()) << caption;
  EXPECT_EQ(caption.substr(0, 7), "Gains [") << caption;
  EXPECT_EQ(caption[caption.size() - 1], ']') << caption;
  EXPECT_EQ(caption[11], '/') << caption;
  dialog.DestroyWindow();
}

TEST_F(UnGainsDetail, ARefusalSaysWhyAndTheTimeOutEndsTheQuestionSilently) {
  CUnGainsDetailDlg dialog(frame_);
  ASSERT_NO_FATAL_FAILURE(Open(dialog, "Gains"));
  server_->SetPageFault("eUnGains", sim::BrokerageFault::ResultError);
  messages_.clear();
  ASSERT_TRUE(dialog.Requery());
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("E999"), std::string::npos) << messages_[0];
  EXPECT_EQ(dialog.GetGrid()->GetRecords()->GetCount(), 0);
  EXPECT_EQ(Caption(dialog), "Gains") << "no answer, no new time";

  // The minute's timer ends a running question; its answer, should it come, is dropped.
  server_->SetPageFault("eUnGains", sim::BrokerageFault::None);
  messages_.clear();
  ASSERT_TRUE(dialog.Requery());
  dialog.SendMessage(WM_TIMER, 1, 0);
  EXPECT_FALSE(dialog.IsQuerying());
  usertest::Pump();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(dialog.GetGrid()->GetRecords()->GetCount(), 0);
  dialog.DestroyWindow();
}

// Lots asked for again whose columns do not all fit take the room from the order number first,
// down to 60 pixels.
TEST_F(UnGainsDetail, TheRequeriedLotsTakeTheirRoomFromTheOrderNumberFirst) {
  CUnGainsDetailDlg dialog(frame_);
  ASSERT_NO_FATAL_FAILURE(Open(dialog, "Gains"));
  CXTPReportColumn* number = dialog.GetGrid()->GetColumns()->Find(3);
  ASSERT_NE(number, nullptr);
  ASSERT_GT(number->GetWidth(), 60);
  // A sort the user chose goes with the rows it sorted.
  dialog.GetGrid()->GetColumns()->GetSortOrder()->Add(number, FALSE);
  ASSERT_TRUE(dialog.Requery());
  EXPECT_EQ(dialog.GetGrid()->GetColumns()->GetSortOrder()->GetCount(), 0);
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  EXPECT_EQ(number->GetWidth(), 60);
  dialog.DestroyWindow();
}

TEST_F(UnGainsDetail, TheCaptionTakesTheTitleColourAndExportIsThePicture) {
  CUnGainsDetailDlg dialog(frame_);
  ASSERT_NO_FATAL_FAILURE(Open(dialog, "Gains"));
  CWnd* caption = dialog.GetDlgItem(CUnGainsDetailDlg::kCaption);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(caption->GetSafeHwnd()), &dialog.GetCaptionLabel());
  EXPECT_EQ(dialog.GetCaptionLabel().GetTextColor(), GetColor(41));
  EXPECT_EQ(dialog.GetCaptionLabel().GetBackColor(), 0u);
  CWnd* exportButton = dialog.GetDlgItem(CUnGainsDetailDlg::kExport);
  ASSERT_NE(exportButton, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(exportButton->GetSafeHwnd()), &dialog.GetExportButton());
  EXPECT_EQ(exportButton->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  dialog.DestroyWindow();
}

// A lot's cost button clicked in the grid: the cost dialog, then the lots asked for again once
// the click has returned (the clicked row stays whole while the grid is still inside its click).
class CostDialogShown : public CUnGainsDetailDlg {
 public:
  using CUnGainsDetailDlg::CUnGainsDetailDlg;
  INT_PTR RunAvgCostDialog(const CUnGainsData* pLot) override {
    lots.push_back(pLot);
    return IDCANCEL;
  }
  std::vector<const CUnGainsData*> lots;
};

TEST_F(UnGainsDetail, ALotsCostButtonAsksForTheLotsAgainAfterTheClick) {
  CostDialogShown dialog(frame_);
  ASSERT_NO_FATAL_FAILURE(Open(dialog, "Gains"));
  CLombReportCtrl* grid = dialog.GetGrid();
  const int rows = grid->GetRecords()->GetCount();
  ASSERT_GT(rows, 1);
  dialog.ShowWindow(SW_SHOW);
  grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CXTPReportColumn* cost = grid->GetColumns()->Find(5);
  ASSERT_NE(cost, nullptr);
  CPoint at(cost->GetRect().CenterPoint().x, 0);
  for (at.y = grid->GetReportRectangle().top; at.y < grid->GetReportRectangle().bottom; ++at.y)
    if (CXTPReportRow* hit = grid->HitTest(at); hit != nullptr && hit->GetIndex() == 0) break;
  CXTPReportRow* hit = grid->HitTest(at);
  ASSERT_NE(hit, nullptr);
  at.y = hit->GetRect().CenterPoint().y;
  grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ASSERT_EQ(dialog.lots.size(), 1u);
  EXPECT_EQ(grid->GetRecords()->GetCount(), rows) << "the rows stay while the click runs";
  EXPECT_FALSE(dialog.IsQuerying());
  usertest::Pump();
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  EXPECT_EQ(grid->GetRecords()->GetCount(), rows) << "the lots come back";
  EXPECT_EQ(Caption(dialog).Left(2), " [") << "the answer's time alone";
  dialog.DestroyWindow();
}

}  // namespace
